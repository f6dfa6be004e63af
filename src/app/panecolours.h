// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

namespace norvix::app::colours {

// The main window's colours.
inline const QColor kTeal(0x00, 0x80, 0x80);
inline const QColor kMaroon(0x80, 0x00, 0x00);
inline const QColor kGrey(0x80, 0x80, 0x80);
inline const QColor kSilver(0xC0, 0xC0, 0xC0);
inline const QColor kLime(0x00, 0xFF, 0x00);
inline const QColor kGreen(0x00, 0x80, 0x00);
inline const QColor kRed(0xFF, 0x00, 0x00);
inline const QColor kFace(0xF0, 0xF0, 0xF0);

// The command bar's colours: the bar, its panels' face, and their captions by what they
// say (the design's green, black for a panel in force, grey for one that is off, red for
// help with no page).
struct BarColours
{
    QColor bar = kTeal;
    QColor face = kFace;
    QColor caption = kGreen;
    QColor active = Qt::black;
    QColor inactive = kSilver;
    QColor alert = kRed;
};

// The widget's background filled with one colour.
inline void fillWith(QWidget *w, const QColor &colour)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
}

// A plain panel filled with one colour.
inline QWidget *colouredPanel(const QColor &colour, QWidget *parent, const QString &name)
{
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    fillWith(w, colour);
    return w;
}

} // namespace norvix::app::colours
