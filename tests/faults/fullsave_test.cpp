// SPDX-License-Identifier: GPL-3.0-or-later
// Every save of the program on a full disk: the old file stays byte for byte, and the
// message the user gets holds the system's reason.
#include "app/windowscale.h"
#include "authoring/fakehost.h"
#include "authoring/newpages.h"
#include "authoring/pageediting.h"
#include "commands/learnerrecord.h"
#include "navigation/levelstack.h"
#include "platform/settings.h"
#include "search/headinglinks.h"
#include "support/fulldisk.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using norvix::navigation::LevelStack;
using norvix::test::readBytes;

namespace {

// Puts a small book on a disk, fills that disk, runs a save and checks that the old files and the
// error text are as they should be. The page tests share one order: build the pages, load them
// where the command needs a level, remember() the files, fill the disk, run the command, then call
// expectUnchanged() and expectReason(). remember() must come before the fill and after the last
// page is written, since its copy is what the later comparison trusts. The settings test keeps its
// own copy of one file instead, because that file lies outside the book's folder.
class FullDiskSave : public ::testing::Test
{
protected:
    QString folder() const { return disk.path() + u"/Book"_s; }
    // A page of about 9 KB: below the size at which saves used to fail visibly.
    QString page(const QString &name, const QString &title)
    {
        QString body;
        for (int i = 0; i < 120; ++i)
            body += u"<P>花びらと葉の観察 %1</P>\n"_s.arg(i);
        return norvix::test::writeFile(folder(), name, norvix::test::sjisPage(title, body));
    }
    // A failed ASSERT in a helper leaves the helper and not the test that called it, so the test's
    // later checks still run and may fail as well.
    void load(int index = 0) { ASSERT_TRUE(levels.LoadLevel(folder(), index, true)); }
    // What is on disk now; compared after the failed save.
    void remember()
    {
        // Takes the plain files directly in the folder: subfolders and hidden files are not in the
        // list. It appends to what is already held, so a test that calls it twice has to clear the
        // list between.
        for (const QString &name : QDir(folder()).entryList(QDir::Files))
            before.emplace_back(name, readBytes(folder() + u'/' + name));
    }
    void expectUnchanged()
    {
        // Comes before the reads, and also gives a looping test room to write its next page.
        disk.release();
        const QStringList names = QDir(folder()).entryList(QDir::Files);
        // The count catches a new file, such as an empty or half-written page, which the
        // comparison by name below would miss.
        ASSERT_EQ(names.size(), before.size()) << names.join(u' ').toStdString();
        for (const auto &[name, bytes] : before)
            EXPECT_EQ(readBytes(folder() + u'/' + name), bytes) << name.toStdString();
    }
    void expectReason(const QString &message)
    {
        // The system's reason need only be part of the message, so the wording around it may
        // change freely.
        EXPECT_TRUE(message.contains(disk.reason())) << message.toStdString();
    }

    // Declared first and so destroyed last, after the levels and the host that worked with files
    // on it.
    norvix::test::FullDisk disk;
    LevelStack levels;
    norvix::test::FakeHost host;
    std::vector<std::pair<QString, QByteArray>> before;
};

TEST_F(FullDiskSave, PageEditAndTagCheck)
{
    // Both commands have the same signature, so one loop can put them through the same steps.
    const std::pair<const char *, void (*)(LevelStack &, norvix::authoring::AuthoringHost &)>
        commands[] = {{"edit", norvix::authoring::EditPage},
                      {"tag check", norvix::authoring::ToggleTagCheck}};
    for (const auto &[name, command] : commands) {
        SCOPED_TRACE(name);
        page(u"a.htm"_s, u"葉"_s);
        // A new stack for the second command, so that it does not start from levels the first one
        // left.
        levels = LevelStack();
        load();
        host.errors.clear();
        host.editor = [](norvix::authoring::EditorFields &fields) {
            fields.Memo1 += u"<P>追加</P>"_s;
            return 1;
        };
        remember();
        disk.fill();
        command(levels, host);
        expectUnchanged();
        // Exactly one message: a silent failure gives 0, and the same failure told twice gives 2.
        ASSERT_EQ(host.errors.size(), 1);
        expectReason(host.errors.first());
        // Without this the second round would hold two entries for the one file a.htm, and the
        // count in expectUnchanged() would fail.
        before.clear();
    }
}

TEST_F(FullDiskSave, BlankPageOverAnExistingPage)
{
    const QString existing = page(u"TXT1.html"_s, u"前のページ"_s);
    load();
    host.saveName = existing; // the user agreed to replace it
    remember();
    disk.fill();
    norvix::authoring::NewBlankPage(levels, host);
    expectUnchanged();
    ASSERT_EQ(host.errors.size(), 1);
    expectReason(host.errors.first());
}

TEST_F(FullDiskSave, MergeWritesNoSummary)
{
    page(u"1_A.htm"_s, u"\"!\"A"_s);
    page(u"2_B.htm"_s, u"\"!\"B"_s);
    load();
    remember();
    disk.fill();
    norvix::authoring::MergeCheckedPages(levels, host);
    expectUnchanged(); // no まとめ page, not even an empty one
    ASSERT_EQ(host.errors.size(), 1);
    expectReason(host.errors.first());
}

TEST_F(FullDiskSave, HeadingLinks)
{
    // This function takes a path and reports through its return value and an error string, so
    // neither a loaded level nor the host takes part.
    const QString path = page(u"a.htm"_s, u"花"_s);
    remember();
    disk.fill();
    QString error;
    EXPECT_FALSE(norvix::search::rewriteHeadingLinks(path, true, {u"花びら"_s, u"葉"_s}, &error));
    expectUnchanged();
    expectReason(error);
}

TEST_F(FullDiskSave, LearnerRecordAndHistoryPages)
{
    // A record of 62 entries, as a class's record grows.
    QByteArray record;
    for (int i = 0; i < 62; ++i)
        record += "sDAT[" + QByteArray::number(i) + "]=" + QByteArray::number(i % 7) + "\r\n";
    const QString works = folder();
    norvix::test::writeFile(works, u"history/Norvix.txt"_s, record);
    norvix::test::writeFile(
        works, u"09_history.htm"_s,
        "<HTML><HEAD><SCRIPT SRC=\"history/old.txt\"></SCRIPT></HEAD></HTML>\r\n");
    load();
    QString historyFolderName = u"history/Norvix"_s;
    const norvix::commands::RecordContext context{works, &levels, &historyFolderName, nullptr};
    remember();
    const QString history = works + u"/history"_s;
    // remember() does not look into subfolders, so the record in history/ is read and compared
    // separately.
    const QByteArray historyBefore = readBytes(history + u"/Norvix.txt"_s);
    disk.fill();

    // Both commands have to run before expectUnchanged(), which releases the disk; a later one
    // would no longer meet a full disk.
    const norvix::commands::RecordOutcome counted =
        norvix::commands::HISJS({u"HISJS"_s, u"sDAT[3]=+1"_s}, context);
    const norvix::commands::RecordOutcome learner =
        norvix::commands::HIS({u"HIS"_s, u"Taro"_s}, context);
    expectUnchanged();
    EXPECT_EQ(readBytes(history + u"/Norvix.txt"_s), historyBefore);
    expectReason(counted.error);
    expectReason(learner.error);
}

// "保存" in 設定, and the page zoom remembered at every Ctrl+wheel step,
// once cut a 17 KB settings file to a multiple of 4096 bytes and said nothing.
TEST_F(FullDiskSave, SettingsAndTheRememberedZoom)
{
    namespace settings = norvix::platform::settings;
    namespace windowscale = norvix::app::windowscale;
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(disk.path() + u"/config"_s));
    // Runs on leaving the test by any path, a failed ASSERT included, so later tests do not
    // inherit a folder on this disk.
    const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", config); });
    QByteArray text = "[programs]\neditor=gedit\n[pagezoom]\n";
    // Goes past 17000 bytes, so a file cut at four blocks of 4096 (16384 bytes) would visibly lose
    // its end.
    for (int i = 0; text.size() < 17000; ++i)
        text += "%2Fhome%2Fteacher%2F%E7%90%86%E7%A7%91" + QByteArray::number(i) + "=1.25\n";
    const QString path = norvix::test::writeFile(disk.path(), u"config/norvix/norvix.conf"_s, text);
    // Proves that the settings code looks at the test's file; otherwise the writes below could go
    // to another file and the comparison would say nothing.
    ASSERT_EQ(settings::filePath(), path);
    ASSERT_EQ(settings::SettingsFile().state(), settings::SettingsFile::State::Ok);
    const QString works = disk.path() + u"/理科"_s;
    const std::pair<const char *, std::function<bool(QString *)>> writes[] = {
        {"settings window",
         [](QString *error) {
             return settings::SettingsFile().save({{settings::Key::Editor, u"mousepad"_s}}, false,
                                                  error);
         }},
        {"page zoom",
         [&](QString *error) {
             return windowscale::rememberText(u"pagezoom"_s, works, u"1.5"_s, error);
         }},
    };
    disk.fill();
    for (const auto &[name, write] : writes) {
        SCOPED_TRACE(name);
        QString error;
        EXPECT_FALSE(write(&error));
        if (disk.isTmpfs())
            expectReason(error);
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        // Compared inside EXPECT_TRUE so that a failure prints the size left on disk and not 17 KB
        // of text twice.
        EXPECT_TRUE(readBytes(path) == text) << readBytes(path).size() << " bytes";
        // Hidden files are listed too, so a temporary file left beside the settings by a failed
        // save is caught.
        EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{u"norvix.conf"_s});
    }
    disk.release();
    // What is read afterwards must be the old state as well: gedit and not mousepad, and no zoom
    // for a folder whose 1.5 was never written.
    EXPECT_EQ(settings::editorCommand(), u"gedit"_s);
    EXPECT_EQ(windowscale::rememberedText(u"pagezoom"_s, works), QString());
}

} // namespace
