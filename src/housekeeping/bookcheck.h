// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class QIODevice;
class QTextStream;

// The textbook checker: what is broken in a works folder before a lesson, page by page,
// with what to do about it, and the mechanical repairs.
namespace norvix::housekeeping {

enum class Severity { Error, Warning, Information };

enum class ProblemKind {
    Unreadable,         // the page cannot be read
    UnlistedFolder,     // a folder that cannot be listed: its pages are not checked
    MissingFile,        // a reference to a file that does not exist
    CaseOnly,           // found only by ignoring letter case
    Backslash,          // found only by reading "\" as "/"
    MissingGoPage,      // GO/GOSUB name that matches no page of its folder
    MissingDirFolder,   // DIR folder that does not exist
    ReturnWithoutGosub, // RETURN on a page that no GOSUB (or LOOK) can have led to
    LookFindsNothing,   // a LOOK word that no page title holds
    BadBrackets,        // a command with unbalanced or misplaced brackets
    StaleQuiz,          // the generated quiz blocks differ from what the markup gives now
    QuizNotGenerated,   // quiz markup without generated blocks
    DecodeError,        // bytes that do not decode in the page's encoding
    CharsetMismatch,    // the declared charset contradicts the bytes
    TitleCut,           // a title line longer than its tag shows
    SharedRecording,    // pages of a folder with one recording name: on the first, naming the rest
    OrphanFile,         // a file no page uses, as the clean-up offers it
    NotFind,            // a page the search leaves out
};

// The kind's name in the JSON report ("missing-file", ...).
QString kindName(ProblemKind kind);
// What the reports and the window call the kind. "japanese" is the program's own text, put
// through the translation catalogue (so the window follows the chosen language); else the
// command line's English. The same holds for the other texts of the check below.
QString kindTitle(ProblemKind kind, bool japanese);
Severity severityOf(ProblemKind kind);
// "エラー", "警告", "情報", or in English as the JSON report writes them.
QString severityWord(Severity severity, bool japanese);

// A repair that is the same every time: applied to the text the page has when it was
// checked, it gives the repaired text.
struct Repair
{
    enum class Type { None, RegenerateQuiz, ReplaceSpan } type = Type::None;
    qsizetype offset = 0; // ReplaceSpan: the span of the page text replaced
    qsizetype length = 0;
    QString original; // ReplaceSpan: the text of the span when checked
    QString replacement;
};

struct Problem
{
    ProblemKind kind = ProblemKind::MissingFile;
    QString page;    // absolute path
    int line = 0;    // 0 when the whole page is meant
    QString subject; // the reference, name or text concerned
    QString detail;  // what it resolves to, the other page, ...
    Repair repair;
    // More than kProblemsPerKind of one kind on a page: this one stands for the rest, from
    // its line on, and says how many they are.
    qsizetype omitted = 0;

    Severity severity() const { return severityOf(kind); }
    bool repairable() const { return repair.type != Repair::Type::None; }
};

// The problems of one kind a page reports one by one.
constexpr qsizetype kProblemsPerKind = 100;

struct BookCheck
{
    QString worksFolder;
    int pagesRead = 0;       // the book's pages, those of the archive apart
    QList<Problem> problems; // grouped by kind, then by page and line
    // What lies inside the archive PACK is reported apart, the same way: copies of the
    // book's pages would count its problems twice.
    int archivePagesRead = 0;
    QList<Problem> archiveProblems;

    // The book's problems of a severity (those of the archive not counted), those a page's
    // summary stands for too.
    int count(Severity severity) const;
    int archiveCount(Severity severity) const;
};

// Checks every page of the works folder and its sub-folders, each read once, in parallel.
// Nothing when the folder cannot be read.
std::optional<BookCheck> checkBook(const QString &worksFolder);

// What is wrong and what to do, in Japanese or English.
QString describeProblem(const Problem &problem, bool japanese);
QString adviceFor(const Problem &problem, bool japanese);

// The report for people: first the folder checked, then problems grouped by kind, each
// with its page (relative to the works folder), line, what is wrong and what to do; a
// summary line at the end; then the same for the archive, when it holds pages or problems.
QString textReport(const BookCheck &check, bool japanese);
// The same written as it goes (a report can be larger than is worth holding), with a note
// after the first line when one is given.
void writeTextReport(const BookCheck &check, bool japanese, QTextStream &out,
                     const QString &note = {});
// The same as JSON: {"worksFolder", "pages", "errors", "warnings", "information",
// "problems": [{"kind", "severity", "page", "line", "subject", "detail", "message",
// "advice", "repairable"}], "archive": {"folder", "pages", "errors", "warnings",
// "information", "problems"}}. A problem standing for further ones of its kind on its page
// also has "omitted".
QByteArray jsonReport(const BookCheck &check, bool japanese);
void writeJsonReport(const BookCheck &check, bool japanese, QIODevice &out);

// The page text a repair gives, for showing before it is applied; nothing when the page
// has changed since the check so that the repair no longer fits.
struct RepairPreview
{
    QString before; // the lines concerned as they are
    QString after;  // as they would be
    QString text;   // the whole repaired page
};
std::optional<RepairPreview> previewRepair(const Problem &problem, QString *error = nullptr);
// Applies it atomically, in the page's own encoding.
bool applyRepair(const Problem &problem, QString *error = nullptr);

// The exit code of the command-line check: 0 without errors, 1 with errors, 2 when the
// folder cannot be read. Errors inside the archive are reported but do not count: the
// archive holds copies kept aside, not pages the lesson uses.
int checkExitCode(const std::optional<BookCheck> &check);

} // namespace norvix::housekeeping
