// Draws the program's icon (an SVG) as the PNG sizes of the hicolor theme at build time,
// through Qt's own SVG image plug-in, so the build needs no drawing program.
//   norvix_render_icon ICON.svg SIZE OUT.png [SIZE OUT.png ...]
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    QTextStream err(stderr);
    if (args.size() < 3 || args.size() % 2 == 0) {
        err << "usage: norvix_render_icon ICON.svg SIZE OUT.png [SIZE OUT.png ...]\n";
        return 2;
    }
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        bool number = false;
        const int size = args.at(i).toInt(&number);
        if (!number || size <= 0) {
            err << "not a size: " << args.at(i) << '\n';
            return 2;
        }
        QImageReader reader(args.first(), "svg");
        reader.setScaledSize(QSize(size, size));
        const QImage image = reader.read();
        if (image.isNull()) {
            err << args.first() << ": " << reader.errorString() << '\n';
            return 1;
        }
        if (!image.save(args.at(i + 1), "PNG")) {
            err << "cannot write " << args.at(i + 1) << '\n';
            return 1;
        }
    }
    return 0;
}
