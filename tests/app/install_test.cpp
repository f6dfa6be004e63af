#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Finished
{
    int exitCode = -1;
    QString output;
};

Finished runToEnd(const QString &program, const QStringList &arguments,
                  const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, QString::fromUtf8(process.readAll())};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

// The environment of a user's desktop session: offscreen here, no test overrides.
QProcessEnvironment sessionEnvironment(const QString &stateFolder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"QTWEBENGINE_DISABLE_SANDBOX"_s, u"1"_s);
    env.insert(u"XDG_STATE_HOME"_s, stateFolder);
    env.remove(u"NORVIX_NEW_FOLDER_HELP"_s);
    return env;
}

// Installed into a prefix that is then moved: the program must find its pages relative
// to itself, never in the source or build folder.
TEST(InstalledProgram, ShowsTheTextbookBesideItsLauncherFromAMovedPrefix)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString stage = dir.filePath(u"stage"_s);
    const Finished install =
        runToEnd(QStringLiteral(NORVIX_CMAKE), {u"--install"_s, QStringLiteral(NORVIX_BUILD_DIR),
                                                u"--prefix"_s, stage, u"--strip"_s});
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    const QString prefix = dir.filePath(u"moved"_s);
    ASSERT_TRUE(QDir().rename(stage, prefix));

    for (const QString &file :
         {u"bin/norvix"_s, u"share/norvix/newfolder.html"_s, u"share/norvix/images/home.png"_s,
          u"share/icons/hicolor/scalable/apps/norvix.svg"_s, u"share/man/man1/norvix.1.gz"_s,
          u"share/man/ja/man1/norvix.1.gz"_s})
        EXPECT_TRUE(QFile::exists(prefix + u'/' + file)) << file.toStdString();
    const Finished validate =
        runToEnd(u"desktop-file-validate"_s, {prefix + u"/share/applications/norvix.desktop"_s});
    EXPECT_EQ(validate.exitCode, 0) << validate.output.toStdString();
    EXPECT_TRUE(validate.output.isEmpty()) << validate.output.toStdString();
    const QByteArray binary = norvix::test::readBytes(prefix + u"/bin/norvix"_s);
    EXPECT_FALSE(binary.contains(QFile::encodeName(norvix::test::sourceDir() + u"/resources"_s)));

    const QString books = dir.filePath(u"books"_s);
    norvix::test::writeFile(books, u"Biology/a.htm"_s, norvix::test::sjisPage(u"a"_s));
    const struct
    {
        QString launcher;
        QString shown; // as the log names it
    } cases[] = {
        {u"Biology.norvix"_s, u"file://"_s + books + u"/Biology/a.htm"_s},
        // An empty textbook shows the new-folder help from the installed share folder.
        {u"Empty.norvix"_s, u"file://"_s + prefix + u"/share/norvix/newfolder.html"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.launcher.toStdString());
        const QString launcher = books + u'/' + c.launcher;
        ASSERT_TRUE(QFile::link(prefix + u"/bin/norvix"_s, launcher));
        const QString state = dir.filePath(u"state-"_s + c.launcher);
        QProcess program;
        program.setProcessEnvironment(sessionEnvironment(state));
        program.setWorkingDirectory(dir.path());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(launcher, {});
        ASSERT_TRUE(program.waitForStarted(10000));
        const QString logPath = state + u"/norvix/norvix.log"_s;
        QString log;
        for (int i = 0; i < 600 && !log.contains(u"loaded "_s + c.shown); ++i) {
            if (program.waitForFinished(100))
                break;
            log = QString::fromUtf8(norvix::test::readBytes(logPath));
        }
        EXPECT_TRUE(log.contains(u"loaded "_s + c.shown)) << log.toStdString();
        EXPECT_TRUE(log.contains(u"works folder "_s + books + u'/')) << log.toStdString();
        program.kill();
        program.waitForFinished(10000);
    }
}

// --help and --version answer without a display and are not taken as files to import.
TEST(ProgramWords, HelpAndVersionPrintWithoutAWindow)
{
    QTemporaryDir dir;
    const QString launcher = dir.filePath(u"Biology.norvix"_s);
    ASSERT_TRUE(QFile::link(QStringLiteral(NORVIX_PROGRAM), launcher));
    const struct
    {
        QStringList arguments;
        QString locale;
        QString expected;
    } cases[] = {
        {{u"--version"_s}, u"C"_s, u"Norvix " NORVIX_VERSION "\n"_s},
        {{u"--help"_s}, u"en_GB.UTF-8"_s, u"Usage: <textbook>.norvix [FILE...]"_s},
        {{u"-h"_s}, u"ja_JP.UTF-8"_s, u"使い方: <教科書名>.norvix"_s},
        {{u"photo.jpg"_s, u"--help"_s}, u"ja_JP.UTF-8"_s, u"終了コード"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s,
                                    u"LC_ALL"_s, u"LC_MESSAGES"_s})
            env.remove(name);
        env.insert(u"LANG"_s, c.locale);
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(dir.path());
        program.start(launcher, c.arguments);
        ASSERT_TRUE(program.waitForFinished(20000));
        EXPECT_EQ(program.exitCode(), 0);
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        EXPECT_TRUE(out.contains(c.expected)) << out.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(u"Biology"_s)));
    }
}

} // namespace
