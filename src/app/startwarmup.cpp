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

QFuture<void> &textTables()
{
    static QFuture<void> future;
    return future;
}

QFuture<void> &fontsAndBus()
{
    static QFuture<void> future;
    return future;
}

// Runs inside the application object's constructor, once the window system's connection
// and font database exist but well before the constructor ends.
void beginInsideApplication()
{
    // The font database needs the window system's part of the application.
    if (fontsAndBus().isValid() || QGuiApplication::platformName().isEmpty())
        return;
    fontsAndBus() = QtConcurrent::run([] {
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
    // Whoever asks for the tables while they are made waits for them.
    textTables() = QtConcurrent::run([] { platform::ShiftJisTables::get(); });
    qAddPreRoutine(beginInsideApplication);
}

void finishBeforeEngine()
{
    textTables().waitForFinished();
    fontsAndBus().waitForFinished();
}

} // namespace norvix::app::startwarmup
