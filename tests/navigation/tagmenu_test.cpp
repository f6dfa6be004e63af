// SPDX-License-Identifier: GPL-3.0-or-later
#include "navigation/tagmenu.h"
#include "support/testsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::navigation;

namespace {

// Compares whole menus by their captions, so the order and the separators count as much as the
// items. The expected menus are built from one another: the pane's own items close each menu, and
// the kind of entry decides what stands before them.
QStringList captions(const std::vector<TagMenuItem> &items)
{
    QStringList out;
    for (const auto &i : items)
        out << i.caption;
    return out;
}

TEST(TagMenu, ItemsDependOnTheEntry)
{
    // What belongs to no page ends every tag menu.
    const QStringList pane{u"貼り付け"_s,        u"クラスの記録…"_s, u"授業配信…"_s, u"-"_s,
                           u"✓　教科書の点検"_s, u"◎　設定"_s,       u"-"_s,         u"×　終了"_s};
    EXPECT_EQ(captions(paneMenuItems()), pane);
    const QStringList page = QStringList{u"！  タグチェックのオン，オフ"_s,
                                         u"-"_s,
                                         u"⊿　タグの表示順を変える"_s,
                                         u"abc タグをファイル名順に表示"_s,
                                         u"-"_s,
                                         u"[ ]  ページの修正"_s,
                                         u"■  ページのソース"_s,
                                         u"/~　削除/名前変換"_s,
                                         u"-"_s,
                                         u"-"_s} +
                             pane;
    EXPECT_EQ(captions(tagMenuItems(u"01_葉.htm"_s, {})), page);

    QStringList index = page;
    // Removes the two items about tag order and the separator after them, so that one separator
    // remains between the groups.
    index.remove(2, 3);
    EXPECT_EQ(captions(tagMenuItems(u"index2.htm"_s, {})), index);
    // Neither the folder nor the letter case keeps a page from counting as an index.
    EXPECT_EQ(captions(tagMenuItems(u"sub/INDEX.htm"_s, {})), index);

    // A web entry loses the page items but keeps the tools, set between two separators.
    const QStringList toolsOnly = QStringList{u"-"_s, u"calc"_s, u"draw"_s, u"-"_s} + pane;
    EXPECT_EQ(captions(tagMenuItems(u"http://127.0.0.1/a.htm"_s, {u"calc"_s, u"draw"_s})),
              toolsOnly);
    EXPECT_EQ(captions(tagMenuItems(u"C:/x/_hidden.htm"_s, {})), QStringList{u"-"_s} + pane);

    const auto items = tagMenuItems(u"a.htm"_s, {u"calc"_s, u"draw"_s});
    // Counting back from the pane items, the first step is the separator and the second is "draw",
    // whose tool number 1 is its position in the list passed in.
    EXPECT_EQ(items[items.size() - pane.size() - 2].action, TagMenuAction::Tool);
    EXPECT_EQ(items[items.size() - pane.size() - 2].tool, 1);
    EXPECT_EQ(items.back().action, TagMenuAction::Exit);
}

TEST(TagMenu, ToolsAreTheFoldersPrograms)
{
    QTemporaryDir dir;
    for (const char *name : {"b.exe", "A.EXE", "_hidden.exe", "readme.txt", "x.exe$"})
        norvix::test::writeFile(dir.path(), QString::fromLatin1(name), "MZ");
    // The extension is matched in either case and cut off; the underscore name and "x.exe$" are
    // left out.
    EXPECT_EQ(toolsOfFolder(dir.path() + u"/"_s), (QStringList{u"A"_s, u"b"_s}));
}

} // namespace
