// The start-up bench's peer: the least Qt WebEngine program that shows a page. It prints
// "loaded" once the page has loaded and ends, so that run-benches.py can time it beside
// Norvix showing the same page.
#include <QApplication>
#include <QWebEngineView>

#include <cstdio>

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
    view.resize(900, 700);
    view.show();
    view.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    return app.exec();
}
