// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/commandhost.h"
#include "commands/commandwords.h"
#include "commands/linktarget.h"

#include <QString>
#include <QStringList>

namespace norvix::commands {

// Runs link commands and reacts to the navigations and loaded documents of the main
// window's browsers, through the host.
//
// One chain at a time: commands may wait in a modal window (LOOK, error boxes, started
// programs), and a chain that arrives meanwhile (page script, a forwarding link page)
// is dropped rather than run inside the first one, so the level stack only ever
// changes under one chain.
class CommandRunner final
{
public:
    explicit CommandRunner(CommandHost &host) : m_host(host) {}

    // BeforeNavigate2 of WebBrowser1 and WebBrowser2 (and, after returning to the works
    // folder level, WebBrowser4). Returns the cancel flag. Only counters change here;
    // everything else runs deferred through the host. asWritten: the target's chain is
    // the text the page wrote, not the engine's resolving of it; a chain that lost its
    // first command in that resolving runs nothing.
    // WebBrowser1BeforeNavigate2:
    bool decideNavigation(Browser browser, const QString &target, bool asWritten = false);
    // WebBrowser4BeforeNavigate2:
    bool decideLowerPaneNavigation(const QString &target, bool asWritten = false);

    // Runs a chain (the commands after the first "$", ending with ","). A page from the
    // web may only use the words AllowedFromWeb accepts; a chain holding any other runs
    // nothing. Returns false when the chain was refused, dropped or failed.
    bool RunLinkCommands(const QString &chain, Sender sender);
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
    void pageDownloadFinished(); // WebBrowser1DownloadComplete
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
        CommandWord word;
        bool (*run)(CommandRunner &runner, const WordCall &call);
    };
    static const WordHandler s_handlers[kCommandWordCount];

    bool handleNavigation(Browser browser, const SortedTarget &sorted, const QString &target,
                          bool asWritten);
    bool runCommands(const QStringList &commands, QString *failed, QString *error);
    bool goTo(const QStringList &words, bool sub, QString *error);
    bool descend(const QString &folder, QString *error);
    bool reloadLevel(QString *error);
    void lookUp(const QString &word);

    CommandHost &m_host;
    bool m_running = false;
    QString m_shownPage;
    int m_forwardHops = 0;
};

} // namespace norvix::commands
