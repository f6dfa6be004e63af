#include "app/startup.h"
#include "navigation/levelstack.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication::setApplicationName(u"Norvix"_s);
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(u"Norvix"_s);

    QStringList args = QApplication::arguments();
    const QString argv0 = args.isEmpty() ? QString::fromLocal8Bit(argv[0]) : args.takeFirst();
    const auto start = norvix::app::deriveStartup(argv0, args, QDir::currentPath(),
                                                  qEnvironmentVariable("PATH"));
    QApplication::setApplicationDisplayName(start.applicationTitle);

    norvix::navigation::LevelStack levels(start.albumMode);
    QDir().mkpath(start.WorksFolder);
    QString error;
    QTextStream out(stdout);
    if (!levels.LoadLevel(start.WorksFolder, 0, true, &error)) {
        QTextStream(stderr) << error << Qt::endl;
        return 1;
    }
    out << start.applicationTitle << u": "_s << start.WorksFolder << Qt::endl;
    const auto &level = levels.top();
    for (qsizetype i = 0; i < level.pages.size(); ++i)
        out << level.pages.at(i) << u"\t"_s << level.titles.at(i) << Qt::endl;
    return 0;
}
