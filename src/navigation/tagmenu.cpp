// SPDX-License-Identifier: GPL-3.0-or-later
#include "navigation/tagmenu.h"

#include "navigation/textconversions.h"
#include "platform/files.h"
#include "platform/sjistext.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace norvix::navigation {

bool isPageItem(const QString &entry)
{
    // The underscore test looks at the last segment because an entry may carry folders or a whole
    // address before the file name.
    return !platform::asciiLower(entry).contains(u"http:"_s) &&
           !UrlLastSegment(entry).startsWith(u'_');
}

QStringList toolsOfFolder(const QString &folder)
{
    // No copy of each name: a level's folder may hold thousands of pages.
    const QStringList files = platform::listFiles(
        folder, [](const QString &name) { return name.endsWith(u".exe"_s, Qt::CaseInsensitive); });
    QStringList tools;
    for (const QString &name : files) {
        // Programs whose names begin with "_" are kept out of the menu, as such names are kept out
        // of the pages.
        if (name.startsWith(u'_'))
            continue;
        // Cuts the four characters of ".exe" in whatever letter case they stand: "Draw.EXE"
        // becomes "Draw". The order of the files is kept.
        tools << name.left(name.size() - 4);
    }
    return tools;
}

std::vector<TagMenuItem> tagMenuItems(const QString &entry, const QStringList &tools)
{
    using A = TagMenuAction;
    std::vector<TagMenuItem> items;
    // The defaults are those of a separator, so add(A::Separator) needs nothing more; a tool
    // number of -1 means that the item starts no tool.
    const auto add = [&items](A action, const QString &caption = u"-"_s, int tool = -1) {
        items.push_back({action, caption, tool});
    };
    if (isPageItem(entry)) {
        add(A::ToggleTagCheck,
            QCoreApplication::translate("norvix::navigation", "！  タグチェックのオン，オフ"));
        add(A::Separator);
        // Only the last extension is cut and the rest is lowered, so "My.Index.html" gives
        // "my.index". As the test below looks for "index" anywhere in the name, that page is
        // offered no ordering items.
        const QString base =
            platform::asciiLower(QFileInfo(UrlLastSegment(entry)).completeBaseName());
        if (!base.contains(u"index"_s)) {
            add(A::TagOrder,
                QCoreApplication::translate("norvix::navigation", "⊿　タグの表示順を変える"));
            add(A::FileNameOrder,
                QCoreApplication::translate("norvix::navigation", "abc タグをファイル名順に表示"));
            add(A::Separator);
        }
        add(A::EditPage, QCoreApplication::translate("norvix::navigation", "[ ]  ページの修正"));
        add(A::PageSource, QCoreApplication::translate("norvix::navigation", "■  ページのソース"));
        add(A::FileTool, QCoreApplication::translate("norvix::navigation", "/~　削除/名前変換"));
        add(A::Separator);
    }
    if (!tools.isEmpty()) {
        add(A::Separator);
        // Each tool item carries its position in tools, so whoever handles the choice must look it
        // up in the same list, in the same order.
        for (int i = 0; i < tools.size(); ++i)
            add(A::Tool, tools.at(i), i);
    }
    add(A::Separator);
    // paneMenuItems returns a fresh vector that lives until the loop ends, so its items can be
    // moved out rather than copied.
    for (TagMenuItem &item : paneMenuItems())
        items.push_back(std::move(item));
    return items;
}

std::vector<TagMenuItem> paneMenuItems()
{
    using A = TagMenuAction;
    // These items depend on neither a page nor a tool, so tagMenuItems can end every tag's menu
    // with them. They name no tool number and leave it at the member's default.
    return {{A::Paste, QCoreApplication::translate("norvix::navigation", "貼り付け")},
            {A::ClassRecords, QCoreApplication::translate("norvix::navigation", "クラスの記録…")},
            {A::ServeLesson, QCoreApplication::translate("norvix::navigation", "授業配信…")},
            {A::Separator, u"-"_s},
            {A::CheckBook, QCoreApplication::translate("norvix::navigation", "✓　教科書の点検")},
            {A::Settings, QCoreApplication::translate("norvix::navigation", "◎　設定")},
            {A::Separator, u"-"_s},
            {A::Exit, QCoreApplication::translate("norvix::navigation", "×　終了")}};
}

} // namespace norvix::navigation
