// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// How large the page itself is drawn (the engine's zoom factor), stepped as web browsers
// step it. The engine ignores factors outside 0.25..5.0 instead of clamping them.
namespace norvix::output::pagezoom {

constexpr double smallest = 0.25;
constexpr double largest = 5.0;

// zoom moved by steps along the usual steps (25 %, 33 %, 50 %, … 100 %, 110 %, … 500 %);
// 0 steps: back to 100 %.
double stepped(double zoom, int steps);
// The factor a remembered text holds; nothing for an unreadable or out-of-range text.
std::optional<double> parse(const QString &text);

} // namespace norvix::output::pagezoom
