// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace norvix::reading {
class PageReading;
}

namespace norvix::app {

class PagePane;

// Furigana and read-aloud on the page and the lower pane, reached from the "読みやすく" panel
// and their keys in window; problems (a missing dictionary or voice) shown to
// the user. Owned by window.
reading::PageReading *connectPageReading(QWidget &window, PagePane &pane);

} // namespace norvix::app
