#include "housekeeping/bookcheck.h"

#include "authoring/quizmarkup.h"
#include "commands/commandsyntax.h"
#include "housekeeping/cleanup.h"
#include "housekeeping/references.h"
#include "navigation/pagetitle.h"
#include "navigation/tagtitle.h"
#include "platform/files.h"
#include "platform/folderreading.h"
#include "platform/textcodec.h"
#include "search/pagecache.h"
#include "search/wordsearch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace norvix::housekeeping {

namespace {

namespace pf = norvix::platform;
namespace cmd = norvix::commands;

constexpr QStringView kBeginMarker = u"<!--beginNorvix//-->";

class LineIndex
{
public:
    explicit LineIndex(const QString &text)
    {
        m_starts.push_back(0);
        for (qsizetype i = text.indexOf(u'\n'); i >= 0; i = text.indexOf(u'\n', i + 1))
            m_starts.push_back(i + 1);
    }
    int lineAt(qsizetype offset) const
    {
        return int(std::upper_bound(m_starts.begin(), m_starts.end(), offset) - m_starts.begin());
    }

private:
    std::vector<qsizetype> m_starts;
};

// The part of a quiz page that is quiz markup: （answer｜choice…） in the body.
bool hasQuizMarkup(const QString &text)
{
    if (!text.contains(u'｜'))
        return false; // the quick answer for most pages
    const qsizetype body = text.indexOf(u"<BODY"_s, 0, Qt::CaseInsensitive);
    if (body < 0)
        return false;
    for (qsizetype open = text.indexOf(u'（', body); open >= 0;
         open = text.indexOf(u'（', open + 1)) {
        const qsizetype close = text.indexOf(u'）', open + 1);
        if (close < 0)
            return false;
        if (QStringView(text).sliced(open, close - open).contains(u'｜'))
            return true;
    }
    return false;
}

QString regeneratedQuiz(const QString &text)
{
    return authoring::AddPageScript(authoring::RemovePageScript(text, QString()));
}

// A learner's record exists only once the learner's first result is written: history pages
// refer to records that are not there yet.
bool isLearnerRecord(const QString &target, const QString &historyFolder)
{
    return target.endsWith(u".txt"_s, Qt::CaseInsensitive) &&
           QFileInfo(target).absolutePath() == historyFolder;
}

void checkReferences(const QList<Reference> &references, const QString &text, const QString &page,
                     const QString &historyFolder, QList<Problem> &out)
{
    const QString folder = QFileInfo(page).absolutePath();
    for (const Reference &ref : references) {
        if (!ref.found() && isLearnerRecord(ref.target, historyFolder))
            continue;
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
            continue;
        case Resolution::Missing:
            p.kind = ref.kind == ReferenceKind::GoName ? ProblemKind::MissingGoPage
                                                       : ProblemKind::MissingFile;
            if (ref.kind == ReferenceKind::GoName)
                p.subject = QFileInfo(ref.target).fileName();
            p.detail = ref.written;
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
        out.append(std::move(p));
    }
}

// The link command chains of the page: brackets and DIR folders (GO names and files come
// with the references).
// The calls and returns of a page's chains, for seeing which RETURNs no GOSUB reaches.
struct Calls
{
    QStringList gosubNames;
    int returnLine = 0; // the first RETURN
    bool looksUp = false;
    QList<std::pair<QString, int>> lookWords; // with their lines
    QString title; // the title the search listing would hold; empty when it leaves it out
};

void checkChains(const QString &text, const QString &page, const LineIndex &lines,
                 QList<Problem> &out, Calls &calls)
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
                    out.append({ProblemKind::BadBrackets, page, line, command, value, {}});
                    continue;
                }
                parts.clear();
                static const QRegularExpression bracket(uR"(\[([^\]]*)\])"_s);
                for (auto b = bracket.globalMatch(command); b.hasNext();)
                    parts.append(b.next().captured(1));
            } else if (command.count(u'[') != command.count(u']')) {
                out.append({ProblemKind::BadBrackets, page, line, command, value, {}});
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
                if (words.size() < 2 || word != cmd::CommandWord::Dir)
                    continue;
                const QString name = QString(words[1]).replace(u'*', u' ');
                const QString path = cmd::ResolveCurrentFolder(name, QString(), folder + u'/');
                if (!QFileInfo(path).isDir())
                    out.append({ProblemKind::MissingDirFolder, page, line, name, value, {}});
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
    const std::optional<pf::TextEncoding> declared = pf::declaredEncoding(bytes);
    if (!declared)
        return;
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    const bool utf8 = pf::isValidUtf8(bom ? bytes.sliced(3) : bytes);
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0; });
    const bool declaredUtf8 = *declared != pf::TextEncoding::ShiftJis;
    if (ascii && !bom)
        return;
    if (declaredUtf8 ? (!utf8 && !bom) : (bom || utf8))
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
    const QStringList full =
        navigation::tagFaceFromTitle(title, INT_MAX / 2).caption.split(u"\r\n"_s);
    const QStringList shown =
        navigation::tagFaceFromTitle(title, kTagTextWidth).caption.split(u"\r\n"_s);
    for (qsizetype i = 0; i < full.size() && i < shown.size(); ++i) {
        const QString whole = full[i].trimmed();
        const QString kept = shown[i].trimmed();
        if (whole.size() > kept.size())
            out.append({ProblemKind::TitleCut, page, 0, whole.mid(kept.size()), kept, {}});
    }
}

struct PageResult
{
    QList<Problem> problems; // by kind, then by line
    Calls calls;
    QString folder;
    QString recording; // of a tag page (whether or not it exists)
};

PageResult checkPage(const QString &page, const QString &historyFolder, UsedFiles &used)
{
    PageResult result;
    PageReferences references; // for the clean-up's view of which files are used
    references.page = page;
    const QFileInfo info(page);
    result.folder = info.absolutePath();
    // A page whose name begins with "_" has no tag: no recording, no title in the listing.
    const QString fileName = info.fileName();
    const bool tagPage = !fileName.startsWith(u'_');
    if (tagPage)
        result.recording = recordingOf(page);
    QByteArray bytes;
    // Plain system calls read most pages; QFile says why one cannot be read.
    if (pf::FileStartReader reader(page); !reader.isOpen() || !reader.read(bytes, -1)) {
        QFile file(page);
        if (!file.open(QIODevice::ReadOnly)) {
            references.error = file.errorString();
            result.problems.append({ProblemKind::Unreadable, page, 0, file.errorString(), {}, {}});
            used.add(references);
            return result;
        }
        bytes = file.readAll();
    }
    references.readable = true;
    const pf::TextFile decoded = pf::decodeTextFile(bytes);
    const QString &text = decoded.text;
    const LineIndex lines(text);
    checkEncoding(bytes, decoded, page, result.problems);
    const QString title =
        tagPage ? navigation::titleFromText(text, fileName, navigation::TitleTagMatch::AnyCase)
                : QString();
    if (tagPage)
        checkTitle(title, page, result.problems);
    references.references = findReferences(text, result.folder);
    checkReferences(references.references, text, page, historyFolder, result.problems);
    used.add(references);
    checkChains(text, page, lines, result.problems, result.calls);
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
    std::stable_sort(result.problems.begin(), result.problems.end(),
                     [](const Problem &a, const Problem &b) {
                         return a.kind != b.kind ? a.kind < b.kind : a.line < b.line;
                     });
    return result;
}

std::pair<QString, QString> changedLines(const QString &a, const QString &b)
{
    qsizetype head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    qsizetype tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    const qsizetype start = head > 0 ? a.lastIndexOf(u'\n', head - 1) + 1 : 0;
    const auto lineEnd = [](const QString &t, qsizetype from) {
        const qsizetype e = t.indexOf(u'\n', from);
        return e < 0 ? t.size() : e;
    };
    const qsizetype endA = lineEnd(a, a.size() - tail);
    const qsizetype endB = lineEnd(b, b.size() - tail);
    return {a.mid(start, endA - start).trimmed(), b.mid(start, endB - start).trimmed()};
}

} // namespace

std::optional<BookCheck> checkBook(const QString &worksFolder)
{
    const QFileInfo folder(worksFolder);
    if (!folder.isDir() || !folder.isReadable() || !QDir(worksFolder).isReadable())
        return std::nullopt;
    BookCheck check;
    check.worksFolder = QDir::cleanPath(folder.absoluteFilePath());
    const QStringList pages = worksFolderPages(check.worksFolder);
    check.pagesRead = int(pages.size());
    // The book is read as at one moment: each folder is listed once for all the references
    // that need a case-insensitive look-up, each reference resolved once per thread.
    auto reading = std::make_shared<ReadingCache>();
    const QString history = check.worksFolder + u"/history"_s;
    std::vector<PageResult> results(pages.size());
    // Pages are read in runs of neighbours, each run noting the files its pages use.
    constexpr qsizetype kPagesPerTask = 16;
    std::vector<UsedFiles> usedByRun(size_t((pages.size() + kPagesPerTask - 1) / kPagesPerTask));
    // Threads with descriptor tables of their own: thousands of opens from threads sharing
    // one table queue on its lock.
    pf::ReadingThreads crew(std::max(1, QThread::idealThreadCount()));
    for (qsizetype from = 0; from < pages.size(); from += kPagesPerTask) {
        crew.post([&reading, &results, &usedByRun, &pages, &history, from] {
            const ReadingCache::Scope scope(*reading);
            UsedFiles &used = usedByRun[size_t(from / kPagesPerTask)];
            const qsizetype to = std::min(pages.size(), from + kPagesPerTask);
            for (qsizetype i = from; i < to; ++i)
                results[size_t(i)] = checkPage(pages.at(i), history, used);
        });
    }
    crew.wait();
    // The kept listings go while the rest is worked out.
    crew.post([reading = std::move(reading)]() mutable { reading.reset(); });
    UsedFiles used;
    for (UsedFiles &run : usedByRun)
        used.add(std::move(run));
    usedByRun.clear();
    // The folders of pages in the order of their first pages, each with its pages.
    QStringList folders;
    std::vector<std::vector<qsizetype>> pagesIn;
    {
        QHash<QString, qsizetype> folderAt;
        for (size_t i = 0; i < results.size(); ++i) {
            auto at = folderAt.constFind(results[i].folder);
            if (at == folderAt.constEnd()) {
                at = folderAt.insert(results[i].folder, folders.size());
                folders.append(results[i].folder);
                pagesIn.emplace_back();
            }
            pagesIn[size_t(*at)].push_back(qsizetype(i));
        }
    }

    // Folder by folder on the reading threads: what the clean-up would offer there (nothing
    // while a page cannot be read: that page is reported instead), and the tag pages whose
    // names differ only by order prefix, so that they share a recording.
    std::vector<QStringList> orphansByFolder(size_t(folders.size()));
    std::vector<QList<Problem>> sharedByFolder(size_t(folders.size()));
    for (qsizetype f = 0; f < folders.size(); ++f)
        crew.post([&, f] {
            if (used.unreadable.isEmpty())
                orphansByFolder[size_t(f)] = findOrphans(QStringList{folders.at(f)}, used).files;
            QHash<QString, QStringList> recordings;
            for (const qsizetype i : pagesIn[size_t(f)])
                if (!results[size_t(i)].recording.isEmpty())
                    recordings[results[size_t(i)].recording].append(pages.at(i));
            for (auto it = recordings.cbegin(); it != recordings.cend(); ++it) {
                if (it.value().size() < 2)
                    continue;
                for (const QString &page : it.value()) {
                    QStringList others = it.value();
                    others.removeOne(page);
                    for (QString &o : others)
                        o = QFileInfo(o).fileName();
                    sharedByFolder[size_t(f)].append({ProblemKind::SharedRecording,
                                                      page,
                                                      0,
                                                      QFileInfo(it.key()).fileName(),
                                                      others.join(u", "_s),
                                                      {}});
                }
            }
        });

    // The kinds found across pages, gathered below.
    std::vector<QList<Problem>> byKind(size_t(ProblemKind::NotFind) + 1);
    const auto add = [&byKind](Problem p) { byKind[size_t(p.kind)].append(std::move(p)); };

    // A RETURN goes back from a level that a GOSUB (or a LOOK) opened: on a page of a folder
    // that no GOSUB leads into, in a book without LOOK, nothing can have opened one.
    const bool looksUp = std::any_of(results.begin(), results.end(),
                                     [](const PageResult &r) { return r.calls.looksUp; });
    const bool returns = std::any_of(results.begin(), results.end(),
                                     [](const PageResult &r) { return r.calls.returnLine > 0; });
    if (returns && !looksUp) {
        QHash<QString, QStringList> pagesOfFolder;
        for (const QString &page : pages)
            pagesOfFolder[QFileInfo(page).absolutePath()].append(QFileInfo(page).fileName());
        QSet<QString> calledFolders;
        for (const PageResult &r : results) {
            for (const QString &name : r.calls.gosubNames) {
                const QStringList &names = pagesOfFolder[r.folder];
                if (std::any_of(names.begin(), names.end(),
                                [&name](const QString &n) { return cmd::GoMatches(n, name); }))
                    calledFolders.insert(r.folder);
            }
        }
        for (size_t i = 0; i < results.size(); ++i) {
            const PageResult &r = results[i];
            if (r.calls.returnLine > 0 && !calledFolders.contains(r.folder))
                add({ProblemKind::ReturnWithoutGosub,
                     pages.at(qsizetype(i)),
                     r.calls.returnLine,
                     {},
                     {},
                     {}});
        }
    }

    // LOOK searches the titles of the listing, as the search window's title search does.
    if (std::any_of(results.begin(), results.end(),
                    [](const PageResult &r) { return !r.calls.lookWords.isEmpty(); })) {
        search::PageList titles;
        for (size_t i = 0; i < results.size(); ++i)
            if (!results[i].calls.title.isEmpty())
                titles.append(pages.at(qsizetype(i)), results[i].calls.title, {});
        search::PageCache noCache;
        for (size_t i = 0; i < results.size(); ++i) {
            for (const auto &[word, line] : results[i].calls.lookWords) {
                if (search::SearchWords(titles, word, search::Titles, check.worksFolder, noCache)
                        .hits.isEmpty())
                    add({ProblemKind::LookFindsNothing,
                         pages.at(qsizetype(i)),
                         line,
                         word,
                         {},
                         {}});
            }
        }
    }

    crew.wait();
    for (const QStringList &orphans : orphansByFolder)
        for (const QString &orphan : orphans)
            add({ProblemKind::OrphanFile, orphan, 0, QFileInfo(orphan).fileName(), {}, {}});
    for (QList<Problem> &shared : sharedByFolder)
        for (Problem &p : shared)
            add(std::move(p));

    for (const ProblemKind acrossPages :
         {ProblemKind::ReturnWithoutGosub, ProblemKind::LookFindsNothing,
          ProblemKind::SharedRecording, ProblemKind::OrphanFile}) {
        QList<Problem> &kind = byKind[size_t(acrossPages)];
        std::stable_sort(kind.begin(), kind.end(), [](const Problem &a, const Problem &b) {
            return a.page != b.page ? a.page < b.page : a.line < b.line;
        });
    }

    // The problems of a page are already in order within it; those of one kind go page by
    // page, pages in path order.
    std::array<qsizetype, size_t(ProblemKind::NotFind) + 1> counts{};
    for (const PageResult &r : results)
        for (const Problem &p : r.problems)
            ++counts[size_t(p.kind)];
    qsizetype total = 0;
    for (size_t k = 0; k < counts.size(); ++k)
        total += counts[k] + byKind[k].size();
    check.problems.reserve(total);
    std::vector<qsizetype> next(results.size()); // the first problem of a page not yet taken
    for (size_t k = 0; k < counts.size(); ++k) {
        for (size_t i = 0; counts[k] > 0 && i < results.size(); ++i) {
            QList<Problem> &problems = results[i].problems;
            for (qsizetype &at = next[i];
                 at < problems.size() && problems[at].kind == ProblemKind(k); ++at)
                check.problems.append(std::move(problems[at]));
        }
        for (Problem &p : byKind[k])
            check.problems.append(std::move(p));
    }
    return check;
}

std::optional<RepairPreview> previewRepair(const Problem &problem, QString *error)
{
    const std::optional<pf::TextFile> file = pf::readTextFile(problem.page, error);
    if (!file)
        return std::nullopt;
    const QString &text = file->text;
    RepairPreview preview;
    switch (problem.repair.type) {
    case Repair::Type::None:
        return std::nullopt;
    case Repair::Type::RegenerateQuiz:
        preview.text = regeneratedQuiz(text);
        break;
    case Repair::Type::ReplaceSpan:
        if (text.mid(problem.repair.offset, problem.repair.length) != problem.repair.original)
            break;
        preview.text = text;
        preview.text.replace(problem.repair.offset, problem.repair.length,
                             problem.repair.replacement);
        break;
    }
    if (preview.text.isEmpty() || preview.text == text) {
        if (error)
            *error = u"ページは点検のあとで変わっています: %1"_s.arg(problem.page);
        return std::nullopt;
    }
    std::tie(preview.before, preview.after) = changedLines(text, preview.text);
    return preview;
}

bool applyRepair(const Problem &problem, QString *error)
{
    const std::optional<pf::TextFile> file = pf::readTextFile(problem.page, error);
    if (!file)
        return false;
    const std::optional<RepairPreview> preview = previewRepair(problem, error);
    if (!preview)
        return false;
    return pf::writeTextFile(problem.page, preview->text, file->encoding, error);
}

int checkExitCode(const std::optional<BookCheck> &check)
{
    if (!check)
        return 2;
    return check->count(Severity::Error) > 0 ? 1 : 0;
}

} // namespace norvix::housekeeping
