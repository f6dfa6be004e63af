// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace norvix::app {

class WindowParts;

// Shows the window "教科書の点検" for the works folder (one window, raised when open); a
// click on a problem shows its page in the main window.
void showBookCheck(WindowParts &window);

} // namespace norvix::app
