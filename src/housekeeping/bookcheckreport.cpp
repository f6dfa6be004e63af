// SPDX-License-Identifier: GPL-3.0-or-later
// What the textbook check calls each kind of problem and how bad it is, and its reports:
// the words for one problem, the text report and the JSON report.

#include "housekeeping/bookcheck.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace norvix::housekeeping {

namespace {

// What each kind is called in the reports, how bad it is and what to do about it.
struct KindInfo
{
    // Repeats what the row's position already says, so that inKindOrder() can compare the two at
    // compile time. Lookups go by position and do not read it.
    ProblemKind kind;
    // The identifier the JSON report writes under "kind", also shown in brackets after a group's
    // title in the text report. It does not pass through the catalogue, so it stays the same in
    // either language.
    QStringView name;
    // A plain char pointer because QCoreApplication::translate() takes its source text that way.
    // When the catalogue has no entry for it, translate() gives back this Japanese text.
    const char *titleJa; // through the catalogue: the window shows it in the program's language
    // A view of a literal, which lives as long as the program. A QString here would keep the table
    // from being constexpr, and the order check below needs it constexpr.
    QStringView titleEn;
    Severity severity;
    // One advice for the whole kind, without placeholders: adviceFor() shows it as it stands, and
    // what is particular to a problem goes into describeProblem().
    const char *adviceJa;
    QStringView adviceEn;
};

// Indexed directly by the value of ProblemKind, so a row has to sit at its enumerator's position:
// MissingFile is 2 and has the third row. QT_TRANSLATE_NOOP leaves the literal as it is and only
// marks it for the translation tools. Its context has to be the one the translate() calls pass, or
// the lookup finds no entry and the Japanese text is shown.
constexpr KindInfo kKinds[] = {
    {ProblemKind::Unreadable, u"unreadable",
     QT_TRANSLATE_NOOP("norvix::housekeeping", "読めないページ"), u"Unreadable pages",
     Severity::Error, QT_TRANSLATE_NOOP("norvix::housekeeping", "ファイルの権限を確かめてください"),
     u"Check the file's permissions"},
    {ProblemKind::UnlistedFolder, u"unlisted-folder",
     QT_TRANSLATE_NOOP("norvix::housekeeping", "中を読めないフォルダ"),
     u"Folders that cannot be listed", Severity::Warning,
     QT_TRANSLATE_NOOP(
         "norvix::housekeeping",
         "フォルダの権限を確かめてください（それまで「ゴミ消」と名前の変更はできません）"),
     u"Check the folder's permissions (until then the clean-up and renames refuse)"},
    {ProblemKind::MissingFile, u"missing-file",
     QT_TRANSLATE_NOOP("norvix::housekeeping", "ファイルが見つからない参照"),
     u"References to missing files", Severity::Error,
     QT_TRANSLATE_NOOP("norvix::housekeeping", "ファイルを置くか、参照を直してください"),
     u"Add the file or correct the reference"},
    {ProblemKind::CaseOnly, u"case-only",
     QT_TRANSLATE_NOOP("norvix::housekeeping", "大文字・小文字を無視したときだけ当たる参照"),
     u"References found only ignoring letter case", Severity::Warning,
     QT_TRANSLATE_NOOP("norvix::housekeeping", "「直す」でファイルの本当の名前に書き換えます"),
     u"\"直す\" rewrites it to the file's real name"}, // notr: the button as the Japanese window
                                                       // names it
    {ProblemKind::Backslash, u"backslash",
     QT_TRANSLATE_NOOP("norvix::housekeeping", "「\\」で区切った参照"),
     u"References that use \"\\\"", Severity::Warning,
     QT_TRANSLATE_NOOP("norvix::housekeeping", "「\\」を「/」に書き換えてください"),
     u"Write \"/\" instead of \"\\\""},
    {ProblemKind::MissingGoPage, u"missing-go-page",
     QT_TRANSLATE_NOOP("norvix::housekeeping", "行き先のページがない GO・GOSUB"),
     u"GO and GOSUB names without a page", Severity::Error,
     QT_TRANSLATE_NOOP("norvix::housekeeping", "名前を直すか、そのページを作ってください"),
     u"Correct the name or add the page"},
    {ProblemKind::MissingDirFolder, u"missing-dir-folder",
     QT_TRANSLATE_NOOP("norvix::housekeeping", "フォルダが見つからない DIR・dir"),
     u"DIR and dir folders that do not exist", Severity::Error,
     QT_TRANSLATE_NOOP("norvix::housekeeping", "フォルダを作るか、名前を直してください"),
     u"Create the folder or correct the name"},
    {ProblemKind::ReturnWithoutGosub, u"return-without-gosub",
     QT_TRANSLATE_NOOP("norvix::housekeeping", "GOSUB から来ることのない RETURN"),
     u"RETURN reached from no GOSUB", Severity::Warning,
     QT_TRANSLATE_NOOP("norvix::housekeeping",
                       "GOSUB でこのフォルダのページを呼ぶか、RETURN を消してください"),
     u"Call a page of this folder with GOSUB, or remove the RETURN"},
    {ProblemKind::LookFindsNothing, u"look-finds-nothing",
     QT_TRANSLATE_NOOP("norvix::housekeeping", "何も見つからない LOOK"),
     u"LOOK words that match no title", Severity::Warning,
     QT_TRANSLATE_NOOP("norvix::housekeeping",
                       "語を直すか、その語をタイトルに持つページを作ってください"),
     u"Correct the word or give some page a title with it"},
    {ProblemKind::BadBrackets, u"bad-brackets",
     QT_TRANSLATE_NOOP("norvix::housekeeping", "括弧の合わないコマンド"),
     u"Commands with unbalanced brackets", Severity::Error,
     QT_TRANSLATE_NOOP("norvix::housekeeping", "<数[…][…] の形に直してください"),
     u"Write it as <N[…][…] or >N[…][…]"},
    {ProblemKind::StaleQuiz, u"stale-quiz",
     QT_TRANSLATE_NOOP("norvix::housekeeping", "問題の記述と合わなくなったスクリプト"),
     u"Quiz scripts that no longer match their markup", Severity::Error,
     QT_TRANSLATE_NOOP("norvix::housekeeping", "「直す」でスクリプトを作り直します"),
     u"\"直す\" generates the script again"}, // notr: the button as the Japanese window names it
    {ProblemKind::QuizNotGenerated, u"quiz-not-generated",
     QT_TRANSLATE_NOOP("norvix::housekeeping", "スクリプトが作られていない問題"),
     u"Quiz markup without its script", Severity::Warning,
     QT_TRANSLATE_NOOP("norvix::housekeeping", "エディタの「ボタン保存」で保存してください"),
     u"Save the page with \"ボタン保存\" in the editor"}, // notr: the button as the Japanese window
                                                          // names it
    {ProblemKind::DecodeError, u"decode-error",
     QT_TRANSLATE_NOOP("norvix::housekeeping", "文字コードの誤り"), u"Bytes that do not decode",
     Severity::Error,
     QT_TRANSLATE_NOOP("norvix::housekeeping", "正しい文字コードで保存し直してください"),
     u"Save the page again in its right encoding"},
    {ProblemKind::CharsetMismatch, u"charset-mismatch",
     QT_TRANSLATE_NOOP("norvix::housekeeping", "宣言と違う文字コード"),
     u"A declared charset the bytes contradict", Severity::Warning,
     QT_TRANSLATE_NOOP("norvix::housekeeping", "正しい文字コードで保存し直してください"),
     u"Save the page again in its right encoding"},
    {ProblemKind::TitleCut, u"title-cut",
     QT_TRANSLATE_NOOP("norvix::housekeeping", "タグで切れるタイトル"),
     u"Titles cut short in the tags", Severity::Warning,
     QT_TRANSLATE_NOOP("norvix::housekeeping", "タイトルを短くするか、「#」で2行に分けてください"),
     u"Shorten the title or split it into two lines with \"#\""},
    {ProblemKind::SharedRecording, u"shared-recording",
     QT_TRANSLATE_NOOP("norvix::housekeeping", "録音の名前が同じページ"),
     u"Pages sharing a recording name", Severity::Warning,
     QT_TRANSLATE_NOOP("norvix::housekeeping", "どちらかのページの名前を変えてください"),
     u"Rename one of the pages"},
    {ProblemKind::OrphanFile, u"orphan-file",
     QT_TRANSLATE_NOOP("norvix::housekeeping", "どのページも使わないファイル"),
     u"Files no page uses", Severity::Information,
     QT_TRANSLATE_NOOP("norvix::housekeeping", "いらなければ「ゴミ消」でゴミ箱に移せます"),
     u"\"ゴミ消\" can move it to the trash if it is not needed"}, // notr: the button as the
                                                                  // Japanese window names it
    {ProblemKind::NotFind, u"notfind",
     QT_TRANSLATE_NOOP("norvix::housekeeping", "NOTFIND で検索から外したページ"),
     u"Pages NOTFIND leaves out of searches", Severity::Information,
     QT_TRANSLATE_NOOP("norvix::housekeeping", "検索に出したいときは NOTFIND を消してください"),
     u"Remove NOTFIND to let searches find it"},
};

// Evaluated by the compiler, so a misplaced or forgotten row stops the build instead of giving a
// problem another kind's title, severity and advice.
constexpr bool inKindOrder()
{
    // The row at i must carry the enumerator of value i. With a row left out in the middle, the
    // one after it moves up and no longer equals its index.
    for (size_t i = 0; i < std::size(kKinds); ++i)
        if (size_t(kKinds[i].kind) != i)
            return false;
    // Catches a row left out at the end, which the loop cannot see: NotFind is 17, so 18 rows are
    // needed. This relies on NotFind being the last enumerator; a kind added to the enum goes
    // before it, with its row at the same place, or this line has to name the new last one.
    return std::size(kKinds) == size_t(ProblemKind::NotFind) + 1;
}
static_assert(inKindOrder(), "one row per kind, in the order of ProblemKind");

// The one way into the table for name, title, severity and advice. The reference is to static data
// and stays valid for the whole run.
const KindInfo &infoOf(ProblemKind kind)
{
    // No search and no range check: the caller must pass a declared enumerator. The assertion
    // above is what makes the position the right row.
    return kKinds[int(kind)];
}

} // namespace

// Copies the view into a string of its own.
QString kindName(ProblemKind kind)
{
    return infoOf(kind).name.toString();
}

// The text report asks for the words in its own language, while the JSON report passes false
// whatever language its messages use. The English words are therefore values in the JSON format,
// and rewording them changes that format.
QString severityWord(Severity severity, bool japanese)
{
    switch (severity) {
    case Severity::Error:
        return japanese ? QCoreApplication::translate("norvix::housekeeping", "エラー")
                        : u"error"_s;
    case Severity::Warning:
        return japanese ? QCoreApplication::translate("norvix::housekeeping", "警告")
                        : u"warning"_s;
    // Leaves the switch for the return below, which gives the function a result on every path,
    // also for a value outside the enumerators.
    case Severity::Information:
        break;
    }
    return japanese ? QCoreApplication::translate("norvix::housekeeping", "情報")
                    : u"information"_s;
}

// Both languages come from the same table row. Only the Japanese goes through translate(), so the
// English of the command line does not depend on which catalogue is loaded.
QString kindTitle(ProblemKind kind, bool japanese)
{
    return japanese ? QCoreApplication::translate("norvix::housekeeping", infoOf(kind).titleJa)
                    : infoOf(kind).titleEn.toString();
}

// Severity belongs to the kind, not to the single problem. Problem::severity() comes here too, so
// changing a row's severity moves the totals, the reports' words and the JSON values together.
Severity severityOf(ProblemKind kind)
{
    return infoOf(kind).severity;
}

namespace {

// Shared by the book's and the archive's totals, so that both count in the same way. It walks the
// whole list on each call and keeps no result.
int countOf(const QList<Problem> &problems, Severity severity)
{
    qsizetype n = 0;
    // A summary entry counts as the problems it stands for and not also as itself. With 250
    // problems of one kind on a page, 100 are listed singly and one entry has omitted = 150: 100 +
    // 150 gives 250, not 251.
    for (const Problem &p : problems)
        if (p.severity() == severity)
            n += p.omitted > 0 ? p.omitted : 1;
    return int(n);
}

} // namespace

int BookCheck::count(Severity severity) const
{
    return countOf(problems, severity);
}

int BookCheck::archiveCount(Severity severity) const
{
    return countOf(archiveProblems, severity);
}

namespace {

// Gives the page as the reports print it. It runs for each problem written, so the common case is
// settled by comparing strings and the rest is left to QDir.
QString relativePage(const BookCheck &check, const QString &page)
{
    // Nearly every page lies in the works folder by a clean path: its rest is the answer.
    const QString &root = check.worksFolder;
    // The size test comes first, as it keeps at() inside the string and leaves at least one
    // character after the slash. With root "/w/book" (7 characters), "/w/book/a/b.html" has its
    // "/" at 7 and gives "a/b.html". The slash test keeps "/w/book2/c.html" from passing as a page
    // of "/w/book". "/." stands for "." and ".." steps; it also matches names that begin with a
    // dot, which merely take the slower way.
    if (page.size() > root.size() + 1 && page.at(root.size()) == u'/' && page.startsWith(root) &&
        !root.endsWith(u'/') && !page.contains(u"/."_s) && !page.contains(u"//"_s))
        return page.sliced(root.size() + 1);
    // Resolves what the test above turned down, such as a root ending in "/" or a page outside the
    // root, for which the answer can begin with "../".
    return QDir(root).relativeFilePath(page);
}

// The lines that differ between two texts, whole lines, for showing a change.
} // namespace

// Builds the sentence from subject and detail, whose roles differ by kind. The source texts are
// written out inside each translate() call because the translation tools collect literals, not
// variables.
QString describeProblem(const Problem &p, bool ja)
{
    // Has to come before the switch: a summary entry has an ordinary kind as well, and would
    // otherwise be described as one single problem.
    if (p.omitted > 0)
        return ja ? QCoreApplication::translate(
                        "norvix::housekeeping",
                        "このページには、ここから同じ種類の問題がほかに %1 件あります")
                        .arg(p.omitted)
                  : u"%1 more problems of this kind on this page from here on"_s.arg(p.omitted);
    // Has no default, so that a compiler with switch warnings on can point out a kind without a
    // sentence. Such a kind would reach the empty string at the end.
    switch (p.kind) {
    case ProblemKind::Unreadable:
        return ja ? QCoreApplication::translate("norvix::housekeeping", "ページを読めません（%1）")
                        .arg(p.subject)
                  : u"The page cannot be read (%1)"_s.arg(p.subject);
    case ProblemKind::UnlistedFolder:
        return ja ? QCoreApplication::translate(
                        "norvix::housekeeping",
                        "フォルダの中を読めないため、そこのページは点検していません（%1）")
                        .arg(p.subject)
                  : u"The folder cannot be listed, so its pages were not checked (%1)"_s.arg(
                        p.subject);
    case ProblemKind::MissingFile:
        // Where it was looked for, when the name alone does not say.
        if (p.detail.isEmpty() || p.detail == p.subject)
            return ja ? QCoreApplication::translate("norvix::housekeeping",
                                                    "「%1」というファイルがありません")
                            .arg(p.subject)
                      : u"The file \"%1\" does not exist"_s.arg(p.subject);
        // Both values go into one arg() call, which fills the placeholders at once. With two
        // chained calls, a file name containing "%2" would be taken for the second placeholder.
        // The other sentences with two texts do the same.
        return ja ? QCoreApplication::translate(
                        "norvix::housekeeping",
                        "「%1」というファイルがありません（探した場所: %2）")
                        .arg(p.subject, p.detail)
                  : u"The file \"%1\" does not exist (looked for: %2)"_s.arg(p.subject, p.detail);
    // subject is the reference as the page writes it, detail the name it matches once case is
    // ignored.
    case ProblemKind::CaseOnly:
        return ja ? QCoreApplication::translate(
                        "norvix::housekeeping",
                        "「%1」は大文字・小文字を無視したときだけ「%2」に当たります")
                        .arg(p.subject, p.detail)
                  : u"\"%1\" matches \"%2\" only when letter case is ignored"_s.arg(p.subject,
                                                                                    p.detail);
    case ProblemKind::Backslash:
        return ja ? QCoreApplication::translate("norvix::housekeeping",
                                                "「%1」は「\\」を「/」と読んだときだけ見つかります")
                        .arg(p.subject)
                  : u"\"%1\" is found only when \"\\\" is read as \"/\""_s.arg(p.subject);
    // The same sentence serves GO and GOSUB; the kind does not tell which of the two the page
    // used.
    case ProblemKind::MissingGoPage:
        return ja ? QCoreApplication::translate(
                        "norvix::housekeeping",
                        "GO の名前「%1」に当たるページがこのフォルダにありません")
                        .arg(p.subject)
                  : u"No page of this folder answers the GO name \"%1\""_s.arg(p.subject);
    case ProblemKind::MissingDirFolder:
        return ja ? QCoreApplication::translate("norvix::housekeeping",
                                                "DIR・dir のフォルダ「%1」がありません")
                        .arg(p.subject)
                  : u"The DIR or dir folder \"%1\" does not exist"_s.arg(p.subject);
    case ProblemKind::ReturnWithoutGosub:
        return ja ? QCoreApplication::translate(
                        "norvix::housekeeping",
                        "RETURN がありますが、このフォルダへの GOSUB がどのページにもありません")
                  : u"RETURN, but no page calls into this folder with GOSUB"_s;
    case ProblemKind::LookFindsNothing:
        return ja ? QCoreApplication::translate("norvix::housekeeping",
                                                "LOOK の語「%1」をタイトルに持つページがありません")
                        .arg(p.subject)
                  : u"No page title holds the LOOK word \"%1\""_s.arg(p.subject);
    case ProblemKind::BadBrackets:
        return ja ? QCoreApplication::translate("norvix::housekeeping",
                                                "コマンド「%1」の括弧が合っていません")
                        .arg(p.subject)
                  : u"The brackets of the command \"%1\" do not match"_s.arg(p.subject);
    case ProblemKind::StaleQuiz:
        return ja ? QCoreApplication::translate(
                        "norvix::housekeeping",
                        "問題の書き方が、作られたスクリプトのあとで変えられています")
                  : u"The quiz markup was changed after its script was generated"_s;
    case ProblemKind::QuizNotGenerated:
        return ja ? QCoreApplication::translate(
                        "norvix::housekeeping",
                        "問題の書き方がありますが、スクリプトが作られていません")
                  : u"The page has quiz markup but no generated script"_s;
    case ProblemKind::DecodeError:
        return ja ? QCoreApplication::translate("norvix::housekeeping",
                                                "%1 として読めないバイトがあります")
                        .arg(p.subject)
                  : u"Some bytes do not decode as %1"_s.arg(p.subject);
    // subject is the charset the page declares, detail the one its bytes show. Swapping them would
    // turn the statement round.
    case ProblemKind::CharsetMismatch:
        return ja ? QCoreApplication::translate("norvix::housekeeping",
                                                "charset は %1 ですが、中身は %2 です")
                        .arg(p.subject, p.detail)
                  : u"The declared charset is %1 but the bytes are %2"_s.arg(p.subject, p.detail);
    // The arguments stand the other way round from the other kinds: detail is the part the tag
    // still shows and comes first, subject is the part cut off. For a title "ABCDE" of which three
    // letters fit, detail "ABC" and subject "DE" give: The tag shows only "ABC"; "DE" is cut off.
    case ProblemKind::TitleCut:
        return ja ? QCoreApplication::translate("norvix::housekeeping",
                                                "タグには「%1」までしか出ず、「%2」が切れます")
                        .arg(p.detail, p.subject)
                  : u"The tag shows only \"%1\"; \"%2\" is cut off"_s.arg(p.detail, p.subject);
    case ProblemKind::SharedRecording:
        return ja ? QCoreApplication::translate("norvix::housekeeping",
                                                "録音「%1」を %2 と共有しています")
                        .arg(p.subject, p.detail)
                  : u"Shares the recording \"%1\" with %2"_s.arg(p.subject, p.detail);
    case ProblemKind::OrphanFile:
        return ja ? QCoreApplication::translate("norvix::housekeeping",
                                                "「%1」はどのページからも使われていません")
                        .arg(p.subject)
                  : u"No page uses \"%1\""_s.arg(p.subject);
    case ProblemKind::NotFind:
        return ja ? QCoreApplication::translate("norvix::housekeeping",
                                                "NOTFIND があるので検索に出ません")
                  : u"NOTFIND keeps the page out of searches"_s;
    }
    // Reached only with a value that is none of the cases above.
    return {};
}

// Depends on the kind alone, so a summary entry gets the same advice as the single problems before
// it.
QString adviceFor(const Problem &p, bool ja)
{
    return ja ? QCoreApplication::translate("norvix::housekeeping", infoOf(p.kind).adviceJa)
              : infoOf(p.kind).adviceEn.toString();
}

namespace {

// "1 error", "2 errors".
QString counted(qsizetype n, const QString &noun)
{
    // The number is filled in first, then noun and ending together: 2 and "error" go from "%1
    // %2%3" through "2 %2%3" to "2 errors". Zero takes the plural. Only nouns that form it with a
    // plain "s" fit here.
    return u"%1 %2%3"_s.arg(n).arg(noun, n == 1 ? QString() : u"s"_s);
}

} // namespace

namespace {

// Problems grouped by kind, each line with its page, what is wrong and what to do. A large
// book has hundreds of thousands: their lines are made piece by piece side by side, a
// window of pieces at a time (their text is held until written), and written in order.
void writeProblemGroups(const BookCheck &check, const QList<Problem> &problems, bool ja,
                        QTextStream &out)
{
    // One piece is the work of one task: 2048 problems. A window is 32 pieces, so the finished
    // text of at most 65536 problems is held at a time.
    constexpr qsizetype kPiece = 2048;
    constexpr qsizetype kWindow = 32;
    // Makes the text of the problems from "from" up to the end of its piece or of the list.
    // Several threads run it at once, so it only reads what it captures and writes to its own
    // string; the stream is left to the calling thread.
    const auto piece = [&](qsizetype from) {
        QString text;
        for (qsizetype i = from; i < std::min(problems.size(), from + kPiece); ++i) {
            const Problem &p = problems.at(i);
            // Looks at the previous problem in the whole list, not in the piece. A group that runs
            // over a piece's edge therefore gets no second heading, and the output does not depend
            // on the piece size. The list must already be grouped by kind, or a kind's heading
            // would appear more than once.
            if (i == 0 || problems.at(i - 1).kind != p.kind) {
                // An empty line between groups, but none before the first.
                if (i > 0)
                    text += u'\n';
                text += u"[%1] %2 (%3)\n"_s.arg(severityWord(p.severity(), ja),
                                                kindTitle(p.kind, ja), kindName(p.kind));
            }
            const QString where = p.line > 0
                                      ? u"%1:%2"_s.arg(relativePage(check, p.page)).arg(p.line)
                                      : relativePage(check, p.page);
            text += u"  %1: %2 — %3\n"_s.arg(where, describeProblem(p, ja), adviceFor(p, ja));
        }
        return text;
    };
    // A single piece is not worth handing to other threads. An empty list comes here too and
    // writes nothing, since the loop in the piece does not run.
    if (problems.size() <= kPiece) {
        out << piece(0);
    } else {
        std::vector<qsizetype> starts;
        // With 70000 problems there are two windows: the first covers 0 to 65535 in 32 pieces, the
        // second starts at 65536 and has three, the last of them short.
        for (qsizetype window = 0; window < problems.size(); window += kPiece * kWindow) {
            starts.clear();
            for (qsizetype from = window;
                 from < std::min(problems.size(), window + kPiece * kWindow); from += kPiece)
                starts.push_back(from);
            // Waits until the whole window is done and returns the results in the order of starts,
            // whichever piece finishes first. That is what keeps the report in list order. The
            // texts are released before the next window begins.
            for (const QString &text : QtConcurrent::blockingMapped<QList<QString>>(starts, piece))
                out << text;
        }
    }
    // Sets the summary line apart from the last group. Without problems the summary follows
    // directly.
    if (!problems.isEmpty())
        out << u'\n';
}

// In English 12 pages, 1 error, 0 warnings and 3 notes give "12 pages: 1 error, 0 warnings, 3
// information"; "information" has no plural, so its number is filled in without counted().
QString summaryLine(int pages, int errors, int warnings, int information, bool ja)
{
    return ja ? QCoreApplication::translate("norvix::housekeeping",
                                            "%1 ページ: エラー %2、警告 %3、情報 %4")
                    .arg(pages)
                    .arg(errors)
                    .arg(warnings)
                    .arg(information)
              : u"%1: %2, %3, %4 information"_s
                    .arg(counted(pages, u"page"_s), counted(errors, u"error"_s),
                         counted(warnings, u"warning"_s))
                    .arg(information);
}

// A problem at a time: a document of a million problems held at once takes gigabytes.
void writeProblemArray(const BookCheck &check, const QList<Problem> &list, bool ja, QIODevice &out,
                       const char *indent)
{
    // The caller has already written the key, and indent is the indentation of that key's line.
    // The entries go four spaces deeper and the closing bracket returns to indent. An empty list
    // gives "[]" on one line.
    out.write("[");
    bool first = true;
    for (const Problem &p : list) {
        // Name and severity stay in English for programs to read, while message and advice follow
        // ja. Pages of the archive are also given relative to the works folder.
        QJsonObject problem{
            {u"kind"_s, kindName(p.kind)},
            {u"severity"_s, severityWord(p.severity(), false)},
            {u"page"_s, relativePage(check, p.page)},
            {u"line"_s, p.line},
            {u"subject"_s, p.subject},
            {u"detail"_s, p.detail},
            {u"message"_s, describeProblem(p, ja)},
            {u"advice"_s, adviceFor(p, ja)},
            {u"repairable"_s, p.repairable()},
        };
        // Present only on summary entries, so a reader can tell them by the key alone.
        if (p.omitted > 0)
            problem.insert(u"omitted"_s, p.omitted);
        // The comma goes before each entry but the first, so none is left after the last, which
        // JSON does not allow.
        out.write(first ? "\n" : ",\n");
        out.write(indent);
        out.write("    ");
        // Compact form puts each problem on a line of its own, and QJsonDocument takes care of
        // escaping quotes and control characters in the texts.
        out.write(QJsonDocument(problem).toJson(QJsonDocument::Compact));
        first = false;
    }
    if (!first) {
        out.write("\n");
        out.write(indent);
    }
    out.write("]");
}

} // namespace

// The order is fixed: folder, note, problems, summary, then the archive. The totals come from the
// lists and not from what was printed, so they include the problems that summary entries stand
// for.
void writeTextReport(const BookCheck &check, bool ja, QTextStream &out, const QString &note)
{
    // The brackets let arg() fill whichever text was chosen. Only this line shows the system's own
    // separators; the page paths below keep "/".
    out << (ja ? QCoreApplication::translate("norvix::housekeeping", "点検したフォルダ: %1\n")
               : u"Folder checked: %1\n"_s)
               .arg(QDir::toNativeSeparators(check.worksFolder));
    if (!note.isEmpty())
        out << note << u'\n';
    writeProblemGroups(check, check.problems, ja, out);
    out << summaryLine(check.pagesRead, check.count(Severity::Error),
                       check.count(Severity::Warning), check.count(Severity::Information), ja)
        << u'\n';
    // Both have to be empty to leave the section out. An archive whose pages have no problems
    // still gets its line of zeros, and problems are shown even if no archive page was read.
    if (check.archivePagesRead == 0 && check.archiveProblems.isEmpty())
        return;
    out << (ja ? QCoreApplication::translate("norvix::housekeeping",
                                             "\n== 書庫（PACK）: 教科書の数には入りません ==\n")
               : u"\n== Archive (PACK): not counted with the book ==\n"_s);
    writeProblemGroups(check, check.archiveProblems, ja, out);
    out << (ja ? QCoreApplication::translate("norvix::housekeeping", "書庫 ") : u"Archive: "_s)
        << summaryLine(check.archivePagesRead, check.archiveCount(Severity::Error),
                       check.archiveCount(Severity::Warning),
                       check.archiveCount(Severity::Information), ja)
        << u'\n';
}

// Holds the whole report in memory; writeTextReport() is the one to use for large ones.
QString textReport(const BookCheck &check, bool ja)
{
    QString report;
    QTextStream out(&report);
    writeTextReport(check, ja, out);
    // Done before the return, because the stream is destroyed only after the returned string has
    // been made.
    out.flush();
    return report;
}

// The frame is written by hand around the two problem lists so that these can be streamed. out
// must already be open for writing. A new key belongs at its alphabetical place, the order
// QJsonObject keeps.
void writeJsonReport(const BookCheck &check, bool ja, QIODevice &out)
{
    // The keys in the order a whole QJsonObject gives them.
    const auto number = [](int n) { return QByteArray::number(n); };
    // Lets Qt quote and escape the path. QJsonDocument accepts only an array or object at the top,
    // so the path goes in as a one-element array.
    const QByteArray folder = [&check] {
        const QByteArray array =
            QJsonDocument(QJsonArray{check.worksFolder}).toJson(QJsonDocument::Compact);
        // Compact output has no spaces, so the brackets are exactly the first and last byte:
        // ["/w/book"] becomes "/w/book" with its quotes kept.
        return array.sliced(1, array.size() - 2);
    }();
    // The pieces of text carry the commas and line breaks between the keys, and each stops right
    // where writeProblemArray() or the next value continues. The archive is complete before the
    // book's own totals begin.
    out.write("{\n    \"archive\": {\n        \"errors\": " +
              number(check.archiveCount(Severity::Error)) +
              ",\n        \"folder\": \"PACK\",\n        \"information\": " +
              number(check.archiveCount(Severity::Information)) + ",\n        \"pages\": " +
              number(check.archivePagesRead) + ",\n        \"problems\": ");
    writeProblemArray(check, check.archiveProblems, ja, out, "        ");
    out.write(",\n        \"warnings\": " + number(check.archiveCount(Severity::Warning)) +
              "\n    },\n    \"errors\": " + number(check.count(Severity::Error)) +
              ",\n    \"information\": " + number(check.count(Severity::Information)) +
              ",\n    \"pages\": " + number(check.pagesRead) + ",\n    \"problems\": ");
    writeProblemArray(check, check.problems, ja, out, "    ");
    out.write(",\n    \"warnings\": " + number(check.count(Severity::Warning)) +
              ",\n    \"worksFolder\": " + folder + "\n}\n");
}

// Holds the whole document in memory, for callers that need it as one value.
QByteArray jsonReport(const BookCheck &check, bool ja)
{
    QByteArray report;
    QBuffer out(&report);
    // QBuffer accepts writes only once opened. They go straight into the byte array, so nothing
    // has to be flushed before it is returned.
    out.open(QIODevice::WriteOnly);
    writeJsonReport(check, ja, out);
    return report;
}

} // namespace norvix::housekeeping
