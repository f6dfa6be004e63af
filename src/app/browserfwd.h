// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace norvix::browser {
class Browser;
struct NavigationRequest;
} // namespace norvix::browser

namespace norvix::app {
// The browser wrapper is a library of its own; the window code names it as its own.
using browser::Browser;
using browser::NavigationRequest;
} // namespace norvix::app
