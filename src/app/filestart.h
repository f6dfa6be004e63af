// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/startup.h"

#include <QStringList>

// The two starts that make pages before (or instead of) the window.
namespace norvix::app {

// Batch start: the command line's files become pages of the works folder (a picture meant
// as an icon first makes the book's launcher instead). Every file that did not go in gets
// a line in messages. Returns the exit code: 0 only when every file went in.
int convertCommandLineFiles(const StartupInfo &start, QStringList &messages);

// Album start: the pictures of the program's folder that the album filter takes get their
// pages, where a page is missing. Returns a line per picture that failed.
QStringList makeAlbumPages(const StartupInfo &start);

} // namespace norvix::app
