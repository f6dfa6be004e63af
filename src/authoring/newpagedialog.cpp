// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/newpagedialog.h"

#include <QFileDialog>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace norvix::authoring {

QString askNewPageFileName(QWidget *parent, const QString &folder, const QString &proposedPath)
{
    QFileDialog dialog(parent, u"白紙作成"_s, folder, u"HTML (*.htm*);;全部 (*)"_s);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(u"html"_s);
    dialog.selectFile(QFileInfo(proposedPath).fileName());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace norvix::authoring
