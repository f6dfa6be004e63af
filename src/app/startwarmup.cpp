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
// is made (and has done its own changes to the environment) but well before the
// constructor ends.
void beginInsideApplication()
{
    // The font database needs the window system's part of the application.
    if (!started().isEmpty() || QGuiApplication::platformName().isEmpty())
        return;
    // Whoever asks for the tables while they are made waits for them.
    started() << QtConcurrent::run([] { platform::ShiftJisTables::get(); });
    started() << QtConcurrent::run([] {
        // All shared by the threads and guarded inside Qt. Reading any picture (the
        // panes' icons) loads every picture plugin first.
        QFontDatabase::families();
        QDBusConnection::sessionBus();
        QImageReader::supportedImageFormats();
    });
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
