#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace norvix::navigation {

enum class TagMenuAction {
    Separator,
    ToggleTagCheck,
    TagOrder,
    FileNameOrder,
    EditPage,
    PageSource,
    FileTool,
    Tool,
    CheckBook, // the textbook checker's window
    Settings,
    Exit,
};

struct TagMenuItem
{
    TagMenuAction action = TagMenuAction::Separator;
    QString caption;
    int tool = -1; // Tool: the tool's line in the tool list
};

// Whether the entry is a page of the program's own (not a web address, not a name
// beginning with "_"): only then the page items are offered.
bool isPageItem(const QString &entry);

// The tools of a level folder in menu order: names of its "*.exe" files without the
// extension, leaving out names beginning with "_" and extensions holding "$".
QStringList toolsOfFolder(const QString &folder);

// The items of the tag menu for the current page entry and the folder's tools.
std::vector<TagMenuItem> tagMenuItems(const QString &entry, const QStringList &tools);

} // namespace norvix::navigation
