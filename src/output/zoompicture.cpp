// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/zoompicture.h"

#include "output/zoomstep.h"

#include <QMouseEvent>
#include <QPainter>

namespace norvix::output {

// Shows an image at its logical size and, on a left press, replaces it with a magnified copy of
// itself. The press hands its position to enlargeAround, which cuts out the part chosen by
// zoomSourceRect, stretches it and repaints.
ZoomPicture::ZoomPicture(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::SizeAllCursor);
    // Qt no longer erases the background, so paintEvent must fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ZoomPicture::setPicture(const QImage &picture)
{
    m_picture = picture;
    resize(picture.deviceIndependentSize().toSize());
    update();
}

void ZoomPicture::clear()
{
    m_picture = QImage();
    update();
}

void ZoomPicture::enlargeAround(QPoint point)
{
    if (m_picture.isNull())
        return;
    // The point is in widget pixels; the picture may hold more on a scaled screen.
    const qreal ratio = m_picture.devicePixelRatio();
    const QRect source = zoomSourceRect((QPointF(point) * ratio).toPoint(), m_picture.size());
    // The stretched copy replaces the picture, so what lay outside the cut is gone until
    // setPicture is called again.
    QImage enlarged = m_picture.copy(source).scaled(m_picture.size(), Qt::IgnoreAspectRatio,
                                                    Qt::FastTransformation);
    enlarged.setDevicePixelRatio(ratio);
    m_picture = enlarged;
    update();
}

void ZoomPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(QPoint(0, 0), m_picture);
}

void ZoomPicture::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        enlargeAround(event->position().toPoint());
}

} // namespace norvix::output
