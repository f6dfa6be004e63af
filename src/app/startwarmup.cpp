// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startwarmup.h"

#include "platform/sjistables.h"

#include <QDBusConnection>
#include <QFontDatabase>
#include <QFuture>
#include <QGuiApplication>
#include <QImageReader>
#include <QtConcurrent>

namespace norvix::app::startwarmup {

namespace {

QList<QFuture<void>> &started()
{
    static QList<QFuture<void>> futures;
    return futures;
}

// Runs inside the application object's constructor, once the window system's part of it
// is made (and has done its own changes to the environment).
void beginInsideApplication()
{
    // The font database needs the window system's part of the application.
    if (!started().isEmpty() || QGuiApplication::platformName().isEmpty())
        return;
    // Whoever asks for the tables while they are made waits for them.
    // Each on a thread of its own: the application object is made by the time they
    // start, so the window waits for the longest of them. All are shared by the threads
    // and guarded inside Qt. Reading any picture (the panes' icons) loads every picture
    // plugin first.
    started() << QtConcurrent::run([] { platform::ShiftJisTables::get(); });
    started() << QtConcurrent::run([] { QFontDatabase::families(); });
    started() << QtConcurrent::run([] { QDBusConnection::sessionBus(); });
    started() << QtConcurrent::run([] { QImageReader::supportedImageFormats(); });
}

} // namespace

void beginBeforeApplication()
{
    qAddPreRoutine(beginInsideApplication);
}

void finishBeforeEngine()
{
    for (QFuture<void> &future : started())
        future.waitForFinished();
}

} // namespace norvix::app::startwarmup
