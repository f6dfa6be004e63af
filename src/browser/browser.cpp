// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/browser.h"

#include "browser/browseraddress.h"
#include "browser/browserpage.h"
#include "platform/logfile.h"
#include "platform/settings.h"
#include "platform/starttimes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QPrinter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWheelEvent>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace norvix::browser {

namespace {

// The document a URL shows: a same-page link ("#part") moves within it.
QUrl documentUrl(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveFragment);
}

QString jsString(const QString &text)
{
    // A JSON array of one string is a valid JavaScript literal for any text.
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

} // namespace

Browser::Browser(QWidget *parent, QWebEngineProfile *profile) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QWebEngineView(this);
    m_page = new BrowserPage(profile ? profile : QWebEngineProfile::defaultProfile(), m_view);
    m_page->setDecider([this](const QUrl &url, QWebEnginePage::NavigationType type,
                              bool newWindow) { return decide(url, type, newWindow); });
    QWebEngineSettings *s = m_page->settings();
    s->setDefaultTextEncoding(u"Shift_JIS"_s);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    m_view->setPage(m_page);
    // Input reaches the engine's own child widget, made and remade with the page.
    m_view->installEventFilter(this);
    for (QWidget *child : m_view->findChildren<QWidget *>())
        child->installEventFilter(this);
    const auto printed = [this](bool ok) {
        m_printing = false;
        emit WholePrinted(ok);
    };
    connect(m_page, &QWebEnginePage::pdfPrintingFinished, this,
            [printed](const QString &, bool ok) { printed(ok); });
    connect(m_view, &QWebEngineView::printFinished, this, printed);
    // Files dropped on a page go to the window around it, not into the page.
    m_view->setAcceptDrops(false);
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { emit OwnMenuRequested(m_view->mapToGlobal(pos)); });
    layout->addWidget(m_view);

    // The written targets stay over a cancelled navigation, which starts and ends a load
    // too; they count only while their document's URL is shown.
    connect(m_page, &QWebEnginePage::loadStarted, this, [this] { m_loading = true; });
    connect(m_page, &QWebEnginePage::loadingChanged, this, &Browser::retryAbortedNavigation);
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        m_loading = false;
        platform::starttimes::mark(
            qPrintable((ok ? u"loaded "_s : u"not loaded "_s) + objectName()));
        // A teacher's log shows what the program showed.
        platform::logfile::note((ok ? u"loaded "_s : u"not loaded "_s) +
                                m_page->url().toDisplayString());
        if (ok) {
            collectWrittenTargets();
            emit DocumentComplete(LocationURL());
        }
        m_firstPaintAwaited = ok && !m_firstPainted;
        emit LoadEnded();
    });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                if (status == QWebEnginePage::NormalTerminationStatus)
                    return;
                emit RenderProcessFailed(
                    QCoreApplication::translate(
                        "norvix::browser",
                        "ページを表示するブラウザーのプロセスが異常終了しました（コード %1）。")
                        .arg(code));
            });
    // A link to a file the engine does not show itself (a document, a video it cannot
    // play) ends as a download; the program hands the file itself to the desktop instead.
    connect(m_page->profile(), &QWebEngineProfile::downloadRequested, this,
            &Browser::handOverDownload);
    platform::starttimes::mark("browser made");
}

void Browser::handOverDownload(QWebEngineDownloadRequest *download)
{
    if (download->page() != m_page || download->isSavePageDownload())
        return;
    // Never accepted: nothing is written anywhere; a local file opens where it lies.
    download->cancel();
    const QUrl url = download->url();
    platform::logfile::note(u"handed over "_s + url.toDisplayString());
    if (url.isLocalFile())
        emit FileHandedOver(url.toLocalFile());
}

Browser::~Browser()
{
    // The engine answers pending scripts while the page is deleted; their callers may
    // be going away too.
    m_destroying = true;
    // The page goes before the view and while the profile still lives.
    delete m_page;
}

QWebEnginePage *Browser::page() const
{
    return m_page;
}

bool Browser::decide(const QUrl &url, QWebEnginePage::NavigationType type, bool newWindow)
{
    NavigationRequest request;
    request.url = url;
    request.address = handlerAddress(url);
    if (m_writtenTargetsOf == documentUrl(m_page->url())) {
        // Only a target of the shown document that the engine resolves to this very URL
        // counts: a page cannot lend its text to another navigation, and the address
        // before the "$" is still the engine's, so a web page stays a web page.
        const auto written = m_writtenTargets.constFind(url.toEncoded());
        if (written != m_writtenTargets.cend() && !written->isEmpty()) {
            request.address = *written;
            request.asWritten = true;
        }
    }
    request.type = type;
    request.newWindow = newWindow;
    emit BeforeNavigate2(request);
    if (!request.cancel && !newWindow && url != m_requestedUrl)
        m_requestedUrl.clear(); // another navigation replaces the program's request
    return !request.cancel;
}

void Browser::collectWrittenTargets()
{
    // The engine resolves "../" in a relative target before the program sees it, and so
    // drops the commands in front of them; the page's own text still has them. Links,
    // forms and the string literals of its scripts and handlers are read in a world of
    // their own, where the page's scripts cannot change URL or the DOM's methods.
    static const QString script = uR"JS((function () {
  var found = [];
  function add(raw) {
    raw = String(raw).replace(/[\t\n\r]/g, '').trim();
    var d = raw.indexOf('$');
    if (d < 0) return;
    try {
      var head = new URL(raw.slice(0, d) + '$', document.baseURI).href;
      found.push([new URL(raw, document.baseURI).href, head, raw.slice(d + 1)]);
    } catch (e) {}
  }
  var literal = /"((?:[^"\\\n]|\\.)*)"|'((?:[^'\\\n]|\\.)*)'/g;
  function literals(code) {
    var m;
    while ((m = literal.exec(code)))
      add((m[1] !== undefined ? m[1] : m[2]).replace(/\\(.)/g, '$1'));
  }
  var all = document.getElementsByTagName('*');
  for (var i = 0; i < all.length; ++i) {
    var el = all[i];
    if (el.tagName === 'SCRIPT') literals(el.text);
    for (var j = 0; j < el.attributes.length; ++j) {
      var a = el.attributes[j], name = a.name.toLowerCase();
      if (name === 'href' || name === 'action') add(a.value);
      if (name.indexOf('on') === 0 || /^\s*javascript:/i.test(a.value)) literals(a.value);
    }
  }
  return found;
})())JS"_s;
    const QUrl of = documentUrl(m_page->url());
    QPointer<Browser> self(this);
    m_page->runJavaScript(
        script, QWebEngineScript::ApplicationWorld, [self, of](const QVariant &result) {
            if (self && !self->m_destroying && documentUrl(self->m_page->url()) == of)
                self->storeWrittenTargets(of, result.toList());
        });
}

void Browser::storeWrittenTargets(const QUrl &of, const QVariantList &found)
{
    m_writtenTargets.clear();
    for (const QVariant &entry : found) {
        const QStringList parts = entry.toStringList();
        // A chain begins a path segment or lies in the query: "x,$HISJS a=1" may be the
        // tail of a text built by script whose first command is lost.
        const QString head = parts.value(1);
        const bool inPath = !head.contains(u'?') && !head.contains(u'#');
        if (parts.size() != 3 || !head.endsWith(u'$') || (inPath && !head.endsWith(u"/$"_s)))
            continue;
        // Encoded as the engine would send it, but without resolving "../": spaces
        // escaped, "\" as "/" in a path; escapes are then decoded as for any address.
        QString chain = parts.at(2);
        if (inPath)
            chain.replace(u'\\', u'/');
        chain.replace(u' ', u"%20"_s);
        const QString address =
            handlerAddress(QUrl::fromEncoded(QUrl(head).toEncoded() + chain.toUtf8()));
        const QByteArray key = QUrl(parts.at(0)).toEncoded();
        const auto it = m_writtenTargets.constFind(key);
        if (it == m_writtenTargets.cend())
            m_writtenTargets.insert(key, address);
        else if (*it != address)
            m_writtenTargets.insert(key, QString());
    }
    m_writtenTargetsOf = of;
}

void Browser::Navigate(const QString &address)
{
    Navigate(navigationUrl(address));
}

void Browser::Navigate(const QUrl &url)
{
    m_requestedUrl = url;
    m_requestRetried = false;
    platform::starttimes::mark(qPrintable(u"navigate "_s + objectName()));
    m_page->load(url);
}

void Browser::retryAbortedNavigation(const QWebEngineLoadingInfo &info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
        return;
    // A chain link's cancelled navigation can still be ending in the engine when the
    // chain asks for the next page; the engine then aborts that load too and the click
    // would show nothing. The program's own request is made once more; one the page or
    // the user replaced is not.
    const bool aborted = info.status() == QWebEngineLoadingInfo::LoadStoppedStatus;
    if (aborted && !m_requestRetried && !m_requestedUrl.isEmpty() && info.url() == m_requestedUrl) {
        m_requestRetried = true;
        QTimer::singleShot(0, this, [this] {
            if (!m_requestedUrl.isEmpty())
                m_page->load(m_requestedUrl);
        });
        return;
    }
    m_requestedUrl.clear();
}

bool Browser::GoBack()
{
    if (!m_page->history()->canGoBack())
        return false;
    m_page->history()->back();
    return true;
}

bool Browser::GoForward()
{
    if (!m_page->history()->canGoForward())
        return false;
    m_page->history()->forward();
    return true;
}

void Browser::GoSearch()
{
    Navigate(platform::settings::webSearchAddress().arg(QString()));
}

void Browser::Refresh()
{
    m_page->triggerAction(QWebEnginePage::Reload);
}

void Browser::SavePage(const QString &path)
{
    // The engine hands a page save to the profile as a download it has accepted itself;
    // its end is the only sign that the files are there.
    QWebEngineProfile *profile = m_page->profile();
    auto *watch = new QObject(this);
    connect(profile, &QWebEngineProfile::downloadRequested, watch,
            [this, watch, path](QWebEngineDownloadRequest *download) {
                if (!download->isSavePageDownload() || download->page() != m_page)
                    return;
                watch->deleteLater();
                connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this,
                        [this, download, path] {
                            if (download->isFinished())
                                emit PageSaved(path,
                                               download->state() ==
                                                   QWebEngineDownloadRequest::DownloadCompleted);
                        });
            });
    m_page->save(path, QWebEngineDownloadRequest::CompleteHtmlSaveFormat);
}

bool Browser::PrintWhole(QPrinter *printer)
{
    if (m_printing || !printer)
        return false;
    m_printing = true;
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        m_page->printToPdf(printer->outputFileName(), printer->pageLayout());
    else
        m_view->print(printer);
    return true;
}

void Browser::SetOwnMenu(bool own)
{
    m_view->setContextMenuPolicy(own ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
}

void Browser::SetZoom(double factor)
{
    m_page->setZoomFactor(qBound(0.25, factor, 5.0));
}

double Browser::Zoom() const
{
    return m_page->zoomFactor();
}

namespace {

// The zoom step a key asks for with Ctrl held; nothing for other keys.
std::optional<int> zoomKeySteps(const QKeyEvent &key)
{
    if (!(key.modifiers() & Qt::ControlModifier))
        return std::nullopt;
    switch (key.key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return 1;
    case Qt::Key_Minus:
        return -1;
    case Qt::Key_0:
        return 0;
    default:
        return std::nullopt;
    }
}

} // namespace

bool Browser::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Paint:
        // The first page's first frame on screen, once painted: where a start ends for the
        // user (the log shows how long it took).
        if (m_firstPaintAwaited && watched != m_view) {
            m_firstPaintAwaited = false;
            m_firstPainted = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    platform::starttimes::mark(qPrintable(u"painted "_s + objectName()));
                    platform::logfile::note(u"painted "_s + m_page->url().toDisplayString());
                    emit FirstFramePainted();
                },
                Qt::QueuedConnection);
        }
        break;
    case QEvent::ChildAdded:
        if (watched == m_view)
            if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
                child->installEventFilter(this);
        break;
    case QEvent::Wheel: {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier))
            break;
        if (const int dy = wheel->angleDelta().y())
            emit ZoomStepRequested(dy > 0 ? 1 : -1);
        return true;
    }
    case QEvent::ShortcutOverride:
        // The window's own Ctrl + "+"/"-" would take the key from the page.
        if (zoomKeySteps(*static_cast<QKeyEvent *>(event))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (const auto steps = zoomKeySteps(*static_cast<QKeyEvent *>(event))) {
            emit ZoomStepRequested(*steps);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

QString Browser::LocationURL() const
{
    return handlerAddress(m_page->url());
}

QUrl Browser::url() const
{
    return m_page->url();
}

void Browser::RunScript(const QString &script, QObject *context,
                        std::function<void(const QVariant &)> done)
{
    QPointer<QObject> guard(context);
    QPointer<Browser> self(this);
    m_page->runJavaScript(script, [guard, self, done = std::move(done)](const QVariant &result) {
        if (guard && self && !self->m_destroying && done)
            done(result);
    });
}

void Browser::RunOwnScript(const QString &script, QObject *context,
                           std::function<void(const QVariant &)> done)
{
    QPointer<QObject> guard(context);
    QPointer<Browser> self(this);
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                          [guard, self, done = std::move(done)](const QVariant &result) {
                              if (guard && self && !self->m_destroying && done)
                                  done(result);
                          });
}

void Browser::BodyHtml(QObject *context, std::function<void(const QString &)> done)
{
    RunScript(u"document.body ? document.body.innerHTML : ''"_s, context,
              [done = std::move(done)](const QVariant &v) { done(v.toString()); });
}

void Browser::HideScrollBars()
{
    RunScript(u"if (document.body) { document.body.style.overflow = 'hidden';"
              " document.documentElement.style.overflow = 'hidden'; }"_s,
              this);
}

void Browser::setScrollBarsShown(bool shown)
{
    m_page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, shown);
}

void Browser::FindText(const QString &text, QObject *context, std::function<void(bool)> done)
{
    // A range over the body's rendered text nodes finds text across element borders the
    // way the page shows it. Script, style and hidden text is left out: the quiz's own
    // script holds the feedback words, and a match there cannot be scrolled to.
    const QString script = uR"JS((function (needle) {
  if (!document.body || !needle) return false;
  var unseen = { SCRIPT: 1, STYLE: 1, NOSCRIPT: 1, TEMPLATE: 1 };
  var walker = document.createTreeWalker(document.body,
    NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT, { acceptNode: function (n) {
      if (n.nodeType === Node.ELEMENT_NODE)
        return unseen[n.tagName] || getComputedStyle(n).display === 'none'
          ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_SKIP;
      var p = n.parentElement;
      return p && getComputedStyle(p).visibility !== 'visible'
        ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT;
    } });
  var nodes = [], text = '', n;
  while ((n = walker.nextNode())) { nodes.push([n, text.length]); text += n.nodeValue; }
  var at = text.indexOf(needle);
  if (at < 0) return false;
  function point(pos) {
    for (var i = nodes.length - 1; i >= 0; --i)
      if (nodes[i][1] <= pos) return [nodes[i][0], pos - nodes[i][1]];
    return [nodes[0][0], 0];
  }
  var s = point(at), e = point(at + needle.length - 1);
  var range = document.createRange();
  range.setStart(s[0], s[1]);
  range.setEnd(e[0], e[1] + 1);
  var sel = window.getSelection();
  sel.removeAllRanges();
  sel.addRange(range);
  (s[0].parentElement || document.body).scrollIntoView(true);
  return true;
})(%1))JS"_s;
    RunScript(script.arg(jsString(text)), context, [done = std::move(done)](const QVariant &v) {
        if (done)
            done(v.toBool());
    });
}

void Browser::MarkWords(const QStringList &words, QObject *context, std::function<void(int)> done)
{
    QStringList quoted;
    for (const QString &word : words)
        if (!word.isEmpty())
            quoted.append(jsString(word));
    // Text nodes of what is shown, as FindText reads them; each occurrence inside one node
    // is wrapped in a <mark>. Only ASCII letters fold, as the search compares them.
    const QString script = uR"JS((function (needles) {
  if (!document.body || !needles.length) return 0;
  function fold(s) { return s.replace(/[a-z]+/g, function (m) { return m.toUpperCase(); }); }
  var unseen = { SCRIPT: 1, STYLE: 1, NOSCRIPT: 1, TEMPLATE: 1, MARK: 1, TEXTAREA: 1, SELECT: 1 };
  var walker = document.createTreeWalker(document.body,
    NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT, { acceptNode: function (n) {
      if (n.nodeType === Node.ELEMENT_NODE)
        return unseen[n.tagName] || getComputedStyle(n).display === 'none'
          ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_SKIP;
      return NodeFilter.FILTER_ACCEPT;
    } });
  var nodes = [], n;
  while ((n = walker.nextNode())) nodes.push(n);
  var folded = needles.map(fold), made = 0, first = null;
  nodes.forEach(function (node) {
    var text = node.nodeValue, upper = fold(text), spans = [];
    folded.forEach(function (needle) {
      for (var at = upper.indexOf(needle); at >= 0; at = upper.indexOf(needle, at + needle.length))
        spans.push([at, at + needle.length]);
    });
    if (!spans.length) return;
    spans.sort(function (a, b) { return a[0] - b[0] || b[1] - a[1]; });
    var parts = document.createDocumentFragment(), done = 0;
    spans.forEach(function (s) {
      if (s[0] < done) return;
      parts.appendChild(document.createTextNode(text.slice(done, s[0])));
      var mark = document.createElement('mark');
      mark.setAttribute('data-norvix-found', '');
      mark.style.background = '#ffff00';
      mark.style.color = '#000000';
      mark.textContent = text.slice(s[0], s[1]);
      parts.appendChild(mark);
      if (!first) first = mark;
      done = s[1];
      ++made;
    });
    parts.appendChild(document.createTextNode(text.slice(done)));
    node.parentNode.replaceChild(parts, node);
  });
  if (first) first.scrollIntoView({ block: 'center' });
  return made;
})([%1]))JS"_s;
    RunScript(script.arg(quoted.join(u',')), context, [done = std::move(done)](const QVariant &v) {
        if (done)
            done(v.toInt());
    });
}

void Browser::ScrollToTop()
{
    RunScript(u"window.scrollTo(0, 0)"_s, this);
}

void Browser::prepareEngineLanguage(const QByteArray &language)
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains("--lang="))
        return;
    if (!flags.isEmpty())
        flags += ' ';
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + "--lang=" + language);
}

void Browser::prepareEngineAccessibility()
{
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
}

void Browser::prepareEngineLogging(bool detailed)
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (detailed || flags.contains("--log-level") || flags.contains("-logging"))
        return;
    if (!flags.isEmpty())
        flags += ' ';
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + "--disable-logging --log-level=3");
}

void Browser::setEngineLanguage(const QString &language)
{
    QWebEngineProfile::defaultProfile()->setHttpAcceptLanguage(language);
}

QString Browser::startProblem()
{
    const QString configured = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (!configured.isEmpty())
        return QFileInfo::exists(configured)
                   ? QString()
                   : QCoreApplication::translate("norvix::browser",
                                                 "ブラウザーの補助プログラム %1 が見つかりません。")
                         .arg(configured);
    const QString helper =
        QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + u"/QtWebEngineProcess"_s;
    if (QFileInfo::exists(helper))
        return {};
    const QString beside = QCoreApplication::applicationDirPath() + u"/QtWebEngineProcess"_s;
    if (QFileInfo::exists(beside))
        return {};
    return QCoreApplication::translate(
               "norvix::browser",
               "ブラウザーの補助プログラム QtWebEngineProcess が見つかりません（%1）。"
               "Qt WebEngine を入れ直してください。")
        .arg(helper);
}

} // namespace norvix::browser
