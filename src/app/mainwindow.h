// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/browserfwd.h"

#include "app/mainwindowstate.h"
#include "app/pageoutput.h"
#include "app/startup.h"
#include "app/windowparts.h"
#include "session/sessionview.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QSplitter;
class QTimer;

namespace norvix::platform {
struct Command;
}
namespace norvix::session {
class BookSession;
}
namespace norvix::navigation {
struct TagMenuItem;
}
namespace norvix::reading {
class PageReading;
}
namespace norvix::search {
class SearchWindow;
}

namespace norvix::app {

class CoverPane;
class PagePane;
class TagColumn;
class MainWindowFiles;
class PageAuthoring;
class PageOutput;
class MainWindowMedia;
class Housekeeping;

// The main window (TForm1): creates the cover, page and tag panes, hands the user's
// intents to the book's session and shows what the session asks for. Its controls are
// found by their object names (the role names in docs/ARCHITECTURE.md).
class MainWindow final : public QWidget, private WindowParts, private session::SessionView
{
    Q_OBJECT
public:
    // How the window reaches the desktop; tests replace these.
    struct Desktop
    {
        std::function<bool(const QUrl &)> openUrl;
        std::function<bool(const platform::Command &)> startDetached;
        std::function<bool(const platform::Command &, const QString &)> runAndWait;
        std::function<void()> beep;
        // The print and save dialogs; unset keeps the system's.
        std::optional<PageOutput::Dialogs> pageDialogs;
    };

    explicit MainWindow(const StartupInfo &start, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The window's desktop; a test's desktop replaces the page dialogs too when it has them.
    void setDesktop(Desktop desktop);
    // FormShow: the window and the works folder's first page, or the batch conversion.
    void start();
    // The open book: its levels, counters, learner and link commands.
    session::BookSession &session() override { return *m_session; }

signals:
    // The first page of the works folder was handed to the browser (tests wait on it).
    void started();
    // The window has closed: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    // The file and program commands (recordSound is connected here).
    MainWindowFiles &files() { return *m_files; }
    // The editor and the other page commands.
    PageAuthoring &authoring() { return *m_authoring; }
    // Print, clipboard, zoom picture, save and the folder help (mainwindowoutput.cpp).
    PageOutput &output() { return *m_output; }
    MainWindowMedia &media() { return *m_media; }
    // The file tool, clean-up, archive and tag order commands.
    Housekeeping &housekeeping() { return *m_housekeeping; }
    // The search window (Form4).
    // Made when first needed: after the first page, to read the listing ahead.
    search::SearchWindow *searchWindow();

    PagePane &pagePane() override { return *m_pagePane; }

    // Start and end.
    // FormShowICHI
    void loadWorksFolder();
    void ShowNotice(const QString &text, int milliseconds) override;
    void ShowMessage(const QString &text) override;
    // An action that cannot be carried out says why, as every message does.
    void ShowFailure(const QString &text) { ShowMessage(text); }
    // After Timer1Timer: a batch run ends here.
    void endNotice();
    void ExitFromMenu();

    // Layout.
    void LayoutCoverPane();
    void restoreHomeLayout() override;
    void onTagDividerMoved();       // Splitter1Moved
    void onCoverDividerMoved();     // Splitter2Moved
    void onTagWidthSwitchPressed(); // taghabaClick
    // Widths of the cover and tag panes; the page pane takes the rest.
    void setPaneWidths(int cover, int tags);
    int coverPaneWidth() const;
    int tagPaneWidth() const;

    // Tags.
    void RebuildTags() override;
    void CreateTagButtons();
    void RefreshTagButton(int index) override;
    void BuildTagMenu();
    void FreeTagMenu();
    void onTagPressed(int index, Qt::MouseButton button, const QPoint &globalPos); // TagMouseDown
    void onTagKey(int index, int key);                                             // TagKeyPress
    void onTagEntered(int index);                                                  // TagEnter
    void onTagDialogKey(int key);                                                  // CMDialogKey
    void onLevelBackPressed(); // SpeedButton1MouseDown
    void OpenFolderWindow();
    void openPageSource();                                            // F2Click
    void runFolderTool(int tool);                                     // F10Click
    void onTagAreaPressed(Qt::MouseButton button, const QPoint &pos); // ScrollBox1MouseDown

    // Page display.
    void ShowCurrentPage(bool navigate) override;
    void SetSnapshotView(bool on) override;
    void onBackPressed();                       // P1MouseDown
    void onForwardPressed();                    // P2MouseDown
    void onRefreshPressed();                    // P12MouseDown
    void onHomePressed(Qt::MouseButton button); // hTOPMouseDown
    void RestartFromHome();
    // Height of the lower pane (0 hides it).
    void setLowerPaneHeight(int height) override;

    // Search and heading links (searchwiring.cpp).
    void onSearchPressed(Qt::MouseButton button); // kensaku2MouseDown
    void onLookPressed(Qt::MouseButton button);   // PLOOKMouseDown

    // Browser events.
    // WebBrowser1BeforeNavigate2, for the page and the lower pane.
    void onPageNavigationRequested(NavigationRequest &request, commands::Pane pane);
    void onCoverNavigationRequested(NavigationRequest &request); // WebBrowser4BeforeNavigate2
    void onPageLoaded(const QString &address);                   // WebBrowser1DocumentComplete
    void onPageLoadEnded();                                      // WebBrowser1DownloadComplete
    void onLowerPageLoaded();                                    // WebBrowser2DocumentComplete
    // A link to a file the browser does not show (a document page's file): the desktop's
    // program for its kind opens it where it lies.
    void openLinkedFile(const QString &path);

    WindowParts &parts() { return *this; }
    MainWindowState &state() override { return m_state; }
    const StartupInfo &startup() const override { return m_start; }
    QWidget &dialogParent() override { return *this; }
    CoverPane &coverPane() override { return *m_coverPane; }
    TagColumn &tagColumn() override { return *m_tagColumn; }
    // The address shown is the caption, but a page of the program's own files (the empty
    // book's help) is titled with the book's name, as the rest of the window is.
    void setCaption(const QString &caption) override;
    QString caption() const override { return windowTitle(); }

    // What the session shows (mainwindowview.cpp).
    session::ViewFacts facts() const override;
    void showPage(const session::ShownPage &page) override;
    void rebuildTags() override { RebuildTags(); }
    void showInPane(const session::PaneFind &find) override;
    void showLowerPage(const QString &address) override;
    void updateControls(const session::ControlChange &change) override;
    void showNotice(const QString &text) override { ShowMessage(text); }
    void showError(const QString &text) override;
    std::optional<commands::SearchResult> askTitles(const QString &word) override;
    void openMedia(session::MediaKind kind, const QString &path, const QString &caption) override;
    bool runFileCommand(const QStringList &words, QString *error) override;
    void defer(std::function<void()> work) override;

    bool confirmClose();
    void finishClose();
    void destroyBrowsers();
    void buildWindow();
    void connectPanes();
    void connectPageOutput();
    void connectSearchWindow();
    void destroySearchWindow();
    void setOuterSize(int width, int height);
    // The whole window, frame included, inside the screen's available area.
    void fitIntoScreen();
    void applyPaneWidths();
    void reportBrowserFailure(const QString &message);
    void runMenuAction(int action, int tool);
    void buildPaneMenus();
    // Items of the tag menu or the pane's; paste and the class's records are shared actions.
    void addMenuItems(QMenu &menu, const std::vector<navigation::TagMenuItem> &items);

    StartupInfo m_start;
    MainWindowState m_state;
    Desktop m_desktop;
    std::unique_ptr<session::BookSession> m_session;
    std::unique_ptr<PageAuthoring> m_authoring;
    std::unique_ptr<MainWindowFiles> m_files;
    std::unique_ptr<PageOutput> m_output;
    MainWindowMedia *m_media = nullptr;
    std::unique_ptr<Housekeeping> m_housekeeping;
    // Furigana and read-aloud on the page and the lower pane.
    reading::PageReading *m_reading = nullptr;
    CoverPane *m_coverPane = nullptr; // hyoushi
    PagePane *m_pagePane = nullptr;   // kabe
    TagColumn *m_tagColumn = nullptr; // kabeRight
    QSplitter *m_splitter = nullptr;  // Splitter2 is its first handle, Splitter1 its second
    QMenu *m_pasteMenu = nullptr;     // PopupMenu1, the tag pane's own menu
    QAction *m_pasteAction = nullptr; // Paste1
    QAction *m_classRecordsAction = nullptr;
    QMenu *m_learnerMenu = nullptr; // the learner name's: the name and the class's records
    QPointer<QMenu> m_tagMenu;      // TagMenu
    search::SearchWindow *m_searchWindow = nullptr; // Form4
    int m_coverWidth = 190;
    int m_tagWidth = 120;
    bool m_browserFailureShown = false;
    bool m_closing = false;
    QElapsedTimer m_shownAt; // since the works folder was first shown
};

} // namespace norvix::app
