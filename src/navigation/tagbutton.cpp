#include "navigation/tagbutton.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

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

    // Picture and text form one block, centred as a bitmap button centres them.
    const QRect inner = rect().adjusted(3, 2, -3, -2);
    QPixmap picture = m_picture;
    if (!picture.isNull() && picture.height() > inner.height())
        picture = picture.scaledToHeight(inner.height(), Qt::SmoothTransformation);
    if (!picture.isNull() && picture.width() > inner.width() / 3)
        picture = picture.scaledToWidth(qMax(1, inner.width() / 3), Qt::SmoothTransformation);
    // Lines keep their padding blanks, so they stand as one left-aligned block the way
    // a fixed-width font lines them up.
    const QStringList lines = text().split(u"\r\n"_s);
    const QFontMetrics fm(font());
    int textWidth = 0;
    for (const QString &line : lines)
        textWidth = qMax(textWidth, fm.horizontalAdvance(line));
    const int textHeight = int(lines.size()) * fm.height();
    const int spacing = picture.isNull() || textWidth == 0 ? 0 : 4;
    const int blockWidth = picture.width() + spacing + textWidth;
    int x = inner.left() + qMax(0, (inner.width() - blockWidth) / 2);
    if (!picture.isNull()) {
        p.drawPixmap(x, inner.top() + (inner.height() - picture.height()) / 2, picture);
        x += picture.width() + spacing;
    }
    p.setPen(m_textColor);
    int y = inner.top() + (inner.height() - textHeight) / 2 + fm.ascent();
    for (const QString &line : lines) {
        p.drawText(x, y, line);
        y += fm.height();
    }
    if (hasFocus()) {
        // The keyboard's tag: a frame in the caption's colour inside the bevel, so it
        // stands apart from the current page's shifted blue tag and shows in any style.
        QPen pen(m_textColor, focusFrameWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const int inset = 2 + focusFrameWidth / 2;
        p.drawRect(rect().adjusted(inset, inset, -inset - 1, -inset - 1));
    }
}

void TagButton::mousePressEvent(QMouseEvent *event)
{
    // A right press opens the tag menu, which takes the release.
    setDown(event->button() == Qt::LeftButton);
    emit TagMouseDown(m_index, event->button(), event->globalPosition().toPoint());
}

void TagButton::mouseReleaseEvent(QMouseEvent *)
{
    setDown(false);
}

void TagButton::keyPressEvent(QKeyEvent *event)
{
    emit TagKeyPress(m_index, event->key());
}

void TagButton::keyReleaseEvent(QKeyEvent *) {}

void TagButton::focusInEvent(QFocusEvent *event)
{
    QAbstractButton::focusInEvent(event);
    emit TagEnter(m_index);
}

} // namespace norvix::navigation
