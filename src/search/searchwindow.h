// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "navigation/levelstack.h"
#include "search/searchsession.h"

#include <QDialog>
#include <QList>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class SearchWindow;
}
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace norvix::browser {
class Browser;
struct NavigationRequest;
} // namespace norvix::browser

namespace norvix::search {

// The search window: every page of the works folder with its title, narrowed down by
// words of the text or of the titles, the selected hit previewed; "タグ" hands the hits
// back as a new level. (The design's TForm4.)
class SearchWindow final : public QDialog
{
    Q_OBJECT
public:
    // What the window needs of the main window, which owns the listing's cache key.
    struct Host
    {
        QString worksFolder;
        std::function<QString()> currentLevelFolder; // the top level's folder ("/" at the end)
        ListingFreshness *listing = nullptr;         // the book's, kept between openings
        // The previewed hit becomes the main window's current page (path may be empty).
        std::function<void(const QString &path, const QString &address)> setCurrentPage;
        QWidget *mainWindow = nullptr; // the window opens over its top-left corner
    };

    explicit SearchWindow(Host host, QWidget *parent = nullptr);
    ~SearchWindow() override;

    // kensaku: opened from the footer panel, an empty box, full-text mode. The level to
    // push when the window was left with "タグ".
    std::optional<navigation::Level> searchPages();
    // LOOK, the link command: a title search on the word, shown modally.
    std::optional<navigation::Level> lookUpTitles(const QString &word);
    // The listing sorted by title length, shortest first, without showing the window
    // (heading links). Leaves the window in that mode.
    PageList titlesByLength();

    // Reads the listing in the background, unless the window is open or the listing read
    // last is still current.
    void readListingAhead();

    // The window's Tag: what a search looks at and how the listing is sorted.
    int mode() const { return m_session.mode; }
    void setMode(int mode) { m_session.mode = mode; }
    SearchSession &session() { return m_session; }
    // True while a listing or a search runs.
    bool isBusy() const { return m_busy; }

    // Handlers, the design's names beside them.
    void onActivated();                                            // FormActivate
    void onSearchClicked();                                        // BitBtn1Click, "検索"
    void onTagClicked();                                           // BitBtn2Click, "タグ"
    void onCloseClicked();                                         // BitBtn3Click, "閉じる"
    void onUndoClicked();                                          // BitBtn4Click, "戻る"
    void onAllPagesClicked();                                      // BitBtn5Click, "全部"
    void onTitleSearchClicked();                                   // BitBtn6Click, "LOOK"
    void onHitClicked();                                           // ListBox2Click
    void onPreviewNavigation(browser::NavigationRequest &request); // WebBrowser1BeforeNavigate2

    // Controls; the form's object names are the design's names.
    QPushButton *searchButton = nullptr;      // BitBtn1
    QPushButton *tagButton = nullptr;         // BitBtn2
    QPushButton *closeButton = nullptr;       // BitBtn3
    QPushButton *undoButton = nullptr;        // BitBtn4
    QPushButton *allPagesButton = nullptr;    // BitBtn5
    QPushButton *titleSearchButton = nullptr; // BitBtn6
    QLineEdit *wordEdit = nullptr;            // Edit1
    QLabel *hitCount = nullptr;               // Label1
    QLabel *progressStrip = nullptr;          // Panel11
    QListWidget *HitTitles = nullptr;
    browser::Browser *previewBrowser = nullptr; // WebBrowser1, made on the first showing

signals:
    // A listing or search has finished and its result is on screen (tests wait on it).
    void resultShown();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Runs work off the window's thread while the window keeps repainting; its buttons
    // do nothing meanwhile.
    void runBusy(const std::function<void()> &work);
    void makePreviewBrowser();
    quint64 listingResets() const;
    void setButtonsEnabled(bool enabled);
    void showHits();
    void previewFirst();
    void runSearch(int mode);
    void listing(bool showProgress);
    // Only the progress strip, or the whole window in its last (or first) size.
    void showProgressOnly(bool progressOnly);

    std::unique_ptr<Ui::SearchWindow> ui;
    Host m_host;
    SearchSession m_session;
    bool m_busy = false;
    QStringList m_markedWords; // the last text search's words, marked on the previewed page
    bool m_activated = false;
    bool m_laidOut = false; // the bar and the panes are on screen in the window's size
    QSize m_lastSize;       // kept within a run, as the user left the window
    QList<int> m_lastSplit;
    QTimer *m_progressTimer = nullptr;
    struct Progress;
    std::shared_ptr<Progress> m_progress;
};

} // namespace norvix::search
