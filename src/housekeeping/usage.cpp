// SPDX-License-Identifier: GPL-3.0-or-later
#include "housekeeping/references.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace norvix::housekeeping {

// Works out which pages use which files, and which files belong to one page. findUsage reads the
// pages of the works folder in parallel, then goes on through the stylesheets one by one, and
// usageOf turns the readings into the index that isUsedBesides looks up. pageFileSet starts from a
// single page instead and walks its references with a stack; collectPageFiles and
// collectCopiedPageFiles differ just in which references they let it follow.
bool Usage::isUsedBesides(const QString &file, const QSet<QString> &except) const
{
    const auto it = users.constFind(file);
    if (it == users.constEnd())
        return false;
    return std::any_of(it->begin(), it->end(),
                       [&except](const QString &page) { return !except.contains(page); });
}

bool isStylesheet(const QString &path)
{
    return path.endsWith(u".css"_s, Qt::CaseInsensitive);
}

Usage findUsage(const QString &worksFolder)
{
    ReadingCache reading;
    BookPages book = worksFolderPages(worksFolder, &reading);
    const QString works = absoluteCleanPath(worksFolder);
    // blockingMapped returns once every page is read, so reading and works can be captured by
    // reference, and the results keep the order of book.pages. Each call opens its own Scope on
    // the shared cache.
    QList<PageReferences> read =
        QtConcurrent::blockingMapped(book.pages, [&reading, &works](const QString &page) {
            const ReadingCache::Scope scope(reading);
            return readPageReferences(page, works);
        });
    // The stylesheets the pages link, and those they import in turn, each read once.
    QSet<QString> sheets;
    // read grows inside this loop, so its size is asked again each round. If a page links a.css
    // and a.css imports b.css, the page's round appends a.css and the later round of a.css appends
    // b.css.
    for (qsizetype i = 0; i < read.size(); ++i) {
        // New sheets are gathered here first: appending to read while the loop below still walks
        // read.at(i) could move the storage under it.
        QStringList found;
        for (const Reference &ref : std::as_const(read.at(i).references))
            if (ref.found() && isStylesheet(ref.resolved) && !sheets.contains(ref.resolved)) {
                // Entered before the sheet is read, so two sheets that import each other end the
                // chain.
                sheets.insert(ref.resolved);
                found.append(ref.resolved);
            }
        const ReadingCache::Scope scope(reading);
        for (const QString &sheet : std::as_const(found)) {
            PageReferences stylesheet = readPageReferences(sheet, works);
            stylesheet.stylesheet = true;
            read.append(std::move(stylesheet));
        }
    }
    Usage usage = usageOf(read);
    usage.worksFolder = works;
    usage.unlistedFolders = std::move(book.unlisted);
    return usage;
}

Usage usageOf(const QList<PageReferences> &read)
{
    Usage usage;
    for (const PageReferences &page : read) {
        // A stylesheet that cannot be read may use any file, as a page may.
        if (!page.readable)
            usage.unreadable.append(page.page);
        if (!page.stylesheet) {
            usage.pages.append(page.page);
            for (const QString &recording : recordingsOf(page.page))
                if (QFileInfo(recording).isFile())
                    usage.users[recording].append(page.page);
        }
        for (const Reference &ref : page.references)
            if (ref.found()) {
                QStringList &users = usage.users[ref.resolved];
                // Pages come one at a time, so a repeat from the same page is at the end of the
                // list: three links to one image add the page once. Other repeats are left to
                // removeDuplicates below.
                if (users.isEmpty() || users.last() != page.page)
                    users.append(page.page);
            }
        usage.references.insert(page.page, page.references);
    }
    for (QStringList &users : usage.users) {
        users.sort();
        users.removeDuplicates();
    }
    return usage;
}

namespace {

// A page's file set, reading in turn each page of the set that read says to read.
QStringList pageFileSet(const QString &pagePath, const QString &worksFolder,
                        const std::function<bool(const Reference &ref)> &readFurther)
{
    const QString start = absoluteCleanPath(pagePath);
    QStringList files{start};
    QSet<QString> listed{start};
    QSet<QString> visited;
    QStringList work{start};
    const auto add = [&](const QString &file) {
        if (!listed.contains(file)) {
            listed.insert(file);
            files.append(file);
        }
    };
    while (!work.isEmpty()) {
        const QString page = work.takeLast();
        // A page is marked only when it is taken off the stack, so it can wait there twice; this
        // check also ends circles of pages.
        if (visited.contains(page))
            continue;
        visited.insert(page);
        for (const QString &recording : isStylesheet(page) ? QStringList() : recordingsOf(page))
            if (QFileInfo(recording).isFile())
                add(recording);
        if (!QFileInfo(page).isFile())
            continue;
        const PageReferences refs = readPageReferences(page, worksFolder);
        for (const Reference &ref : refs.references) {
            if (!ref.found() || !QFileInfo(ref.resolved).isFile())
                continue;
            add(ref.resolved);
            if (!visited.contains(ref.resolved) && (readFurther(ref) || isStylesheet(ref.resolved)))
                work.append(ref.resolved);
        }
    }
    return files;
}

} // namespace

QStringList collectPageFiles(const QString &pagePath, const QString &worksFolder)
{
    return pageFileSet(pagePath, worksFolder,
                       [](const Reference &ref) { return ref.embedsPage(); });
}

QStringList collectCopiedPageFiles(const QString &pagePath, const QString &worksFolder)
{
    // The closing slash keeps neighbours out: with /a/works as the folder, /a/works2/x.html does
    // not start with "/a/works/".
    const QString inside = absoluteCleanPath(worksFolder) + u'/';
    return pageFileSet(pagePath, worksFolder, [&inside](const Reference &ref) {
        return isPageName(QFileInfo(ref.resolved).fileName()) && ref.resolved.startsWith(inside);
    });
}

} // namespace norvix::housekeeping
