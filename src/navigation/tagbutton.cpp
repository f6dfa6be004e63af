// SPDX-License-Identifier: GPL-3.0-or-later
#include "navigation/tagbutton.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace norvix::navigation {

TagButton::TagButton(int index, QWidget *parent) : QAbstractButton(parent), m_index(index)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void TagButton::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void TagButton::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

namespace {

// Rows and columns at the edge that bevel and focus frame take.
constexpr int kEdge = 2 + TagButton::focusFrameWidth;

} // namespace

int TagButton::heightFor(const QFont &font, int lines)
{
    return std::max(1, lines) * QFontMetrics(font).height() + 2 * kEdge;
}

QRect TagButton::captionRect() const
{
    return layout().caption;
}

TagButton::Layout TagButton::layout() const
{
    // Picture and text form one block, centred as a bitmap button centres them.
    Layout l;
    const QRect inner = rect().adjusted(kEdge, kEdge, -kEdge, -kEdge);
    QPixmap picture = m_picture;
    if (!picture.isNull() && picture.height() > inner.height())
        picture = picture.scaledToHeight(qMax(1, inner.height()), Qt::SmoothTransformation);
    if (!picture.isNull() && picture.width() > inner.width() / 3)
        picture = picture.scaledToWidth(qMax(1, inner.width() / 3), Qt::SmoothTransformation);
    // The lines stand as one left-aligned block the way a fixed-width font lines them up;
    // the blanks that pad them to 16 bytes take no room of their own.
    const QStringList lines = text().split(u"\r\n"_s);
    const auto widthIn = [&lines](const QFont &font) {
        const QFontMetrics fm(font);
        int width = 0;
        for (QString line : lines) {
            while (line.endsWith(u' '))
                line.chop(1);
            width = qMax(width, fm.horizontalAdvance(line));
        }
        return width;
    };
    l.font = font();
    int textWidth = widthIn(l.font);
    const int spacing = picture.isNull() || textWidth == 0 ? 0 : 4;
    const int room = inner.width() - picture.width() - spacing;
    // A caption wider than its tag (a narrow pane beside a scroll bar, a long title) is
    // drawn condensed rather than cut.
    for (int stretch = 100 * room / qMax(1, textWidth); textWidth > room && stretch > 40;
         --stretch) {
        l.font.setStretch(stretch);
        textWidth = widthIn(l.font);
    }
    const int textHeight = int(lines.size()) * QFontMetrics(l.font).height();
    const int blockWidth = picture.width() + spacing + textWidth;
    int x = inner.left() + qMax(0, (inner.width() - blockWidth) / 2);
    if (!picture.isNull()) {
        l.picturePos = QPoint(x, inner.top() + (inner.height() - picture.height()) / 2);
        x += picture.width() + spacing;
    }
    l.picture = picture;
    l.caption = QRect(x, inner.top() + (inner.height() - textHeight) / 2, textWidth, textHeight);
    return l;
}

void TagButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    opt.initFrom(this);
    opt.features = QStyleOptionButton::None;
    if (isDown())
        opt.state |= QStyle::State_Sunken;
    else
        opt.state |= QStyle::State_Raised;
    p.drawControl(QStyle::CE_PushButtonBevel, opt);

    const Layout l = layout();
    if (!l.picture.isNull())
        p.drawPixmap(l.picturePos, l.picture);
    p.setPen(m_textColor);
    p.setFont(l.font);
    const QFontMetrics fm(l.font);
    int y = l.caption.top() + fm.ascent();
    for (const QString &line : text().split(u"\r\n"_s)) {
        p.drawText(l.caption.left(), y, line);
        y += fm.height();
    }
    if (hasFocus()) {
        // The keyboard's tag: a frame in the caption's colour inside the bevel, so it
        // stands apart from the current page's shifted blue tag and shows in any style.
        // Filled bands rather than a wide pen: a pen's width spreads either side of its
        // line and would reach into the caption's rows.
        const QRect outer = rect().adjusted(2, 2, -2, -2);
        const int w = focusFrameWidth;
        p.fillRect(outer.left(), outer.top(), outer.width(), w, m_textColor);
        p.fillRect(outer.left(), outer.bottom() - w + 1, outer.width(), w, m_textColor);
        p.fillRect(outer.left(), outer.top(), w, outer.height(), m_textColor);
        p.fillRect(outer.right() - w + 1, outer.top(), w, outer.height(), m_textColor);
    }
}

void TagButton::mousePressEvent(QMouseEvent *event)
{
    // A right press opens the tag menu, which takes the release.
    setDown(event->button() == Qt::LeftButton);
    emit tagPressed(m_index, event->button(), event->globalPosition().toPoint());
}

void TagButton::mouseReleaseEvent(QMouseEvent *)
{
    setDown(false);
}

void TagButton::keyPressEvent(QKeyEvent *event)
{
    // The menu key (or Shift + F10) opens the tag menu as the right button does.
    if (event->key() == Qt::Key_Menu ||
        (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        emit tagPressed(m_index, Qt::RightButton, mapToGlobal(rect().center()));
        return;
    }
    emit tagKeyPressed(m_index, event->key());
}

void TagButton::keyReleaseEvent(QKeyEvent *) {}

void TagButton::focusInEvent(QFocusEvent *event)
{
    QAbstractButton::focusInEvent(event);
    emit tagEntered(m_index);
}

} // namespace norvix::navigation
