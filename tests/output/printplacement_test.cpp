// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/printplacement.h"

#include <gtest/gtest.h>

#include <cmath>

using norvix::output::printedPictureRect;
using norvix::output::PrinterGeometry;

namespace {

// Millimetres on the sheet of a length in device pixels, the driver's scale undone.
double mm(qint64 pixels, qint64 dpi, qint64 scale)
{
    return double(pixels) / dpi * 25.4 * (scale > 0 ? scale : 100) / 100;
}

// The expected left, top and width are the same for every row; only the height varies, as 176 *
// picture height / picture width. For 800 x 600 that is 132 mm.
struct PlacementCase
{
    const char *name;
    PrinterGeometry printer;
    QSize picture;
    double heightMm;
};

class PrintedPictureRect : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P(PrintedPictureRect, TwentyMillimetresInAndHundredSeventySixWide)
{
    const PlacementCase &c = GetParam();
    const QRect r = printedPictureRect(c.printer, c.picture);
    const qint64 s = c.printer.scale;
    // A truncated pixel at 300 dpi is 0.085 mm.
    const double tolerance = 0.1;
    // The rectangle is relative to the printable area, so the offset is added back to measure from
    // the sheet's edge. At 600 dpi, 20 mm is about 472 pixels, which an offset of 25 turns into a
    // left near 447.
    EXPECT_NEAR(mm(r.left() + c.printer.offsetX, c.printer.dpiX, s), 20, tolerance);
    EXPECT_NEAR(mm(r.top() + c.printer.offsetY, c.printer.dpiY, s), 20, tolerance);
    EXPECT_NEAR(mm(r.width(), c.printer.dpiX, s), 176, tolerance);
    // Wider tolerance, as the expected height may itself be rounded: 176 * 655 / 793 = 145.37 is
    // given as 145.4.
    EXPECT_NEAR(mm(r.height(), c.printer.dpiY, s), c.heightMm, 0.3);
}

// The 352 mm case is longer than an A4 sheet, so the height is not clamped. Different resolutions
// across and down show up swapped axes.
INSTANTIATE_TEST_SUITE_P(
    Printers, PrintedPictureRect,
    ::testing::Values(PlacementCase{"dpi300", {300, 300, 0, 0, 100}, {800, 600}, 132},
                      PlacementCase{"twiceAsWide", {600, 600, 25, 40, 100}, {1000, 500}, 88},
                      PlacementCase{"driverAtHalf", {600, 600, 0, 0, 50}, {1000, 500}, 88},
                      PlacementCase{"scaleZeroIsFull", {300, 300, 0, 0, 0}, {1000, 500}, 88},
                      // 32-bit products of the sums overflow from 1200 dpi on.
                      PlacementCase{"dpi1200Tall", {1200, 1200, 71, 71, 100}, {400, 800}, 352},
                      PlacementCase{"dpi4800", {4800, 2400, 0, 0, 25}, {793, 655}, 145.4}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PrintedPictureRectEdges, NothingForAnEmptyPictureOrPrinter)
{
    // A zero width leaves no proportion to derive the height from.
    EXPECT_TRUE(printedPictureRect({300, 300, 0, 0, 100}, {0, 500}).isEmpty());
    EXPECT_TRUE(printedPictureRect({300, 300, 0, 0, 100}, {500, 0}).isEmpty());
    EXPECT_TRUE(printedPictureRect({0, 0, 0, 0, 100}, {500, 500}).isEmpty());
}

} // namespace
