/*
 * Runs the textbook check without a window: reads the arguments, picks the folder, has
 * housekeeping check it and writes one report. Wrong arguments and an unreadable folder end the
 * run before anything goes to out, so a script reading the report never gets a message mixed into
 * it.
 */
#include "app/checkcommand.h"

#include "housekeeping/bookcheck.h"

#include <QDir>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app::checkcommand {

bool requested(const QStringList &arguments)
{
    return arguments.contains(u"--check"_s);
}

int run(const QStringList &arguments, const QString &launcherWorksFolder, bool japanese,
        QTextStream &out, QTextStream &err)
{
    QString book;
    bool json = false;
    for (const QString &argument : arguments) {
        if (argument == u"--check"_s || argument == u"--format=text"_s)
            continue;
        if (argument == u"--format=json"_s) {
            // Only the first plain argument can be the folder; a second one, or an unknown option,
            // ends with the usage line.
            json = true;
        } else if (argument.startsWith(u'-') || !book.isEmpty()) {
            err << (japanese ? u"使い方: norvix --check [教科書のフォルダ] [--format=json|text]"_s
                             : u"usage: norvix --check [BOOK] [--format=json|text]"_s)
                << Qt::endl;
            return 2;
        } else {
            book = argument;
        }
    }
    if (book.isEmpty())
        book = launcherWorksFolder;
    // A relative folder is resolved against the current directory. No result means that the folder
    // could not be read, which differs from a result that lists errors.
    const auto check = housekeeping::checkBook(QDir(book).absolutePath());
    if (!check) {
        err << (japanese ? u"フォルダを読めません: %1"_s : u"Cannot read the folder %1"_s)
                   .arg(QDir::toNativeSeparators(book))
            << Qt::endl;
        return 2;
    }
    if (json) {
        out.flush();
        out << QString::fromUtf8(housekeeping::jsonReport(*check, japanese));
    } else {
        out << housekeeping::textReport(*check, japanese);
    }
    out.flush();
    return housekeeping::checkExitCode(check);
}

} // namespace norvix::app::checkcommand
