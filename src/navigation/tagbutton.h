// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

namespace norvix::navigation {

// One tag: a caption of one or two lines with an optional picture at its left, drawn
// like a bitmap button. It reports presses and keys instead of clicking; the menu key
// reports a right press.
class TagButton final : public QAbstractButton
{
    Q_OBJECT
public:
    TagButton(int index, QWidget *parent);

    int index() const { return m_index; }
    void setPicture(const QPixmap &picture);
    QPixmap picture() const { return m_picture; }
    void setTextColor(const QColor &color);
    QColor textColor() const { return m_textColor; }
    // Width of the frame that marks the tag holding the keyboard focus.
    static constexpr int focusFrameWidth = 2;
    // The height a tag needs to show lines caption lines of font inside that frame.
    static int heightFor(const QFont &font, int lines);
    // Where the caption's lines are drawn, in the tag's coordinates.
    QRect captionRect() const;

signals:
    void tagPressed(int index, Qt::MouseButton button, const QPoint &globalPos); // TagMouseDown
    void tagKeyPressed(int index, int key);                                      // TagKeyPress
    void tagEntered(int index);                                                  // TagEnter

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    struct Layout
    {
        QPixmap picture;
        QPoint picturePos;
        QRect caption;
        QFont font; // the caption's
    };
    Layout layout() const;

    int m_index;
    QPixmap m_picture;
    QColor m_textColor = Qt::black;
};

} // namespace norvix::navigation
