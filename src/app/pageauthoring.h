// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "authoring/authoringhost.h"

namespace norvix::authoring {
class PageEditorWindow;
}

namespace norvix::app {

class WindowParts;

// The page commands of the main window: the editor (tag menu "編集"), the check mark,
// "白紙作成" and "合体". Owns the editor window Form2 and answers what the page commands
// ask of the main window.
class PageAuthoring final : public authoring::AuthoringHost
{
public:
    explicit PageAuthoring(WindowParts &window);

    void EditPage();
    void ToggleTagCheck();
    void NewBlankPage();
    void MergeCheckedPages();

    // The editor window (Form2), made on first use.
    authoring::PageEditorWindow *editorWindow();

    int showEditor(authoring::EditorFields &fields, const QString &folder) override;
    QString askSaveFileName(const QString &folder, const QString &proposedPath) override;
    bool askOverwriteChangedPage(const QString &question) override;
    void showInformation(const QString &text) override;
    void showError(const QString &text) override;
    void RefreshTagButton(int index) override;
    void RebuildTags() override;
    void ShowCurrentPage() override;
    void invalidateSearchListing() override;

private:
    WindowParts &m_window;
    authoring::PageEditorWindow *m_editor = nullptr; // Form2, owned by the main window
};

} // namespace norvix::app
