// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/newpagedialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace norvix::authoring {

// Runs a modal save dialog for a new page and returns the path the user settled on, leaving the
// writing to the caller.
QString askNewPageFileName(QWidget *parent, const QString &folder, const QString &proposedPath)
{
    QFileDialog dialog(parent, QCoreApplication::translate("norvix::authoring", "白紙作成"), folder,
                       QCoreApplication::translate("norvix::authoring", "HTML (*.htm*);;全部 (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(u"html"_s);
    // Only the file name is passed on, because the dialog already starts in folder.
    dialog.selectFile(QFileInfo(proposedPath).fileName());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string for an empty list, which callers read as cancelled.
    return dialog.selectedFiles().value(0);
}

} // namespace norvix::authoring
