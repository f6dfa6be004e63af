// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/messagebar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app {

namespace {

// Enough to read a few messages; older ones give way.
constexpr qsizetype kMostMessages = 4;
// Used twice: as the gap between the bar and its parent's edges, and as the space inside the bar
// around its contents.
constexpr int kMargin = 8;

} // namespace

// Builds the bar closed. The parent must not be null: it is watched for resizing here and measured
// in place().
MessageBar::MessageBar(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"messageBar"_s);
    setAccessibleName(tr("お知らせ"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QCoreApplication::translate("norvix::app", "クリックすると閉じます"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xFF, 0xF6, 0xD5));
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);

    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    m_text = new QLabel(this);
    m_text->setObjectName(u"messageText"_s);
    m_text->setWordWrap(true);
    // Plain text keeps a path or tag-like characters in a message from being read as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_close = new QToolButton(this);
    m_close->setObjectName(u"messageClose"_s);
    m_close->setText(u"×"_s);
    m_close->setAccessibleName(QCoreApplication::translate("norvix::app", "閉じる"));
    m_close->setToolTip(QCoreApplication::translate("norvix::app", "閉じる"));
    m_close->setAutoRaise(true);
    m_close->setFocusPolicy(Qt::NoFocus);
    connect(m_close, &QToolButton::clicked, this, &MessageBar::dismiss);
    h->addWidget(icon, 0, Qt::AlignTop);
    h->addWidget(m_text, 1);
    h->addWidget(m_close, 0, Qt::AlignTop);

    parent->installEventFilter(this);
    hide();
}

void MessageBar::showMessage(const QString &text)
{
    const QString message = text.trimmed();
    if (message.isEmpty())
        return;
    // A bar that was closed starts a new list; an open one goes on collecting.
    if (isHidden())
        m_messages.clear();
    // Only the last message is compared: A, A is shown once, but A, B, A gives three paragraphs.
    if (m_messages.isEmpty() || m_messages.last() != message)
        m_messages << message;
    while (m_messages.size() > kMostMessages)
        m_messages.removeFirst();
    m_text->setText(m_messages.join(u"\n\n"_s));
    show();
    // Placed after the text is set, because the height depends on how the new text wraps.
    place();
    raise();
}

void MessageBar::dismiss()
{
    hide();
    m_messages.clear();
    m_text->clear();
}

QString MessageBar::text() const
{
    // isVisible() is also false while a parent is hidden, so the result is then empty although the
    // messages are kept.
    return isVisible() ? m_text->text() : QString();
}

bool MessageBar::eventFilter(QObject *watched, QEvent *event)
{
    // isVisibleTo() ignores whether the parent itself is on screen, so an open bar is also fitted
    // to sizes set before the window appears.
    if (watched == parent() && event->type() == QEvent::Resize && isVisibleTo(parentWidget()))
        place();
    return QFrame::eventFilter(watched, event);
}

void MessageBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        dismiss();
    // Accepted for other buttons too, so no click on the bar goes on to the parent.
    event->accept();
}

void MessageBar::place()
{
    const int width = qMax(0, parentWidget()->width() - 2 * kMargin);
    // heightForWidth() gives -1 when height does not depend on width; the size hint serves then. A
    // parent 800 by 300 gives a width of 784 and at most 284 in height, so long messages are cut
    // rather than reaching past the parent.
    const int height = qMin(heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height(),
                            qMax(0, parentWidget()->height() - 2 * kMargin));
    setGeometry(kMargin, kMargin, width, height);
}

} // namespace norvix::app
