// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace norvix::reading {
class PageReading;
}

namespace norvix::app {

class PagePane;
class ReadingAids;

// Furigana and read-aloud on the page and the lower pane, asked for from the "読みやすく"
// panel of aids (and F8 / Shift+F8 in window), following the learner's choice; problems
// (a missing dictionary or voice) shown in the panel and to the user. Owned by window.
reading::PageReading *connectPageReading(QWidget &window, PagePane &pane, ReadingAids &aids);

} // namespace norvix::app
