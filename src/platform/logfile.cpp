// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/logfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

using namespace Qt::Literals::StringLiterals;

namespace norvix::platform::logfile {

Q_LOGGING_CATEGORY(programLog, "norvix")

namespace {

// mutex guards file, holding and held. A line has three ways to go: into the open file, into held
// while holding is set, or nowhere, which writeLine reports with false.
struct Log
{
    QMutex mutex;
    QFile file;
    QtMessageHandler standardError = nullptr;
    bool holding = false;
    QByteArrayList held; // lines for the file while holding
};

Log &log()
{
    static Log instance;
    return instance;
}

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "?";
}

// Called with the mutex held.
void rotateIfFull(QFile &file)
{
    if (file.size() < rotateSize)
        return;
    const QString path = file.fileName();
    file.close();
    // QFile::rename does not replace an existing file, so the older log has to go first. The size
    // is tested before a line is written, so a file can pass rotateSize by its last line.
    QFile::remove(path + u".1"_s);
    QFile::rename(path, path + u".1"_s);
    file.open(QIODevice::WriteOnly | QIODevice::Append);
}

// False when there is no log file to write to.
bool writeLine(const char *kind, const char *category, const QString &message)
{
    Log &l = log();
    QMutexLocker lock(&l.mutex);
    if (!l.file.isOpen() && !l.holding)
        return false;
    QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8();
    line += ' ';
    line += kind;
    // A warning of category qt.svg begins with the time, then "warning qt.svg: "; the default and
    // the program's own category are left out.
    if (category && qstrcmp(category, "default") != 0 &&
        qstrcmp(category, programLog().categoryName()) != 0) {
        line += ' ';
        line += category;
    }
    line += ": ";
    line += message.toUtf8();
    line += '\n';
    if (!l.file.isOpen()) {
        l.held.append(line);
        return true;
    }
    rotateIfFull(l.file);
    l.file.write(line);
    // Flushed line by line: Qt ends the program once a fatal message is handled, and a line still
    // buffered would be lost.
    l.file.flush();
    return true;
}

bool forTerminal(QtMsgType type, const char *category)
{
    if (debugRequested() || type == QtCriticalMsg || type == QtFatalMsg)
        return true;
    // Warnings of other categories, such as Qt's own, stay in the file unless debugging is
    // requested.
    return type == QtWarningMsg && category && qstrcmp(category, programLog().categoryName()) == 0;
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Without a log file everything still reaches the terminal, as it would without the log.
    const bool logged = writeLine(levelName(type), context.category, message);
    if (QtMessageHandler standardError = log().standardError;
        standardError && (!logged || forTerminal(type, context.category)))
        standardError(type, context, message);
}

} // namespace

bool debugRequested()
{
    const QByteArray value = qgetenv("NORVIX_DEBUG");
    return !value.isEmpty() && value != "0";
}

QString defaultPath()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // Unset, empty and relative values all end up here.
    if (!QDir::isAbsolutePath(state))
        state = QDir::homePath() + u"/.local/state"_s;
    return state + u"/norvix/norvix.log"_s;
}

namespace {

void takeOverMessages()
{
    QtMessageHandler previous = qInstallMessageHandler(handleMessage);
    // hold() and install() both come here. The second time previous is handleMessage itself;
    // storing it would make handleMessage call itself without end.
    if (previous != handleMessage)
        log().standardError = previous;
}

} // namespace

void hold()
{
    {
        QMutexLocker lock(&log().mutex);
        log().holding = true;
    }
    takeOverMessages();
}

void install(const QString &path)
{
    Log &l = log();
    {
        QMutexLocker lock(&l.mutex);
        QDir().mkpath(QFileInfo(path).absolutePath());
        l.file.setFileName(path);
        // Without a log file the program still runs and prints everything.
        if (l.file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            // The file may already be full from earlier runs; rotating first puts the held lines
            // into the new one. They carry the time they were logged, not that of install().
            rotateIfFull(l.file);
            for (const QByteArray &line : std::as_const(l.held))
                l.file.write(line);
            l.file.flush();
        }
        l.held.clear();
        l.holding = false;
    }
    takeOverMessages();
}

void note(const QString &text)
{
    // Does not pass through handleMessage, so the text never reaches the terminal.
    writeLine("note", nullptr, text);
}

} // namespace norvix::platform::logfile
