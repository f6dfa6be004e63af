// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/logfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

using namespace Qt::Literals::StringLiterals;

namespace norvix::platform::logfile {

namespace {

struct Log
{
    QMutex mutex;
    QFile file;
    QtMessageHandler standardError = nullptr;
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
    QFile::remove(path + u".1"_s);
    QFile::rename(path, path + u".1"_s);
    file.open(QIODevice::WriteOnly | QIODevice::Append);
}

void writeLine(const char *kind, const char *category, const QString &message)
{
    Log &l = log();
    QMutexLocker lock(&l.mutex);
    if (!l.file.isOpen())
        return;
    rotateIfFull(l.file);
    QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8();
    line += ' ';
    line += kind;
    if (category && qstrcmp(category, "default") != 0) {
        line += ' ';
        line += category;
    }
    line += ": ";
    line += message.toUtf8();
    line += '\n';
    l.file.write(line);
    l.file.flush();
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (QtMessageHandler standardError = log().standardError)
        standardError(type, context, message);
    writeLine(levelName(type), context.category, message);
}

} // namespace

QString defaultPath()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state))
        state = QDir::homePath() + u"/.local/state"_s;
    return state + u"/norvix/norvix.log"_s;
}

void install(const QString &path)
{
    Log &l = log();
    {
        QMutexLocker lock(&l.mutex);
        QDir().mkpath(QFileInfo(path).absolutePath());
        l.file.setFileName(path);
        // Without a log file the program still runs and prints as before.
        if (l.file.open(QIODevice::WriteOnly | QIODevice::Append))
            rotateIfFull(l.file);
    }
    QtMessageHandler previous = qInstallMessageHandler(handleMessage);
    if (previous != handleMessage)
        l.standardError = previous;
}

void note(const QString &text)
{
    writeLine("note", nullptr, text);
}

} // namespace norvix::platform::logfile
