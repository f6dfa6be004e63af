// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/mediamodule.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace norvix::app {

class WindowParts;

// The main window's voice notes, sound links and player window: the record and play
// buttons of the cover pane (hROKUONClick, hSAISEIMouseDown), PlayWaveLink and the video
// links of the commands, and the player's closing whenever a page is shown.
class MainWindowMedia final : public QObject
{
    Q_OBJECT
public:
    explicit MainWindowMedia(WindowParts &window);
    ~MainWindowMedia() override;

    // RecordSound: records into path (the record button, the WAV command), then refreshes
    // the play button. False with error when recording could not happen.
    bool recordSound(const QString &path, QString *error);
    // ShowCurrentPage closes the player when it shows something.
    void closePlayer();
    // Sound and video links.
    void playSound(const QString &path);
    void openPlayer(const QString &path, const QString &caption);

private:
    // The media module's voice notes, loaded on the first call (a wait cursor meanwhile);
    // null when the module cannot be loaded, the reason in error or else shown.
    media::Sounds *sounds(QString *error = nullptr);
    media::MediaModule *module(QString *error = nullptr);
    void onRecordPressed();
    void onPlayPressed(Qt::MouseButton button);
    // Whether the user goes on when other pages of the folder share the shown page's
    // recording (the order prefix does not count in its name).
    bool agreesToSharedRecording(const QString &recording, const QString &action);

    WindowParts &m_window;
    media::Sounds *m_notes = nullptr;       // owned by this
    media::VideoPlayer *m_player = nullptr; // Form6, owned by the window
    QPointer<QWidget> m_playerWidget;
};

} // namespace norvix::app
