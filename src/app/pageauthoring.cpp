// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pageauthoring.h"

#include "app/commandbar.h"
#include "app/mainwindowstate.h"
#include "app/pagepane.h"
#include "app/windowparts.h"
#include "authoring/newpagedialog.h"
#include "authoring/newpages.h"
#include "authoring/pageediting.h"
#include "authoring/pageeditorwindow.h"
#include "session/booksession.h"

#include <QApplication>
#include <QMessageBox>

namespace norvix::app {

// Links the page commands to the main window. Each command passes the session's levels and this
// object to a function of the authoring namespace, which does the work and calls back through the
// AuthoringHost overrides for dialogs, tag updates and page display. The blank page and merge
// commands are also started from the command bar, connected here. The lambdas hold this object, so
// it has to stay alive as long as the bar can be pressed.
PageAuthoring::PageAuthoring(WindowParts &window) : m_window(window)
{
    CommandBar *bar = &window.pagePane().commandBar();
    QObject::connect(bar, &CommandBar::blankPagePressed, bar, [this] { NewBlankPage(); });
    QObject::connect(bar, &CommandBar::mergePressed, bar, [this] { MergeCheckedPages(); });
}

void PageAuthoring::EditPage()
{
    authoring::EditPage(m_window.session().levels(), *this);
}

void PageAuthoring::ToggleTagCheck()
{
    authoring::ToggleTagCheck(m_window.session().levels(), *this);
}

void PageAuthoring::NewBlankPage()
{
    authoring::NewBlankPage(m_window.session().levels(), *this);
}

void PageAuthoring::MergeCheckedPages()
{
    authoring::MergeCheckedPages(m_window.session().levels(), *this);
}

// Later calls return the same window. It is a child of the dialog parent, which deletes it, so
// this class only keeps the pointer.
authoring::PageEditorWindow *PageAuthoring::editorWindow()
{
    // Made when first opened: the form would cost every start.
    if (!m_editor)
        m_editor = new authoring::PageEditorWindow(&m_window.dialogParent());
    return m_editor;
}

int PageAuthoring::showEditor(authoring::EditorFields &fields, const QString &folder)
{
    // fields goes on by reference, so what edit() writes into it reaches the command that asked.
    return editorWindow()->edit(fields, folder);
}

QString PageAuthoring::askSaveFileName(const QString &folder, const QString &proposedPath)
{
    return authoring::askNewPageFileName(&m_window.dialogParent(), folder, proposedPath);
}

bool PageAuthoring::askOverwriteChangedPage(const QString &question)
{
    // No is the default button, so pressing Enter at once does not agree to overwriting; only Yes
    // gives true.
    return QMessageBox::question(&m_window.dialogParent(), QApplication::applicationDisplayName(),
                                 question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void PageAuthoring::showInformation(const QString &text)
{
    QMessageBox::information(&m_window.dialogParent(), QApplication::applicationDisplayName(),
                             text);
}

void PageAuthoring::showError(const QString &text)
{
    QMessageBox::warning(&m_window.dialogParent(), QApplication::applicationDisplayName(), text);
}

void PageAuthoring::RefreshTagButton(int index)
{
    m_window.RefreshTagButton(index);
}

void PageAuthoring::RebuildTags()
{
    m_window.RebuildTags();
}

void PageAuthoring::ShowCurrentPage()
{
    m_window.ShowCurrentPage(true);
}

void PageAuthoring::invalidateSearchListing()
{
    m_window.session().markListingOutOfDate();
}

} // namespace norvix::app
