#include "app/pageauthoring.h"

#include "app/barpanel.h"
#include "app/tform1.h"
#include "authoring/newpagedialog.h"
#include "authoring/newpages.h"
#include "authoring/pageediting.h"
#include "authoring/pageeditorwindow.h"

#include <QApplication>
#include <QMessageBox>

namespace norvix::app {

PageAuthoring::PageAuthoring(TForm1 &form)
    : m_form(form), m_form2(new authoring::PageEditorWindow(&form))
{
    QObject::connect(form.Panel4, &BarPanel::MouseDown, &form, [this] { NewBlankPage(); });
    QObject::connect(form.Panel6, &BarPanel::MouseDown, &form, [this] { MergeCheckedPages(); });
}

void PageAuthoring::EditPage()
{
    authoring::EditPage(m_form.state().levels, *this);
}

void PageAuthoring::ToggleTagCheck()
{
    authoring::ToggleTagCheck(m_form.state().levels, *this);
}

void PageAuthoring::NewBlankPage()
{
    authoring::NewBlankPage(m_form.state().levels, *this);
}

void PageAuthoring::MergeCheckedPages()
{
    authoring::MergeCheckedPages(m_form.state().levels, *this);
}

int PageAuthoring::showEditor(authoring::EditorFields &fields, const QString &folder)
{
    return m_form2->edit(fields, folder);
}

QString PageAuthoring::askSaveFileName(const QString &folder, const QString &proposedPath)
{
    return authoring::askNewPageFileName(&m_form, folder, proposedPath);
}

bool PageAuthoring::askOverwriteChangedPage(const QString &question)
{
    return QMessageBox::question(&m_form, QApplication::applicationDisplayName(), question,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void PageAuthoring::showInformation(const QString &text)
{
    QMessageBox::information(&m_form, QApplication::applicationDisplayName(), text);
}

void PageAuthoring::showError(const QString &text)
{
    QMessageBox::warning(&m_form, QApplication::applicationDisplayName(), text);
}

void PageAuthoring::RefreshTagButton(int index)
{
    m_form.RefreshTagButton(index);
}

void PageAuthoring::RebuildTags()
{
    m_form.RebuildTags();
}

void PageAuthoring::ShowCurrentPage()
{
    m_form.ShowCurrentPage(true);
}

void PageAuthoring::invalidateSearchListing()
{
    m_form.state().invalidateSearchListing();
}

} // namespace norvix::app
