// SPDX-License-Identifier: GPL-3.0-or-later
#include "checkbooks.h"
#include "support/childrun.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The exit code stays -1 when the program did not start or finish, which matches none of the codes
// the test expects.
struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The program as a teacher starts it from a terminal, without a display.
ProgramRun runProgram(const QString &program, const QStringList &arguments, const QString &locale,
                      const QString &folder)
{
    QProcess process;
    process.setProcessEnvironment(norvix::test::terminalEnvironment(locale));
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

TEST(CheckCommand, ReportsAndExitsByWhatItFound)
{
    QTemporaryDir dir;
    norvix::test::makeBrokenBook(dir.filePath(u"Broken"_s));
    norvix::test::makeSoundBook(dir.filePath(u"Sound"_s));
    // The launcher of the sound book checks its own works folder when none is named.
    const QString launcher = dir.filePath(u"Sound.norvix"_s);
    ASSERT_TRUE(QFile::link(QStringLiteral(NORVIX_PROGRAM), launcher));

    const ProgramRun json =
        runProgram(launcher, {u"--check"_s, dir.filePath(u"Broken"_s), u"--format=json"_s}, u"C"_s,
                   dir.path());
    EXPECT_EQ(json.exitCode, 1) << json.err.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(report[u"errors"_s].toInt(), 6) << json.out.toStdString();
    EXPECT_EQ(report[u"pages"_s].toInt(), 10);

    const QString soundFolder = QDir(dir.filePath(u"Sound"_s)).canonicalPath();
    EXPECT_EQ(report[u"worksFolder"_s].toString(), QDir(dir.filePath(u"Broken"_s)).canonicalPath());
    const ProgramRun sound = runProgram(launcher, {u"--check"_s}, u"en_GB.UTF-8"_s, dir.path());
    EXPECT_EQ(sound.exitCode, 0) << sound.err.toStdString();
    EXPECT_EQ(
        sound.out,
        u"Folder checked: %1\n5 pages: 0 errors, 0 warnings, 0 information\n"_s.arg(soundFolder));

    const ProgramRun broken =
        runProgram(launcher, {u"--check"_s, u"Broken"_s}, u"ja_JP.UTF-8"_s, dir.path());
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_TRUE(broken.out.contains(u"01_refs.html:7: 「missing.png」というファイルがありません"_s))
        << broken.out.toStdString();

    const ProgramRun missing =
        runProgram(launcher, {u"--check"_s, u"Nowhere"_s}, u"ja_JP.UTF-8"_s, dir.path());
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains(u"フォルダを読めません"_s)) << missing.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(u"Nowhere"_s)));
}

// With no folder named, the launcher's book is checked wherever the command runs; run from
// inside another book's folder, the report says which book it took and why.
TEST(CheckCommand, SaysWhichBookItTookWhenNoneIsNamed)
{
    QTemporaryDir dir;
    norvix::test::makeBrokenBook(dir.filePath(u"Broken"_s));
    norvix::test::makeSoundBook(dir.filePath(u"Sound"_s));
    const QString launcher = dir.filePath(u"Sound.norvix"_s);
    ASSERT_TRUE(QFile::link(QStringLiteral(NORVIX_PROGRAM), launcher));
    const QString sound = QDir(dir.filePath(u"Sound"_s)).canonicalPath();
    const QString broken = QDir(dir.filePath(u"Broken"_s)).canonicalPath();

    const ProgramRun elsewhere = runProgram(launcher, {u"--check"_s}, u"ja_JP.UTF-8"_s, broken);
    EXPECT_EQ(elsewhere.exitCode, 0);
    const QStringList lines = elsewhere.out.split(u'\n');
    ASSERT_GE(lines.size(), 3) << elsewhere.out.toStdString();
    EXPECT_EQ(lines[0], u"点検したフォルダ: "_s + sound);
    EXPECT_TRUE(lines[1].contains(u"フォルダの指定がないため"_s) && lines[1].contains(broken))
        << lines[1].toStdString();

    const ProgramRun json =
        runProgram(launcher, {u"--check"_s, u"--format=json"_s}, u"ja_JP.UTF-8"_s, broken);
    EXPECT_EQ(QJsonDocument::fromJson(json.out.toUtf8()).object()[u"worksFolder"_s].toString(),
              sound);
    EXPECT_TRUE(json.err.contains(broken)) << json.err.toStdString();

    // Inside the launcher's own book there is nothing to explain.
    const ProgramRun inside = runProgram(launcher, {u"--check"_s}, u"ja_JP.UTF-8"_s, sound);
    EXPECT_FALSE(inside.out.contains(u"フォルダの指定がない"_s)) << inside.out.toStdString();
    EXPECT_TRUE(inside.out.startsWith(u"点検したフォルダ: "_s + sound + u'\n'));
}

// A page of a hundred megabytes and two million references is checked within a bounded
// memory: each reference is checked as it is found, none of them held for the page.
TEST(CheckCommand, AHugePageIsCheckedInBoundedMemory)
{
    if (norvix::test::kUnderSanitizer)
        GTEST_SKIP() << "the sanitizer's memory says nothing here";
    QTemporaryDir dir;
    const QString works = dir.filePath(u"Book"_s);
    constexpr int kLines = 1'000'000;
    QByteArray page = "<html><head><meta charset=\"utf-8\"><title>t</title></head><body>\n";
    page.reserve(101 * kLines + 100);
    const QByteArray padding(58, 'x');
    // Two references a line: half the pictures exist, no linked page does.
    for (int i = 0; i < kLines; ++i)
        page += "<img src=\"p" + QByteArray::number(i % 1000) + ".gif\"><a href=\"gone" +
                QByteArray::number(i % 5000) + ".html\">" + padding + "</a>\n";
    page += "</body></html>\n";
    ASSERT_GE(page.size(), 100'000'000);
    norvix::test::writeFile(works, u"01_huge.html"_s, page);
    page = {};
    for (int i = 0; i < 1000; i += 2)
        norvix::test::writeFile(works, u"p%1.gif"_s.arg(i), "GIF89a");

    const ProgramRun run =
        runProgram(QStringLiteral(NORVIX_PROGRAM), {u"--check"_s, works, u"--format=json"_s},
                   u"C"_s, dir.path());
    rusage children{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ(report[u"errors"_s].toInt(), kLines + kLines / 2) << run.out.left(2000).toStdString();
    // The page's text alone is 200 MB as the program holds it.
    EXPECT_LT(children.ru_maxrss, 500L * 1024) << children.ru_maxrss << " KB at the peak";
}

} // namespace
