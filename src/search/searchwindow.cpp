// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/searchwindow.h"

#include "browser/browser.h"
#include "navigation/tagtitle.h"
#include "search/hittitle.h"
#include "search/wordsearch.h"
#include "ui_searchwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QIcon>
#include <QListWidgetItem>
#include <QMessageBox>
#include <QMutex>
#include <QPainter>
#include <QPixmap>
#include <QThread>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace norvix::search {

namespace {
// The window's first size (the form's client size) and the hit list's share of it.
constexpr QSize kStartSize(911, 600);
constexpr int kStartHitListWidth = 260;
constexpr int kMinimumPaneWidth = 120;
} // namespace

// The worker thread writes this through the callbacks made in listing(), and the timer reads it on
// the window's thread, so title and sorting are touched only with mutex held.
struct SearchWindow::Progress
{
    QMutex mutex;
    QString title;
    bool sorting = false;
};

SearchWindow::SearchWindow(Host host, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::SearchWindow>()), m_host(std::move(host)),
      m_progressTimer(new QTimer(this)), m_progress(std::make_shared<Progress>())
{
    ui->setupUi(this);
    // These public pointers are aliases of widgets that setupUi() has just created. They own
    // nothing and are valid only after that call.
    searchButton = ui->BitBtn1;
    tagButton = ui->BitBtn2;
    closeButton = ui->BitBtn3;
    undoButton = ui->BitBtn4;
    allPagesButton = ui->BitBtn5;
    titleSearchButton = ui->BitBtn6;
    wordEdit = ui->Edit1;
    hitCount = ui->Label1;
    progressStrip = ui->Panel11;
    HitTitles = ui->HitTitles;
    // A sizeable tool window without a system menu.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont boxFont = ui->Edit1->font();
    boxFont.setPixelSize(16);
    ui->Edit1->setFont(boxFont);
    ui->BitBtn3->setShortcut(QKeySequence(Qt::Key_Escape));
    // Enter in the search box searches.
    ui->BitBtn1->setDefault(true);

    // The preview takes what the window gains; the hit list keeps its width.
    ui->Splitter1->setStretchFactor(0, 1);
    ui->Splitter1->setStretchFactor(1, 0);
    ui->Splitter1->setStyleSheet(u"QSplitter::handle { background: palette(mid); }"_s);
    ui->WebBrowser1Pane->setMinimumWidth(kMinimumPaneWidth);
    ui->Panel2->setMinimumWidth(kMinimumPaneWidth);
    ui->Panel11->hide();

    connect(ui->BitBtn1, &QPushButton::clicked, this, &SearchWindow::onSearchClicked);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &SearchWindow::onTagClicked);
    connect(ui->BitBtn3, &QPushButton::clicked, this, &SearchWindow::onCloseClicked);
    connect(ui->BitBtn4, &QPushButton::clicked, this, &SearchWindow::onUndoClicked);
    connect(ui->BitBtn5, &QPushButton::clicked, this, &SearchWindow::onAllPagesClicked);
    connect(ui->BitBtn6, &QPushButton::clicked, this, &SearchWindow::onTitleSearchClicked);
    connect(ui->HitTitles, &QListWidget::itemClicked, this, &SearchWindow::onHitClicked);

    // The strip is polled every 50 ms instead of being updated per title, so the worker never
    // touches a widget. The timer runs only inside runBusy(), and the sorting text wins over the
    // last title.
    m_progressTimer->setInterval(50);
    connect(m_progressTimer, &QTimer::timeout, this, [this] {
        QMutexLocker lock(&m_progress->mutex);
        ui->Panel11->setText(m_progress->sorting
                                 ? QCoreApplication::translate("norvix::search", "ソート中!!")
                                 : m_progress->title);
    });
}

// Defined here because Ui::SearchWindow is only forward-declared in the header, and unique_ptr
// needs the complete type to delete it.
SearchWindow::~SearchWindow() = default;

std::optional<navigation::Level> SearchWindow::searchPages()
{
    // Mode and box are set before exec(), because showing the window queues onActivated(), whose
    // listing() reads both. Only accept() in onTagClicked() leads to a level; every other way out
    // gives nullopt.
    setMode(FullText);
    ui->Edit1->clear();
    if (exec() != Accepted)
        return std::nullopt;
    return m_session.tagLevel();
}

std::optional<navigation::Level> SearchWindow::lookUpTitles(const QString &word)
{
    setMode(Titles);
    // The word has to be in the box before exec(): the listing started by the first showing passes
    // the box text to openListing(), so no click is needed.
    ui->Edit1->setText(word);
    if (exec() != Accepted)
        return std::nullopt;
    return m_session.tagLevel();
}

PageList SearchWindow::titlesByLength()
{
    // listing() runs here without exec(), but it still fills the hit list and previews the first
    // hit. The preview browser can therefore come into being before the window is ever shown.
    setMode(TitleLength);
    listing(false);
    return m_session.listing;
}

quint64 SearchWindow::listingResets() const
{
    return m_host.listing ? m_host.listing->resets : 0;
}

void SearchWindow::readListingAhead()
{
    // While m_busy is set the worker thread is using m_session, so reading ahead must not start on
    // it.
    if (m_busy || isVisible() || m_host.worksFolder.isEmpty())
        return;
    m_session.readAhead(m_host.worksFolder, listingResets());
}

void SearchWindow::makePreviewBrowser()
{
    // Both callers test previewBrowser for null first; a second call would put another browser
    // into the layout. Marking waits for DocumentComplete, when there is a loaded page to mark.
    previewBrowser = new browser::Browser(ui->WebBrowser1Pane);
    ui->previewLayout->addWidget(previewBrowser);
    connect(previewBrowser, &browser::Browser::BeforeNavigate2, this,
            &SearchWindow::onPreviewNavigation);
    // The hit page shows why it was found.
    connect(previewBrowser, &browser::Browser::DocumentComplete, this, [this] {
        if (!m_markedWords.isEmpty())
            previewBrowser->MarkWords(m_markedWords, this);
    });
}

void SearchWindow::showEvent(QShowEvent *event)
{
    // The window is made after the first page to read the listing ahead; its browser
    // waits for the first showing, off the start's way.
    if (!previewBrowser)
        makePreviewBrowser();
    QDialog::showEvent(event);
    if (m_activated)
        return;
    // Set before the activation is queued, so another show event before the next hide does not
    // start a second listing. The zero timer lets this event finish first, and onActivated() then
    // runs from the event loop.
    m_activated = true;
    showProgressOnly(true);
    QTimer::singleShot(0, this, &SearchWindow::onActivated);
}

void SearchWindow::hideEvent(QHideEvent *event)
{
    // The next showing activates the window again, however it was left; it opens in the
    // size it was left in.
    m_activated = false;
    // Without m_laidOut the window may still have the size of the progress strip, and saving that
    // would make the next showing open at strip size.
    if (m_laidOut) {
        m_lastSize = size();
        m_lastSplit = ui->Splitter1->sizes();
        m_laidOut = false;
    }
    QDialog::hideEvent(event);
}

void SearchWindow::showProgressOnly(bool progressOnly)
{
    // While a long listing runs only the progress strip shows: the bar and the panes stand
    // aside, or their least sizes would hold the window open around it.
    ui->Pup->setVisible(!progressOnly);
    ui->Splitter1->setVisible(!progressOnly);
    // Recomputes the layout at once, so that the minimum sizes of the widgets just hidden or shown
    // are already accounted for when resize() runs below.
    layout()->activate();
    if (progressOnly) {
        m_laidOut = false;
        resize(ui->Panel11->width() - 2, ui->Panel11->height());
        return;
    }
    resize(m_lastSize.isValid() ? m_lastSize : kStartSize);
    if (m_lastSplit.size() == 2) {
        ui->Splitter1->setSizes(m_lastSplit);
    } else {
        // No split has been saved yet, so the hit list gets its fixed share and the preview the
        // rest. At a width of 911 with a handle of 5, panes is 906 and the split is 646 and 260.
        const int panes = width() - ui->Splitter1->handleWidth();
        ui->Splitter1->setSizes({panes - kStartHitListWidth, kStartHitListWidth});
    }
    m_laidOut = true;
}

void SearchWindow::onActivated()
{
    // Reached from the queued first showing and from onAllPagesClicked(). In the second case the
    // panes are already laid out, so the m_laidOut test below leaves the user's size and split
    // alone.
    if (m_busy)
        return;
    ui->Panel11->show();
    ui->Panel11->raise();
    ui->BitBtn1->setFocus();
    listing(true);
    ui->Panel11->hide();
    if (m_host.mainWindow)
        move(m_host.mainWindow->frameGeometry().topLeft());
    if (!m_laidOut)
        showProgressOnly(false);
    emit resultShown();
}

void SearchWindow::listing(bool showProgress)
{
    // The box stays editable while the worker runs, so its text is copied here. The host's folder
    // callback is also called now, on the window's thread and not on the worker.
    const QString box = ui->Edit1->text();
    const QString levelFolder = m_host.currentLevelFolder ? m_host.currentLevelFolder() : QString();
    // Stands in when the host gave no listing record, so the code below can read and write
    // freshness without null tests. What is written to it is dropped on return.
    ListingFreshness scratch;
    ListingFreshness &freshness = m_host.listing ? *m_host.listing : scratch;
    // An out-of-date listing has no key, and no key matches a level folder.
    QString listedFolder = freshness.upToDate ? freshness.listedFolder : QString();
    {
        QMutexLocker lock(&m_progress->mutex);
        m_progress->title.clear();
        m_progress->sorting = false;
    }
    // The callbacks capture this shared pointer by value and not the window, so the state they
    // write to lives as long as they do.
    const std::shared_ptr<Progress> progress = m_progress;
    ListingProgress report;
    std::function<void()> sorting;
    if (showProgress) {
        report = [progress](const QString &title) {
            QMutexLocker lock(&progress->mutex);
            progress->title = title;
        };
        sorting = [progress] {
            QMutexLocker lock(&progress->mutex);
            progress->sorting = true;
        };
    }
    SearchSession::Activation activation;
    // Capturing locals by reference works because runBusy() returns only after the worker has
    // ended. The results are read after that, on the window's thread.
    runBusy([&] {
        activation = m_session.openListing(m_host.worksFolder, levelFolder, listedFolder, box,
                                           report, sorting, listingResets());
    });
    freshness.listedFolder = listedFolder;
    freshness.upToDate = true;
    // Unreadable pages do not end the listing; each one sounds a beep, so three of them give three
    // beeps.
    for (int i = 0; i < activation.unreadable; ++i)
        QApplication::beep();
    // Cleared before previewFirst(), or the words of an earlier search would be marked on the page
    // about to load.
    m_markedWords.clear();
    showHits();
    ui->Edit1->setFocus();
    previewFirst();
}

void SearchWindow::runBusy(const std::function<void()> &work)
{
    // The nested event loop below still delivers clicks, key presses and close requests. The
    // handlers that would start other work or close the window test m_busy and return, so this
    // must be set before the loop and cleared only after the thread is gone.
    m_busy = true;
    setButtonsEnabled(false);
    m_progressTimer->start();
    // The page reading itself runs on the thread pool; this thread only waits for it, so
    // that the window repaints meanwhile.
    QEventLoop loop;
    QThread *thread = QThread::create(work);
    // The signal comes from another thread, so quit() is queued and takes effect once exec() runs,
    // even if the work ends in between. Work that is already over skips the loop. wait() is still
    // needed, since a QThread must not be deleted while it runs.
    connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    if (!thread->isFinished())
        loop.exec();
    thread->wait();
    delete thread;
    m_progressTimer->stop();
    setButtonsEnabled(true);
    m_busy = false;
}

void SearchWindow::setButtonsEnabled(bool enabled)
{
    // The hit list is disabled too, because a click on it reads m_session.Hits, which the worker
    // may be replacing. The casts give the braced list one element type.
    for (QWidget *w : {static_cast<QWidget *>(ui->BitBtn1), static_cast<QWidget *>(ui->BitBtn2),
                       static_cast<QWidget *>(ui->BitBtn3), static_cast<QWidget *>(ui->BitBtn4),
                       static_cast<QWidget *>(ui->BitBtn5), static_cast<QWidget *>(ui->BitBtn6),
                       static_cast<QWidget *>(ui->HitTitles)})
        w->setEnabled(enabled);
}

void SearchWindow::showHits()
{
    ui->HitTitles->clear();
    // Shown as the tags show the titles; the titles themselves stay as they are.
    // Pictures of any size stand in one square, so that the texts beside them line up.
    const QSize square = ui->HitTitles->iconSize();
    // Scales to fit and centres the result: in a 32 by 32 square a 64 by 32 picture becomes 32 by
    // 16 and is drawn at (0, 8). A file that does not load gives an empty transparent square.
    const auto fitted = [square](const QString &file) {
        QPixmap out(square);
        out.fill(Qt::transparent);
        const QPixmap picture(file);
        if (!picture.isNull()) {
            const QPixmap small =
                picture.scaled(square, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            QPainter(&out).drawPixmap((square.width() - small.width()) / 2,
                                      (square.height() - small.height()) / 2, small);
        }
        return QIcon(out);
    };
    const QIcon singleCheck = fitted(u":/tags/check1.png"_s);
    const QIcon doubleCheck = fitted(u":/tags/check2.png"_s);
    QList<QListWidgetItem *> pictureless;
    bool anyPicture = false;
    // Rows are added in the order of Hits with none left out, because onHitClicked() uses the row
    // number as the index into Hits.
    for (qsizetype i = 0; i < m_session.Hits.size(); ++i) {
        const HitFace face = hitFace(m_session.Hits.titles.at(i));
        auto *item = new QListWidgetItem(face.text);
        if (!face.pictureName.isEmpty()) {
            // A picture name is relative to the page's own folder: for the hit "a/b.htm" the
            // picture is looked for in "a" under the works folder.
            const QString folder =
                QFileInfo(m_host.worksFolder + u'/' + m_session.Hits.paths.at(i)).path();
            const QString picture = folder + u'/' + face.pictureName;
            switch (navigation::tagPictureFor(face.pictureName, QFileInfo(picture).isFile())) {
            case navigation::TagPicture::File:
                item->setIcon(fitted(picture));
                break;
            case navigation::TagPicture::SingleCheck:
                item->setIcon(singleCheck);
                break;
            case navigation::TagPicture::DoubleCheck:
                item->setIcon(doubleCheck);
                break;
            case navigation::TagPicture::None:
                break;
            }
        }
        // The icon is null when the title names no picture or tagPictureFor() answers None. Such
        // items are remembered, as a later hit may still bring the first picture.
        if (item->icon().isNull())
            pictureless.append(item);
        else
            anyPicture = true;
        ui->HitTitles->addItem(item);
    }
    // Beside a picture every text starts in one column.
    if (anyPicture) {
        const QIcon none = fitted(QString());
        for (QListWidgetItem *item : std::as_const(pictureless))
            item->setIcon(none);
    }
    ui->Label1->setText(QString::number(m_session.Hits.size()));
}

void SearchWindow::previewFirst()
{
    if (m_session.Hits.isEmpty())
        return;
    // Selecting a row in code does not emit itemClicked, so the handler is called directly. With
    // no hits the earlier preview stays as it was.
    ui->HitTitles->setCurrentRow(0);
    onHitClicked();
}

void SearchWindow::runSearch(int mode)
{
    if (m_busy)
        return;
    const QString box = ui->Edit1->text();
    SearchOutcome outcome;
    runBusy([&] { outcome = m_session.search(box, mode); });
    // Only a text search that succeeded leaves words to mark; a title search or a failed one
    // empties the list. It must be set before previewFirst(), whose page load reads it.
    m_markedWords = mode == FullText && outcome.ok() ? splitSearchWords(box) : QStringList();
    showHits();
    if (!outcome.ok())
        QMessageBox::critical(this, u"Norvix"_s, outcome.error);
    previewFirst();
    ui->Edit1->setFocus();
    emit resultShown();
}

void SearchWindow::onSearchClicked()
{
    runSearch(FullText);
}

void SearchWindow::onTitleSearchClicked()
{
    runSearch(Titles);
}

void SearchWindow::onUndoClicked()
{
    if (m_busy)
        return;
    // undo() hands back the box text that goes with the restored hits. No hit is previewed here,
    // so the browser keeps its page until one is clicked.
    const QString box = m_session.undo();
    m_markedWords.clear();
    showHits();
    ui->Edit1->setText(box);
    ui->Edit1->setFocus();
}

void SearchWindow::onAllPagesClicked()
{
    if (m_busy)
        return;
    // lookUpTitles() may have left the window in title mode, so the mode is reset before
    // everything is listed again.
    setMode(FullText);
    onActivated();
}

void SearchWindow::onTagClicked()
{
    if (m_busy)
        return;
    if (m_session.Hits.isEmpty()) {
        // The base class is called directly, so the window title is not cleared as in reject().
        // The caller gets no level, since there is nothing to hand back.
        QDialog::reject();
        return;
    }
    // Must come before accept(): once exec() returns, searchPages() and lookUpTitles() ask the
    // session for its tagLevel().
    m_session.listing = m_session.Hits;
    accept();
}

void SearchWindow::onCloseClicked()
{
    reject();
}

void SearchWindow::reject()
{
    // Closing is refused during a run because runBusy() is still waiting further up the call
    // stack. Otherwise the title, which holds the previewed address, is emptied for the next
    // showing.
    if (m_busy)
        return;
    setWindowTitle(QString());
    QDialog::reject();
}

void SearchWindow::closeEvent(QCloseEvent *event)
{
    if (m_busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void SearchWindow::onHitClicked()
{
    const int row = ui->HitTitles->currentRow();
    // The row is -1 when nothing is selected.
    if (row < 0 || row >= m_session.Hits.size())
        return;
    const PreviewTarget target = previewTarget(m_session.Hits.paths.at(row), m_host.worksFolder);
    if (m_host.setCurrentPage)
        m_host.setCurrentPage(target.pagePath, target.address);
    setWindowTitle(target.address);
    if (!previewBrowser)
        makePreviewBrowser();
    // A hit without a file path is opened by its address; the others are opened as local files.
    if (target.pagePath.isEmpty())
        previewBrowser->Navigate(target.address);
    else
        previewBrowser->Navigate(QUrl::fromLocalFile(target.pagePath));
}

void SearchWindow::onPreviewNavigation(browser::NavigationRequest &request)
{
    // Link commands do nothing here.
    if (request.address.contains(u'$') || request.url.toString().contains(u'$'))
        request.cancel = true;
}

} // namespace norvix::search
