// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pagepane.h"

#include "app/barpanel.h"
#include "app/commandbar.h"
#include "app/messagebar.h"
#include "app/panecolours.h"
#include "browser/browser.h"
#include "output/zoompicture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app {

using namespace colours;

// Holds the page and all that is laid over it: a browser area that takes the free height, and a
// command bar of fixed height below. The page browser lives from the start, the lower one from its
// first use, and destroyBrowsers() ends both for good; the methods therefore test the pointers and
// do nothing or give a neutral value afterwards. Browser signals are passed on as the pane's own.
// The wait panel, zoom level, snapshot and message bar are in no layout, so they are placed by
// hand and raised when shown.
PagePane::PagePane(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"pagePane"_s);
    fillWith(this, Qt::white);
    setMinimumWidth(1);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    m_browserArea = colouredPanel(kTeal, this, u"browserArea"_s);
    auto *bv = new QVBoxLayout(m_browserArea);
    bv->setContentsMargins(0, 0, 0, 0);
    bv->setSpacing(0);
    m_pageBrowser = new Browser(m_browserArea);
    m_pageBrowser->setObjectName(u"pageBrowser"_s);
    bv->addWidget(m_pageBrowser, 1);
    v->addWidget(m_browserArea, 1);

    m_waitShadow = new QWidget(m_browserArea);
    m_waitShadow->setObjectName(u"waitShadow"_s);
    m_waitShadow->setAutoFillBackground(true);
    QPalette sp = m_waitShadow->palette();
    sp.setColor(QPalette::Window, sp.color(QPalette::Highlight));
    m_waitShadow->setPalette(sp);
    // The shadow lies 7 pixels right of the panel and 8 below it, so its edge shows at the right
    // and bottom. Both keep these places whatever the size of the pane.
    m_waitShadow->setGeometry(16, 208, 793, 113);
    m_waitPanel = colouredPanel(kFace, m_browserArea, u"waitPanel"_s);
    m_waitPanel->setGeometry(9, 200, 792, 113);
    m_waitPanel->setCursor(Qt::WaitCursor);
    auto *pv = new QVBoxLayout(m_waitPanel);
    auto *wait = new QLabel(
        QCoreApplication::translate("norvix::app", "しばらく，お待ちください。"), m_waitPanel);
    QFont wf = wait->font();
    wf.setPixelSize(27);
    wf.setBold(true);
    wait->setFont(wf);
    QPalette wp = wait->palette();
    wp.setColor(QPalette::WindowText, kRed);
    wait->setPalette(wp);
    m_waitCaption = new QLabel(m_waitPanel);
    m_waitCaption->setObjectName(u"waitCaption"_s);
    m_waitCaption->setAlignment(Qt::AlignCenter);
    QPalette cp = m_waitCaption->palette();
    cp.setColor(QPalette::WindowText, Qt::black);
    m_waitCaption->setPalette(cp);
    pv->addWidget(wait);
    pv->addWidget(m_waitCaption, 1);
    m_waitShadow->hide();
    m_waitPanel->hide();

    m_zoomLevel = new QLabel(m_browserArea);
    m_zoomLevel->setObjectName(u"zoomLevel"_s);
    m_zoomLevel->setAlignment(Qt::AlignCenter);
    m_zoomLevel->setAutoFillBackground(true);
    QFont zf = m_zoomLevel->font();
    zf.setPixelSize(20);
    zf.setBold(true);
    m_zoomLevel->setFont(zf);
    QPalette zp = m_zoomLevel->palette();
    zp.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    zp.setColor(QPalette::WindowText, Qt::white);
    m_zoomLevel->setPalette(zp);
    m_zoomLevel->hide();
    // This timer repeats, so endNotice() has to stop it; its interval comes from showNotice().
    m_noticeTimer = new QTimer(this);
    m_noticeTimer->setObjectName(u"noticeTimer"_s);
    connect(m_noticeTimer, &QTimer::timeout, this, &PagePane::endNotice);
    m_zoomLevelTimer = new QTimer(this);
    m_zoomLevelTimer->setSingleShot(true);
    m_zoomLevelTimer->setInterval(1500);
    connect(m_zoomLevelTimer, &QTimer::timeout, m_zoomLevel, &QWidget::hide);

    // A child of the pane, not of the browser area, because captureSnapshot() places it in the
    // pane's coordinates.
    m_snapshot = new output::ZoomPicture(this);
    m_snapshot->setObjectName(u"snapshot"_s);
    m_snapshot->hide();

    m_messageBar = new MessageBar(this);

    m_barArea = colouredPanel(kTeal, this, u"barArea"_s);
    m_barArea->setFixedHeight(24);
    auto *h = new QHBoxLayout(m_barArea);
    h->setContentsMargins(0, 0, 0, 0);
    m_commandBar = new CommandBar(m_barArea);
    m_footer = new QLabel(m_barArea);
    m_footer->setObjectName(u"footer"_s);
    m_footer->setAlignment(Qt::AlignCenter);
    fillWith(m_footer, Qt::white);
    QPalette fp = m_footer->palette();
    fp.setColor(QPalette::WindowText, Qt::black);
    m_footer->setPalette(fp);
    m_footer->hide();
    m_readingButton = new BarPanel(tr("読みやすく"), QString(), m_barArea);
    m_readingButton->setObjectName(u"readingPanelButton"_s);
    m_readingButton->setFixedHeight(22);
    connect(m_readingButton, &BarPanel::MouseDown, this, [this](Qt::MouseButton button) {
        if (button == Qt::LeftButton)
            emit readingPanelPressed();
    });
    h->addWidget(m_commandBar, 1);
    h->addWidget(m_footer);
    h->addWidget(m_readingButton);
    h->addSpacing(2);
    // Gives the bar its default colours. The command bar and the reading button must exist by now,
    // as both are coloured in the call.
    setBarColours({});
    v->addWidget(m_barArea);

    // The request is passed by reference, so what a receiver writes reaches the object the browser
    // handed out. The pane value tells receivers which browser asked.
    connect(m_pageBrowser, &Browser::BeforeNavigate2, this, [this](NavigationRequest &request) {
        emit navigationRequested(request, commands::Pane::Page);
    });
    connect(m_pageBrowser, &Browser::DocumentComplete, this, &PagePane::pageLoaded);
    connect(m_pageBrowser, &Browser::LoadEnded, this, &PagePane::pageLoadEnded);
    // pageSettled means loaded and painted. If the first frame is still to come, the signal waits
    // for it; otherwise it follows at once, after pageLoadEnded, which was connected earlier. The
    // unique flag keeps two load ends before one frame from giving two signals, and the
    // single-shot flag removes the link after use, so later frames do not repeat it.
    connect(m_pageBrowser, &Browser::LoadEnded, this, [this] {
        if (m_pageBrowser->awaitsFirstFrame())
            connect(
                m_pageBrowser, &Browser::FirstFramePainted, this, &PagePane::pageSettled,
                static_cast<Qt::ConnectionType>(Qt::UniqueConnection | Qt::SingleShotConnection));
        else
            emit pageSettled();
    });
    connect(m_pageBrowser, &Browser::RenderProcessFailed, this, &PagePane::browserFailed);
    connect(m_pageBrowser, &Browser::PageSaved, this, &PagePane::pageSaved);
    connect(m_pageBrowser, &Browser::WholePrinted, this, &PagePane::wholePagePrinted);
    connect(m_pageBrowser, &Browser::ZoomStepRequested, this, &PagePane::pageZoomStepRequested);
    connect(m_pageBrowser, &Browser::OwnMenuRequested, this, &PagePane::pageMenuRequested);
    connect(m_pageBrowser, &Browser::FileHandedOver, this, &PagePane::fileHandedOver);
}

void PagePane::setBarColours(const BarColours &colours)
{
    fillWith(m_barArea, colours.bar);
    m_commandBar->setColours(colours);
    fillWith(m_readingButton, colours.face);
    m_readingButton->setTextColor(colours.active);
    m_readingButton->setFixedWidth(m_readingButton->narrowestWidth() + 8);
}

QString PagePane::pageAddress() const
{
    return m_pageBrowser ? m_pageBrowser->LocationURL() : QString();
}

// Returns the lower browser, making and connecting it on the first call. The result is null after
// destroyBrowsers(), so callers have to test it.
Browser *PagePane::lowerBrowser()
{
    // Once the browsers are gone (closing) none comes back.
    if (m_lowerBrowser || !m_pageBrowser)
        return m_lowerBrowser;
    m_lowerBrowser = new Browser(m_browserArea);
    m_lowerBrowser->setObjectName(u"lowerBrowser"_s);
    // Starts folded: a page can load in it unseen until setLowerHeight() gives it room.
    m_lowerBrowser->setFixedHeight(0);
    qobject_cast<QVBoxLayout *>(m_browserArea->layout())->addWidget(m_lowerBrowser);
    // A child added to a parent already on screen stays hidden until it is shown.
    m_lowerBrowser->show();
    connect(m_lowerBrowser, &Browser::BeforeNavigate2, this, [this](NavigationRequest &request) {
        emit navigationRequested(request, commands::Pane::Lower);
    });
    // WebBrowser2DocumentComplete
    connect(m_lowerBrowser, &Browser::DocumentComplete, this, [this] {
        // Repeated after each load and before the signal, so receivers find the bars already dealt
        // with.
        m_lowerBrowser->HideScrollBars();
        emit lowerPageLoaded();
    });
    connect(m_lowerBrowser, &Browser::RenderProcessFailed, this, &PagePane::browserFailed);
    connect(m_lowerBrowser, &Browser::FileHandedOver, this, &PagePane::fileHandedOver);
    return m_lowerBrowser;
}

QString PagePane::lowerAddress() const
{
    return m_lowerBrowser ? m_lowerBrowser->LocationURL() : QString();
}

void PagePane::showPage(const QUrl &url)
{
    if (m_pageBrowser)
        m_pageBrowser->Navigate(url);
}

void PagePane::showPage(const QString &address)
{
    if (m_pageBrowser)
        m_pageBrowser->Navigate(address);
}

void PagePane::loadLower(const QString &address)
{
    // Makes the lower browser if there is none yet, but does not unfold it.
    if (Browser *lower = lowerBrowser())
        lower->Navigate(address);
}

bool PagePane::goBack()
{
    return m_pageBrowser && m_pageBrowser->GoBack();
}

bool PagePane::goForward()
{
    return m_pageBrowser && m_pageBrowser->GoForward();
}

void PagePane::refreshPage()
{
    if (m_pageBrowser)
        m_pageBrowser->Refresh();
}

void PagePane::goSearch()
{
    if (m_pageBrowser)
        m_pageBrowser->GoSearch();
}

void PagePane::hidePageScrollBars()
{
    if (m_pageBrowser)
        m_pageBrowser->HideScrollBars();
}

// Hands the page's body to done later, or not at all: without a browser, or when the browser has
// moved on to another address, done is never called. Callers must not wait for it.
void PagePane::readPageBody(const QString &address, std::function<void(const QString &)> done)
{
    if (!m_pageBrowser)
        return;
    m_pageBrowser->BodyHtml(this, [this, address, done = std::move(done)](const QString &html) {
        // The body arrives later; by then another page may be on its way.
        if (m_pageBrowser && m_pageBrowser->LocationURL() == address)
            done(html);
    });
}

Browser *PagePane::viewBrowser(commands::Pane pane) const
{
    // The cover is not the page pane's: nothing to find in it here.
    return pane == commands::Pane::Page    ? m_pageBrowser
           : pane == commands::Pane::Lower ? m_lowerBrowser
                                           : nullptr;
}

// Tries the text, then the fallback, then scrolls to the bottom. Each find answers later, so the
// next step is started inside the answer to the one before.
void PagePane::findInView(commands::Pane pane, const QString &text, const QString &fallback)
{
    // A QPointer turns null when the browser is deleted, so an answer that comes during closing is
    // noticed and dropped.
    const QPointer<Browser> b = viewBrowser(pane);
    if (!b)
        return;
    b->FindText(text, b, [b, fallback](bool found) {
        if (found || !b)
            return;
        b->FindText(fallback, b, [b](bool foundFallback) {
            // Neither text: the view ends at the bottom of the page.
            if (!foundFallback && b)
                b->RunScript(u"if (document.body) window.scrollTo(0, document.body.scrollHeight)"_s,
                             b);
        });
    });
}

void PagePane::scrollToTop(commands::Pane pane)
{
    if (Browser *b = viewBrowser(pane))
        b->ScrollToTop();
}

// A positive height makes the lower browser if needed. Zero or less only folds an existing one,
// which keeps its page; a negative value counts as 0.
void PagePane::setLowerHeight(int height)
{
    // A pane never made has no height to lose.
    if (Browser *lower = height > 0 ? lowerBrowser() : m_lowerBrowser)
        lower->setFixedHeight(qMax(0, height));
}

// Only shows or hides the picture, so captureSnapshot() has to be called before switching on.
void PagePane::setSnapshotShown(bool on)
{
    m_snapshot->setVisible(on);
    // Folded both ways: the lower pane does not come back when the picture is put away.
    collapseSidePanes();
    m_commandBar->setSnapshotPressed(on);
}

void PagePane::clearSnapshot()
{
    m_snapshot->hide();
    m_snapshot->clear();
}

namespace {

// The width of the page's own scroll bar, left out of pictures of the page.
constexpr int kScrollBarWidth = 17;

// An area 800 wide becomes 783 while the scroll bar is showing and stays 800 when it is hidden.
// The result is at least 1 wide, so a very narrow pane still gives a picture.
QRect withoutScrollBar(QRect area, bool scrollBarHidden)
{
    if (!scrollBarHidden)
        area.setWidth(qMax(1, area.width() - kScrollBarWidth));
    return area;
}

} // namespace

QImage PagePane::grabWithoutMessage(const QRect &area)
{
    // The message is the program's word to the teacher, not part of the page.
    const bool shown = m_messageBar->isVisible();
    m_messageBar->setVisible(false);
    // Runs after the picture is taken. A bar that was closed stays closed, and one that was open
    // keeps its messages, since hiding it this way does not clear them as dismiss() would.
    const auto restore = qScopeGuard([this, shown] {
        m_messageBar->setVisible(shown);
        m_messageBar->raise();
    });
    return grab(area).toImage();
}

void PagePane::captureSnapshot(bool scrollBarHidden)
{
    // geometry() is in the pane's coordinates, the ones grab() and move() below expect.
    const QRect area = withoutScrollBar(m_browserArea->geometry(), scrollBarHidden);
    // The snapshot must be hidden at this point: as a visible child of the pane it would appear in
    // its own picture.
    m_snapshot->setPicture(grabWithoutMessage(area));
    m_snapshot->move(area.topLeft());
    m_snapshot->raise();
    // Raised last, so an open message lies over the picture as well.
    m_messageBar->raise();
}

QImage PagePane::capturePane(bool scrollBarHidden)
{
    // Covers the whole pane with the bar or footer at the bottom; the strip cut off for the scroll
    // bar runs through both.
    return grabWithoutMessage(withoutScrollBar(rect(), scrollBarHidden));
}

void PagePane::showFooter(const QString &text)
{
    m_footer->setText(text);
    m_commandBar->hide();
    m_readingButton->hide();
    m_footer->show();
    // The layout is applied and the footer painted at once, because the caller may take its
    // picture before control returns to the event loop.
    m_barArea->layout()->activate();
    m_footer->repaint();
}

void PagePane::hideFooter()
{
    m_footer->clear();
    m_footer->hide();
    m_commandBar->show();
    m_readingButton->show();
}

bool PagePane::footerShown() const
{
    return m_footer->isVisible();
}

void PagePane::collapseSidePanes()
{
    setLowerHeight(0);
}

void PagePane::savePage(const QString &path)
{
    if (m_pageBrowser)
        m_pageBrowser->SavePage(path);
}

bool PagePane::printWholePage(QPrinter *printer)
{
    return m_pageBrowser && m_pageBrowser->PrintWhole(printer);
}

void PagePane::setPageZoom(double factor)
{
    if (m_pageBrowser)
        m_pageBrowser->SetZoom(factor);
}

double PagePane::pageZoom() const
{
    return m_pageBrowser ? m_pageBrowser->Zoom() : 1.0;
}

void PagePane::setOwnPageMenu(bool own)
{
    if (m_pageBrowser)
        m_pageBrowser->SetOwnMenu(own);
}

void PagePane::showZoomLevel(double factor)
{
    // Rounded to whole percents: 1.1 times 100 may come out slightly off 110 as a double and is
    // still shown as 110%.
    m_zoomLevel->setText(u"%1%"_s.arg(qRound(factor * 100)));
    // Measured with a fixed text instead of the present one, so the box keeps its size from 90% to
    // 125%. With a box 84 wide in an area 1000 wide, the left edge is at 1000 - 84 - 28 = 888.
    const QSize size = m_zoomLevel->fontMetrics().size(0, u"500%"_s) + QSize(24, 12);
    // Top right, clear of the page's scroll bar.
    m_zoomLevel->setGeometry(qMax(0, m_browserArea->width() - size.width() - 28), 12, size.width(),
                             size.height());
    m_zoomLevel->show();
    m_zoomLevel->raise();
    // Starting a running timer begins its 1.5 seconds anew, so the level stays up during a series
    // of steps.
    m_zoomLevelTimer->start();
}

void PagePane::showBrowsers()
{
    m_browserArea->show();
}

void PagePane::showWait(const QString &text)
{
    m_waitCaption->setText(text);
    m_waitShadow->show();
    m_waitPanel->show();
    // The shadow is raised first and the panel second; the other way round the shadow would cover
    // the panel.
    m_waitShadow->raise();
    m_waitPanel->raise();
    // Painted immediately, as the caller may go on to long work that keeps the event loop from
    // painting.
    m_waitPanel->repaint();
}

void PagePane::hideWait()
{
    m_waitCaption->clear();
    m_waitPanel->hide();
    m_waitShadow->hide();
}

// Starts a wait that ends with noticeEnded, whether or not anything is shown. A new call restarts
// the time.
void PagePane::showNotice(const QString &text, int milliseconds)
{
    // Short waits show no panel: 1499 passes unseen, 1500 shows the text.
    if (milliseconds > 1499)
        showWait(text);
    m_noticeTimer->setInterval(milliseconds);
    m_noticeTimer->start();
}

void PagePane::endNotice()
{
    m_noticeTimer->setInterval(0);
    hideWait();
    // Without the stop the repeating timer would send noticeEnded again and again. It comes before
    // the signal, so a receiver that calls showNotice() starts a timer that is not stopped here.
    m_noticeTimer->stop();
    emit noticeEnded();
}

void PagePane::showMessage(const QString &text)
{
    m_messageBar->showMessage(text);
}

// Deletes both browsers ahead of the pane itself. A lower browser that was never made is a null
// pointer, which delete accepts, and so is a second call.
void PagePane::destroyBrowsers()
{
    // The loop goes over the addresses of the members, so the null is written into the members
    // themselves and not into copies.
    for (Browser **b : {&m_pageBrowser, &m_lowerBrowser}) {
        delete *b;
        *b = nullptr;
    }
}

} // namespace norvix::app
