// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/pagezoom.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace norvix::output::pagezoom {

namespace {

constexpr std::array kSteps{0.25, 0.33, 0.5,  0.67, 0.75, 0.8, 0.9, 1.0, 1.1,
                            1.25, 1.5,  1.75, 2.0,  2.5,  3.0, 4.0, 5.0};

} // namespace

double stepped(double zoom, int steps)
{
    if (steps == 0)
        return 1.0;
    // From a factor between two steps the first step goes to the next one on the way.
    const auto up = std::upper_bound(kSteps.begin(), kSteps.end(), zoom + 1e-6);
    const auto down = std::lower_bound(kSteps.begin(), kSteps.end(), zoom - 1e-6);
    const long from = steps > 0 ? (up - kSteps.begin()) - 1 : (down - kSteps.begin());
    const long to = std::clamp<long>(from + steps, 0, long(kSteps.size()) - 1);
    return kSteps[std::size_t(to)];
}

std::optional<double> parse(const QString &text)
{
    bool ok = false;
    const double zoom = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(zoom) || zoom < smallest || zoom > largest)
        return std::nullopt;
    return zoom;
}

} // namespace norvix::output::pagezoom
