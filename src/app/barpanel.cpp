#include "app/barpanel.h"

#include <QMouseEvent>
#include <QPainter>

namespace norvix::app {

BarPanel::BarPanel(const QString &caption, const QString &hint, QWidget *parent)
    : QLabel(caption, parent)
{
    setToolTip(hint);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(true);
}

void BarPanel::setInnerBevel(Bevel bevel)
{
    m_bevel = bevel;
    update();
}

void BarPanel::setTextColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

QColor BarPanel::textColor() const
{
    return palette().color(QPalette::WindowText);
}

void BarPanel::mousePressEvent(QMouseEvent *event)
{
    emit MouseDown(event->button(), event->position().toPoint());
}

void BarPanel::mouseReleaseEvent(QMouseEvent *event)
{
    emit MouseUp(event->button(), event->position().toPoint());
}

void BarPanel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    const QColor light(255, 255, 255), dark(128, 128, 128);
    // Outer bevel lowered: dark top-left, light bottom-right.
    p.setPen(dark);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(light);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    if (m_bevel == Bevel::Space)
        return;
    const QRect in = r.adjusted(1, 1, -1, -1);
    const bool lowered = m_bevel == Bevel::Lowered;
    p.setPen(lowered ? dark : light);
    p.drawLine(in.topLeft(), in.topRight());
    p.drawLine(in.topLeft(), in.bottomLeft());
    p.setPen(lowered ? light : dark);
    p.drawLine(in.bottomLeft(), in.bottomRight());
    p.drawLine(in.topRight(), in.bottomRight());
}

} // namespace norvix::app
