// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "platform/logfile.h"

#include "app/commandbar.h"
#include "app/coverpane.h"
#include "app/fileimport.h"
#include "app/filestart.h"
#include "app/housekeepingwiring.h"
#include "app/learnerrecords.h"
#include "app/lessonserving.h"
#include "app/mainwindowfiles.h"
#include "app/mainwindowmedia.h"
#include "app/pageauthoring.h"
#include "app/pageoutput.h"
#include "app/pagepane.h"
#include "app/panecolours.h"
#include "app/readingaids.h"
#include "app/readingwiring.h"
#include "app/settingswindow.h"
#include "app/tagcolumn.h"
#include "browser/browser.h"
#include "commands/learnerpanel.h"
#include "commands/linktarget.h"
#include "navigation/pagedisplay.h"
#include "navigation/tagmenu.h"
#include "navigation/textconversions.h"
#include "platform/processes.h"
#include "platform/settings.h"
#include "platform/starttimes.h"
#include "session/booksession.h"
#include "session/commandrunner.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStandardPaths>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app {

using namespace colours;

namespace {

// The word shown while the window closes.
QString closingWord()
{
    // The word doubles as a signal: confirmClose() compares the window title with it and skips its
    // question when they match, so the text set as the title and the text compared must both come
    // from here.
    return QCoreApplication::translate("norvix::app", "終");
}
// The longest the cover waits for the first page at start.
constexpr int kCoverLoadWaitMilliseconds = 1000;
// How long after the start the window is kept inside the screen as the window manager frames
// and places it.
constexpr int kFitAfterShowMilliseconds = 3000;
// The page pane's width at a fresh start.
constexpr int kCentreWidth = 810;

} // namespace

// The session receives this window as its view while the pane pointers are still null; the panes
// exist once buildWindow() in the body has run. The order of the calls below matters, because
// later steps dereference what earlier ones made.
MainWindow::MainWindow(const StartupInfo &start, QWidget *parent)
    : QWidget(parent), m_start(start),
      m_session(std::make_unique<session::BookSession>(
          session::BookSession::Setup{
              start.WorksFolder,
              start.programFolder,
              QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
              start.albumMode,
              {}},
          static_cast<session::SessionView &>(*this)))
{
    // FormCreate
    m_state.WorksName = start.WorksName;

    // These are the defaults for a normal run. setDesktop() replaces the whole struct, so a
    // function left unset in the replacement is empty, and calling an empty std::function throws.
    m_desktop.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    m_desktop.startDetached = [](const platform::Command &c) { return platform::startDetached(c); };
    m_desktop.runAndWait = [](const platform::Command &c, const QString &dir) {
        return platform::runAndWait(c, dir);
    };
    m_desktop.beep = [] { QApplication::beep(); };

    // Makes the three panes and m_pasteAction, which connectPanes() dereferences right after.
    buildWindow();
    platform::starttimes::mark("panes built");
    connectPanes();
    connectLearnerRecords(*this);
    m_files = std::make_unique<MainWindowFiles>(parts(), m_desktop);
    m_media = new MainWindowMedia(*this);
    // WAV records through the voice-note recorder (RecordSound).
    m_files->fileCommands().recordSound = [this](const QString &path, QString *error) {
        // m_media is read when a recording is asked for, not when the function is stored.
        return m_media->recordSound(path, error);
    };
    // Has to come before buildPaneMenus(), which puts this action into the learner menu and, where
    // the item list names it, into the paste menu.
    m_classRecordsAction = connectClassRecords(*this, *this);
    connectLessonServing(*this, *this);
    buildPaneMenus();
    m_reading = connectPageReading(*this, *m_pagePane);
    m_authoring = std::make_unique<PageAuthoring>(parts());
    connectPageOutput();
    m_housekeeping = std::make_unique<Housekeeping>(parts());
    connectSearchWindow();
    connectReadingAids(parts());
}

MainWindow::~MainWindow()
{
    // After a confirmed close this is the second call, since confirmClose() has already made the
    // first. It is needed for a window deleted without being closed, and it runs in the body so
    // that the members and child panes still exist.
    destroyBrowsers();
}

void MainWindow::setDesktop(Desktop desktop)
{
    m_desktop = std::move(desktop);
    // Dialogs left unset in the new desktop leave the ones m_output already has in place.
    if (m_desktop.pageDialogs && m_output)
        m_output->setDialogs(*m_desktop.pageDialogs);
}

// ---------------------------------------------------------------------------------
// Building the window

void MainWindow::buildWindow()
{
    setObjectName(u"mainWindow"_s);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kTeal);
    pal.setColor(QPalette::WindowText, kGreen);
    setPalette(pal);
    QFont font(u"Noto Sans CJK JP"_s);
    font.setPixelSize(12);
    setFont(font);
    resize(1016, 675);
    // Hints show even while another window (or none, on a bare display) is active.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // Ctrl + "+"/"-"/"0" zoom the page wherever the keyboard is (the page takes them itself
    // while it has the keyboard). Each sequence once: two shortcuts of one sequence would
    // both stay silent as ambiguous.
    const auto zoomKeys = [this](std::initializer_list<QKeyCombination> keys, int steps) {
        for (const QKeyCombination key : keys) {
            auto *shortcut = new QShortcut(QKeySequence(key), this);
            // The null check behind this lambda matters because the shortcuts are made at the
            // start of construction, before connectPageOutput() is called.
            connect(shortcut, &QShortcut::activated, this, [this, steps] {
                if (m_output)
                    m_output->stepPageZoom(steps);
            });
        }
    };
    // On many keyboards "+" is Shift with "=", so Ctrl+"=" lets the same key zoom in without
    // Shift.
    zoomKeys({Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal}, 1);
    zoomKeys({Qt::CTRL | Qt::Key_Minus}, -1);
    zoomKeys({Qt::CTRL | Qt::Key_0}, 0);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(u"paneSplitter"_s);
    m_splitter->setHandleWidth(6);
    m_splitter->setChildrenCollapsible(false);
    // With opaque resizing splitterMoved is emitted during the drag and not just on release, so
    // the divider handlers below run repeatedly and have to cope with in-between widths.
    m_splitter->setOpaqueResize(true);
    layout->addWidget(m_splitter);

    m_coverPane = new CoverPane;
    m_pagePane = new PagePane;
    m_tagColumn = new TagColumn;
    m_splitter->addWidget(m_coverPane);
    m_splitter->addWidget(m_pagePane);
    m_splitter->addWidget(m_tagColumn);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setStretchFactor(2, 0);
    // Three panes have two usable handles, numbered 1 and 2; QSplitter keeps handle 0 hidden.
    for (int i = 1; i <= 2; ++i) {
        QSplitterHandle *h = m_splitter->handle(i);
        h->setAutoFillBackground(true);
        QPalette hp = h->palette();
        hp.setColor(QPalette::Window, kGrey);
        h->setPalette(hp);
    }
    // Handle 1 lies between cover and page, handle 2 between page and tags. Both widths are stored
    // before a handler is called because the handlers read them through coverPaneWidth() and
    // tagPaneWidth(). The handlers may call setSizes() through setPaneWidths() without looping,
    // since setSizes() does not emit splitterMoved.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this](int, int index) {
        const QList<int> sizes = m_splitter->sizes();
        m_coverWidth = sizes.value(0);
        m_tagWidth = sizes.value(2);
        if (index == 1)
            onCoverDividerMoved();
        else
            onTagDividerMoved();
    });
    setPaneWidths(190, 120);

    // Shared by the tag pane's menu and the tag menu.
    m_pasteAction = new QAction(tr("貼り付け"), this);
    m_pasteAction->setObjectName(u"pasteAction"_s);
}

void MainWindow::buildPaneMenus()
{
    m_pasteMenu = new QMenu(this);
    m_pasteMenu->setObjectName(u"pasteMenu"_s);
    addMenuItems(*m_pasteMenu, navigation::paneMenuItems());

    m_learnerMenu = new QMenu(this);
    m_learnerMenu->setObjectName(u"learnerMenu"_s);
    QAction *name = m_learnerMenu->addAction(tr("名前の入力…"));
    connect(name, &QAction::triggered, m_coverPane, &CoverPane::learnerNamePressed);
    // The same QAction object may sit in several menus, so a change to its text or enabled state
    // shows in each of them.
    m_learnerMenu->addAction(m_classRecordsAction);
    // popup() returns at once, unlike exec(), so the pane's signal handler is not held up while
    // the menu is open.
    connect(m_coverPane, &CoverPane::learnerNameMenuRequested, m_learnerMenu,
            [this](const QPoint &at) { m_learnerMenu->popup(at); });
    connect(m_tagColumn, &TagColumn::levelBackMenuRequested, m_pasteMenu,
            [this](const QPoint &at) { m_pasteMenu->popup(at); });
    connect(m_pagePane, &PagePane::pageMenuRequested, m_pasteMenu,
            [this](const QPoint &at) { m_pasteMenu->popup(at); });
}

void MainWindow::addMenuItems(QMenu &menu, const std::vector<navigation::TagMenuItem> &items)
{
    using A = navigation::TagMenuAction;
    // Paste, class records and lesson serving are existing actions that are merely added to the
    // menu. The default case makes a new action owned by the menu, which goes away with it.
    for (const navigation::TagMenuItem &item : items) {
        switch (item.action) {
        case A::Separator:
            menu.addSeparator();
            break;
        case A::Paste:
            menu.addAction(m_pasteAction);
            // PopupMenu1Popup
            connect(&menu, &QMenu::aboutToShow, m_pasteAction, [action = m_pasteAction] {
                // The clipboard is looked at each time the menu is about to open, so the item is
                // greyed when there is nothing to paste. mimeData() may return null, hence the
                // first test.
                const QMimeData *data = QApplication::clipboard()->mimeData();
                action->setEnabled(data && !data->formats().isEmpty());
            });
            break;
        case A::ClassRecords:
            menu.addAction(m_classRecordsAction);
            break;
        case A::ServeLesson:
            // Found by object name among the window's descendants, so the action has to be made,
            // named and parented there before a menu listing it is built. The constructor calls
            // connectLessonServing() ahead of buildPaneMenus() for this.
            menu.addAction(findChild<QAction *>(u"serveLessonAction"_s));
            break;
        default: {
            QAction *a = menu.addAction(item.caption);
            // The action number and tool are copied into the lambda because the reference to the
            // item ends with the loop, while the menu action lives on.
            connect(a, &QAction::triggered, this,
                    [this, action = int(item.action), tool = item.tool] {
                        runMenuAction(action, tool);
                    });
        }
        }
    }
}

void MainWindow::connectPanes()
{
    CoverPane *cover = m_coverPane;
    connect(cover, &CoverPane::homePressed, this, &MainWindow::onHomePressed);
    connect(cover, &CoverPane::learnerAreaPressed, this,
            [this](Qt::MouseButton button, const QPoint &globalPos) {
                // m_pasteMenu is still null when this connection is made, as buildPaneMenus() runs
                // later. Capturing the window instead of the pointer means the menu is looked up
                // at the moment of the click.
                commands::popUpPasteMenu(button, globalPos, m_pasteMenu);
            });
    connect(cover, &CoverPane::coverNavigationRequested, this,
            &MainWindow::onCoverNavigationRequested);
    connect(cover, &CoverPane::browserFailed, this, &MainWindow::reportBrowserFailure);
    connect(cover, &CoverPane::fileHandedOver, this, &MainWindow::openLinkedFile);

    PagePane *page = m_pagePane;
    connect(page, &PagePane::navigationRequested, this, &MainWindow::onPageNavigationRequested);
    connect(page, &PagePane::pageLoaded, this, &MainWindow::onPageLoaded);
    connect(page, &PagePane::pageLoadEnded, this, &MainWindow::onPageLoadEnded);
    connect(page, &PagePane::lowerPageLoaded, this, &MainWindow::onLowerPageLoaded);
    connect(page, &PagePane::browserFailed, this, &MainWindow::reportBrowserFailure);
    // The end of a notice is what ends a batch run: start() shows the closing word as a timed
    // notice, and endNotice() then closes the window.
    connect(page, &PagePane::noticeEnded, this, &MainWindow::endNotice);
    connect(page, &PagePane::fileHandedOver, this, &MainWindow::openLinkedFile);

    CommandBar *bar = &page->commandBar();
    connect(bar, &CommandBar::backPressed, this, &MainWindow::onBackPressed);
    connect(bar, &CommandBar::forwardPressed, this, &MainWindow::onForwardPressed);
    connect(bar, &CommandBar::refreshPressed, this, &MainWindow::onRefreshPressed);
    connect(bar, &CommandBar::folderPressed, this, &MainWindow::OpenFolderWindow);
    connect(bar, &CommandBar::searchPressed, this, &MainWindow::onSearchPressed);
    connect(bar, &CommandBar::lookPressed, this, &MainWindow::onLookPressed);

    TagColumn *tags = m_tagColumn;
    connect(tags, &TagColumn::levelBackPressed, this, &MainWindow::onLevelBackPressed);
    connect(tags, &TagColumn::widthSwitchPressed, this, &MainWindow::onTagWidthSwitchPressed);
    connect(tags, &TagColumn::tagPressed, this, &MainWindow::onTagPressed);
    connect(tags, &TagColumn::tagKeyPressed, this, &MainWindow::onTagKey);
    connect(tags, &TagColumn::tagEntered, this, &MainWindow::onTagEntered);
    connect(tags, &TagColumn::tagDialogKey, this, &MainWindow::onTagDialogKey);
    connect(tags, &TagColumn::emptyAreaPressed, this, &MainWindow::onTagAreaPressed);
    // Dereferences m_pasteAction, so buildWindow() must have run first.
    auto *files = new FileImport(*this, *m_pasteAction, *this);
    connect(tags, &TagColumn::filesDropped, files, &FileImport::acceptDrop);
}

// ---------------------------------------------------------------------------------
// Start and end

void MainWindow::setOuterSize(int width, int height)
{
    // The sizes are those of the whole window, frame included.
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    // A hidden window has no frame yet, so nothing is subtracted. Once visible, a frame 1008 wide
    // around a content area of 1000 gives dw = 8, and a request for 1000 becomes resize(992).
    const int dw = isVisible() ? frame.width() - inner.width() : 0;
    const int dh = isVisible() ? frame.height() - inner.height() : 0;
    // Never larger than the screen: on a small or scaled screen the bar's last panels and
    // the tags would lie beyond its edge.
    if (const QScreen *s = screen()) {
        width = qMin(width, s->availableGeometry().width());
        height = qMin(height, s->availableGeometry().height());
    }
    resize(qMax(0, width - dw), qMax(0, height - dh));
}

void MainWindow::fitIntoScreen()
{
    const QScreen *s = screen();
    // A maximized or full-screen window is left alone, as its size belongs to the window manager;
    // a hidden one has no real frame to measure.
    if (!s || !isVisible() || isMaximized() || isFullScreen())
        return;
    // At the top-left corner of what the desktop's panels leave, frame included, and never
    // larger: the name panel at the bottom stays on the screen at every scale.
    const QRect available = s->availableGeometry();
    const QRect frame = frameGeometry();
    // The frame's share of the size, needed because resize() takes the content area. With 1280x720
    // available, a frame of 1300x750 around a content area of 1290x720 has a border of 10x30, so
    // the content area is resized to 1270x690.
    const QSize border = frame.size() - size();
    const int w = qMin(frame.width(), available.width());
    const int h = qMin(frame.height(), available.height());
    if (w != frame.width() || h != frame.height())
        resize(qMax(1, w - border.width()), qMax(1, h - border.height()));
    // Moving just when the corner differs lets the process settle: move() leads back here through
    // moveEvent(), and the chain stops once the corner matches.
    if (frame.topLeft() != available.topLeft())
        move(available.topLeft());
}

// m_shownAt is invalid until loadWorksFolder() starts it, so moves before the tags are made do not
// trigger the fitting. For 3000 ms after that a move puts the window back in the corner; later
// moves are left as they are.
void MainWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // The window manager frames and places the window a moment after it is shown, often
    // further down than asked; later the teacher may move it where they like.
    if (m_shownAt.isValid() && m_shownAt.elapsed() < kFitAfterShowMilliseconds)
        fitIntoScreen();
}

// Takes one of two routes. With files on the command line it converts them, shows a timed notice
// and returns without opening the book. Otherwise it lays out the cover, shows the window and
// hands over to loadWorksFolder().
void MainWindow::start()
{
    m_session->markListingOutOfDate();
    m_state.BatchMode = 0;
    if (!m_start.files.isEmpty()) {
        // Batch conversion: no window is shown and the program ends by itself.
        m_state.BatchMode = 1;
        QStringList messages;
        convertCommandLineFiles(m_start, messages);
        for (const QString &message : messages)
            qCWarning(norvix::platform::logfile::programLog).noquote() << message;
        QCoreApplication::processEvents();
        m_desktop.beep();
        // When these 1499 ms are over, noticeEnded reaches endNotice(), which closes the window
        // because BatchMode is 1.
        ShowNotice(closingWord(), 1499);
        return;
    }
    // Pages that could not be made are reported together in one message, and the start goes on
    // regardless.
    if (m_start.albumMode)
        if (const QStringList failed = makeAlbumPages(m_start); !failed.isEmpty())
            ShowFailure(failed.join(u'\n'));
    QDir().mkpath(m_session->worksFolder());
    // The cover loads once the first page is on screen (or a moment later at most):
    // started together, the two loads share the engine and the page comes later.
    m_coverPane->holdCoverLoad();
    connect(m_pagePane, &PagePane::pageSettled, m_coverPane, &CoverPane::releaseCoverLoad,
            Qt::SingleShotConnection);
    // The timer is not cancelled when the page settles first, so releaseCoverLoad() can be called
    // twice.
    QTimer::singleShot(kCoverLoadWaitMilliseconds, m_coverPane, &CoverPane::releaseCoverLoad);
    m_coverPane->setMicroWorldsShown(
        !commands::MicroWorldsProgram(m_session->worksFolder()).isEmpty());
    // Has to run before loadWorksFolder(), which sizes the window from the CoverWidth and
    // RestWidth stored here.
    LayoutCoverPane();
    show();
    platform::starttimes::mark("shown");
    // Repeated after show() because the frame can be subtracted only for a visible window.
    setOuterSize(width(), m_state.WindowHeight);
    loadWorksFolder();
}

// Sizes the window, opens the book, builds the tags and shows the first page, in that order, since
// tags are measured against the laid-out column and come from the loaded level.
void MainWindow::loadWorksFolder()
{
    // Applies the 30-pixel minimum of the tag column; the rebuild inside is skipped while no level
    // with pages is loaded.
    onTagDividerMoved();
    setOuterSize(m_state.CoverWidth + m_state.RestWidth, m_state.WindowHeight);
    setPaneWidths(coverPaneWidth(), tagPaneWidth());
    // The panes take their sizes before the tags are measured.
    if (layout())
        layout()->activate();
    // Delivers the layout requests still waiting in the queue now, so that the widths are final
    // before CreateTagButtons() runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    platform::starttimes::mark("laid out");
    QString error;
    // If the book does not open, the window stays up without tags or page, m_shownAt is not
    // started and started() is not emitted.
    if (!m_session->openBook(&error)) {
        QMessageBox::critical(this, QApplication::applicationDisplayName(), error);
        return;
    }
    platform::starttimes::mark("level loaded");
    BuildTagMenu();
    CreateTagButtons();
    platform::starttimes::mark("tags made");
    // The fitting period counts from here, not from show(), so a slow book load does not use it
    // up.
    m_shownAt.start();
    fitIntoScreen();
    SetSnapshotView(false);
    ShowCurrentPage(true);
    platform::starttimes::mark("page shown");
    emit started();
}

void MainWindow::ShowNotice(const QString &text, int milliseconds)
{
    m_pagePane->showNotice(text, milliseconds);
}

void MainWindow::setCaption(const QString &caption)
{
    const QString ownPage = platform::settings::newFolderHelpPath();
    // The caption may arrive as a plain path or as a file URL, so both forms are compared. The
    // empty test stops an empty caption from matching an empty path and being replaced by the
    // application title.
    const bool own = !ownPage.isEmpty() &&
                     (caption == ownPage || caption == QUrl::fromLocalFile(ownPage).toString());
    setWindowTitle(own ? startup().applicationTitle : caption);
}

void MainWindow::ShowMessage(const QString &text)
{
    m_pagePane->showMessage(text);
}

void MainWindow::endNotice()
{
    // Notices also end in normal use; they must not close the window, so this acts in batch mode
    // alone.
    if (m_state.BatchMode > 0) {
        // Set before close() so that confirmClose() finds the closing word and asks nothing.
        setWindowTitle(closingWord());
        m_state.FolderTools.clear();
        close();
    }
}

void MainWindow::ExitFromMenu()
{
    // Choosing to exit from the menu counts as the answer, so the title is set to suppress the
    // question in confirmClose().
    setWindowTitle(closingWord());
    showNormal();
    close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Confirming also destroys the browsers, so the event is ignored just when the user declines,
    // while the pages are still whole.
    if (!confirmClose()) {
        event->ignore();
        return;
    }
    finishClose();
    event->accept();
}

bool MainWindow::confirmClose()
{
    if (windowTitle() != closingWord()) {
        const auto answer = QMessageBox::question(
            this, QApplication::applicationDisplayName(), tr("Norvixを終了してもいいですか"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // No is the default button, and whatever is not an explicit Yes keeps the window open.
        if (answer != QMessageBox::Yes)
            return false;
    }
    // Set before the browsers go, so that failures they report while being destroyed are dropped
    // by reportBrowserFailure(). From here the close can no longer be refused, because the pages
    // are gone.
    m_closing = true;
    if (isVisible())
        showNormal();
    destroyBrowsers();
    return true;
}

void MainWindow::finishClose()
{
    m_tagColumn->clearTags();
    m_session->levels().Clear();
    m_desktop.beep();
    // Emitted last, when tags and levels are already empty but before closeEvent() accepts the
    // event; a directly connected slot runs inside that handler.
    emit closed();
}

void MainWindow::destroyBrowsers()
{
    // The pages go while the event loop and the profile are still there.
    destroySearchWindow();
    m_pagePane->destroyBrowsers();
    m_coverPane->destroyBrowser();
}

void MainWindow::reportBrowserFailure(const QString &message)
{
    if (m_browserFailureShown || m_closing)
        return;
    // Set before the box is queued, so a second failure arriving in the meantime, from either
    // pane, does not queue another one.
    m_browserFailureShown = true;
    // Shown from the event loop: the engine is inside its own callback here.
    QTimer::singleShot(0, this, [this, message] {
        QMessageBox::critical(this, QApplication::applicationDisplayName(),
                              message + tr("\nページを表示できません。"));
    });
}

// ---------------------------------------------------------------------------------
// Layout

void MainWindow::setPaneWidths(int cover, int tags)
{
    // Widths are kept at 1 or more, and the stored values are what coverPaneWidth() and
    // tagPaneWidth() return, even where the splitter grants something else.
    m_coverWidth = qMax(1, cover);
    m_tagWidth = qMax(1, tags);
    applyPaneWidths();
}

void MainWindow::applyPaneWidths()
{
    // The page pane takes what the cover and tag panes leave; the splitter on its own
    // would share a new window width among all three.
    const int handles = 2 * m_splitter->handleWidth();
    // In a splitter 1016 wide with panes of 190 and 120 and two handles of 6, the page gets 1016 -
    // 190 - 120 - 12 = 694. In a very narrow window it falls to 1 instead of going negative.
    const int centre = qMax(1, m_splitter->width() - m_coverWidth - m_tagWidth - handles);
    m_splitter->setSizes({m_coverWidth, centre, m_tagWidth});
    // Gives the side panes their widths directly as well, so code that reads a pane's width
    // straight afterwards need not wait for the splitter's layout.
    m_coverPane->resize(m_coverWidth, m_coverPane->height());
    m_tagColumn->resize(m_tagWidth, m_tagColumn->height());
}

int MainWindow::coverPaneWidth() const
{
    return m_coverWidth;
}

int MainWindow::tagPaneWidth() const
{
    return m_tagWidth;
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Deferred to the event loop because fitIntoScreen() may itself resize the window, which would
    // nest one resize inside another.
    if (m_shownAt.isValid() && m_shownAt.elapsed() < kFitAfterShowMilliseconds)
        QTimer::singleShot(0, this, &MainWindow::fitIntoScreen);
    // The layout has to run first: applyPaneWidths() reads the splitter's width, which would
    // otherwise still be the old one.
    if (layout())
        layout()->activate();
    applyPaneWidths();
}

void MainWindow::LayoutCoverPane()
{
    const QString html = m_session->worksFolder() + u"/_index.html"_s;
    const QString htm = m_session->worksFolder() + u"/_index.htm"_s;
    const bool hasHtml = QFileInfo(html).isFile();
    const bool hasHtm = QFileInfo(htm).isFile();
    // With both covers present the .htm one wins.
    const QString coverPage = hasHtm ? htm : hasHtml ? html : QString();
    m_coverPane->showCover(coverPage, coverPaneWidth());
    // The cover's kind decides the width: 190 for .htm, 340 for .html, and the button column's own
    // width when there is no cover file.
    const int cover = coverPage.isEmpty() ? m_coverPane->columnWidth() : hasHtm ? 190 : 340;
    setPaneWidths(cover, tagPaneWidth());
    m_coverPane->placeButtons();
    m_state.CoverWidth = cover;
    // With a tag column of 120 this is 120 + 810 = 930, so an .html cover asks for a window 340 +
    // 930 = 1270 wide. setOuterSize() may cut that to the screen, and the page pane then gives up
    // the difference.
    m_state.RestWidth = tagPaneWidth() + kCentreWidth;
    // Keeps the present height. setOuterSize() expects an outer size, so the frame's height is
    // passed when the window is visible and the plain height when it has no frame yet.
    setOuterSize(m_state.CoverWidth + m_state.RestWidth,
                 isVisible() ? frameGeometry().height() : height());
    setPaneWidths(m_state.CoverWidth, tagPaneWidth());
}

void MainWindow::restoreHomeLayout()
{
    // Restores the window size recorded by LayoutCoverPane(). Panes the user has dragged keep
    // their widths, and the page pane absorbs the change.
    setOuterSize(m_state.CoverWidth + m_state.RestWidth, m_state.WindowHeight);
    SetSnapshotView(false);
}

void MainWindow::onTagDividerMoved()
{
    // A column dragged to 18, for instance, springs back to 30 and switches to its narrow form.
    if (tagPaneWidth() < 30) {
        setPaneWidths(coverPaneWidth(), 30);
        m_tagColumn->setNarrow(true);
    }
    // Tags and page are refreshed just when a level with at least one page is loaded; this also
    // runs during the start, before the book is opened.
    if (!m_session->levels().isEmpty() && m_session->levels().PageCount() > 0) {
        RebuildTags();
        ShowCurrentPage(true);
    }
}

void MainWindow::onCoverDividerMoved()
{
    // Dragged to 8, the cover snaps to 5: nearly shut, yet with a sliver left. The tag column
    // keeps its width, so no tags are rebuilt.
    if (coverPaneWidth() < 10)
        setPaneWidths(5, tagPaneWidth());
}

void MainWindow::onTagWidthSwitchPressed()
{
    const bool narrow = !m_tagColumn->isNarrow();
    // Switches between two fixed widths. A width set by dragging is not remembered: 150 goes to 30
    // and then back to 120.
    setPaneWidths(coverPaneWidth(), narrow ? 30 : 120);
    m_tagColumn->setNarrow(narrow);
    if (!m_session->levels().isEmpty() && m_session->levels().PageCount() > 0) {
        // Pending layout requests are delivered first so that RebuildTags() works with the
        // column's new width.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        RebuildTags();
        ShowCurrentPage(true);
    }
}

} // namespace norvix::app
