// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>

class QAction;
class QMimeData;
class QWidget;

namespace norvix::app {

class WindowParts;

// Files dropped on the window or pasted with "貼り付け" become pages of the current level
// (AcceptDroppedFiles, Paste1Click), or a picture meant as an icon becomes the book's
// launcher. The level is reloaded afterwards and the user told what did not go in.
class FileImport final : public QObject
{
    Q_OBJECT
public:
    // dropTarget (the main window) takes drops everywhere outside the browsers.
    FileImport(WindowParts &window, QAction &pasteAction, QWidget &dropTarget);

    // AcceptDroppedFiles
    void acceptDrop(const QMimeData &data);
    // Paste1Click: the clipboard's file list, else its picture.
    void paste();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A picture meant as an icon first makes a launcher, unless it is a pasted picture.
    void importFiles(QStringList files, bool launcherAllowed = true);
    void makeLauncher(const QString &picture, qsizetype ignored);
    void reloadLevel();

    WindowParts &m_window;
    bool m_busy = false; // a drop while one is being made into pages waits for none
};

} // namespace norvix::app
