// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <QWidget>

#include <functional>

class QWebEngineDownloadRequest;
class QWebEngineLoadingInfo;
class QPrinter;
class QWebEngineProfile;
class QWebEngineView;

namespace norvix::browser {

class BrowserPage;

// One navigation offered to BeforeNavigate2. Handlers set cancel to stop it. They run
// inside the engine's own callback: they decide and record, and start anything else
// (commands, windows, other navigations) with QTimer::singleShot(0, ...).
struct NavigationRequest
{
    QString address; // as handlers read it: non-ASCII decoded, "%20" kept
    // The command chain in address (from its first "$") is the text the page wrote, not
    // what the engine made of it: resolving "$JS ../../x.txt y=1" drops "$JS ..".
    bool asWritten = false;
    QUrl url;
    QWebEnginePage::NavigationType type = QWebEnginePage::NavigationTypeOther;
    bool newWindow = false; // the link asked for a window of its own
    bool cancel = false;
};

// The embedded browser as the program uses it: a page pane with the operations and
// events it needs, and nothing of the engine's own handling of drops and windows.
class Browser final : public QWidget
{
    Q_OBJECT
public:
    // Without a profile the application's default profile is used.
    explicit Browser(QWidget *parent = nullptr, QWebEngineProfile *profile = nullptr);
    ~Browser() override;

    // Accepts "http://" and "file:" addresses and local paths (also with "\").
    void Navigate(const QString &address);
    void Navigate(const QUrl &url);
    // False when the history has no page in that direction.
    bool GoBack();
    bool GoForward();
    // The web search page (its address is a setting).
    void GoSearch();
    void Refresh();
    // Saves the document with its files to path; PageSaved tells how it went.
    void SavePage(const QString &path);
    // The whole document on printer: into its PDF file as the engine's PDF (real text,
    // working links), else drawn on the printer. printer must live until WholePrinted;
    // false when a print is still running (the engine would never finish the second).
    bool PrintWhole(QPrinter *printer);
    // With own, a right click on the page asks for the program's menu (OwnMenuRequested)
    // in place of the engine's.
    void SetOwnMenu(bool own);
    // The page's zoom (the engine's zoom factor), kept within what the engine accepts.
    void SetZoom(double factor);
    double Zoom() const;
    // The address of the document shown, in the form handlers read it.
    QString LocationURL() const;
    QUrl url() const;
    bool isLoading() const { return m_loading; }

    // Script access to the shown document. Callbacks run later on the event loop; they
    // are dropped when context is gone or the browser is being destroyed.
    void RunScript(const QString &script, QObject *context,
                   std::function<void(const QVariant &)> done = {});
    // The same in a script world of the program's own: it shares the document but none of
    // the page's script variables, so the page's scripts neither see nor disturb it.
    void RunOwnScript(const QString &script, QObject *context,
                      std::function<void(const QVariant &)> done = {});
    // The HTML of the document's body, as the engine serialises it.
    void BodyHtml(QObject *context, std::function<void(const QString &)> done);
    // No scroll bars for the shown document.
    void HideScrollBars();
    // No scroll bars for every document from the next load on.
    void setScrollBarsShown(bool shown);
    // Finds text in the body, selects it and scrolls it to the top; done(found).
    void FindText(const QString &text, QObject *context, std::function<void(bool)> done = {});
    // Marks every shown occurrence of each word (ASCII letters without case), as the
    // browser's find marks them, and scrolls the first into view; done(marks made).
    void MarkWords(const QStringList &words, QObject *context, std::function<void(int)> done = {});
    void ScrollToTop();

    QWebEngineView *view() const { return m_view; }
    QWebEnginePage *page() const;

    // Why the browser cannot start here (no helper process), in words for the user;
    // empty when nothing is known to be wrong.
    static QString startProblem();
    // The engine's language (e.g. "ja"): its error pages and form controls, and what it
    // asks web servers for. The first before the application object exists (Chromium
    // reads its flags once), the second once the engine is known to start.
    static void prepareEngineLanguage(const QByteArray &language);
    static void setEngineLanguage(const QString &language);
    // Before the application object: unless detailed, the engine's own logging on the
    // terminal is limited to what makes it stop (the user's own flags for it are kept).
    static void prepareEngineLogging(bool detailed);
    // Before the application object: the pages' content reaches screen readers (the engine
    // keeps it from them on Linux unless asked; it costs nothing while none is running).
    static void prepareEngineAccessibility();

    // The page loaded and its first frame is still to be painted (FirstFramePainted).
    bool awaitsFirstFrame() const { return m_firstPaintAwaited; }

signals:
    void BeforeNavigate2(norvix::browser::NavigationRequest &request);
    // A main-frame document finished loading successfully.
    void DocumentComplete(const QString &address);
    // Every load ended, successful or not (the design's DownloadComplete).
    void LoadEnded();
    // The first page's first frame is on screen (once a browser).
    void FirstFramePainted();
    // The page's helper process ended abnormally; message is for the user.
    void RenderProcessFailed(const QString &message);
    // A SavePage ended; ok is false when the engine could not write it.
    void PageSaved(const QString &path, bool ok);
    void WholePrinted(bool ok);
    // A link led to a local file the engine does not show (a document, a video it cannot
    // play); it was not downloaded. The program opens it where it lies.
    void FileHandedOver(const QString &path);
    // Ctrl + wheel over the page, or Ctrl + "+"/"-"/"0" with the keyboard in it: steps
    // larger (positive) or smaller; 0 asks for 100 %.
    void ZoomStepRequested(int steps);
    // A right click on the page while SetOwnMenu is on, at globalPos on the screen.
    void OwnMenuRequested(const QPoint &globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool decide(const QUrl &url, QWebEnginePage::NavigationType type, bool newWindow);
    void collectWrittenTargets();
    void handOverDownload(QWebEngineDownloadRequest *download);
    void retryAbortedNavigation(const QWebEngineLoadingInfo &info);
    void storeWrittenTargets(const QUrl &of, const QVariantList &found);

    QWebEngineView *m_view = nullptr;
    QPointer<BrowserPage> m_page;
    // The shown document's chain targets as handlers read them, by the engine's resolved
    // URL (encoded); an ambiguous URL maps to an empty text.
    QHash<QByteArray, QString> m_writtenTargets;
    QUrl m_writtenTargetsOf; // without fragment
    // The last address the program asked for, while its load has not ended.
    QUrl m_requestedUrl;
    bool m_requestRetried = false;
    bool m_loading = false;
    bool m_printing = false;
    bool m_destroying = false;
    bool m_firstPaintAwaited = false; // the first page loaded, its frame not yet painted
    bool m_firstPainted = false;
};

} // namespace norvix::browser
