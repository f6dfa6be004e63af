// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWebEnginePage>

#include <functional>

namespace norvix::browser {

// The engine's navigation rules in one place: every main-frame navigation is offered
// to a decider before it happens, and links that would open a new window are offered
// to the same decider.
class BrowserPage final : public QWebEnginePage
{
    Q_OBJECT
public:
    // Returns true when the navigation may go on.
    using Decider = std::function<bool(const QUrl &url, NavigationType type, bool newWindow)>;

    BrowserPage(QWebEngineProfile *profile, QObject *parent);

    void setDecider(Decider decider) { m_decider = std::move(decider); }
    // The next navigation to url was already decided (a link that asked for a new
    // window and was allowed); it is not offered again.
    void allowOnce(const QUrl &url) { m_allowed = url; }
    bool decide(const QUrl &url, NavigationType type, bool newWindow)
    {
        return m_decider ? m_decider(url, type, newWindow) : true;
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;

private:
    Decider m_decider;
    QUrl m_allowed;
};

// Receives the first navigation of a link that asked for a new window, hands it to
// the opening page's decider and then goes away; it never shows anything itself.
class NewWindowCatcher final : public QWebEnginePage
{
    Q_OBJECT
public:
    NewWindowCatcher(QWebEngineProfile *profile, BrowserPage *opener);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    QPointer<BrowserPage> m_opener;
    bool m_done = false;
};

} // namespace norvix::browser
