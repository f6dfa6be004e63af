// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/commandtypes.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace norvix::session {

// The page a session wants shown.
struct ShownPage
{
    enum class Kind {
        Level,     // the current entry of the top level
        Help,      // the level has no pages: its folder's help, else the program's own
        Forwarded, // a link page's one link: its target under the current tag
    };
    Kind kind = Kind::Level;
    // Where the page browser goes: url, else address as the browser reads a typed one;
    // neither when navigate is false.
    QUrl url;
    QString address;
    // The current tag and whether it is shown in full (FullShow).
    int index = 0;
    bool fullShow = true;
    // false: only the tags' colours follow the current index, the page stays.
    bool navigate = true;
    // Level and Forwarded: the window's caption; Forwarded: the current tag's new caption.
    QString caption;
    QString tagCaption;
};

// A change of the controls around the page; only what is set changes.
struct ControlChange
{
    std::optional<QString> caption;
    std::optional<commands::BackButton> backButton;
    std::optional<bool> playbackEnabled;
    QString playbackHint;
    std::optional<bool> historyActive; // the footer's back, refresh and forward panels
    std::optional<bool> lookActive;
    std::optional<QString> learnerName;
    bool focusCurrentTag = false;
    bool hidePageScrollBars = false;
    bool reloadPage = false; // the page shown read again from its file
};

// Text found and shown in one of the centre panes.
struct PaneFind
{
    commands::Pane pane = commands::Pane::Page;
    // The lower pane's new height; unset leaves it as it is.
    std::optional<int> lowerHeight;
    // Unset: the pane scrolls to its top. Else the text is found, selected and shown;
    // when missing, fallback the same way; when both are missing the end of the page.
    std::optional<QString> text;
    QString fallback;
};

// What the view can tell the session about itself.
struct ViewFacts
{
    bool showsPages = true; // false while closing, or once the browsers are gone
    QString pageAddress;    // LocationURL of each browser
    QString lowerAddress;
    QString coverAddress;
    int centreHeight = 0;
    QString caption;
};

enum class MediaKind { Sound, Video, MicroWorlds };

// How a book session shows what it does: the main window for the teacher's program, a
// pupil's pages for a server. Every method runs on the session's thread.
class SessionView
{
public:
    virtual ~SessionView() = default;

    virtual ViewFacts facts() const = 0;
    virtual void showPage(const ShownPage &page) = 0;
    // The tags of the session's top level.
    virtual void rebuildTags() = 0;
    virtual void showInPane(const PaneFind &find) = 0;
    // The lower pane below a quiz page shows address.
    virtual void showLowerPage(const QString &address) = 0;
    virtual void updateControls(const ControlChange &change) = 0;
    // A refusal or what an action did, until clicked away.
    virtual void showNotice(const QString &text) = 0;
    // A failure the user must acknowledge.
    virtual void showError(const QString &text) = 0;
    // LOOK: the titles matching word; a result only when the user took one.
    virtual std::optional<commands::SearchResult> askTitles(const QString &word) = 0;
    virtual void openMedia(MediaKind kind, const QString &path, const QString &caption) = 0;
    // WAV, PAINT, dir, SAVE, COPY and program starts: they need the desktop. A view that
    // cannot run them says so through error and returns false.
    virtual bool runFileCommand(const QStringList &words, QString *error) = 0;
    // The window at the size of a fresh start, the page without a snapshot.
    virtual void restoreHomeLayout() = 0;
    // Runs work from the event loop, after the engine callback that asked for it.
    virtual void defer(std::function<void()> work) = 0;
};

} // namespace norvix::session
