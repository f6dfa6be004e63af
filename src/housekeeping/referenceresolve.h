// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "housekeeping/references.h"

#include <QString>

namespace norvix::housekeeping {

// Resolves a reference's path as written (character references and percent escapes
// decoded, "\" as "/" and letter case as a last resort) from base, and a file reached
// through a folder link to the real file: under book's path when the link stays inside
// book. Within a reading (ReadingCache) the answers are kept.
void resolve(Reference &ref, const QString &pathText, const QString &base, const QString &book);

} // namespace norvix::housekeeping
