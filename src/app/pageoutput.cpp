// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pageoutput.h"

#include "app/commandbar.h"
#include "app/mainwindowstate.h"
#include "app/pagepane.h"
#include "app/windowparts.h"
#include "app/windowscale.h"
#include "output/pagezoom.h"
#include "platform/settings.h"
#include "session/booksession.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPrinter>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app {

namespace {

// Carries out the commands that take the page out of the pane or change how it is seen: print,
// copy, save, zoom picture, help and page zoom. The handlers get pictures and addresses from the
// page pane and send messages to the user through tell(). Saving and whole-page printing finish
// later, so their results arrive as signals connected in the constructor. The zoom picture, saving
// and help share SnapshotView and pageBrowserActive in the window's state.
const QString kNotPrinted = QCoreApplication::translate("norvix::app", "印刷できませんでした。");
// The settings group of the page zoom remembered per textbook.
const QString kPageZoomGroup = u"pagezoom"_s;

} // namespace

PageOutput::PageOutput(WindowParts &window, std::function<bool(const QUrl &)> openUrl)
    : m_window(window), m_openUrl(std::move(openUrl))
{
    // The suggested name is placed in the home folder. A cancelled dialog gives an empty path, on
    // which onSavePressed() saves nothing.
    m_dialogs.chooseSavePath = [](QWidget *parent, const QString &suggested) {
        return QFileDialog::getSaveFileName(
            parent, QCoreApplication::translate("norvix::app", "名前を付けて保存"),
            QDir::home().filePath(suggested),
            QCoreApplication::translate("norvix::app", "Web ページ (*.htm *.html)"));
    };
    PagePane &pane = m_window.pagePane();
    // Only a failure is reported; a successful save passes without a message.
    connect(&pane, &PagePane::pageSaved, this, [this](const QString &path, bool ok) {
        if (!ok)
            tell(QCoreApplication::translate("norvix::app", "ページを保存できませんでした。\n") +
                 QDir::toNativeSeparators(path));
    });
    // The printer is let go after success and failure alike. While it is set, printWholePage()
    // turns away another job.
    connect(&pane, &PagePane::wholePagePrinted, this, [this](bool ok) {
        if (!ok)
            tell(kNotPrinted);
        // Not inside the engine's own finishing: it may still use the printer.
        QTimer::singleShot(0, this, [this] { m_wholePagePrinter.reset(); });
    });
    const QString worksFolder = m_window.session().worksFolder();
    // A textbook with no remembered zoom, or with text that cannot be parsed, starts at 1.0, the
    // natural size.
    pane.setPageZoom(
        output::pagezoom::parse(windowscale::rememberedText(kPageZoomGroup, worksFolder))
            .value_or(1.0));
    connect(&pane, &PagePane::pageZoomStepRequested, this, &PageOutput::stepPageZoom);
}

// The new zoom is applied and shown before it is stored. If storing fails, the page keeps its new
// size and the message gives the reason.
void PageOutput::stepPageZoom(int steps)
{
    PagePane &pane = m_window.pagePane();
    const double zoom = output::pagezoom::stepped(pane.pageZoom(), steps);
    pane.setPageZoom(zoom);
    pane.showZoomLevel(zoom);
    QString error;
    // Same group and folder as the constructor reads, so the zoom comes back when this textbook is
    // opened again.
    if (!windowscale::rememberText(kPageZoomGroup, m_window.session().worksFolder(),
                                   QString::number(zoom), &error))
        tell(
            QCoreApplication::translate("norvix::app", "ページの拡大率を覚えられませんでした。\n") +
            error);
}

// Defined here because deleting the unique_ptr's QPrinter needs the complete type, which this file
// includes.
PageOutput::~PageOutput() = default;

void PageOutput::tell(const QString &text)
{
    m_window.ShowMessage(text);
}

void PageOutput::onPrintPressed(Qt::MouseButton button)
{
    // The right button is tested first, so right-click with Shift still copies the picture instead
    // of printing the page as text.
    if (button != Qt::RightButton && QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) {
        printWholePage();
        return;
    }
    PagePane &pane = m_window.pagePane();
    CommandBar &bar = pane.commandBar();
    bar.setPrintPressed(true);
    // The picture shows the page's address where the command bar was.
    pane.showFooter(pane.pageAddress());
    // Restores the bar on each way out, including the early return after copying. It runs only
    // when the function ends, so the footer is still there when the picture is taken and stays
    // while the print dialog is open.
    const auto restoreBar = qScopeGuard([&pane, &bar] {
        pane.hideFooter();
        bar.setPrintPressed(false);
    });
    // scrollHidden tells the pane whether a scroll bar strip has to be cut off the picture.
    const QImage picture = pane.capturePane(m_window.session().counters().scrollHidden);
    if (button == Qt::RightButton) {
        QGuiApplication::clipboard()->setImage(picture);
        tell(QCoreApplication::translate(
            "norvix::app",
            "ページの絵をクリップボードにコピーしました。ほかのプログラムに貼り付けられます。"));
        return;
    }
    const output::PrintOutcome outcome =
        output::printJob(&m_window.dialogParent(), jobTitle(), m_dialogs.print,
                         [&picture](QPainter &painter, QPrinter &printer) {
                             return output::paintPicture(painter, printer, picture);
                         });
    // Only a failure is told; other outcomes end quietly.
    if (outcome.kind == output::PrintOutcome::Kind::Failed)
        tell(outcome.message);
}

// Takes the first name that is not empty: the textbook's, then the current tag's title, then the
// page's file name. For a page ending in /lesson.v2.htm the last gives "lesson.v2", since only the
// final suffix is removed.
QString PageOutput::jobTitle() const
{
    const MainWindowState &state = m_window.state();
    session::BookSession &book = m_window.session();
    if (!state.WorksName.isEmpty())
        return state.WorksName;
    if (!book.levels().isEmpty()) {
        // value() gives an empty title when the index is outside the list, and the file name is
        // used then.
        const QString title = book.levels().top().titles.value(book.levels().CurrentIndex());
        if (!title.trimmed().isEmpty())
            return title;
    }
    return QFileInfo(QUrl(m_window.pagePane().pageAddress()).path()).completeBaseName();
}

void PageOutput::printWholePage()
{
    if (m_wholePagePrinter) {
        tell(QCoreApplication::translate("norvix::app", "前の印刷が終わるまでお待ちください。"));
        return;
    }
    m_wholePagePrinter =
        output::choosePrinter(&m_window.dialogParent(), jobTitle(), m_dialogs.print);
    // Without a printer nothing happens. If the pane cannot start the print, the printer must be
    // dropped here, or each later press would be told to wait.
    if (m_wholePagePrinter && !m_window.pagePane().printWholePage(m_wholePagePrinter.get())) {
        m_wholePagePrinter.reset();
        tell(kNotPrinted);
    }
}

void PageOutput::onZoomPressed()
{
    MainWindowState &state = m_window.state();
    session::BookSession &book = m_window.session();
    // The same button opens and closes the zoom picture.
    if (state.SnapshotView) {
        leaveZoom();
        return;
    }
    // Taken before the view is switched, so the picture shows the page as it stood.
    m_window.pagePane().captureSnapshot(book.counters().scrollHidden);
    m_window.SetSnapshotView(true);
    state.pageBrowserActive = false;
}

void PageOutput::leaveZoom()
{
    // The page browser takes the refresh and "保存" again.
    m_window.SetSnapshotView(false);
    m_window.pagePane().clearSnapshot();
    m_window.RebuildTags();
}

void PageOutput::onSavePressed()
{
    if (!m_window.state().pageBrowserActive)
        return;
    PagePane &pane = m_window.pagePane();
    const QString address = pane.pageAddress();
    // The suggestion is what follows the last slash: "unit3/page2.htm" gives "page2.htm". Without
    // a slash lastIndexOf() is -1, and the whole address is suggested.
    const QString path = m_dialogs.chooseSavePath(&m_window.dialogParent(),
                                                  address.mid(address.lastIndexOf(u'/') + 1));
    if (!path.isEmpty())
        pane.savePage(path);
}

// Looks for something to show in a fixed order: a press while help is lit returns to the current
// page, then comes the level folder's help file, then the address from the settings. Only the last
// is opened outside the pane.
void PageOutput::onHelpPressed()
{
    MainWindowState &state = m_window.state();
    session::BookSession &book = m_window.session();
    book.counters().browseDepth = 0;
    // The help is shown where it can be seen.
    if (state.SnapshotView)
        leaveZoom();
    PagePane &pane = m_window.pagePane();
    CommandBar &bar = pane.commandBar();
    if (bar.helpHighlighted()) {
        bar.setHelpHighlighted(false);
        m_window.ShowCurrentPage(true);
        return;
    }
    // The two parts are joined without a separator, so topFolder() has to end with one.
    const QString help = book.levels().topFolder() + session::BookSession::folderHelpFile();
    if (QFileInfo(help).isFile()) {
        pane.collapseSidePanes();
        // The help page is shown in the page browser, so "保存" works on it as well.
        state.pageBrowserActive = true;
        bar.setHelpHighlighted(true);
        pane.showPage(QUrl::fromLocalFile(help));
        return;
    }
    // Read at each press: the settings window may have changed it.
    const QString helpAddress = platform::settings::helpAddress().trimmed();
    if (helpAddress.isEmpty()) {
        tell(QCoreApplication::translate(
                 "norvix::app", "このフォルダには解説のページ（%1）がありません。"
                                "ヘルプのアドレスも決められていないため、開くページがありません。"
                                "「設定」で「ヘルプのアドレス」を入れると、"
                                "このボタンでそのページが開きます。")
                 .arg(session::BookSession::folderHelpFile()));
        return;
    }
    // fromUserInput() also takes an address typed without its scheme. The test below calls
    // m_openUrl only for a usable address, and one message covers both a bad address and a failed
    // opening.
    const QUrl address = QUrl::fromUserInput(helpAddress);
    if (!address.isValid() || address.isEmpty() || !m_openUrl(address))
        tell(QCoreApplication::translate("norvix::app", "ヘルプのページを開けません。\n") +
             helpAddress);
}

} // namespace norvix::app
