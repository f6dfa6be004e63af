// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/barpanel.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace norvix::app {

// Fits captions into narrow controls and paints panels that act as buttons. Both paint handlers
// pass their caption through fitCaption at each repaint, so a resize refits it and the stored text
// stays whole. Mouse events emit the MouseDown and MouseUp signals directly, while keys and screen
// reader actions reach the same signals through press. The accessibility factory has to be
// installed before Qt first asks for a panel's interface, which is why the panel's constructor
// does it.
QFont steppedFont(const QFont &font)
{
    // One step smaller, never below what stays legible.
    const int step = 2, smallest = 9;
    QFont smaller = font;
    // A font sized in points reports a pixel size of -1, so each kind is reduced in its own unit:
    // 12 pixels become 10, 9 points become 7.5.
    if (font.pixelSize() > 0)
        smaller.setPixelSize(qMax(smallest, font.pixelSize() - step));
    else
        smaller.setPointSizeF(qMax(qreal(7), font.pointSizeF() - step * 0.75));
    return smaller;
}

FittedCaption fitCaption(const QFont &font, const QString &caption, int width)
{
    FittedCaption fitted{font, caption};
    if (QFontMetrics(font).horizontalAdvance(caption) <= width)
        return fitted;
    fitted.font = steppedFont(font);
    const QFontMetrics small(fitted.font);
    // The smaller font stays even when the caption is elided. A caller's width can be negative in
    // a very narrow control, hence the clamp to 0.
    if (small.horizontalAdvance(caption) > width)
        fitted.text = small.elidedText(caption, Qt::ElideRight, qMax(0, width));
    return fitted;
}

BarPanel::BarPanel(const QString &caption, const QString &hint, QWidget *parent)
    : QLabel(caption, parent)
{
    setToolTip(hint);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(true);
    // Focus comes by the Tab key only; a click leaves it where it was.
    setFocusPolicy(Qt::TabFocus);
    // Before anything asks for this panel's interface: it is made once and kept.
    installBarPanelAccessibility();
}

void BarPanel::press(Qt::MouseButton button)
{
    const QPoint middle = rect().center();
    emit MouseDown(button, middle);
    emit MouseUp(button, middle);
}

// F10 counts only with Shift as its sole modifier. Other keys go on to QLabel, so that they are
// not swallowed here.
void BarPanel::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
        press(Qt::LeftButton);
    else if (key == Qt::Key_Menu || (key == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier))
        press(Qt::RightButton);
    else
        QLabel::keyPressEvent(event);
}

void BarPanel::setInnerBevel(Bevel bevel)
{
    m_bevel = bevel;
    update();
}

void BarPanel::setTextColor(const QColor &color)
{
    // Without a colour group, setColor changes the role in all groups, so the colour also holds
    // while the panel is disabled.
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

int BarPanel::narrowestWidth() const
{
    // Uses the same font step and margins as paintEvent: an advance of 50 gives 56, and painting
    // takes 3 off each side, leaving the 50 that fit without eliding.
    return QFontMetrics(steppedFont(font())).horizontalAdvance(text()) + 2 * captionMargin;
}

void BarPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect textRect = rect().adjusted(captionMargin, 1, -captionMargin, -1);
    const FittedCaption fitted = fitCaption(font(), text(), textRect.width());
    p.setFont(fitted.font);
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(textRect, int(alignment()) | Qt::TextSingleLine, fitted.text);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    const QColor light(255, 255, 255), dark(128, 128, 128);
    // Outer bevel lowered: dark top-left, light bottom-right.
    p.setPen(dark);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(light);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    if (hasFocus()) {
        // The keyboard's panel: a band in the highlight colour inside the bevel.
        const QRect band = rect().adjusted(1, 1, -1, -1);
        const QColor mark = palette().color(QPalette::Highlight);
        p.fillRect(band.left(), band.top(), band.width(), 2, mark);
        // bottom() is the last row inside the band, so a strip of two rows starts one above it: in
        // a panel 20 high the band ends at row 18 and the strip covers 17 and 18. The right side
        // works alike.
        p.fillRect(band.left(), band.bottom() - 1, band.width(), 2, mark);
        p.fillRect(band.left(), band.top(), 2, band.height(), mark);
        p.fillRect(band.right() - 1, band.top(), 2, band.height(), mark);
    }
    if (m_bevel == Bevel::Space)
        return;
    // Painted after the focus band, so the inner bevel stays visible over it.
    const QRect in = r.adjusted(1, 1, -1, -1);
    const bool lowered = m_bevel == Bevel::Lowered;
    p.setPen(lowered ? dark : light);
    p.drawLine(in.topLeft(), in.topRight());
    p.drawLine(in.topLeft(), in.bottomLeft());
    p.setPen(lowered ? light : dark);
    p.drawLine(in.bottomLeft(), in.bottomRight());
    p.drawLine(in.topRight(), in.bottomRight());
}

namespace {

class BarPanelAccessible final : public QAccessibleWidget
{
public:
    explicit BarPanelAccessible(BarPanel *panel) : QAccessibleWidget(panel, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        const auto *panel = static_cast<const BarPanel *>(widget());
        // A name or description set explicitly on the widget wins over the caption or hint.
        if (t == QAccessible::Name)
            return panel->accessibleName().isEmpty() ? panel->text() : panel->accessibleName();
        if (t == QAccessible::Description)
            return panel->accessibleDescription().isEmpty() ? panel->toolTip()
                                                            : panel->accessibleDescription();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {pressAction(), showMenuAction()}; }

    void doAction(const QString &action) override
    {
        auto *panel = static_cast<BarPanel *>(widget());
        if (action == pressAction())
            panel->press(Qt::LeftButton);
        else if (action == showMenuAction())
            panel->press(Qt::RightButton);
    }
};

QAccessibleInterface *barPanelInterface(const QString &className, QObject *object)
{
    // Qt offers class names to each factory; null leaves the object to the others. The name check
    // is what makes the cast valid.
    if (className == QLatin1String(BarPanel::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new BarPanelAccessible(static_cast<BarPanel *>(object));
    return nullptr;
}

} // namespace

void installBarPanelAccessibility()
{
    // A static local is initialised once, so later panels do not register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(barPanelInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

void FittedToolButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    int room = width() - 8;
    if (!opt.icon.isNull() && opt.toolButtonStyle != Qt::ToolButtonTextOnly)
        room -= opt.iconSize.width() + 4;
    // A button 100 wide with a 16 pixel icon leaves 100 - 8 - 16 - 4 = 72 for the caption. Only
    // the style option is altered, not the button.
    const FittedCaption fitted = fitCaption(font(), opt.text, room);
    opt.font = fitted.font;
    opt.text = fitted.text;
    p.setFont(fitted.font);
    p.drawComplexControl(QStyle::CC_ToolButton, opt);
}

} // namespace norvix::app
