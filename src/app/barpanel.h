// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QLabel>
#include <QToolButton>

namespace norvix::app {

// A caption made to fit a width: first in the given font, then one step smaller, then
// elided at its end. The control keeps its full caption; only the drawing is fitted.
struct FittedCaption
{
    QFont font;
    QString text;
};
FittedCaption fitCaption(const QFont &font, const QString &caption, int width);
// The font one step smaller that a caption too wide for its place takes first.
QFont steppedFont(const QFont &font);

// A panel used as a button: a caption in a bevelled frame that reports presses (the
// command bar, the tag-width switch, the learner name).
class BarPanel final : public QLabel
{
    Q_OBJECT
public:
    enum class Bevel { Space, Lowered, Raised };

    BarPanel(const QString &caption, const QString &hint, QWidget *parent);

    void setInnerBevel(Bevel bevel);
    Bevel innerBevel() const { return m_bevel; }
    void setTextColor(const QColor &color);
    QColor textColor() const;
    // The least width that shows the whole caption (in the smaller font).
    int narrowestWidth() const;
    // Room between the caption and each side: two pixels of bevel and one of air.
    static constexpr int captionMargin = 3;
    // A press and release of button in the panel's middle, as from the keyboard or a
    // screen reader.
    void press(Qt::MouseButton button);

signals:
    void MouseDown(Qt::MouseButton button, const QPoint &pos);
    void MouseUp(Qt::MouseButton button, const QPoint &pos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Enter or Space press the panel, the menu key (or Shift + F10) is its right button.
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Bevel m_bevel = Bevel::Space;
};

// Screen readers see each BarPanel as a button named by its caption, its hint as the
// description, with a press action (and the right button's, "showMenu"). Installed by the
// first panel made.
void installBarPanelAccessibility();

// A tool button whose caption is fitted to its width instead of being cut in the middle
// (the tag pane's back button).
class FittedToolButton final : public QToolButton
{
    Q_OBJECT
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace norvix::app
