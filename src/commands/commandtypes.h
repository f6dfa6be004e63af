// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace norvix::commands {

// Which of the main window's browsers: the page (WebBrowser1), the lower pane below it
// (WebBrowser2) and the cover (WebBrowser4). A text search works in the first two.
enum class Pane { Page, Lower, Cover };

// Who sent a command chain. Only local (file:) pages may use the words that start
// programs, write files or change the learner's record.
enum class Sender { Local, Web };

// The "はじめ" button above the tag pane.
struct BackButton
{
    enum class Glyph { UpArrow, ReturnArrow };
    Glyph glyph = Glyph::UpArrow;
    QString caption;
    QString hint;
    bool operator==(const BackButton &) const = default;
};

// The result of a title search run from LOOK: paths relative to the works folder and
// their titles, line for line.
struct SearchResult
{
    QStringList paths;
    QStringList titles;
};

} // namespace norvix::commands
