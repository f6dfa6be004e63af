// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindowmedia.h"

#include "app/coverpane.h"
#include "app/pagepane.h"
#include "app/windowparts.h"
#include "commands/pagedecoration.h"
#include "media/mediamodule.h"
#include "navigation/levelstack.h"
#include "navigation/textconversions.h"
#include "session/booksession.h"
#include "session/commandrunner.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app {

// Records, plays and deletes the voice notes of pages and opens linked videos. The cover pane's
// two buttons and the link commands lead here, and each path first gets the media module's sounds
// or player, which are created on first use and then kept. A failed load is not remembered, so the
// next request tries again. The object is a child of the window and is destroyed with it.
MainWindowMedia::MainWindowMedia(WindowParts &window)
    : QObject(&window.dialogParent()), m_window(window)
{
    CoverPane &cover = window.coverPane();
    connect(&cover, &CoverPane::recordPressed, this, &MainWindowMedia::onRecordPressed);
    connect(&cover, &CoverPane::playPressed, this, &MainWindowMedia::onPlayPressed);
}

MainWindowMedia::~MainWindowMedia() = default;

media::MediaModule *MainWindowMedia::module(QString *error)
{
    QString reason;
    // Override cursors are stacked, so this call needs its matching restore below. The restore
    // comes before any message box, which would otherwise show the wait cursor.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    media::MediaModule *loaded = media::loadMediaModule(
        media::mediaModulePlaces(QCoreApplication::applicationDirPath()), &reason);
    QGuiApplication::restoreOverrideCursor();
    // The reason is reported once: written to error when the caller gave one, otherwise shown in a
    // box.
    if (!loaded && error)
        *error = reason;
    else if (!loaded)
        QMessageBox::critical(&m_window.dialogParent(), QApplication::applicationDisplayName(),
                              reason);
    return loaded;
}

media::Sounds *MainWindowMedia::sounds(QString *error)
{
    if (!m_notes) {
        // If the module fails to load, m_notes stays null and callers must test for that.
        if (media::MediaModule *loaded = module(error))
            m_notes = loaded->makeSounds(this);
    }
    return m_notes;
}

void MainWindowMedia::playSound(const QString &path)
{
    if (media::Sounds *notes = sounds())
        notes->playSound(path);
}

bool MainWindowMedia::recordSound(const QString &path, QString *error)
{
    QString reason;
    // The reason is collected locally, so a failed load shows no box here even when the caller
    // passed no error pointer.
    media::Sounds *notes = sounds(&reason);
    if (!notes) {
        if (error)
            *error = reason;
        return false;
    }
    const bool done = notes->record(&m_window.dialogParent(), path, error);
    // Runs after a failed recording too, so the play button is brought up to date in both cases.
    m_window.session().commands().UpdatePlaybackButton();
    return done;
}

bool MainWindowMedia::agreesToSharedRecording(const QString &recording, const QString &action)
{
    // The address is percent-encoded, while file names in the folder are not: a last segment of
    // page%201.html becomes "page 1.html" before it is compared and shown.
    const QString page = QUrl::fromPercentEncoding(
        navigation::UrlLastSegment(m_window.pagePane().pageAddress()).toUtf8());
    const QStringList others =
        commands::PagesSharingRecording(m_window.session().levels().topFolder(), page);
    // A recording used by this page alone needs no question.
    if (others.isEmpty())
        return true;
    // All four values go in through a single arg call, so a file name that happens to contain %2
    // is not taken for a placeholder.
    const QString text = tr("このページ %1 と、同じフォルダのページ %2 は、同じ録音 %3 "
                            "を使っています。%4してもいいですか")
                             .arg(page, others.join(tr("、", "between names in a list")),
                                  QFileInfo(recording).fileName(), action);
    return QMessageBox::question(&m_window.dialogParent(), QApplication::applicationDisplayName(),
                                 text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void MainWindowMedia::onRecordPressed()
{
    const QString recording = m_window.session().commands().ShownPageRecording();
    // Asked before recording starts, because a new recording would also change what the other
    // pages play.
    if (!agreesToSharedRecording(recording, tr("録音")))
        return;
    QString error;
    if (!recordSound(recording, &error))
        QMessageBox::critical(&m_window.dialogParent(), QApplication::applicationDisplayName(),
                              error);
}

void MainWindowMedia::onPlayPressed(Qt::MouseButton button)
{
    const QString recording = m_window.session().commands().ShownPageRecording();
    // The right button deletes; any other button starts or stops playback.
    if (button == Qt::RightButton) {
        if (!agreesToSharedRecording(recording, tr("削除")))
            return;
        media::Sounds *notes = sounds();
        // The play button is switched off only after the deletion was confirmed and carried out.
        if (notes && notes->confirmAndDelete(&m_window.dialogParent(), recording))
            m_window.coverPane().setPlayback(false, tr("録音した音の再生"));
        return;
    }
    if (media::Sounds *notes = sounds())
        notes->togglePlayback(recording);
}

void MainWindowMedia::openPlayer(const QString &path, const QString &caption)
{
    if (path.isEmpty())
        return;
    // Stops a voice note before the video starts. m_notes is tested directly, since calling
    // sounds() would load the module just to stop nothing.
    if (m_notes)
        m_notes->stop();
    // The QPointer turns null when the widget is destroyed, and a new player is then made.
    // m_player is a plain pointer and may be used only while m_playerWidget is set.
    if (!m_playerWidget) {
        media::MediaModule *loaded = module();
        if (!loaded)
            return;
        m_player = loaded->makePlayer(&m_window.dialogParent());
        m_playerWidget = m_player->asWidget();
    }
    // The link was clicked where the pointer still is.
    m_player->openVideo(path, caption, QCursor::pos());
}

void MainWindowMedia::closePlayer()
{
    // A player widget without a title is left as it is.
    if (m_playerWidget && !m_playerWidget->windowTitle().isEmpty())
        m_playerWidget->close();
}

} // namespace norvix::app
