// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/commandtypes.h"
#include "commands/commandwords.h"
#include "commands/linktarget.h"

#include <QString>
#include <QStringList>

namespace norvix::session {

class BookSession;
class SessionView;

// Runs link commands on a book session and reacts to the navigations and loaded documents
// of its view's browsers.
//
// One chain at a time: commands may wait in a modal window (LOOK, error boxes, started
// programs), and a chain that arrives meanwhile (page script, a forwarding link page)
// is dropped rather than run inside the first one, so the level stack only ever
// changes under one chain.
class CommandRunner final
{
public:
    CommandRunner(BookSession &session, SessionView &view) : m_session(session), m_view(view) {}

    // BeforeNavigate2 of WebBrowser1 and WebBrowser2 (and, after returning to the works
    // folder level, WebBrowser4). Returns the cancel flag. Only counters change here;
    // everything else runs deferred through the view. asWritten: the target's chain is
    // the text the page wrote, not the engine's resolving of it; a chain that lost its
    // first command in that resolving runs nothing.
    // WebBrowser1BeforeNavigate2 (the page and the lower pane):
    bool decideNavigation(commands::Pane pane, const QString &target, bool asWritten = false);
    // WebBrowser4BeforeNavigate2: a link in the cover first leaves every level but the
    // works folder's.
    bool decideCoverNavigation(const QString &target, bool asWritten = false);

    // Runs a chain (the commands after the first "$", ending with ","). A page from the
    // web may only use the words AllowedFromWeb accepts; a chain holding any other runs
    // nothing. Returns false when the chain was refused, dropped or failed.
    bool RunLinkCommands(const QString &chain, commands::Sender sender);
    bool isRunning() const { return m_running; }

    // One command of a chain that is neither a conditional nor a score command.
    bool RunCommand(const QString &command, QString *error);
    // Scrolls WebBrowser1, or with a leading "_" the lower pane, to text or to the top.
    void FindInPane(const QString &text, bool find);
    void LeaveLevel();
    // Only the works folder's level, at its first page. When the works folder cannot be
    // read the levels stay as they were and error says why.
    bool RestartFromHome(QString *error = nullptr);

    // Document complete of WebBrowser1, first the part that needs no page text: caption,
    // playback button, "はじめ" button. True when the body is to be examined next
    // (ExaminePage with its HTML).
    bool pageLoaded(const QString &address); // WebBrowser1DocumentComplete
    void ExaminePage(const QString &address, const QString &bodyHtml);
    void ApplyLinkPage(const QString &bodyHtml, const QString &address);
    // WebBrowser1DownloadComplete: a load of the page browser ended, whether or not it
    // succeeded.
    void pageLoadEnded();
    // The playback button for the voice note of the page shown.
    void UpdatePlaybackButton();
    // The voice note of the page WebBrowser1 last finished loading (not of the caption,
    // which downloads and program starts overwrite): the first of its RecordingPaths that
    // exists, else RecordingPath; its letter case as on disk.
    QString ShownPageRecording() const;

private:
    // What each command word does, one entry per word in CommandWord's order.
    struct WordCall
    {
        const QString &command;
        const QStringList &words;
        QString *error;
    };
    struct WordHandler
    {
        commands::CommandWord word;
        bool (*run)(CommandRunner &runner, const WordCall &call);
    };
    static const WordHandler s_handlers[commands::kCommandWordCount];

    bool handleNavigation(commands::Pane pane, const commands::SortedTarget &sorted,
                          const QString &target, bool asWritten);
    bool runCommands(const QStringList &commands, QString *failed, QString *error);
    bool goTo(const QStringList &words, bool sub, QString *error);
    bool descend(const QString &folder, QString *error);
    bool reloadLevel(QString *error);
    void lookUp(const QString &word);
    // A link page with one ordinary link: the current tag takes the link's text and the
    // page browser shows the target.
    void forwardToLink(const QString &target, const QString &text);

    BookSession &m_session;
    SessionView &m_view;
    bool m_running = false;
    QString m_shownPage;
    int m_forwardHops = 0;
};

} // namespace norvix::session
