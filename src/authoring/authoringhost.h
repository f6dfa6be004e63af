// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "authoring/pagelayout.h"

#include <QString>

namespace norvix::authoring {

// What the page commands need of the main window. The main window implements it; tests use
// a recording fake.
class AuthoringHost
{
public:
    virtual ~AuthoringHost() = default;

    // Shows the page editor modally with fields for a page of folder (ending with "/") and
    // returns its SaveMode (0 closed, 1 save, 2 save with the quiz script); fields holds the
    // edited values when it is not 0.
    virtual int showEditor(EditorFields &fields, const QString &folder) = 0;
    // Asks for the name of a new page, starting in folder with proposedPath; empty when
    // cancelled. Asks before replacing an existing file.
    virtual QString askSaveFileName(const QString &folder, const QString &proposedPath) = 0;
    // Asks whether to save over a page that changed on disk since it was read (question
    // says where, when and by whom); true to overwrite.
    virtual bool askOverwriteChangedPage(const QString &question) = 0;
    virtual void showInformation(const QString &text) = 0;
    virtual void showError(const QString &text) = 0;

    virtual void RefreshTagButton(int index) = 0;
    virtual void RebuildTags() = 0;
    // Shows the current page again, navigating.
    virtual void ShowCurrentPage() = 0;
    // ListedFolder := "xxx": the search lists the pages again.
    virtual void invalidateSearchListing() = 0;
};

} // namespace norvix::authoring
