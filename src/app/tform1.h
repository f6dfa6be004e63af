#pragma once

#include "app/mainwindowstate.h"
#include "app/startup.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QSplitter;
class QToolButton;

namespace norvix::platform {
struct Command;
}
namespace norvix::navigation {
class TagPane;
}
namespace norvix::commands {
class CommandRunner;
}
namespace norvix::search {
class SearchWindow;
}

namespace norvix::app {

class BarPanel;
class Browser;
class MainWindowCommands;
class PageAuthoring;
struct NavigationRequest;

// The main window: the cover, page and tag panes, the four browsers and the program's
// state. It composes the subsystems and keeps their names for its handlers.
class TForm1 final : public QWidget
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
    };

    explicit TForm1(const StartupInfo &start, QWidget *parent = nullptr);
    ~TForm1() override;

    MainWindowState &state() { return m_state; }
    const StartupInfo &startup() const { return m_start; }
    void setDesktop(Desktop desktop) { m_desktop = std::move(desktop); }
    // The link commands and what they see of this window.
    commands::CommandRunner &commands() { return *m_commands; }
    MainWindowCommands &commandHost() { return *m_commandHost; }
    // The editor and the other page commands.
    PageAuthoring &authoring() { return *m_authoring; }

    // Start and end.
    void FormShow();
    void FormShowICHI();
    void ShowNotice(const QString &text, int milliseconds);
    // An action that cannot be carried out says why on the wait panel.
    void ShowFailure(const QString &text);
    void ShowNotAvailable();
    // Ctrl + "+"/"-": the textbook's scale factor one step larger or smaller, remembered
    // for its works folder.
    void stepScale(int steps);
    void Timer1Timer();
    void ExitFromMenu();

    // Layout.
    void LayoutCoverPane();
    void hyoushiResize();
    void kabe3Resize();
    void Splitter1Moved();
    void Splitter2Moved();
    void taghabaClick();
    // Widths of the cover and tag panes; the page pane takes the rest.
    void setPaneWidths(int cover, int tags);
    int coverPaneWidth() const;
    int tagPaneWidth() const;

    // Tags.
    void RebuildTags();
    void CreateTagButtons();
    void RefreshTagButton(int index);
    void BuildTagMenu();
    void FreeTagMenu();
    void TagMouseDown(int index, Qt::MouseButton button, const QPoint &globalPos);
    void TagKeyPress(int index, int key);
    void TagEnter(int index);
    void CMDialogKey(int key);
    void SpeedButton1MouseDown();
    void OpenFolderWindow();
    void F2Click();
    void F10Click(int tool);
    void ScrollBox1MouseDown(Qt::MouseButton button, const QPoint &pos);

    // Page display.
    void ShowCurrentPage(bool navigate);
    void SetSnapshotView(bool on);
    void P1MouseDown();
    void P2MouseDown();
    void P12MouseDown();
    void hTOPMouseDown(Qt::MouseButton button);
    void RestartFromHome();
    // Height of the lower pane (0 hides it).
    void setLowerPaneHeight(int height);

    // Search and heading links (searchwiring.cpp).
    void kensaku2MouseDown(Qt::MouseButton button);
    void PLOOKMouseDown(Qt::MouseButton button);
    // The LOOK command: the search window on the word; true when a level was pushed.
    bool RunLookSearch(const QString &word);
    search::SearchWindow *Form4 = nullptr;

    // Browser events.
    void WebBrowser1BeforeNavigate2(NavigationRequest &request);
    void WebBrowser4BeforeNavigate2(NavigationRequest &request);
    void WebBrowser1DocumentComplete(const QString &address);
    void WebBrowser1DownloadComplete();
    void WebBrowser2DocumentComplete(const QString &address);
    void WebBrowser4DocumentComplete(const QString &address);

    // Controls by the names the window gives them.
    Browser *WebBrowser1 = nullptr;
    Browser *WebBrowser2 = nullptr;
    Browser *WebBrowser3 = nullptr;
    Browser *WebBrowser4 = nullptr;
    QWidget *hyoushi = nullptr;
    QWidget *hyoushiup = nullptr;
    QWidget *hyoushidown = nullptr;
    QWidget *Panel7 = nullptr;
    QWidget *Panel8 = nullptr;
    QWidget *Panel9 = nullptr;
    QWidget *Panel10 = nullptr;
    QWidget *gakusyusyabutton = nullptr;
    QToolButton *hTOP = nullptr;
    QToolButton *hROKUON = nullptr;
    QToolButton *hSAISEI = nullptr;
    QToolButton *hMWEX = nullptr;
    BarPanel *gakusyusya = nullptr;
    QSplitter *splitter = nullptr; // Splitter2 is its first handle, Splitter1 its second
    QWidget *kabe = nullptr;
    QWidget *kabeBrowser = nullptr;
    QWidget *kabe2 = nullptr;
    QWidget *kabe3 = nullptr;
    QLabel *footer = nullptr;
    QLabel *Image1 = nullptr;
    QWidget *Pmathu = nullptr;
    QWidget *Pmathub = nullptr;
    QLabel *PmathuCaption = nullptr;
    QWidget *kabeRight = nullptr;
    QWidget *Panel3 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    BarPanel *taghaba = nullptr;
    navigation::TagPane *ScrollBox1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Paste1 = nullptr;
    QPointer<QMenu> TagMenu;
    QTimer Timer1;

    BarPanel *P1 = nullptr, *P12 = nullptr, *P2 = nullptr, *P0 = nullptr, *PG = nullptr;
    BarPanel *Panel4 = nullptr, *Panel1 = nullptr, *UNLINK = nullptr, *P5 = nullptr, *P6 = nullptr,
             *Panel6 = nullptr, *P3 = nullptr, *pack = nullptr, *kensaku2 = nullptr,
             *PLOOK = nullptr, *PHELP = nullptr;

signals:
    // The first page of the works folder was handed to the browser (tests wait on it).
    void started();
    // The window has closed: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class MainWindowCommands;

    bool FormCloseQuery();
    void FormClose();
    void destroyBrowsers();
    void buildWindow();
    void createSearchWindow();
    void destroySearchWindow();
    void pushSearchLevel(navigation::Level level);
    QWidget *buildCoverPane();
    QWidget *buildPagePane();
    QWidget *buildTagPane();
    void setOuterSize(int width, int height);
    void applyPaneWidths();
    void reportBrowserFailure(const QString &message);
    void runMenuAction(int action, int tool);

    StartupInfo m_start;
    MainWindowState m_state;
    Desktop m_desktop;
    std::unique_ptr<MainWindowCommands> m_commandHost;
    std::unique_ptr<commands::CommandRunner> m_commands;
    std::unique_ptr<PageAuthoring> m_authoring;
    bool m_coverPresent = false;
    int m_coverWidth = 190;
    int m_tagWidth = 120;
    bool m_browserFailureShown = false;
    bool m_closing = false;
    double m_scale = 0; // the scale factor stepped to in this run; 0 until the first step
};

} // namespace norvix::app
