// SPDX-License-Identifier: GPL-3.0-or-later
#include "navigation/tagmenu.h"

#include "navigation/textconversions.h"
#include "platform/files.h"
#include "platform/sjistext.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace norvix::navigation {

bool isPageItem(const QString &entry)
{
    return !platform::asciiLower(entry).contains(u"http:"_s) &&
           !UrlLastSegment(entry).startsWith(u'_');
}

QStringList toolsOfFolder(const QString &folder)
{
    const QStringList files = platform::listFiles(
        folder, [](const QString &name) { return platform::asciiLower(name).endsWith(u".exe"_s); });
    QStringList tools;
    for (const QString &name : files) {
        if (name.startsWith(u'_'))
            continue;
        tools << name.left(name.size() - 4);
    }
    return tools;
}

std::vector<TagMenuItem> tagMenuItems(const QString &entry, const QStringList &tools)
{
    using A = TagMenuAction;
    std::vector<TagMenuItem> items;
    const auto add = [&items](A action, const QString &caption = u"-"_s, int tool = -1) {
        items.push_back({action, caption, tool});
    };
    if (isPageItem(entry)) {
        add(A::ToggleTagCheck, u"！  タグチェックのオン，オフ"_s);
        add(A::Separator);
        const QString base =
            platform::asciiLower(QFileInfo(UrlLastSegment(entry)).completeBaseName());
        if (!base.contains(u"index"_s)) {
            add(A::TagOrder, u"⊿　タグの表示順を変える"_s);
            add(A::FileNameOrder, u"abc タグをファイル名順に表示"_s);
            add(A::Separator);
        }
        add(A::EditPage, u"[ ]  ページの修正"_s);
        add(A::PageSource, u"■  ページのソース"_s);
        add(A::FileTool, u"/~　削除/名前変換"_s);
        add(A::Separator);
    }
    if (!tools.isEmpty()) {
        add(A::Separator);
        for (int i = 0; i < tools.size(); ++i)
            add(A::Tool, tools.at(i), i);
    }
    add(A::Separator);
    for (TagMenuItem &item : paneMenuItems())
        items.push_back(std::move(item));
    return items;
}

std::vector<TagMenuItem> paneMenuItems()
{
    using A = TagMenuAction;
    return {{A::Paste, u"貼り付け"_s},
            {A::ClassRecords, u"クラスの記録…"_s},
            {A::ClassServe, u"授業配信…"_s},
            {A::Separator, u"-"_s},
            {A::CheckBook, u"✓　教科書の点検"_s},
            {A::Settings, u"◎　設定"_s},
            {A::Separator, u"-"_s},
            {A::Exit, u"×　終了"_s}};
}

} // namespace norvix::navigation
