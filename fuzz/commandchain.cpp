// SPDX-License-Identifier: GPL-3.0-or-later
// Command chains from a web page: whatever the chain, a page from the web runs only the
// words that the guard allows (moving between pages and levels, the score, text
// searches), never a file, program, record, look-up or folder command. Input: a link
// target as a web page's link holds it, or a chain.

#include "commands/commandsyntax.h"
#include "commands/linktarget.h"
#include "fuzz/fuzzcheck.h"
#include "session/commandrunner.h"
#include "tests/session/fakeview.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

namespace nc = norvix::commands;
using norvix::session::test::FakeHost;
using namespace norvix::fuzz;
using namespace Qt::Literals::StringLiterals;

namespace {

// A book of three pages and a sub-folder, made once for the whole run.
struct Book
{
    QTemporaryDir dir;
    QString works = dir.path() + u"/book"_s;
    Book()
    {
        for (const QString &page :
             {u"1_a.htm"_s, u"2_b.htm"_s, u"3_history.htm"_s, u"sub/1_c.htm"_s}) {
            const QString path = works + u'/' + page;
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                std::abort();
            file.write("<html><head><title>t</title></head><body>p</body></html>\r\n");
        }
    }
};

const Book &book()
{
    static const Book instance;
    return instance;
}

// The book's files, to see that a chain wrote none (records are written by the session
// itself, into the book's history folder).
QStringList bookFiles()
{
    QStringList files;
    QDirIterator it(book().works, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// What the view was asked to do that a web page must never cause.
void expectOnlyWebWork(const FakeHost &host, const QString &input, const QStringList &before)
{
    if (bookFiles() != before) {
        printValue("input", input);
        fail("a web page wrote into the book");
    }
    for (const QString &entry : host.log) {
        for (const QString &refused : {u"file "_s, u"search "_s, u"mwex "_s}) {
            if (entry.startsWith(refused)) {
                printValue("input", input);
                printValue("host was asked", entry);
                fail("a web page ran a command the guard refuses");
            }
        }
    }
    // No folder command: every level still shows the works folder.
    if (!host.levels.isEmpty() &&
        QDir::cleanPath(host.levels.topFolder()) != QDir::cleanPath(book().works)) {
        printValue("input", input);
        printValue("level folder", host.levels.topFolder());
        fail("a web page changed the level's folder");
    }
}

QString desktop()
{
    return book().dir.path() + u"/Desktop"_s;
}

void setUp(FakeHost &host)
{
    host.location = u"http://example.invalid/page.html"_s;
    if (!host.levels.LoadLevel(book().works, 0, true))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = textOf(data, size);

    const QStringList before = bookFiles();
    // The chain as it reaches the runner.
    {
        FakeHost host(book().works, book().dir.path() + u'/', desktop());
        setUp(host);
        const QStringList commands = nc::SplitChain(input);
        const bool allowed = std::all_of(commands.begin(), commands.end(), [&](const QString &c) {
            return nc::AllowedFromWeb(c, desktop());
        });
        host.log.clear();
        const bool ran = host.runner.RunLinkCommands(input, nc::Sender::Web);
        if (!allowed) {
            expect("a refused chain runs nothing",
                   !ran && host.log.isEmpty() && host.shown.isEmpty());
        }
        host.runDeferred();
        expectOnlyWebWork(host, input, before);
    }

    // The same text as a link target clicked on a web page, and as the address of a
    // page that a web page navigates to.
    for (const QString &target : {input, u"http://example.invalid/"_s + input}) {
        FakeHost host(book().works, book().dir.path() + u'/', desktop());
        setUp(host);
        const nc::SortedTarget sorted = nc::SortNavigationTarget(target, book().works);
        if (sorted.kind != nc::TargetKind::Chain ||
            nc::SenderOf(host.location, target) != nc::Sender::Web)
            continue;
        host.log.clear();
        host.runner.decideNavigation(nc::Pane::Page, target);
        host.runDeferred();
        expectOnlyWebWork(host, target, before);
    }
    return 0;
}
