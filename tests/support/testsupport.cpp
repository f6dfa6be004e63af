// SPDX-License-Identifier: GPL-3.0-or-later
#include "testsupport.h"

#include "platform/textcodec.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace norvix::test {

// Builds the files, pages and environment that tests run against. Text goes through the platform
// codec to bytes and then to disk by one common writer, which makes missing parent folders,
// replaces an existing file and aborts the test program if the file can't be opened. The
// environment helpers work on two levels: one changes this process's own variables, the other
// prepares a separate set for a child process.
QString writeFile(const QString &dir, const QString &relative, const QByteArray &bytes)
{
    const QString path = QDir(dir).filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write test file %s", qPrintable(path));
    f.write(bytes);
    return path;
}

QString writeSjis(const QString &dir, const QString &relative, const QString &text)
{
    return writeFile(dir, relative, platform::encodeText(text, platform::TextEncoding::ShiftJis));
}

QString writeUtf8(const QString &dir, const QString &relative, const QString &text)
{
    return writeFile(dir, relative, platform::encodeText(text, platform::TextEncoding::Utf8));
}

QByteArray readBytes(const QString &path)
{
    // A file that can't be opened gives the same empty result as an empty file.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QByteArray sjisPage(const QString &title, const QString &body)
{
    // Title and body go in unescaped, so callers can pass markup.
    const QString text = u"<HTML>\n<HEAD>\n<META http-equiv=\"Content-Type\" content=\"text/html; "
                         u"charset=Shift_JIS\">\n<TITLE>"_s +
                         title + u"</TITLE>\n</HEAD>\n<BODY>\n"_s + body +
                         u"\n</BODY>\n</HTML>\n"_s;
    return platform::encodeText(text, platform::TextEncoding::ShiftJis);
}

void copyFolder(const QString &from, const QString &to)
{
    // Only files are listed, so empty subfolders are not recreated.
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The rest of the path keeps its leading slash: from "/a/b", "/a/b/c/d.html" leaves
        // "/c/d.html", which is appended to the target. So from must not end in a slash.
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        // An existing target is kept, as QFile::copy doesn't overwrite.
        QFile::copy(file, target);
    }
}

QString sourceDir()
{
    return QStringLiteral(NORVIX_TEST_SOURCE_DIR);
}

void isolateUserFolders(QTemporaryDir &home)
{
    // The variables hold only paths, so home must outlive all use of them.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(u"data"_s)));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(u"config"_s)));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(u"cache"_s)));
    qputenv("XDG_STATE_HOME", QFile::encodeName(home.filePath(u"state"_s)));
    // Test programs live apart from the program and its shipped pages; the installed
    // program finds its own (tests/app/install_test.cpp).
    if (qEnvironmentVariableIsEmpty("NORVIX_NEW_FOLDER_HELP"))
        qputenv("NORVIX_NEW_FOLDER_HELP",
                QFile::encodeName(sourceDir() + u"/resources/newfolder.html"_s));
    QDir().mkpath(home.filePath(u"data"_s));
}

QProcessEnvironment terminalEnvironment(const QString &locale)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name :
         {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s, u"LC_ALL"_s, u"LC_MESSAGES"_s})
        env.remove(name);
    // LANG takes effect because LC_ALL and LC_MESSAGES, which outrank it, were removed above.
    env.insert(u"LANG"_s, locale);
    return env;
}

} // namespace norvix::test
