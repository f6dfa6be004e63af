// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/lessonserver.h"

#include <QImage>
#include <QWidget>

#include <memory>

namespace Ui {
class LessonServerWindow;
}

namespace norvix::commands {

// The window "授業配信": starts the classroom server for the book as a child process and
// shows the pupils how to join (the addresses, a QR code of the chosen one and the class
// code) until the teacher ends it. Closing the window ends the server.
class LessonServerWindow final : public QWidget
{
    Q_OBJECT

public:
    // program is started with serverArguments(book, port).
    LessonServerWindow(const QString &book, const QString &program, int port,
                       QWidget *parent = nullptr);
    ~LessonServerWindow() override;

    LessonServer &server() const { return *m_server; }
    // The QR code shown, empty while none is.
    QImage qrImage() const { return m_qrImage; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onStarted(const ServerAnnouncement &announcement);
    void onFailed(const QString &reason);
    void onStopped();
    void showQrCode();
    void showStatus(const QString &text, bool problem);

    std::unique_ptr<Ui::LessonServerWindow> m_ui;
    LessonServer *m_server;
    QImage m_qrImage;
};

} // namespace norvix::commands
