// SPDX-License-Identifier: GPL-3.0-or-later
#include "housekeeping/pagecheck.h"

#include "authoring/quizmarkup.h"
#include "commands/commandfiles.h"
#include "commands/commandsyntax.h"
#include "housekeeping/cleanup.h"
#include "housekeeping/references.h"
#include "housekeeping/referencetext.h"
#include "navigation/pagetitle.h"
#include "navigation/tagtitle.h"
#include "platform/files.h"
#include "platform/sjistext.h"
#include "platform/textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

using namespace Qt::StringLiterals;

namespace norvix::housekeeping {

namespace {

namespace pf = norvix::platform;
namespace cmd = norvix::commands;

// checkPage takes this marker as the sign that quiz blocks were generated: with it the page may be
// stale, without it the quiz may not be generated yet.
constexpr QStringView kBeginMarker = u"<!--beginNorvix//-->";

// The part of a quiz page that is quiz markup: （answer｜choice…） in the body.
bool hasQuizMarkup(const QString &text)
{
    if (!text.contains(u'｜'))
        return false; // the quick answer for most pages
    // Brackets and bars before the body, such as those in a title, are no quiz.
    const qsizetype body = text.indexOf(u"<BODY"_s, 0, Qt::CaseInsensitive);
    if (body < 0)
        return false;
    for (qsizetype open = text.indexOf(u'（', body); open >= 0;
         open = text.indexOf(u'（', open + 1)) {
        // If this bracket has no closing one, no later bracket has one either, so the search can
        // end.
        const qsizetype close = text.indexOf(u'）', open + 1);
        if (close < 0)
            return false;
        // The bar has to stand between the brackets: "（a｜b）" counts, while "（a）｜b" does not.
        if (QStringView(text).sliced(open, close - open).contains(u'｜'))
            return true;
    }
    return false;
}

// A learner's record exists only once the learner's first result is written: history pages
// refer to records that are not there yet.
bool isLearnerRecord(const QString &target, const QString &historyFolder)
{
    // The folders are compared as plain strings, so historyFolder has to be in the form
    // absolutePath() gives, without a trailing slash.
    return target.endsWith(u".txt"_s, Qt::CaseInsensitive) &&
           QFileInfo(target).absolutePath() == historyFolder;
}

// A page's problems as they are found, in line order within a kind. Past kProblemsPerKind
// of one kind they are only counted, and one problem stands for them: a page of thousands
// of broken references would otherwise hold most of the report.
class PageProblems final
{
public:
    PageProblems(QList<Problem> &out, const QString &page) : m_out(out), m_page(page) {}

    // Whether a problem of the kind found on the line is to be made and added.
    bool wanted(ProblemKind kind, int line)
    {
        if (++m_made[size_t(kind)] <= kProblemsPerKind)
            return true;
        Problem &rest = m_rest[size_t(kind)];
        if (rest.omitted++ == 0) {
            rest.kind = kind;
            rest.page = m_page;
            rest.line = line;
        }
        return false;
    }
    void add(Problem p)
    {
        if (wanted(p.kind, p.line))
            m_out.append(std::move(p));
    }
    QList<Problem> &all() { return m_out; }
    // The problems that stand for those only counted.
    void close()
    {
        for (Problem &rest : m_rest)
            if (rest.omitted > 0)
                m_out.append(std::move(rest));
    }

private:
    static constexpr size_t kKinds = size_t(ProblemKind::NotFind) + 1;
    QList<Problem> &m_out;
    const QString &m_page;
    std::array<qsizetype, kKinds> m_made{};
    std::array<Problem, kKinds> m_rest{};
};

// A reference of the page in folder, as the finder hands it over.
void checkReference(const Reference &ref, const QString &text, const QString &page,
                    const QString &folder, const QString &worksFolder, const QString &historyFolder,
                    PageProblems &out)
{
    const auto kindOf = [](const Reference &ref) {
        switch (ref.resolution) {
        case Resolution::Missing:
            return ref.kind == ReferenceKind::GoName ? ProblemKind::MissingGoPage
                                                     : ProblemKind::MissingFile;
        case Resolution::IgnoringCase:
            return ProblemKind::CaseOnly;
        default:
            return ProblemKind::Backslash;
        }
    };
    if (ref.resolution == Resolution::Exact ||
        (!ref.found() && (ref.madeByProgram || isLearnerRecord(ref.target, historyFolder))) ||
        !out.wanted(kindOf(ref), ref.line))
        return;
    Problem p;
    p.page = page;
    p.line = ref.line;
    // Most values are a name alone: the problem shares the value's text.
    const QStringView name = QStringView(text).mid(ref.nameOffset, ref.nameLength);
    p.subject = ref.kind == ReferenceKind::GoName || ref.nameLength == 0 || name == ref.written
                    ? ref.written
                    : name.toString();
    switch (ref.resolution) {
    case Resolution::Exact:
        return;
    case Resolution::Missing:
        if (ref.kind == ReferenceKind::GoName) {
            p.kind = ProblemKind::MissingGoPage;
            p.subject = QFileInfo(ref.target).fileName();
            p.detail = ref.written;
        } else {
            p = missingFileProblem(ref, text, page, worksFolder);
        }
        break;
    case Resolution::IgnoringCase: {
        p.kind = ProblemKind::CaseOnly;
        const QFileInfo real(ref.resolved);
        p.detail = real.fileName();
        // The name alone differs: writing the file's own name repairs it.
        if (ref.nameLength > 0 && QFileInfo(ref.target).absolutePath() == real.absolutePath()) {
            p.repair.type = Repair::Type::ReplaceSpan;
            p.repair.offset = ref.nameOffset;
            p.repair.length = ref.nameLength;
            p.repair.original = text.mid(ref.nameOffset, ref.nameLength);
            p.repair.replacement = writtenName(real.fileName());
            if (p.repair.replacement == p.repair.original)
                p.repair = {};
        }
        break;
    }
    case Resolution::BackslashAsSlash:
    case Resolution::BackslashIgnoringCase:
        p.kind = ProblemKind::Backslash;
        p.subject = ref.written;
        p.detail = QDir(folder).relativeFilePath(ref.resolved);
        break;
    }
    out.all().append(std::move(p));
}

// The link command chains of the page: brackets and folders (GO names and files come
// with the references), and its calls, returns and LOOK words.
void checkChains(const QString &text, const QString &page, const QString &worksFolder,
                 const LineIndex &lines, PageProblems &out, PageCalls &calls)
{
    static const QRegularExpression href(uR"re(\bhref\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))re"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression conditional(uR"(^[<>][+-]?\d+(\[[^\[\]]*\]){1,2}$)"_s);
    if (!text.contains(u'$'))
        return; // no link commands
    const QString folder = QFileInfo(page).absolutePath();
    for (auto it = href.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int group = m.capturedLength(1) > 0 ? 1 : m.capturedLength(2) > 0 ? 2 : 3;
        const QString value = m.captured(group);
        const qsizetype dollar = value.indexOf(u'$');
        if (dollar < 0)
            continue;
        const int line = lines.lineAt(m.capturedStart(group));
        const QStringList chain = cmd::SplitChain(cmd::DecodeSpaces(value.mid(dollar + 1)) + u',');
        for (const QString &command : chain) {
            QStringList parts{command};
            if (command.startsWith(u'<') || command.startsWith(u'>')) {
                if (!conditional.match(command).hasMatch()) {
                    out.add({ProblemKind::BadBrackets, page, line, command, value, {}});
                    continue;
                }
                parts.clear();
                static const QRegularExpression bracket(uR"(\[([^\]]*)\])"_s);
                for (auto b = bracket.globalMatch(command); b.hasNext();)
                    parts.append(b.next().captured(1));
            } else if (command.count(u'[') != command.count(u']')) {
                out.add({ProblemKind::BadBrackets, page, line, command, value, {}});
                continue;
            }
            for (const QString &part : parts) {
                const QStringList words = cmd::SplitCommandWords(part, QString());
                const cmd::CommandWord word =
                    words.isEmpty() ? cmd::CommandWord::Search : cmd::RecogniseCommand(words[0]);
                if (word == cmd::CommandWord::Return && calls.returnLine == 0)
                    calls.returnLine = line;
                if (word == cmd::CommandWord::Look) {
                    calls.looksUp = true;
                    if (words.size() >= 2)
                        calls.lookWords.append({QString(words[1]).replace(u'*', u' '), line});
                }
                if (word == cmd::CommandWord::Gosub && words.size() >= 2)
                    calls.gosubNames.append(QString(words[1]).replace(u'*', u' '));
                for (const cmd::FileArgument &argument : cmd::CommandWordOf(word).fileArguments()) {
                    if (argument.need != cmd::FileNeed::Folder || words.size() <= argument.position)
                        continue;
                    const QString name = QString(words[argument.position]).replace(u'*', u' ');
                    const QString path = cmd::ResolveCurrentFolder(
                        name, QString(),
                        cmd::FileArgumentFolder(argument, folder, worksFolder) + u'/');
                    if (!QFileInfo(path).isDir() && out.wanted(ProblemKind::MissingDirFolder, line))
                        out.all().append(
                            {ProblemKind::MissingDirFolder, page, line, name, value, {}});
                }
            }
        }
    }
}

void checkEncoding(const QByteArray &bytes, const pf::TextFile &file, const QString &page,
                   QList<Problem> &out)
{
    if (file.hadDecodeErrors)
        out.append({ProblemKind::DecodeError,
                    page,
                    0,
                    file.encoding == pf::TextEncoding::ShiftJis ? u"Shift_JIS"_s : u"UTF-8"_s,
                    {},
                    {}});
    // A page that declares no encoding has nothing to contradict.
    const std::optional<pf::TextEncoding> declared = pf::declaredEncoding(bytes);
    if (!declared)
        return;
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    const bool declaredUtf8 = *declared != pf::TextEncoding::ShiftJis;
    // Bytes that are all ASCII are both. Without a byte order mark a page declaring UTF-8
    // was decoded as UTF-8 already: only a page that failed is looked at again.
    const auto ascii = [&bytes] {
        return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0; });
    };
    // A page declaring Shift_JIS contradicts itself with a byte order mark, or when its bytes form
    // UTF-8 and are not all ASCII. One declaring UTF-8 does so when it has no mark, decoding
    // failed and the bytes are not UTF-8.
    const bool contradicts = declaredUtf8 ? !bom && file.hadDecodeErrors && !pf::isValidUtf8(bytes)
                                          : bom || (pf::isValidUtf8(bytes) && !ascii());
    if (contradicts)
        out.append({ProblemKind::CharsetMismatch,
                    page,
                    0,
                    declaredUtf8 ? u"UTF-8"_s : u"Shift_JIS"_s,
                    declaredUtf8 ? u"Shift_JIS"_s : u"UTF-8"_s,
                    {}});
}

// The tag's caption lines are cut to the tag's width (20 Shift_JIS bytes as the program
// starts): what a title line loses there.
void checkTitle(const QString &title, const QString &page, QList<Problem> &out)
{
    constexpr int kTagTextWidth = 20;
    // No line is wider than the whole title, whose escapes are wider than what they stand for.
    if (platform::sjisWidth(title) <= kTagTextWidth)
        return;
    // A width of INT_MAX / 2 is far beyond any title, so this caption is the uncut one to compare
    // with.
    const QStringList full =
        navigation::tagFaceFromTitle(title, INT_MAX / 2).caption.split(u"\r\n"_s);
    const QStringList shown =
        navigation::tagFaceFromTitle(title, kTagTextWidth).caption.split(u"\r\n"_s);
    for (qsizetype i = 0; i < full.size() && i < shown.size(); ++i) {
        const QString whole = full[i].trimmed();
        const QString kept = shown[i].trimmed();
        // The kept text is taken as the beginning of the whole line: with 26 characters of which
        // 20 are kept, the problem names the last 6. Both are trimmed first, so losing outer
        // blanks alone is not reported.
        if (whole.size() > kept.size())
            out.append({ProblemKind::TitleCut, page, 0, whole.mid(kept.size()), kept, {}});
    }
}

} // namespace

PageResult checkPage(const QString &page, const QString &worksFolder, UsedFiles &used)
{
    // The learner records, which pages may name before they exist.
    const QString historyFolder = worksFolder + u"/history"_s;
    PageResult result;
    PageReferences references; // for the clean-up's view of which files are used
    references.page = page;
    const QFileInfo info(page);
    result.folder = info.absolutePath();
    // A page whose name begins with "_" has no tag: no recording, no title in the listing.
    const QString fileName = info.fileName();
    const bool tagPage = !fileName.startsWith(u'_');
    const QStringList recordings = recordingsOf(page);
    // Pages share a recording when they share its names: the program's own name stands for
    // them.
    if (tagPage)
        result.recording = recordings.last();
    QByteArray bytes;
    // Plain system calls read most pages; QFile says why one cannot be read.
    if (pf::FileStartReader reader(page); !reader.isOpen() || !reader.read(bytes, -1)) {
        QFile file(page);
        if (!file.open(QIODevice::ReadOnly)) {
            references.error = file.errorString();
            result.problems.append({ProblemKind::Unreadable, page, 0, file.errorString(), {}, {}});
            used.add(references, recordings);
            return result;
        }
        bytes = file.readAll();
    }
    references.readable = true;
    const pf::TextFile decoded = pf::decodeTextFile(bytes);
    const QString &text = decoded.text;
    const LineIndex lines(text);
    checkEncoding(bytes, decoded, page, result.problems);
    bytes = {}; // a page can be large: one copy of it at a time
    const QString title =
        tagPage ? navigation::titleFromText(text, fileName, navigation::TitleTagMatch::AnyCase)
                : QString();
    if (tagPage)
        checkTitle(title, page, result.problems);
    PageProblems problems(result.problems, page);
    used.add(references, recordings);
    // A huge page has millions of references: each is checked as it is found, none kept.
    forEachReference(text, result.folder, lines, worksFolder, [&](Reference &&ref) {
        checkReference(ref, text, page, result.folder, worksFolder, historyFolder, problems);
        used.add(ref);
    });
    checkChains(text, page, worksFolder, lines, problems, result.calls);
    const qsizetype begin = text.indexOf(kBeginMarker);
    if (begin >= 0) {
        if (regeneratedQuiz(text) != text) {
            Problem p{ProblemKind::StaleQuiz, page, lines.lineAt(begin), {}, {}, {}};
            p.repair.type = Repair::Type::RegenerateQuiz;
            result.problems.append(p);
        }
    } else if (hasQuizMarkup(text)) {
        result.problems.append({ProblemKind::QuizNotGenerated, page, 0, {}, {}, {}});
    }
    if (const qsizetype at = text.indexOf(u"NOTFIND"_s); at >= 0)
        result.problems.append({ProblemKind::NotFind, page, lines.lineAt(at), {}, {}, {}});
    else
        result.calls.title = title;
    problems.close();
    std::stable_sort(result.problems.begin(), result.problems.end(),
                     [](const Problem &a, const Problem &b) {
                         return a.kind != b.kind ? a.kind < b.kind : a.line < b.line;
                     });
    return result;
}

Problem missingFileProblem(const Reference &ref, const QString &text, const QString &page,
                           const QString &worksFolder)
{
    Problem p{ProblemKind::MissingFile, page, ref.line, {}, {}, {}};
    // The path as the page writes it, without query and anchor.
    const qsizetype end = ref.nameOffset + ref.nameLength;
    p.subject = text.isNull() || ref.nameLength == 0 || end > text.size() || ref.pathOffset > end
                    ? ref.written.first(references_text::pathLength(ref.written))
                    : text.mid(ref.pathOffset, end - ref.pathOffset);
    // Where it was looked for, from the works folder when inside it.
    const QString inside = worksFolder + u'/';
    p.detail = ref.target.startsWith(inside) ? ref.target.sliced(inside.size()) : ref.target;
    return p;
}

QString regeneratedQuiz(const QString &text)
{
    // The old blocks must go first, or the new ones would be added beside them.
    return authoring::AddPageScript(authoring::RemovePageScript(text, QString()));
}

} // namespace norvix::housekeeping
