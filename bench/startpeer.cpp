// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up bench's peer: the least Qt WebEngine program that shows a page. It prints
// "loaded" once the page has loaded and ends, so that run-benches.py can time it beside
// Norvix showing the same page. Optional width and height give its window the size of
// Norvix's (compositing the window's first frame costs by its area).
#include <QApplication>
#include <QWebEngineView>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QWebEngineView view;
    QObject::connect(&view, &QWebEngineView::loadFinished, &app, [](bool ok) {
        std::printf(ok ? "loaded\n" : "failed\n");
        std::fflush(stdout);
        QCoreApplication::exit(ok ? 0 : 1);
    });
    const int width = argc >= 4 ? std::atoi(argv[2]) : 900;
    const int height = argc >= 4 ? std::atoi(argv[3]) : 700;
    view.resize(width, height);
    view.show();
    view.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    return app.exec();
}
