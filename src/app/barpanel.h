#pragma once

#include <QLabel>

namespace norvix::app {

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

signals:
    void MouseDown(Qt::MouseButton button, const QPoint &pos);
    void MouseUp(Qt::MouseButton button, const QPoint &pos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Bevel m_bevel = Bevel::Space;
};

} // namespace norvix::app
