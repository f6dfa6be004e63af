// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "housekeeping/bookcheck.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace norvix::housekeeping {

struct UsedFiles;

// What the checks across pages need of a page's link commands: its calls and returns (for
// the RETURNs no GOSUB reaches) and its LOOK words.
struct PageCalls
{
    QStringList gosubNames;
    int returnLine = 0; // the first RETURN
    bool looksUp = false;
    QList<std::pair<QString, int>> lookWords; // with their lines
    QString title; // the title the search listing would hold; empty when it leaves it out
};

// What checking one page found.
struct PageResult
{
    QList<Problem> problems; // by kind, then by line
    PageCalls calls;
    QString folder;
    QString recording; // of a tag page (whether or not it exists)
};

// Reads and checks one page of the works folder, noting the files it uses.
PageResult checkPage(const QString &page, const QString &worksFolder, UsedFiles &used);

struct Reference;
// The problem of a reference to a missing file: the path as text writes it (the
// reference's value when text is null) and where it was looked for.
Problem missingFileProblem(const Reference &ref, const QString &text, const QString &page,
                           const QString &worksFolder);

// The page with its quiz blocks generated afresh from its quiz markup.
QString regeneratedQuiz(const QString &text);

} // namespace norvix::housekeeping
