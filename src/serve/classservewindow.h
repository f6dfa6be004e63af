// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <memory>

class QLabel;

namespace norvix::commands {
class ClassRecordsWindow;
}

namespace norvix::serve {

class ClassServer;

// The window "授業配信": serves the book to the pupils' browsers while it is open, with the
// address as text and QR code, the lesson's class code, and the class's records, which
// follow each answer as it is written.
class ClassServeWindow final : public QWidget
{
    Q_OBJECT

public:
    // listen: the address to serve on (every address of the machine by default); port -1
    // takes the first free one from 8080 on, 0 any free one.
    explicit ClassServeWindow(const QString &worksFolder, QWidget *parent = nullptr,
                              const QString &listen = QStringLiteral("0.0.0.0"), int port = -1);
    ~ClassServeWindow() override;

    bool serving() const;
    QString address() const; // what the pupils open
    QString classCode() const;
    commands::ClassRecordsWindow *classRecords() const { return m_records; }

private:
    std::unique_ptr<ClassServer> m_server;
    QString m_address;
    QLabel *m_addressLabel = nullptr;
    QLabel *m_codeLabel = nullptr;
    QLabel *m_qrLabel = nullptr;
    commands::ClassRecordsWindow *m_records = nullptr;
};

} // namespace norvix::serve
