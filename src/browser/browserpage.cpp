// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/browserpage.h"

#include <QPointer>
#include <QTimer>

namespace norvix::browser {

BrowserPage::BrowserPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
}

bool BrowserPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (!isMainFrame)
        return true;
    // Reloads load what is already shown.
    if (type == NavigationTypeReload)
        return true;
    if (!m_allowed.isEmpty() && url == m_allowed) {
        m_allowed.clear();
        return true;
    }
    m_allowed.clear();
    return decide(url, type, false);
}

QWebEnginePage *BrowserPage::createWindow(WebWindowType)
{
    return new NewWindowCatcher(profile(), this);
}

NewWindowCatcher::NewWindowCatcher(QWebEngineProfile *profile, BrowserPage *opener)
    : QWebEnginePage(profile, opener), m_opener(opener)
{
}

bool NewWindowCatcher::acceptNavigationRequest(const QUrl &url, NavigationType type, bool)
{
    if (m_done || !m_opener)
        return false;
    m_done = true;
    // Deleting a page inside its own engine callback crashes the engine.
    QTimer::singleShot(0, this, &QObject::deleteLater);
    if (m_opener->decide(url, type, true)) {
        // A link allowed to open a new window opens in the same view: the program
        // has one page pane.
        QPointer<BrowserPage> opener(m_opener);
        QTimer::singleShot(0, opener, [opener, url] {
            if (!opener)
                return;
            opener->allowOnce(url);
            opener->load(url);
        });
    }
    return false;
}

} // namespace norvix::browser
