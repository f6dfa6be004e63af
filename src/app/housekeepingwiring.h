// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "housekeeping/filechanges.h"
#include "housekeeping/renaming.h"

#include <QStringList>

#include <functional>

class QMenu;

namespace norvix::housekeeping {
class FileToolWindow;
class TagMoveWindow;
} // namespace norvix::housekeeping

namespace norvix::app {

class WindowParts;

// The housekeeping commands of the main window: a page's file set in the file tool
// ("/~　削除/名前変換", "保庫"), orphan clean-up ("ゴミ消"), the archive level ("書庫N"),
// tag order and file-name order, and "元に戻す" of the last of them. Owns the file tool
// Form3 and the tag move window Form5. Every change reads the works folder afresh, shows
// progress while it works, reloads the level keeping the current page and ends with a
// one-line summary.
class Housekeeping final
{
public:
    explicit Housekeeping(WindowParts &window);
    ~Housekeeping();

    // OpenFileToolForPage from the tag menu: delete (or rename pictures of) the page's set.
    void deletePageFiles();
    // P3MouseDown ("保庫"): copy the page's set into the archive.
    void archivePageFiles();
    void cleanUpOrphans(); // UNLINKMouseDown
    void openArchive();    // packMouseDown
    void changeTagOrder(); // TagOrderClick
    void fileNameOrder();  // FileNameOrderClick
    // "元に戻す": undoes the last housekeeping change of this run.
    void undoLast();
    bool canUndo() const { return !m_last.isEmpty(); }
    // Whether the current level's entries are pages of its own folder (not search hits or
    // links), so its files may be renumbered.
    bool levelIsFolder() const;

    // Made when first needed: nothing of them is needed before the first page.
    housekeeping::FileToolWindow *Form3();
    housekeeping::TagMoveWindow *Form5();

private:
    void openFileTool(bool archive);
    // Moves the files to the trash; where their drive has none, the user is asked first
    // whether to delete them for good ("いいえ" changes nothing). summary gets the outcome.
    void trashFiles(const QStringList &files, QString &summary);
    // Carries out a plan with progress; remembers it for undo and reports.
    bool apply(const housekeeping::ChangePlan &plan);
    // Plans the renames (worked out on the worker thread), asks question with what the plan
    // will do (unless it is empty), carries them out and shows the level with the current
    // page under its new name.
    void renamePages(const std::function<QList<housekeeping::FileRename>()> &renames,
                     const QString &question = {});
    // Reloads the current level with the current page (under its new name) current.
    void reloadLevel(const QString &currentPage);
    QString currentPagePath() const;
    void report(const QString &text);

    WindowParts &m_window;
    housekeeping::FileToolWindow *m_form3 = nullptr; // owned by the main window
    housekeeping::TagMoveWindow *m_form5 = nullptr;  // owned by the main window
    housekeeping::ChangeJournal m_last;
};

// Adds "元に戻す" to the tag menu while there is a housekeeping change to undo.
void addUndoItem(QMenu &menu, Housekeeping &housekeeping);

} // namespace norvix::app
