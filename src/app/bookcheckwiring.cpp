// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/bookcheckwiring.h"

#include "app/mainwindowstate.h"
#include "app/windowparts.h"
#include "app/windowplacement.h"
#include "housekeeping/bookcheckwindow.h"
#include "session/booksession.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app {

namespace {

// The page's folder becomes the top level (pushed unless it is the top already) with the
// page current.
void showCheckedPage(WindowParts &window, const QString &page)
{
    navigation::LevelStack &levels = window.session().levels();
    const QFileInfo info(page);
    // absolutePath() ends without a slash, so one is added: /b/x/p2.htm gives the folder /b/x/.
    const QString folder = info.absolutePath() + u'/';
    // isEmpty() is tested first, so topFolder() is asked only when a level exists. Both folders
    // are made absolute, so a relative spelling of the top folder still matches.
    const bool push = levels.isEmpty() || QFileInfo(levels.topFolder()).absoluteFilePath() !=
                                              QFileInfo(folder).absoluteFilePath();
    QString error;
    if (!levels.LoadLevel(folder, 0, push, &error)) {
        QMessageBox::warning(&window.dialogParent(),
                             QCoreApplication::translate("norvix::app", "教科書の点検"), error);
        return;
    }
    const QStringList &pages = levels.top().pages;
    // Only file names are compared, because the level just loaded is the page's own folder.
    // Without a match the index stays as LoadLevel left it.
    for (int i = 0; i < pages.size(); ++i) {
        if (QFileInfo(pages.at(i)).fileName() == info.fileName()) {
            levels.SetCurrentIndex(i);
            break;
        }
    }
    window.RebuildTags();
    window.ShowCurrentPage(true);
}

} // namespace

void showBookCheck(WindowParts &window)
{
    QWidget &parent = window.dialogParent();
    // The object name is the only handle on an open window; no pointer is kept between calls.
    auto *checker = parent.findChild<housekeeping::BookCheckWindow *>(u"bookCheckWindow"_s);
    if (!checker) {
        checker = new housekeeping::BookCheckWindow(window.session().worksFolder(), &parent);
        checker->setObjectName(u"bookCheckWindow"_s);
        // Closing deletes the window, so a later call finds none and builds a new one.
        checker->setAttribute(Qt::WA_DeleteOnClose);
        // The lambda holds window by reference, so window must still exist whenever a page is
        // requested.
        QObject::connect(checker, &housekeeping::BookCheckWindow::pageRequested, &parent,
                         [&window](const QString &page) { showCheckedPage(window, page); });
        placeOver(*checker, parent);
    } else {
        checker->recheck();
    }
    checker->show();
    checker->raise();
    checker->activateWindow();
}

} // namespace norvix::app
