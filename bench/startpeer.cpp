// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up bench's peer: the least Qt WebEngine program that shows a page. It prints
// "loaded" once the page has loaded and "painted" once its first frame is on screen, and
// ends, so that run-benches.py can time it beside Norvix showing the same page. Optional width and
// height give its window the size of Norvix's (compositing the window's first frame costs by its
// area).
#include <QApplication>
#include <QEvent>
#include <QWebEngineView>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QWebEngineView view;
    // After the page has loaded, the next paint of the page's surface: its first frame on
    // screen, as Norvix's log notes it.
    struct FirstPaint final : QObject
    {
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && awaited) {
                awaited = false;
                QMetaObject::invokeMethod(
                    this,
                    [] {
                        std::printf("painted\n");
                        std::fflush(stdout);
                        QCoreApplication::exit(0);
                    },
                    Qt::QueuedConnection);
            }
            return false;
        }
        bool awaited = false;
    } firstPaint;
    QObject::connect(&view, &QWebEngineView::loadFinished, &app, [&view, &firstPaint](bool ok) {
        std::printf(ok ? "loaded\n" : "failed\n");
        std::fflush(stdout);
        if (!ok)
            QCoreApplication::exit(1);
        firstPaint.awaited = true;
        for (QWidget *child : view.findChildren<QWidget *>())
            child->installEventFilter(&firstPaint);
    });
    const int width = argc >= 4 ? std::atoi(argv[2]) : 900;
    const int height = argc >= 4 ? std::atoi(argv[3]) : 700;
    view.resize(width, height);
    view.show();
    view.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    return app.exec();
}
