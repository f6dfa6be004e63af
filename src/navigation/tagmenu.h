// SPDX-License-Identifier: GPL-3.0-or-later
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
    Paste,        // the files on the clipboard become pages
    ClassRecords, // the class's records of the works folder
    ServeLesson,  // the classroom server for the pupils' browsers ("授業配信")
    CheckBook,    // the textbook checker's window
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

// The items of the tag menu for the current page entry and the folder's tools; it ends with
// the tag pane's own items (paneMenuItems).
std::vector<TagMenuItem> tagMenuItems(const QString &entry, const QStringList &tools);

// The tag pane's own menu, for what belongs to no page: paste, the class's records, serving
// the lesson, the check, the settings and quitting. Offered also where a book has no page or no
// free space in the tag pane.
std::vector<TagMenuItem> paneMenuItems();

} // namespace norvix::navigation
