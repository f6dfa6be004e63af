// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "authoring/authoringhost.h"

#include <QStringList>

#include <functional>

namespace norvix::test {

// Records what the page commands ask of the main window.
class FakeHost final : public authoring::AuthoringHost
{
public:
    // Plays the user in the editor: may change the fields, returns the SaveMode.
    std::function<int(authoring::EditorFields &)> editor = [](authoring::EditorFields &) {
        return 1;
    };
    QString saveName; // what the save dialog returns
    QStringList calls;
    QStringList information;
    QStringList errors;
    authoring::EditorFields shown;
    QString proposed;

    int showEditor(authoring::EditorFields &fields, const QString &) override
    {
        calls.append(QStringLiteral("showEditor"));
        shown = fields;
        return editor(fields);
    }
    QString askSaveFileName(const QString &, const QString &proposedPath) override
    {
        calls.append(QStringLiteral("askSaveFileName"));
        proposed = proposedPath;
        return saveName;
    }
    // Plays the user asked whether to save over a page changed meanwhile.
    std::function<bool()> overwrite = [] { return false; };
    QStringList overwriteQuestions;
    bool askOverwriteChangedPage(const QString &question) override
    {
        overwriteQuestions.append(question);
        return overwrite();
    }
    void showInformation(const QString &text) override { information.append(text); }
    void showError(const QString &text) override { errors.append(text); }
    void RefreshTagButton(int index) override
    {
        calls.append(QStringLiteral("RefreshTagButton %1").arg(index));
    }
    void RebuildTags() override { calls.append(QStringLiteral("RebuildTags")); }
    void ShowCurrentPage() override { calls.append(QStringLiteral("ShowCurrentPage")); }
    void invalidateSearchListing() override { calls.append(QStringLiteral("ListedFolder")); }
};

} // namespace norvix::test
