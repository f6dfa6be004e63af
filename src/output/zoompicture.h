// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

namespace norvix::output {

// The picture of the page shown in place of the browser (Image1); each click doubles the
// magnification around the clicked point (Image1Click).
class ZoomPicture final : public QWidget
{
    Q_OBJECT
public:
    explicit ZoomPicture(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }
    void clear();
    void enlargeAround(QPoint point);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
};

} // namespace norvix::output
