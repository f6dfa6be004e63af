// SPDX-License-Identifier: GPL-3.0-or-later
#include "housekeeping/bookcheck.h"

#include "authoring/quizmarkup.h"
#include "commands/commandsyntax.h"
#include "housekeeping/cleanup.h"
#include "housekeeping/pagecheck.h"
#include "housekeeping/references.h"
#include "navigation/pagetitle.h"
#include "navigation/tagtitle.h"
#include "platform/files.h"
#include "platform/folderreading.h"
#include "platform/sjistext.h"
#include "platform/textcodec.h"
#include "search/pagecache.h"
#include "search/wordsearch.h"

#include <QCoreApplication>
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
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

using namespace Qt::StringLiterals;

namespace norvix::housekeeping {

namespace {

namespace pf = norvix::platform;
namespace cmd = norvix::commands;

constexpr qsizetype kPagesPerTask = 16; // pages read by one task, neighbours in a folder

// Sizes an empty list. Fresh memory is mapped in a page at a time as it is first touched,
// which costs more than filling it: for a large list the threads touch its pages side by
// side first.
template <typename T>
void sizeTouchingSideBySide(QList<T> &list, qsizetype size, pf::ReadingThreads &crew)
{
    list.reserve(size);
    constexpr size_t kPageBytes = 4096;
    constexpr size_t kSliceBytes = size_t(1) << 20;
    char *const storage = reinterpret_cast<char *>(list.data());
    const size_t length = size_t(size) * sizeof(T);
    if (length > 4 * kSliceBytes) {
        crew.postForEach(qsizetype((length + kSliceBytes - 1) / kSliceBytes), [storage, length](
                                                                                  qsizetype slice) {
            const size_t from = size_t(slice) * kSliceBytes;
            for (size_t at = from; at < std::min(length, from + kSliceBytes); at += kPageBytes)
                static_cast<volatile char *>(storage)[at] = 0;
        });
        crew.wait();
    }
    list.resize(size);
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

// Pages are read while the walk goes on, a folder's in runs of neighbours: what the walk
// handed on of a folder and what its pages' checks found.
struct FolderRead
{
    FolderFound found;
    std::vector<PageResult> results;
};

// The book's pages read and checked.
struct BookRead
{
    QStringList pages;                 // the book's list
    QList<UnlistedFolder> unlisted;    // folders the walk could not list
    std::vector<PageResult *> results; // of each page of the list
    QStringList folders;               // of pages (in no order: what is found there is sorted)
    std::vector<std::vector<qsizetype>> pagesIn;     // each folder's pages
    std::vector<const QStringList *> cleanupFilesIn; // as the walk saw each folder; or none
    UsedFiles used;
    QList<PageReferences> stylesheets; // those the pages link, read for their files
    // What holds the results.
    std::vector<std::shared_ptr<FolderRead>> folderReads;
    std::deque<PageResult> readLate;
};

BookRead readBook(const QString &worksFolder, pf::ReadingThreads &crew)
{
    BookRead book;
    // The book is read as at one moment: each folder is listed once for all the references
    // that need a case-insensitive look-up (those the walk lists, once for every thread),
    // each reference resolved once per thread.
    auto reading = std::make_shared<ReadingCache>();
    // Each run of pages notes the files its pages use.
    std::mutex readMutex;
    std::vector<std::shared_ptr<FolderRead>> &folderReads = book.folderReads;
    std::vector<UsedFiles> usedByRun;
    const auto readRun = [&reading, &worksFolder, &readMutex,
                          &usedByRun](const QStringList &pages, qsizetype from, qsizetype to,
                                      PageResult *results) {
        const ReadingCache::Scope scope(*reading);
        UsedFiles used;
        for (qsizetype i = from; i < to; ++i)
            results[i - from] = checkPage(pages.at(i), worksFolder, used);
        const std::lock_guard lock(readMutex);
        usedByRun.push_back(std::move(used));
    };
    BookPages walked =
        worksFolderPages(worksFolder, reading.get(), &crew, [&](const FolderFound &found) {
            auto read = std::make_shared<FolderRead>(
                FolderRead{found, std::vector<PageResult>(size_t(found.pages.size()))});
            {
                const std::lock_guard lock(readMutex);
                folderReads.push_back(read);
            }
            const QStringList &pages = read->found.pages;
            for (qsizetype from = 0; from < pages.size(); from += kPagesPerTask)
                crew.post([read, from, &readRun] {
                    const QStringList &pages = read->found.pages;
                    readRun(pages, from, std::min(pages.size(), from + kPagesPerTask),
                            read->results.data() + from);
                });
        });
    book.pages = std::move(walked.pages);
    book.unlisted = std::move(walked.unlisted);
    const QStringList &pages = book.pages;
    // The pages read in the order of the book's list, found by the strings the walk's lists
    // and the book's list share; any it names by a route the walk did not read them by are
    // read now.
    std::vector<PageResult *> &results = book.results;
    results.assign(size_t(pages.size()), nullptr);
    QStringList &folders = book.folders;
    std::vector<std::vector<qsizetype>> &pagesIn = book.pagesIn;
    std::vector<const QStringList *> &cleanupFilesIn = book.cleanupFilesIn;
    {
        QHash<const QChar *, qsizetype> indexOf;
        indexOf.reserve(pages.size());
        for (qsizetype i = 0; i < pages.size(); ++i)
            indexOf.insert(pages.at(i).constData(), i);
        std::vector<std::vector<qsizetype>> placedOf(folderReads.size());
        crew.postForEach(qsizetype(folderReads.size()), [&](qsizetype f) {
            FolderRead &read = *folderReads[size_t(f)];
            for (qsizetype i = 0; i < read.found.pages.size(); ++i) {
                const auto at = indexOf.constFind(read.found.pages.at(i).constData());
                if (at == indexOf.constEnd())
                    continue;
                results[size_t(*at)] = &read.results[size_t(i)];
                placedOf[size_t(f)].push_back(*at);
            }
        });
        crew.wait();
        // A folder's pages are those of one folder read: the folders are those reads.
        for (size_t f = 0; f < folderReads.size(); ++f) {
            if (placedOf[f].empty())
                continue;
            folders.append(results[size_t(placedOf[f][0])]->folder);
            pagesIn.push_back(std::move(placedOf[f]));
            cleanupFilesIn.push_back(&folderReads[f]->found.cleanupFiles);
        }
        std::vector<qsizetype> late;
        for (qsizetype i = 0; i < pages.size(); ++i) {
            if (results[size_t(i)])
                continue;
            PageResult *result = &book.readLate.emplace_back();
            results[size_t(i)] = result;
            late.push_back(i);
            crew.post([&, i, result] { readRun(pages, i, i + 1, result); });
        }
        crew.wait();
        // Pages read late are in folders of their own (by a route no folder read took).
        QHash<QString, qsizetype> lateFolderAt;
        for (const qsizetype i : late) {
            const QString &folder = results[size_t(i)]->folder;
            auto at = lateFolderAt.constFind(folder);
            if (at == lateFolderAt.constEnd()) {
                at = lateFolderAt.insert(folder, folders.size());
                folders.append(folder);
                pagesIn.emplace_back();
                cleanupFilesIn.push_back(nullptr);
            }
            pagesIn[size_t(*at)].push_back(i);
        }
    }
    // The kept listings go while the rest is worked out.
    crew.post([reading = std::move(reading)]() mutable { reading.reset(); });
    for (UsedFiles &run : usedByRun)
        book.used.add(std::move(run));
    book.stylesheets = book.used.addStylesheets(worksFolder);
    return book;
}

// Moves what lies inside the archive out of the book's pages and problems, keeping the order
// of both.
void setArchiveApart(BookCheck &check)
{
    const QString archive = archiveFolder(check.worksFolder) + u'/';
    QList<Problem> &problems = check.problems;
    qsizetype kept = 0;
    for (qsizetype i = 0; i < problems.size(); ++i) {
        if (problems[i].page.startsWith(archive))
            check.archiveProblems.append(std::move(problems[i]));
        else if (kept++ != i)
            problems[kept - 1] = std::move(problems[i]);
    }
    problems.resize(kept);
}

} // namespace

std::optional<BookCheck> checkBook(const QString &worksFolder)
{
    const QFileInfo folder(worksFolder);
    if (!folder.isDir() || !folder.isReadable() || !QDir(worksFolder).isReadable())
        return std::nullopt;
    BookCheck check;
    check.worksFolder = QDir::cleanPath(folder.absoluteFilePath());
    // Threads with descriptor tables of their own: thousands of opens from threads sharing
    // one table queue on its lock.
    pf::ReadingThreads crew(std::max(1, QThread::idealThreadCount()));
    BookRead book = readBook(check.worksFolder, crew);
    const QString archive = archiveFolder(check.worksFolder) + u'/';
    check.archivePagesRead =
        int(std::count_if(book.pages.begin(), book.pages.end(),
                          [&archive](const QString &page) { return page.startsWith(archive); }));
    check.pagesRead = int(book.pages.size()) - check.archivePagesRead;
    const QStringList &pages = book.pages;
    const std::vector<PageResult *> &results = book.results;
    const QStringList &folders = book.folders;
    const UsedFiles &used = book.used;
    // Folder by folder on the reading threads: what the clean-up would offer there (nothing
    // while a page cannot be read: that page is reported instead), and the tag pages whose
    // names differ only by order prefix, so that they share a recording.
    std::vector<QStringList> orphansByFolder(size_t(folders.size()));
    std::vector<QList<Problem>> sharedByFolder(size_t(folders.size()));
    crew.postForEach(folders.size(), [&](qsizetype f) {
        if (used.unreadable.isEmpty() && book.unlisted.isEmpty())
            orphansByFolder[size_t(f)] = book.cleanupFilesIn[size_t(f)]
                                             ? unusedAmong(*book.cleanupFilesIn[size_t(f)], used)
                                             : findOrphans(QStringList{folders.at(f)}, used).files;
        QHash<QString, QStringList> recordings;
        for (const qsizetype i : book.pagesIn[size_t(f)])
            if (!results[size_t(i)]->recording.isEmpty())
                recordings[results[size_t(i)]->recording].append(pages.at(i));
        for (auto it = recordings.cbegin(); it != recordings.cend(); ++it) {
            if (it.value().size() < 2)
                continue;
            // One problem for the group, on its first page: thousands of pages may share one
            // name, and a problem per page naming all the others grows with their square.
            QStringList others;
            others.reserve(it.value().size() - 1);
            for (qsizetype i = 1; i < it.value().size(); ++i)
                others.append(QFileInfo(it.value().at(i)).fileName());
            sharedByFolder[size_t(f)].append({ProblemKind::SharedRecording,
                                              it.value().first(),
                                              0,
                                              QFileInfo(it.key()).fileName(),
                                              others.join(u", "_s),
                                              {}});
        }
    });

    // The kinds found across pages, gathered below.
    std::vector<QList<Problem>> byKind(size_t(ProblemKind::NotFind) + 1);
    const auto add = [&byKind](Problem p) { byKind[size_t(p.kind)].append(std::move(p)); };

    // A linked stylesheet's missing files, named as the stylesheet writes them.
    for (const PageReferences &sheet : std::as_const(book.stylesheets))
        for (const Reference &ref : sheet.references)
            if (!ref.found())
                add(missingFileProblem(ref, QString(), sheet.page, check.worksFolder));

    // A RETURN goes back from a level that a GOSUB (or a LOOK) opened: on a page of a folder
    // that no GOSUB leads into, in a book without LOOK, nothing can have opened one.
    const bool looksUp = std::any_of(results.begin(), results.end(),
                                     [](const PageResult *r) { return r->calls.looksUp; });
    const bool returns = std::any_of(results.begin(), results.end(),
                                     [](const PageResult *r) { return r->calls.returnLine > 0; });
    if (returns && !looksUp) {
        QHash<QString, QStringList> pagesOfFolder;
        for (const QString &page : pages)
            pagesOfFolder[QFileInfo(page).absolutePath()].append(QFileInfo(page).fileName());
        QSet<QString> calledFolders;
        for (const PageResult *const result : results) {
            const PageResult &r = *result;
            for (const QString &name : r.calls.gosubNames) {
                const QStringList &names = pagesOfFolder[r.folder];
                if (std::any_of(names.begin(), names.end(),
                                [&name](const QString &n) { return cmd::GoMatches(n, name); }))
                    calledFolders.insert(r.folder);
            }
        }
        for (size_t i = 0; i < results.size(); ++i) {
            const PageResult &r = *results[i];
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
                    [](const PageResult *r) { return !r->calls.lookWords.isEmpty(); })) {
        search::PageList titles;
        for (size_t i = 0; i < results.size(); ++i)
            if (!results[i]->calls.title.isEmpty())
                titles.append(pages.at(qsizetype(i)), results[i]->calls.title, {});
        search::PageCache noCache;
        for (size_t i = 0; i < results.size(); ++i) {
            for (const auto &[word, line] : results[i]->calls.lookWords) {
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
    for (const UnlistedFolder &unlisted : std::as_const(book.unlisted))
        add({ProblemKind::UnlistedFolder, unlisted.path, 0, unlisted.reason, {}, {}});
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
    // page, pages in path order. Each run of pages knows where its problems of each kind go,
    // and the runs move them there side by side, freeing what the pages held as they go.
    constexpr size_t kKinds = size_t(ProblemKind::NotFind) + 1;
    constexpr size_t kPagesPerMove = 64;
    const size_t moves = (results.size() + kPagesPerMove - 1) / kPagesPerMove;
    // Each run's count of each kind, then its first of each kind within the kind.
    std::vector<std::array<qsizetype, kKinds>> placeOf(moves);
    crew.postForEach(qsizetype(moves), [&](qsizetype run) {
        std::array<qsizetype, kKinds> &count = placeOf[size_t(run)];
        count.fill(0);
        const size_t to = std::min(results.size(), size_t(run + 1) * kPagesPerMove);
        for (size_t i = size_t(run) * kPagesPerMove; i < to; ++i)
            for (const Problem &p : results[i]->problems)
                ++count[size_t(p.kind)];
    });
    crew.wait();
    std::array<qsizetype, kKinds> counts{};
    for (std::array<qsizetype, kKinds> &place : placeOf) {
        const std::array<qsizetype, kKinds> count = place;
        place = counts;
        for (size_t k = 0; k < kKinds; ++k)
            counts[k] += count[k];
    }
    std::array<qsizetype, kKinds> kindStart{};
    qsizetype total = 0;
    for (size_t k = 0; k < kKinds; ++k) {
        kindStart[k] = total;
        total += counts[k] + byKind[k].size();
    }
    sizeTouchingSideBySide(check.problems, total, crew);
    Problem *const placed = check.problems.data();
    crew.postForEach(qsizetype(moves), [&](qsizetype task) {
        const auto run = size_t(task);
        std::array<qsizetype, kKinds> at = placeOf[run];
        for (size_t k = 0; k < kKinds; ++k)
            at[k] += kindStart[k];
        const size_t to = std::min(results.size(), (run + 1) * kPagesPerMove);
        for (size_t i = run * kPagesPerMove; i < to; ++i) {
            for (Problem &p : results[i]->problems)
                placed[at[size_t(p.kind)]++] = std::move(p);
            *results[i] = {};
        }
    });
    for (size_t k = 0; k < kKinds; ++k)
        if (!byKind[k].isEmpty())
            crew.post([&, k] {
                std::move(byKind[k].begin(), byKind[k].end(), placed + kindStart[k] + counts[k]);
                byKind[k].clear();
            });
    crew.post([&book] { book.used = {}; });
    crew.wait();
    setArchiveApart(check);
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
            *error = QCoreApplication::translate("norvix::housekeeping",
                                                 "ページは点検のあとで変わっています: %1")
                         .arg(problem.page);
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
