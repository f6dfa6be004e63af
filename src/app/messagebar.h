// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QStringList>

class QLabel;
class QToolButton;

namespace norvix::app {

// The bar over the top of the page that tells what an action did or why it could not be
// done. Unlike the wait panel it has no timer: it stays until the user clicks it away, and
// never takes the keyboard focus from the tags or the page. Messages that come while it is
// open are added under the ones shown.
class MessageBar final : public QFrame
{
    Q_OBJECT
public:
    explicit MessageBar(QWidget *parent);

    void showMessage(const QString &text);
    void dismiss();
    // The messages shown, one paragraph each; empty while the bar is closed.
    QString text() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void place();

    QStringList m_messages;
    QLabel *m_text;
    QToolButton *m_close;
};

} // namespace norvix::app
