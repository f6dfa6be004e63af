// SPDX-License-Identifier: GPL-3.0-or-later
#include "housekeeping/bookcheck.h"

#include "authoring/quizmarkup.h"
#include "checkbooks.h"
#include "housekeeping/cleanup.h"
#include "platform/textcodec.h"
#include "support/childrun.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <utility>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::housekeeping;
using norvix::test::kBothQuestions;
using norvix::test::makeBrokenBook;
using norvix::test::makeSoundBook;
using norvix::test::readBytes;

namespace {

namespace pf = norvix::platform;

// Builds books in temporary folders, runs checkBook() over them and compares the problems it
// returns, both as objects and through the JSON and text reports. A check that could be made holds
// the problems in report order, the page counts and a separate list for the archive;
// checkExitCode() turns it, or its absence, into 0, 1 or 2. Repairs start from a Problem of such a
// check and are proved by reading the page and checking the book again. Many expected line numbers
// depend on the lines that the page helpers put before the body, so a change there moves them.
// This struct is one row of the table that the first test compares with the JSON report.
struct Expected
{
    const char *kind;
    const char *severity;
    const char *page;
    // 0 where the problem belongs to a whole page or file and not to one line of it.
    int line;
    const char *subject;
    bool repairable;
};

TEST(BookCheck, ReportsEachKindWithPageLineAndExitCode)
{
    QTemporaryDir dir;
    const QString works = dir.filePath(u"Book"_s);
    makeBrokenBook(works);
    const auto check = checkBook(works);
    ASSERT_TRUE(check);
    // The book has errors, which gives 1; warnings and information are counted apart from them.
    EXPECT_EQ(checkExitCode(check), 1);

    const QJsonObject report = QJsonDocument::fromJson(jsonReport(*check, false)).object();
    EXPECT_EQ(report[u"worksFolder"_s].toString(), QDir(works).absolutePath());
    EXPECT_EQ(report[u"pages"_s].toInt(), 10);
    // The rows stand in the order of the report, which goes by kind and not by page:
    // lost/01_back.html comes between two rows of 01_refs.html. A new problem in the broken book
    // needs its row at the right place and a change to the totals below.
    const Expected expected[] = {
        {"missing-file", "error", "01_refs.html", 7, "missing.png", false},
        {"case-only", "warning", "01_refs.html", 8, "PIC.png", true},
        {"backslash", "warning", "01_refs.html", 9, "sub\\b.png", false},
        {"missing-go-page", "error", "01_refs.html", 10, "nowhere", false},
        {"missing-dir-folder", "error", "01_refs.html", 11, "nofolder", false},
        {"return-without-gosub", "warning", "lost/01_back.html", 7, "", false},
        {"bad-brackets", "error", "01_refs.html", 12, "<2[NEXT", false},
        {"stale-quiz", "error", "02_quiz.html", 5, "", true},
        {"quiz-not-generated", "warning", "03_markup.html", 0, "", false},
        {"decode-error", "error", "04_bytes.html", 0, "Shift_JIS", false},
        {"charset-mismatch", "warning", "05_declared.html", 0, "Shift_JIS", false},
        {"title-cut", "warning", "05_title.html", 0, "ページです", false},
        {"shared-recording", "warning", "06_voice.html", 0, "voice.wav", false},
        {"orphan-file", "information", "old.bmp", 0, "old.bmp", false},
        {"notfind", "information", "08_hidden.html", 7, "", false},
    };
    const QJsonArray problems = report[u"problems"_s].toArray();
    // Stops the test on a different count, so the loop cannot index past the end of the table; the
    // whole report is printed to show what was added or lost.
    ASSERT_EQ(problems.size(), qsizetype(std::size(expected))) << jsonReport(*check, false).data();
    for (qsizetype i = 0; i < problems.size(); ++i) {
        const QJsonObject p = problems[i].toObject();
        const Expected &e = expected[i];
        SCOPED_TRACE(e.kind);
        EXPECT_EQ(p[u"kind"_s].toString(), QString::fromUtf8(e.kind));
        EXPECT_EQ(p[u"severity"_s].toString(), QString::fromUtf8(e.severity));
        EXPECT_EQ(p[u"page"_s].toString(), QString::fromUtf8(e.page));
        EXPECT_EQ(p[u"line"_s].toInt(), e.line);
        EXPECT_EQ(p[u"subject"_s].toString(), QString::fromUtf8(e.subject));
        EXPECT_EQ(p[u"repairable"_s].toBool(), e.repairable);
        // The wording is left open here, but no kind may come without a message and advice.
        EXPECT_FALSE(p[u"message"_s].toString().isEmpty());
        EXPECT_FALSE(p[u"advice"_s].toString().isEmpty());
    }
    // The totals follow from the table's severity column: 6 + 7 + 2 = 15 rows.
    EXPECT_EQ(report[u"errors"_s].toInt(), 6);
    EXPECT_EQ(report[u"warnings"_s].toInt(), 7);
    EXPECT_EQ(report[u"information"_s].toInt(), 2);

    // The text report names the place and the advice in the reader's language.
    const QString ja = textReport(*check, true);
    // A problem with a line is written as page:line, while the one below, whose line is 0, has the
    // page name alone.
    EXPECT_TRUE(ja.contains(u"01_refs.html:7: 「missing.png」というファイルがありません"_s))
        << ja.toStdString();
    EXPECT_TRUE(ja.contains(
        u"05_title.html: タグには「とても長いタイトルの」までしか出ず、「ページです」が切れます"_s))
        << ja.toStdString();
    EXPECT_TRUE(ja.contains(u"10 ページ: エラー 6、警告 7、情報 2"_s)) << ja.toStdString();
    EXPECT_TRUE(textReport(*check, false).contains(u"10 pages: 6 errors, 7 warnings"_s));
}

// Numbered pages of one name share its recording: the group is one problem naming the rest,
// so the report grows with the pages, not with their square.
TEST(BookCheck, PagesSharingARecordingAreOneProblem)
{
    QTemporaryDir dir;
    constexpr int kPages = 2000;
    // Padding to five digits makes the order of the names the order of the numbers, so 00000_p.htm
    // is the first page and 01999_p.htm the last.
    for (int i = 0; i < kPages; ++i)
        norvix::test::writeFile(dir.path(), u"%1_p.htm"_s.arg(i, 5, 10, QChar(u'0')),
                                norvix::test::sjisPage(u"p"_s));
    const auto check = checkBook(dir.path());
    ASSERT_TRUE(check);
    // A single problem for 2000 pages, where one per page would give 2000, each naming all the
    // others.
    ASSERT_EQ(check->problems.size(), 1);
    const Problem &shared = check->problems.first();
    EXPECT_EQ(shared.kind, ProblemKind::SharedRecording);
    EXPECT_EQ(shared.page, dir.path() + u"/00000_p.htm"_s);
    EXPECT_EQ(shared.subject, u"p.wav"_s);
    // The page itself is not in its own detail: 1999 other names joined by commas make 1998
    // commas, which is kPages - 2.
    EXPECT_EQ(shared.detail.count(u','), kPages - 2);
    EXPECT_TRUE(shared.detail.endsWith(u"01999_p.htm"_s));
    // The limit is 80,000 bytes. A name such as 00001_p.htm has 11 characters, so one list of the
    // names fits well within it, while a list for every page would run to millions.
    EXPECT_LT(jsonReport(*check, true).size(), 40 * kPages);
}

// A page of many broken references of one kind: a hundred reported, one problem standing
// for the rest, every one counted.
TEST(BookCheck, APageReportsAHundredOfAKindAndCountsTheRest)
{
    QTemporaryDir dir;
    QString body;
    for (int i = 0; i < 150; ++i)
        body += u"<img src=\"gone%1.png\">\n"_s.arg(i);
    // Each reference stands on a line of its own, which lets the test work out the line of the
    // first one left out.
    for (int i = 0; i < 120; ++i)
        body += u"<a href=\"$<2[NEXT\">x</a>\n"_s;
    norvix::test::writeFile(dir.path(), u"01_many.html"_s, norvix::test::sjisPage(u"m"_s, body));
    const auto check = checkBook(dir.path());
    ASSERT_TRUE(check);
    QHash<ProblemKind, QList<Problem>> byKind;
    for (const Problem &p : check->problems)
        byKind[p.kind].append(p);
    // The numbers made differ, 150 and 120, so the omitted counts must come out as 50 and 20 and
    // cannot be mixed up between the kinds.
    for (const auto &[kind, made] :
         {std::pair{ProblemKind::MissingFile, 150}, {ProblemKind::BadBrackets, 120}}) {
        SCOPED_TRACE(kindName(kind).toStdString());
        const QList<Problem> &problems = byKind.value(kind);
        // 100 listed problems and the one that stands for the rest, 101 in all.
        ASSERT_EQ(problems.size(), kProblemsPerKind + 1);
        // The hundredth is still an ordinary problem; the count of the omitted sits on the entry
        // after it.
        EXPECT_EQ(problems.at(kProblemsPerKind - 1).omitted, 0);
        // From the line of the first one not listed, one a line.
        const Problem &rest = problems.last();
        EXPECT_EQ(rest.omitted, made - kProblemsPerKind);
        // With one reference a line, the 101st lies 100 lines below the first.
        EXPECT_EQ(rest.line, problems.first().line + kProblemsPerKind);
    }
    // count() adds what was omitted: 150 + 120 = 270, although the two kinds hold only 101 entries
    // each.
    EXPECT_EQ(check->count(Severity::Error), 270);
    const QJsonObject report = QJsonDocument::fromJson(jsonReport(*check, false)).object();
    EXPECT_EQ(report[u"errors"_s].toInt(), 270);
    // Index 100 is the entry after the hundred missing files, and it stands for 150 - 100 = 50
    // more.
    EXPECT_EQ(report[u"problems"_s].toArray().at(kProblemsPerKind).toObject()[u"omitted"_s].toInt(),
              50);
    EXPECT_TRUE(textReport(*check, true).contains(u"同じ種類の問題がほかに 50 件"_s));
}

// A report of thousands of problems is made in pieces: every problem once, in order, and
// one heading per kind, also where a kind begins a piece.
TEST(BookCheck, ALongTextReportListsEveryProblemInOrder)
{
    QTemporaryDir dir;
    QString missing;
    // 64 a page here and 50 a page below both stay under the limit of 100 per kind, so no entry is
    // folded and every problem has its own line.
    for (int i = 0; i < 64; ++i)
        missing += u"<img src=\"gone%1.png\">\n"_s.arg(i);
    // 32 pages of 64: the next kind begins exactly where the second piece of 2048 does.
    for (int i = 0; i < 32; ++i)
        norvix::test::writeFile(dir.path(), u"unit/p%1.html"_s.arg(i, 2, 10, QChar(u'0')),
                                norvix::test::sjisPage(u"m"_s, missing));
    QString brackets;
    for (int i = 0; i < 50; ++i)
        brackets += u"<a href=\"$<2[NEXT\">x</a>\n"_s;
    for (int i = 0; i < 60; ++i)
        norvix::test::writeFile(dir.path(), u"q%1.html"_s.arg(i, 2, 10, QChar(u'0')),
                                norvix::test::sjisPage(u"b"_s, brackets));
    const auto check = checkBook(dir.path());
    ASSERT_TRUE(check);
    // 2048 missing files and 3000 bad brackets, 5048 in all.
    ASSERT_EQ(check->problems.size(), 32 * 64 + 60 * 50);
    // Makes sure that the change of kind falls exactly on the edge of a piece; if the order or the
    // limits changed, the test would otherwise pass without trying that case.
    ASSERT_EQ(check->problems.at(2048).kind, ProblemKind::BadBrackets);

    const QStringList lines = textReport(*check, false).split(u'\n');
    // The report's own first line is taken over as it is, since its wording is not what this test
    // checks.
    QStringList expected{lines.first()};
    for (qsizetype i = 0; i < check->problems.size(); ++i) {
        const Problem &p = check->problems.at(i);
        // A new kind brings an empty line and a heading. The first kind, at index 0, gets its
        // heading without the empty line.
        if (i == 2048)
            expected << QString() << u"[error] %1 (bad-brackets)"_s.arg(kindTitle(p.kind, false));
        else if (i == 0)
            expected << u"[error] %1 (missing-file)"_s.arg(kindTitle(p.kind, false));
        expected << u"  %1:%2: %3"_s.arg(QDir(dir.path()).relativeFilePath(p.page))
                        .arg(p.line)
                        .arg(describeProblem(p, false));
    }
    ASSERT_GE(lines.size(), expected.size());
    // Only the start of a line is compared, so the report may add text after the description.
    for (qsizetype i = 0; i < expected.size(); ++i)
        ASSERT_TRUE(lines.at(i).startsWith(expected.at(i)))
            << i << ": " << lines.at(i).toStdString();
    // One empty line parts the last problem from the totals: 32 + 60 = 92 pages.
    EXPECT_EQ(lines.at(expected.size()), QString());
    EXPECT_TRUE(lines.at(expected.size() + 1).startsWith(u"92 pages: 5048 errors"_s))
        << lines.at(expected.size() + 1).toStdString();
}

// The problems of a large book are held compactly and the reports written as they go: a
// few hundred bytes each, not kilobytes (a million once took gigabytes).
TEST(BookCheck, MemoryGrowsLittleWithTheProblems)
{
    if (norvix::test::kUnderSanitizer)
        GTEST_SKIP() << "the sanitizer's memory says nothing here";
    QTemporaryDir dir;
    constexpr int kPages = 2000;
    // Just at the limit of 100 per kind, so nothing is folded and 2000 x 100 = 200,000 problems
    // are really held. A higher number here would fold the surplus and measure less than it seems
    // to.
    constexpr int kPerPage = 100;
    QString body;
    for (int i = 0; i < kPerPage; ++i)
        body += u"<img src=\"gone%1.png\">\n"_s.arg(i);
    // The page is encoded once and the same bytes are written under every name.
    const QByteArray page = norvix::test::sjisPage(u"m"_s, body);
    for (int i = 0; i < kPages; ++i)
        norvix::test::writeFile(dir.path(), u"p%1.html"_s.arg(i), page);
    // A process of its own, so that the peak measured is not raised by what other tests used
    // before.
    const norvix::test::ChildRun run = norvix::test::runInChild(
        [&dir] {
            const auto check = checkBook(dir.path());
            if (!check)
                return QByteArray("no check");
            // The reports are written in full but kept nowhere, so they add to the peak only what
            // the writers themselves hold.
            QFile sink(u"/dev/null"_s);
            sink.open(QIODevice::WriteOnly);
            QTextStream text(&sink);
            writeTextReport(*check, true, text);
            // The stream has a buffer of its own; flushing it puts the text out before the JSON
            // goes straight to the same device.
            text.flush();
            writeJsonReport(*check, true, sink);
            // Sent back to the parent to show that the check really found all 200,000 and did not
            // stay small by finding less.
            return QByteArray::number(check->count(Severity::Error));
        },
        120);
    ASSERT_TRUE(run.ended) << run.status;
    EXPECT_EQ(run.out, std::to_string(kPages * kPerPage));
    // The whole child, the test program's own start included.
    const long perProblem = (run.peakMemoryKb << 10) / (kPages * kPerPage);
    // The shift turns KB into bytes. Under 1024 bytes for each of 200,000 problems means a peak
    // below 200,000 KB.
    EXPECT_LT(perProblem, 1024) << run.peakMemoryKb << " KB at the peak";
}

TEST(BookCheck, SoundBookHasNoProblemsAndUnreadableFolderIsExitTwo)
{
    QTemporaryDir dir;
    const QString works = dir.filePath(u"Book"_s);
    makeSoundBook(works);
    const auto check = checkBook(works);
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->problems.isEmpty()) << jsonReport(*check, false).data();
    EXPECT_EQ(check->pagesRead, 5);
    EXPECT_EQ(checkExitCode(check), 0);
    // A folder that is not there gives no check at all, and that is 2, distinct from the 1 of a
    // book with errors.
    EXPECT_EQ(checkExitCode(checkBook(dir.filePath(u"missing"_s))), 2);
    // The bundled sample, history page and all, is sound too.
    const auto sample = checkBook(norvix::test::sourceDir() + u"/examples/Sample"_s);
    ASSERT_TRUE(sample);
    EXPECT_TRUE(sample->problems.isEmpty()) << jsonReport(*sample, false).data();
}

// Pages are read as the walk finds their folders, which it may reach first through a link:
// each page is checked once all the same, under the route the book's list names.
TEST(BookCheck, AFolderReachedByTwoRoutesIsCheckedOnceUnderTheListedRoute)
{
    QTemporaryDir dir;
    const QString works = dir.filePath(u"Book"_s);
    norvix::test::writeFile(works + u"/unit"_s, u"01_a.html"_s,
                            norvix::test::sjisPage(u"一"_s, u"<img src=\"none.gif\">"_s));
    norvix::test::writeFile(works + u"/unit"_s, u"02_b.html"_s,
                            norvix::test::sjisPage(u"二"_s, u"<p>x</p>"_s));
    // No page refers to this file, so it must come up as a problem, and under the same route as
    // the pages.
    norvix::test::writeFile(works + u"/unit"_s, u"unused.gif"_s, "GIF89a");
    // "another" sorts first: the book's list names the pages through the link.
    ASSERT_TRUE(QFile::link(works + u"/unit"_s, works + u"/another"_s));
    // Repeated because the route the walk reaches first may differ from run to run; a single pass
    // could be luck.
    for (int run = 0; run < 20; ++run) {
        const auto check = checkBook(works);
        ASSERT_TRUE(check);
        // Two pages, although each can be reached by two paths, through unit and through another.
        EXPECT_EQ(check->pagesRead, 2);
        QStringList found;
        for (const Problem &p : check->problems)
            found << QDir(works).relativeFilePath(p.page) + u' ' + p.subject;
        // The full list is compared, so a second report of the same file under unit/ would fail as
        // surely as a wrong route.
        EXPECT_EQ(found, (QStringList{u"another/01_a.html none.gif"_s,
                                      u"another/unused.gif unused.gif"_s}))
            << jsonReport(*check, false).data();
    }
}

// LOOK finds pages by the heading part of their titles, as the search window does; a RETURN
// may then go back from the LOOK level.
TEST(BookCheck, LookWordsNeedATitle)
{
    QTemporaryDir dir;
    const QString works = dir.filePath(u"Book"_s);
    // The heading part of this title ends at the #: 植物 is found, while 二行目 comes after it and is
    // not.
    norvix::test::writeFile(works, u"01_a.html"_s,
                            norvix::test::sjisPage(u"植物#二行目"_s,
                                                   u"<a href=\"$LOOK 植物\">x</a>\n"
                                                   u"<a href=\"$LOOK 二行目\">y</a>\n"
                                                   u"<a href=\"$RETURN\">z</a>"_s));
    const auto check = checkBook(works);
    ASSERT_TRUE(check);
    // One problem also means that the RETURN is not reported, although the page has no GOSUB: the
    // LOOK before it is enough.
    ASSERT_EQ(check->problems.size(), 1) << jsonReport(*check, false).data();
    EXPECT_EQ(check->problems[0].kind, ProblemKind::LookFindsNothing);
    EXPECT_EQ(check->problems[0].subject, u"二行目"_s);
    EXPECT_EQ(check->problems[0].line, 8);
}

TEST(BookCheck, RepairsAreShownThenWrittenAndRefuseAChangedPage)
{
    QTemporaryDir dir;
    const QString works = dir.filePath(u"Book"_s);
    makeBrokenBook(works);
    const auto check = checkBook(works);
    ASSERT_TRUE(check);
    // These point into the list held by check, so check has to stay alive and unchanged for as
    // long as they are used.
    const Problem *quiz = nullptr;
    const Problem *caseOnly = nullptr;
    for (const Problem &p : check->problems) {
        if (p.kind == ProblemKind::StaleQuiz)
            quiz = &p;
        if (p.kind == ProblemKind::CaseOnly)
            caseOnly = &p;
    }
    ASSERT_TRUE(quiz && caseOnly);

    // The preview gives the text before and after; the page itself is changed by applyRepair()
    // below.
    const auto preview = previewRepair(*caseOnly);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->before, u"<img src=\"PIC.png\">"_s);
    EXPECT_EQ(preview->after, u"<img src=\"pic.png\">"_s);
    // The two repairs concern different pages, 01_refs.html and 02_quiz.html, so writing this one
    // does not make the quiz problem out of date.
    ASSERT_TRUE(applyRepair(*caseOnly));
    EXPECT_TRUE(pf::readTextFile(caseOnly->page)->text.contains(u"<img src=\"pic.png\">"_s));

    // Regenerating gives exactly what the editor's button save makes of the markup.
    ASSERT_TRUE(applyRepair(*quiz));
    // Compared as bytes, so the encoding and the line ends must agree with the editor's save and
    // not just the text.
    EXPECT_EQ(readBytes(quiz->page),
              pf::encodeText(norvix::authoring::AddPageScript(kBothQuestions),
                             pf::TextEncoding::ShiftJis));
    // Done once, the repair does not fit any more; the page stays as it is.
    QString error;
    // The same Problem is used again on purpose: it describes the page as it was before the
    // repair, and applying it to the new text must be refused with a reason.
    EXPECT_FALSE(applyRepair(*quiz, &error));
    EXPECT_FALSE(error.isEmpty());
    // A new check is needed, since the old one still lists both problems. The book's other faults
    // remain, so only the two repaired kinds are looked for.
    const auto again = checkBook(works);
    for (const Problem &p : again->problems)
        EXPECT_TRUE(p.kind != ProblemKind::StaleQuiz && p.kind != ProblemKind::CaseOnly)
            << kindName(p.kind).toStdString();
}

// An archive copy repeats its page's problems: they are listed in a group of their own and
// leave the book's counts and exit code as they were.
TEST(BookCheck, ProblemsInsideTheArchiveAreAGroupOfTheirOwn)
{
    QTemporaryDir dir;
    const QString works = dir.filePath(u"Book"_s);
    makeSoundBook(works);
    norvix::test::writeFile(works, u"09_broken.html"_s,
                            norvix::test::sjisPage(u"壊"_s, u"<img src=\"missing.png\">"_s));
    const auto before = checkBook(works);
    ASSERT_TRUE(before);
    // One error before the copy is made; the counts after it are measured against this.
    ASSERT_EQ(before->count(Severity::Error), 1);
    ASSERT_TRUE(carryOut(planArchiveCopy(
                             works, collectCopiedPageFiles(works + u"/09_broken.html"_s, works)))
                    .ok);
    const auto after = checkBook(works);
    ASSERT_TRUE(after);
    // Still 1 and not 2, although the copy in PACK has the same broken reference.
    EXPECT_EQ(after->count(Severity::Error), 1);
    EXPECT_EQ(after->pagesRead, before->pagesRead);
    // Pages of the archive are counted apart, so pagesRead stays at the number from before the
    // copy.
    EXPECT_EQ(after->archivePagesRead, 1);
    ASSERT_EQ(after->archiveProblems.size(), 1);
    EXPECT_EQ(after->archiveProblems.first().page, works + u"/PACK/09_broken.html"_s);
    EXPECT_EQ(checkExitCode(after), 1);

    const QString text = textReport(*after, true);
    const qsizetype archive = text.indexOf(u"== 書庫（PACK）"_s);
    ASSERT_GE(archive, 0) << text.toStdString();
    // The first mention of the copy in the whole text is also the first after the archive's
    // heading, so it is not listed among the book's own problems.
    EXPECT_EQ(text.indexOf(u"PACK/09_broken.html"_s),
              text.indexOf(u"PACK/09_broken.html"_s, archive));
    // Five pages of the sound book and the broken one make 6; the copy is counted in the archive's
    // own line at the end of the report.
    EXPECT_TRUE(text.contains(u"6 ページ: エラー 1、警告 0、情報 0\n"_s)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(u"書庫 1 ページ: エラー 1、警告 0、情報 0\n"_s))
        << text.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(jsonReport(*after, false)).object();
    EXPECT_EQ(json[u"errors"_s].toInt(), 1);
    EXPECT_EQ(json[u"problems"_s].toArray().size(), 1);
    // The archive has an object of its own with the same keys for errors and problems, so a reader
    // of the top-level numbers sees the book alone.
    const QJsonObject inArchive = json[u"archive"_s].toObject();
    EXPECT_EQ(inArchive[u"errors"_s].toInt(), 1);
    EXPECT_EQ(inArchive[u"problems"_s].toArray().at(0).toObject()[u"page"_s].toString(),
              u"PACK/09_broken.html"_s);

    // Broken only in the archive: reported, yet the book is sound.
    ASSERT_TRUE(QFile::remove(works + u"/09_broken.html"_s));
    // The copy in PACK stays when the page is removed, so its error is still there, but the exit
    // code follows the book's own problems and is 0.
    const auto archiveOnly = checkBook(works);
    ASSERT_TRUE(archiveOnly);
    EXPECT_EQ(archiveOnly->archiveCount(Severity::Error), 1);
    EXPECT_EQ(checkExitCode(archiveOnly), 0);
}

} // namespace
