// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace norvix::test {

// Pages to run the editor's reader and writer over: the sample textbook's pages, pages
// written by hand the way teachers write them, and generated pages mixing the layout's
// elements with everything else a page may hold (hostile pieces too: tags split over lines,
// stray "<", comments and generated markers cut short, elements without closing tags, every
// kind of line end), in Shift_JIS, UTF-8 and UTF-8 with BOM.
// Writes them into folder (one level, no sub-folders) and returns their file names.
QStringList writePageCorpus(const QString &folder);

// The generated pages of the corpus alone, as texts: count of them from seed.
QStringList generatedPages(int count, quint32 seed);

} // namespace norvix::test
