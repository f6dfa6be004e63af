// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/mediamodule.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the program and its helper tools as separate processes and judges them from outside, by
// exit code, printed text, log and the files they leave. The tests of the installed program first
// install the build into a temporary prefix through installInto() and start the program found
// there, while the others start the built program itself. runToEnd() serves tools that end by
// themselves; the program is started through a QProcess in the test, with an environment made for
// the case. That environment decides where the log goes and which language is printed.
struct Finished
{
    // Stays at -1 for a process that did not end normally, so a comparison with 0 fails for it as
    // well.
    int exitCode = -1;
    QString output;
};

Finished runToEnd(const QString &program, const QStringList &arguments,
                  const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    // Puts error output into the same text, so a failed check can print what the tool complained
    // about.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Covers a program that could not start, one that crashed and one still running after two
    // minutes; the last is killed when process is destroyed. An exit code means something only
    // after a normal end, so it is not read here.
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
    // The program writes its log to norvix/norvix.log under this folder, where the test reads it.
    env.insert(u"XDG_STATE_HOME"_s, stateFolder);
    // Taken out because a value inherited from the test run would hide whether the program finds
    // the installed help page by itself.
    env.remove(u"NORVIX_NEW_FOLDER_HELP"_s);
    return env;
}

// The installed tree, in a prefix of its own under dir.
QString installInto(const QTemporaryDir &dir, const QString &name)
{
    const QString prefix = dir.filePath(name);
    // Uses the CMake and the build folder fixed when the tests were built, so the tree comes from
    // the same build as the tests.
    const Finished install =
        runToEnd(QStringLiteral(NORVIX_CMAKE), {u"--install"_s, QStringLiteral(NORVIX_BUILD_DIR),
                                                u"--prefix"_s, prefix, u"--strip"_s});
    EXPECT_EQ(install.exitCode, 0) << install.output.toStdString();
    // An empty string tells the caller that the install failed. The caller has to assert on it, as
    // an ASSERT cannot leave a function that returns a value.
    return install.exitCode == 0 ? prefix : QString();
}

// Names the desktop entry, the metainfo and the icons alike; desktop software ties them together
// by this name.
constexpr auto kAppId = "org.example.norvix";

// Installed into a prefix that is then moved: the program must find its pages relative
// to itself, never in the source or build folder.
TEST(InstalledProgram, ShowsTheTextbookBesideItsLauncherFromAMovedPrefix)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString stage = installInto(dir, u"stage"_s);
    ASSERT_FALSE(stage.isEmpty());
    const QString prefix = dir.filePath(u"moved"_s);
    // After this the stage path no longer exists, so a path remembered from the install leads
    // nowhere.
    ASSERT_TRUE(QDir().rename(stage, prefix));

    const QString id = QString::fromLatin1(kAppId);
    for (const QString &file :
         {u"bin/norvix"_s, u"share/norvix/newfolder.html"_s, u"share/norvix/images/home.png"_s,
          u"share/applications/"_s + id + u".desktop"_s,
          u"share/metainfo/"_s + id + u".metainfo.xml"_s,
          u"share/icons/hicolor/scalable/apps/"_s + id + u".svg"_s, u"share/man/man1/norvix.1.gz"_s,
          u"share/man/ja/man1/norvix.1.gz"_s})
        EXPECT_TRUE(QFile::exists(prefix + u'/' + file)) << file.toStdString();
    // Every size of the icon theme, drawn at that size.
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        // One arg call fills both places of %2, so 48 gives the folder 48x48.
        const QString png =
            u"%1/share/icons/hicolor/%2x%2/apps/%3.png"_s.arg(prefix).arg(size).arg(id);
        // Reads the size from the file itself, so an icon put into the wrong size folder is
        // noticed.
        QImageReader reader(png);
        EXPECT_EQ(reader.format(), "png") << png.toStdString();
        EXPECT_EQ(reader.size(), QSize(size, size)) << png.toStdString();
    }
    // The metainfo, the desktop entry and the icon as a software centre finds them together.
    if (!QStandardPaths::findExecutable(u"appstreamcli"_s).isEmpty()) {
        const Finished tree = runToEnd(
            u"appstreamcli"_s, {u"validate-tree"_s, u"--pedantic"_s, u"--no-net"_s, prefix});
        EXPECT_EQ(tree.exitCode, 0) << tree.output.toStdString();
        // Remarks marked I: or P: do not make the tool fail, so they are looked for in its output.
        EXPECT_FALSE(tree.output.contains(u"I: "_s) || tree.output.contains(u"P: "_s))
            << tree.output.toStdString();
    }
    // The media module in its private folder, where the installed program looks first.
    const QString module = norvix::media::mediaModulePlaces(prefix + u"/bin"_s).constLast();
    EXPECT_EQ(module, prefix + u'/' + QStringLiteral(NORVIX_MEDIA_MODULE));
    EXPECT_TRUE(QFile::exists(module)) << module.toStdString();
    // A source path built into the program would let it find its pages on the build machine and
    // hide that an installed copy cannot.
    const QByteArray binary = norvix::test::readBytes(prefix + u"/bin/norvix"_s);
    EXPECT_FALSE(binary.contains(QFile::encodeName(norvix::test::sourceDir() + u"/resources"_s)));

    const QString books = dir.filePath(u"books"_s);
    // Files are written for Biology alone; nothing is made for Empty, which is what leads to the
    // help page.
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
        // The program is started through this link. The link's name and place choose the textbook,
        // while its target leads to the installed files.
        ASSERT_TRUE(QFile::link(prefix + u"/bin/norvix"_s, launcher));
        // A log of its own for each case, so that a line written by the first cannot satisfy the
        // second.
        const QString state = dir.filePath(u"state-"_s + c.launcher);
        QProcess program;
        program.setProcessEnvironment(sessionEnvironment(state));
        // Not the books folder, so the textbook has to be found from the launcher and not from the
        // current folder.
        program.setWorkingDirectory(dir.path());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(launcher, {});
        ASSERT_TRUE(program.waitForStarted(10000));
        const QString logPath = state + u"/norvix/norvix.log"_s;
        QString log;
        // Looks up to 600 times, 100 ms apart, so for about a minute. waitForFinished is both the
        // pause and the check that the program still runs; if it ended, waiting longer is no use.
        for (int i = 0; i < 600 && !log.contains(u"loaded "_s + c.shown); ++i) {
            if (program.waitForFinished(100))
                break;
            log = QString::fromUtf8(norvix::test::readBytes(logPath));
        }
        EXPECT_TRUE(log.contains(u"loaded "_s + c.shown)) << log.toStdString();
        EXPECT_TRUE(log.contains(u"works folder "_s + books + u'/')) << log.toStdString();
        // The window stays open by itself, so the program has to be killed, and the wait lets it
        // end before its QProcess is destroyed.
        program.kill();
        program.waitForFinished(10000);
    }
}

// The menu entry's command with files handed over by a file manager (%F): the installed
// plain program makes them pages of its works folder and ends without a window.
TEST(InstalledProgram, MenuEntryMakesHandedFilesIntoPages)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString prefix = installInto(dir, u"usr"_s);
    ASSERT_FALSE(prefix.isEmpty());
    const QString id = QString::fromLatin1(kAppId);
    QStringList command;
    // Reads the command from the installed entry, so the test runs what a desktop would run. It is
    // cut at blanks, which fits as long as the entry quotes no word; with several Exec lines the
    // last would count.
    for (const QString &line :
         QString::fromUtf8(
             norvix::test::readBytes(prefix + u"/share/applications/"_s + id + u".desktop"_s))
             .split(u'\n'))
        if (line.startsWith(u"Exec="_s))
            command = line.mid(5).split(u' ', Qt::SkipEmptyParts);
    ASSERT_FALSE(command.isEmpty());
    // The blank and the Japanese letters in the name show that a file arrives as one argument and
    // unchanged.
    const QString picture = dir.filePath(u"写真 1.png"_s);
    ASSERT_TRUE(
        QFile::copy(u"%1/share/icons/hicolor/48x48/apps/%2.png"_s.arg(prefix, id), picture));
    const QStringList handed{picture};
    QStringList arguments;
    // %F stands for the whole list of files, so it is replaced by one argument per file; other
    // words go through as they are.
    for (const QString &word : command.mid(1))
        word == u"%F"_s ? arguments.append(handed) : arguments.append(word);
    // With a folder given, the search stays in it, so a norvix elsewhere on the PATH is not picked
    // up.
    const QString program = QStandardPaths::findExecutable(command.first(), {prefix + u"/bin"_s});
    ASSERT_FALSE(program.isEmpty()) << command.first().toStdString();

    QProcessEnvironment env = sessionEnvironment(dir.filePath(u"state"_s));
    // A home inside the temporary folder keeps what the program writes there away from the real
    // one.
    env.insert(u"HOME"_s, dir.filePath(u"home"_s));
    QProcess run;
    run.setProcessEnvironment(env);
    run.setWorkingDirectory(dir.path());
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(program, arguments);
    const bool ended = run.waitForFinished(60000);
    const QString output = QString::fromUtf8(run.readAll());
    // Must come before the ASSERT, which leaves the test at once. The output has been read by then
    // for the message.
    if (!ended)
        run.kill(), run.waitForFinished(10000);
    ASSERT_TRUE(ended) << "a window instead of pages: " << arguments.join(u' ').toStdString();
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();

    // The picture is copied under the name its date gives, beside the page that shows it.
    const QDir works(prefix + u"/bin/norvix.works"_s);
    // QDir compares name filters without regard to case here, so a page ending in .html would be
    // counted too.
    const QStringList pages = works.entryList({u"*.HTML"_s}, QDir::Files);
    const QStringList copies = works.entryList({u"*.png"_s}, QDir::Files);
    ASSERT_EQ(pages.size(), 1) << works.entryList().join(u' ').toStdString();
    ASSERT_EQ(copies.size(), 1) << works.entryList().join(u' ').toStdString();
    EXPECT_EQ(norvix::test::readBytes(works.filePath(copies.first())),
              norvix::test::readBytes(picture));
    // The page has to name the copy by its new dated name, not by the name the picture was handed
    // over with.
    EXPECT_TRUE(norvix::test::readBytes(works.filePath(pages.first()))
                    .contains(QFile::encodeName(copies.first())));
}

// --help and --version answer without a display and are not taken as files to import.
TEST(ProgramWords, HelpAndVersionPrintWithoutAWindow)
{
    QTemporaryDir dir;
    const QString launcher = dir.filePath(u"Biology.norvix"_s);
    // Starts through a launcher with a textbook name, so an ordinary start would make a Biology
    // folder here; the last check of the loop relies on that.
    ASSERT_TRUE(QFile::link(QStringLiteral(NORVIX_PROGRAM), launcher));
    // The last case puts a file name before --help: the help is still printed and the picture,
    // which does not exist, is not missed.
    const struct
    {
        QStringList arguments;
        QString locale;
        QString expected;
    } cases[] = {
        {{u"--version"_s}, u"C"_s, u"Norvix " NORVIX_VERSION "\n"_s},
        {{u"--help"_s}, u"en_GB.UTF-8"_s, u"Usage: <textbook>.norvix [--] [FILE...]"_s},
        {{u"-h"_s}, u"ja_JP.UTF-8"_s, u"使い方: <教科書名>.norvix"_s},
        {{u"photo.jpg"_s, u"--help"_s}, u"ja_JP.UTF-8"_s, u"終了コード"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        QProcess program;
        program.setProcessEnvironment(norvix::test::terminalEnvironment(c.locale));
        program.setWorkingDirectory(dir.path());
        program.start(launcher, c.arguments);
        ASSERT_TRUE(program.waitForFinished(20000));
        EXPECT_EQ(program.exitCode(), 0);
        // The answer has to come on standard output, so error output is left out on purpose.
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        EXPECT_TRUE(out.contains(c.expected)) << out.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(u"Biology"_s)));
    }
}

// Both manual pages and both help texts name every option, the debug switch and exit
// status 2; the English page draws in the C locale, where Japanese shows as nothing.
TEST(ProgramWords, ManualPagesAndHelpNameEveryOption)
{
    const QString source = norvix::test::sourceDir() + u"/docs/man/"_s;
    const QByteArray english = norvix::test::readBytes(source + u"norvix.1"_s);
    const QByteArray japanese = norvix::test::readBytes(source + u"ja/norvix.1"_s);
    // Manual page source writes a literal hyphen as a backslash and a hyphen, so the options are
    // looked for in that form. The line ends in two of the words make them match a whole line and
    // not the start of a longer one.
    for (const QByteArray &page : {english, japanese})
        for (const char *word : {"\\-\\-check", "\\-\\-format=text", "\\-\\-help", "\\-\\-version",
                                 ".B \\-\\-\n", "NORVIX_DEBUG", ".B 2\n"})
            EXPECT_TRUE(page.contains(word))
                << word << (page == english ? " (English)" : " (Japanese)");
    for (const char c : english)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "non-ASCII in the English page";

    // Covers both help texts, as the program picks the language by the locale.
    for (const char *locale : {"C", "ja_JP.UTF-8"}) {
        QProcess program;
        program.setProcessEnvironment(norvix::test::terminalEnvironment(QString::fromUtf8(locale)));
        program.start(QStringLiteral(NORVIX_PROGRAM), {u"--help"_s});
        ASSERT_TRUE(program.waitForFinished(20000));
        const QString help = QString::fromUtf8(program.readAllStandardOutput());
        // The blanks around -- and 2 are part of the words, so that --check or a digit inside
        // another word does not count as a match.
        for (const QString &word :
             {u"--check"_s, u"--format=json"_s, u"  --  "_s, u"NORVIX_DEBUG"_s, u" 2 "_s})
            EXPECT_TRUE(help.contains(word)) << locale << ": " << word.toStdString();
    }
}

// A wrong command line is refused with the reason and the usage, before the program makes
// its works folder or its log.
TEST(ProgramWords, WrongCommandLineIsRefusedBeforeAnythingIsWritten)
{
    QTemporaryDir dir;
    // Named norvix like the plain program, so its works folder would be norvix.works in dir, which
    // is looked for at the end.
    const QString launcher = dir.filePath(u"norvix"_s);
    ASSERT_TRUE(QFile::link(QStringLiteral(NORVIX_PROGRAM), launcher));
    const QString home = dir.filePath(u"home"_s);
    // Made empty beforehand and used by all cases, so anything found in it later was left by one
    // of these runs.
    ASSERT_TRUE(QDir().mkpath(home));
    const struct
    {
        QStringList arguments;
        QString locale;
        QString said;
    } cases[] = {
        {{u"--foo"_s},
         u"ja_JP.UTF-8"_s,
         u"norvix: 不明なオプション: --foo\n使い方: <教科書名>.norvix [--] [ファイル…] | "
         "--check [フォルダ] [--format=text|json] | --help | --version\n"_s},
        {{u"photo.jpg"_s, u"-x"_s},
         u"C"_s,
         u"norvix: unknown option: -x\nUsage: <textbook>.norvix [--] [FILE...] | "
         "--check [FOLDER] [--format=text|json] | --help | --version\n"_s},
        {{u"--format=json"_s, u"photo.jpg"_s},
         u"C"_s,
         u"norvix: --format goes only with --check\nUsage: "_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        QProcessEnvironment env = norvix::test::terminalEnvironment(c.locale);
        env.insert(u"HOME"_s, home);
        // Without these two, state and configuration fall back to folders under HOME, where the
        // check below can see them.
        for (const QString &name : {u"XDG_STATE_HOME"_s, u"XDG_CONFIG_HOME"_s})
            env.remove(name);
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(dir.path());
        program.start(launcher, c.arguments);
        ASSERT_TRUE(program.waitForFinished(20000));
        // 2 is the exit status for a wrong command line, the one the manual pages and the help
        // have to name.
        EXPECT_EQ(program.exitCode(), 2);
        const QString err = QString::fromUtf8(program.readAllStandardError());
        // Compares the beginning only, so the last case can stop after "Usage: " and needs no copy
        // of the whole line.
        EXPECT_TRUE(err.startsWith(c.said)) << err.toStdString();
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
        // Hidden entries count, because the default state and configuration folders begin with a
        // dot.
        EXPECT_EQ(QDir(home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList());
        EXPECT_FALSE(QFile::exists(dir.filePath(u"norvix.works"_s)));
    }
}

} // namespace
