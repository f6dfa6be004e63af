// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/learnerrecord.h"
#include "fakeview.h"
#include "support/testsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::session;
using norvix::session::test::FakeHost;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A book of two pages in folder/name.
QString makeBook(const QString &folder, const QString &name)
{
    const QString works = folder + u'/' + name;
    for (const QString &page : {u"a.htm"_s, u"b.htm"_s})
        norvix::test::writeSjis(works, page, u"<html><body>p</body></html>"_s);
    return works;
}

// A chain run as the book's own page sends it.
void run(FakeHost &host, const QString &chain)
{
    host.location = u"file://"_s + host.session.worksFolder() + u"/a.htm"_s;
    ASSERT_TRUE(host.runner.decideNavigation(norvix::commands::Pane::Page,
                                             host.location + u"/$"_s + chain));
    host.runDeferred();
}

} // namespace

// The classroom server runs one session per pupil in one process: nothing of one book's
// levels, counters, learner or records may show in another's.
TEST(BookSessionTest, TwoSessionsOnTwoBooksKeepTheirOwnState)
{
    QTemporaryDir dir;
    const QString bookA = makeBook(dir.path(), u"Plants"_s);
    const QString bookB = makeBook(dir.path(), u"Stars"_s);
    FakeHost a{bookA, dir.path() + u'/'};
    FakeHost b{bookB, dir.path() + u'/'};
    ASSERT_TRUE(a.session.openBook(nullptr));
    ASSERT_TRUE(b.session.openBook(nullptr));

    run(a, u"HIS%20hana,$HISJS%20sDAT[1]=+1,$+3,$NEXT"_s);
    run(b, u"HIS%20taro,$HISJS%20sDAT[2]=+5,$+1"_s);

    EXPECT_TRUE(a.errors.isEmpty()) << a.errors.join(u'\n').toStdString();
    EXPECT_TRUE(b.errors.isEmpty()) << b.errors.join(u'\n').toStdString();
    EXPECT_EQ(a.session.learner().historyFolderName, u"history/hana"_s);
    EXPECT_EQ(b.session.learner().historyFolderName, u"history/taro"_s);
    EXPECT_EQ(a.learnerName, u"hana"_s);
    EXPECT_EQ(b.learnerName, u"taro"_s);

    // Each record lies in its own book's history folder, holding only its own entry.
    const QString recordA = norvix::commands::learnerRecordPath(bookA, u"history/hana"_s);
    const QString recordB = norvix::commands::learnerRecordPath(bookB, u"history/taro"_s);
    EXPECT_TRUE(recordA.startsWith(bookA + u"/history/"_s)) << recordA.toStdString();
    EXPECT_TRUE(recordB.startsWith(bookB + u"/history/"_s)) << recordB.toStdString();
    EXPECT_TRUE(readAll(recordA).contains("sDAT[1]"));
    EXPECT_FALSE(readAll(recordA).contains("sDAT[2]"));
    EXPECT_TRUE(readAll(recordB).contains("sDAT[2]"));
    EXPECT_FALSE(readAll(recordB).contains("sDAT[1]"));
    EXPECT_FALSE(QFileInfo::exists(bookA + u"/history/taro"_s));
    EXPECT_FALSE(QFileInfo::exists(bookB + u"/history/hana"_s));

    // NEXT moved only the first book on, and showing its page reset only its score.
    EXPECT_EQ(a.levels.CurrentIndex(), 1);
    EXPECT_EQ(b.levels.CurrentIndex(), 0);
    EXPECT_EQ(a.score, 0);
    EXPECT_EQ(b.score, 1);
    EXPECT_EQ(a.shown, QStringList{u"Plants/b.htm"_s});
    EXPECT_TRUE(b.shown.isEmpty());

    // A change of one book's pages leaves the other's listing as it was.
    a.session.listing().upToDate = true;
    b.session.listing().upToDate = true;
    a.session.markListingOutOfDate();
    EXPECT_FALSE(a.session.listing().upToDate);
    EXPECT_TRUE(b.session.listing().upToDate);
}

TEST(BookSessionTest, ShowingAPageResetsTheCountersAndALevelWithoutPagesShowsItsHelp)
{
    QTemporaryDir dir;
    const QString book = makeBook(dir.path(), u"Plants"_s);
    FakeHost host{book, dir.path() + u'/'};
    ASSERT_TRUE(host.session.openBook(nullptr));
    host.score = 4;
    host.depth = 3;
    host.step = 1;
    host.session.ShowCurrentPage(false);
    EXPECT_EQ(host.score, 4) << "recolouring the tags keeps the score";
    EXPECT_EQ(host.depth, 0);
    host.score = 4;
    host.session.ShowCurrentPage(true);
    EXPECT_EQ(host.score, 0);
    EXPECT_EQ(host.step, 0);
    EXPECT_EQ(host.session.currentPageURL(), u"file://"_s + book + u"/a.htm"_s);

    norvix::test::writeFile(book, u"empty/_help.html"_s, "<html></html>");
    QString error;
    ASSERT_TRUE(host.levels.LoadLevel(book + u"/empty"_s, 0, true, &error));
    host.shown.clear();
    host.session.ShowCurrentPage(true);
    EXPECT_EQ(host.lastPage.kind, ShownPage::Kind::Help);
    EXPECT_EQ(host.lastPage.url, QUrl::fromLocalFile(book + u"/empty/_help.html"_s));
}
