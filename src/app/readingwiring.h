// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMenu;
class QWidget;

namespace norvix::reading {
class PageReading;
}

namespace norvix::app {

class PagePane;

// Furigana and read-aloud on the page and the lower pane, reached from the pane's menu
// (paneMenu) and their keys in window; problems (a missing dictionary or voice) shown to
// the user. Owned by window.
reading::PageReading *connectPageReading(QWidget &window, PagePane &pane, QMenu &paneMenu);

} // namespace norvix::app
