// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/commandtypes.h"

#include "app/browserfwd.h"

#include <QWidget>

#include <functional>

class QImage;
class QLabel;
class QPrinter;
class QTimer;
class QUrl;

namespace norvix::output {
class ZoomPicture;
}

namespace norvix::app {

class BarPanel;
class CommandBar;
class MessageBar;
namespace colours {
struct BarColours;
}

// The centre pane (kabe): the page, the lower pane under it, the wait panel over them
// and the command bar at the bottom.
class PagePane final : public QWidget
{
    Q_OBJECT
public:
    explicit PagePane(QWidget *parent = nullptr);

    CommandBar &commandBar() { return *m_commandBar; }
    // "読みやすく" at the bar's right end: the reading panel (readingPanelPressed).
    BarPanel &readingButton() { return *m_readingButton; }
    // The bar, its panels and the reading button in a reading scheme's colours.
    void setBarColours(const colours::BarColours &colours);

    bool hasBrowsers() const { return m_pageBrowser != nullptr; }
    // The page's browser (none once the browsers are destroyed).
    Browser *pageBrowser() const { return m_pageBrowser; }
    // The lower pane's browser, made on first use (none once the browsers are destroyed).
    Browser *lowerBrowser();
    QString pageAddress() const;
    QString lowerAddress() const;
    void showPage(const QUrl &url);
    void showPage(const QString &address);
    void loadLower(const QString &address);
    // false when there is no page to go to.
    bool goBack();
    bool goForward();
    void refreshPage();
    void goSearch();
    void hidePageScrollBars();
    // The page's body as the engine serialises it; called only while the page still
    // shows address.
    void readPageBody(const QString &address, std::function<void(const QString &)> done);
    // Selects text and scrolls to it, else fallback, else the view goes to the bottom.
    void findInView(commands::Pane pane, const QString &text, const QString &fallback);
    void scrollToTop(commands::Pane pane);
    // Height of the lower pane (0 hides it).
    void setLowerHeight(int height);
    // The picture of the page in place of the browsers (Image1), and the browsers back.
    void setSnapshotShown(bool on);
    void clearSnapshot();
    // The zoom picture made from what the page shows now, minus the scroll bar when the
    // page has one (CapturePane).
    void captureSnapshot(bool scrollBarHidden);
    output::ZoomPicture &snapshot() { return *m_snapshot; }
    // The visible pane as the class sees it, from the program's own widgets (never the
    // screen, where another window may lie in front), minus the page's scroll bar.
    QImage capturePane(bool scrollBarHidden);
    // The page's address in place of the command bar (footer), painted at once.
    void showFooter(const QString &text);
    void hideFooter();
    bool footerShown() const;
    // Only the page browser, without the upper and lower panes.
    void collapseSidePanes();
    // Saves the page with its files; pageSaved tells how it went.
    void savePage(const QString &path);
    // The whole page on printer; wholePagePrinted tells how it went. false when the
    // page browser is still printing.
    bool printWholePage(QPrinter *printer);
    // How large the page itself is drawn (1 for 100 %).
    void setPageZoom(double factor);
    double pageZoom() const;
    // With own, a right click on the page asks for the program's menu (pageMenuRequested).
    void setOwnPageMenu(bool own);
    // The zoom level ("110%") over the page's corner for a moment.
    void showZoomLevel(double factor);
    void showBrowsers();
    // The wait panel "しばらく，お待ちください。" with a line of text: only while the user
    // waits for something.
    void showWait(const QString &text);
    void hideWait();
    // ShowNotice: a notice for the time given; only one of at least 1.5 seconds shows the
    // wait panel. Timer1Timer ends it (endNotice) and says so (noticeEnded).
    void showNotice(const QString &text, int milliseconds);
    void endNotice();
    // What an action did or why it failed, on the message bar over the page until the
    // user clicks it away.
    void showMessage(const QString &text);
    // The pages go while the event loop and the profile are still there.
    void destroyBrowsers();

signals:
    void navigationRequested(norvix::browser::NavigationRequest &request,
                             norvix::commands::Pane pane);
    void pageLoaded(const QString &address);
    void pageLoadEnded();
    // A load of the page ended and, the first time, its first frame is on screen: when
    // work the page need not wait for (the cover, reading ahead) may start.
    void pageSettled();
    void lowerPageLoaded();
    void noticeEnded();
    void browserFailed(const QString &message);
    void pageSaved(const QString &path, bool ok);
    void wholePagePrinted(bool ok);
    // Ctrl + wheel or Ctrl + "+"/"-"/"0" in the page (0: back to 100 %).
    void pageZoomStepRequested(int steps);
    void pageMenuRequested(const QPoint &globalPos);
    void readingPanelPressed();
    // A link in the page or the lower pane led to a file the browser does not show.
    void fileHandedOver(const QString &path);

private:
    Browser *viewBrowser(commands::Pane pane) const;
    QImage grabWithoutMessage(const QRect &area);

    QWidget *m_browserArea; // kabeBrowser
    // WebBrowser3, the upper pane, always stays at height 0 and is never loaded: it is not made.
    Browser *m_pageBrowser;            // WebBrowser1
    Browser *m_lowerBrowser = nullptr; // WebBrowser2
    QWidget *m_waitShadow;             // Pmathub
    QWidget *m_waitPanel;              // Pmathu
    QLabel *m_waitCaption;             // PmathuCaption
    MessageBar *m_messageBar;
    output::ZoomPicture *m_snapshot; // Image1
    QWidget *m_barArea;              // kabe2
    CommandBar *m_commandBar;        // kabe3
    QLabel *m_footer;                // footer
    BarPanel *m_readingButton;
    QLabel *m_zoomLevel;
    QTimer *m_zoomLevelTimer;
    QTimer *m_noticeTimer; // Timer1
};

} // namespace norvix::app
