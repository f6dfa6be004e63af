// SPDX-License-Identifier: GPL-3.0-or-later
// notr-file: each text stands beside its English one
#include "app/checkcommand.h"

#include "housekeeping/bookcheck.h"
#include "platform/files.h"

#include <QDir>
#include <QFileDevice>
#include <QIODevice>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <new>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app::checkcommand {

namespace {

bool holdsPages(const QString &folder)
{
    return !QDir(folder).entryList({u"*.htm*"_s}, QDir::Files).isEmpty();
}

// Whether folder is book or lies inside it, links resolved.
bool isWithin(const QString &folder, const QString &book)
{
    const QString real = platform::resolvedPath(folder);
    const QString realBook = platform::resolvedPath(book);
    return real == realBook || platform::liesInside(real, realBook);
}

} // namespace

int run(QString book, bool json, const QString &launcherWorksFolder, bool japanese,
        QTextStream &out, QTextStream &err)
{
    // Run with no folder from inside another book, the launcher's book is still the one
    // checked, and the report says so: a teacher there may have meant the book at hand.
    QString chosen;
    if (book.isEmpty()) {
        book = launcherWorksFolder;
        const QString here = QDir::currentPath();
        if (holdsPages(here) && !isWithin(here, book))
            chosen = japanese ? u"（フォルダの指定がないため、起動した名前の教科書を点検しました。"
                                u"今のフォルダ %1 を点検するには: --check .）"_s.arg(
                                    QDir::toNativeSeparators(here))
                              : u"(No folder was named, so the book of the name the program was "
                                u"started under was checked. To check the current folder %1: "
                                u"--check .)"_s.arg(QDir::toNativeSeparators(here));
    }
    // Whatever the book holds, the exit code stays one of the three.
    try {
        const auto check = housekeeping::checkBook(QDir(book).absolutePath());
        if (!check) {
            err << (japanese ? u"フォルダを読めません: %1"_s : u"Cannot read the folder %1"_s)
                       .arg(QDir::toNativeSeparators(book))
                << Qt::endl;
            return 2;
        }
        if (json) {
            if (!chosen.isEmpty())
                err << chosen << Qt::endl;
            out.flush();
            if (QIODevice *device = out.device())
                housekeeping::writeJsonReport(*check, japanese, *device);
            else
                out << QString::fromUtf8(housekeeping::jsonReport(*check, japanese));
        } else {
            housekeeping::writeTextReport(*check, japanese, out, chosen);
        }
        // The report may have gone to the stream's device itself (JSON).
        for (QTextStream *stream : {&out, &err}) {
            stream->flush();
            if (auto *file = qobject_cast<QFileDevice *>(stream->device()))
                file->flush();
        }
        // The process ends with the report. The system takes the check's memory back at
        // once, where freeing a large book's problems one by one takes tens of milliseconds.
        std::fflush(nullptr);
        std::_Exit(housekeeping::checkExitCode(check));
    } catch (const std::bad_alloc &) {
        out.flush();
        err << (japanese ? u"メモリが足りないため、点検を終えられませんでした: %1"_s
                         : u"Not enough memory to finish checking %1"_s)
                   .arg(QDir::toNativeSeparators(book))
            << Qt::endl;
        return 2;
    }
}

} // namespace norvix::app::checkcommand
