// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/galleries.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using norvix::media::BuildGalleryIndex;
using norvix::test::readBytes;
using norvix::test::writeFile;

namespace {

struct Picture
{
    QString name;
    QSize size;
    QRgb colour;
};

// Returns nothing because it uses ASSERT_TRUE, which a failed save leaves by a plain return.
void savePicture(const QString &folder, const Picture &p)
{
    QImage image(p.size, QImage::Format_RGB32);
    image.fill(p.colour);
    ASSERT_TRUE(image.save(folder + u'/' + p.name, "BMP"));
}

TEST(Galleries, SheetHoldsThePicturesOnTheGridAndTheIndexTheirNames)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u"/Button"_s;
    QDir().mkpath(folder);
    // In name order; sizes scale to 36 px high: 100x50 -> 72, 10x40 -> 9, 60x36 -> 60.
    const QList<Picture> pictures{
        {u"a.bmp"_s, {100, 50}, qRgb(200, 0, 0)},  {u"B.bmp"_s, {10, 40}, qRgb(0, 160, 0)},
        {u"c.bmp"_s, {60, 36}, qRgb(0, 0, 220)},   {u"d.bmp"_s, {36, 36}, qRgb(120, 120, 0)},
        {u"e.bmp"_s, {20, 72}, qRgb(0, 120, 120)}, {u"f.bmp"_s, {50, 50}, qRgb(90, 0, 90)},
        {u"g.bmp"_s, {40, 20}, qRgb(10, 20, 30)},
    };
    for (const Picture &p : pictures)
        savePicture(folder, p);
    writeFile(folder, u"broken.jpg"_s, "not a picture");
    writeFile(folder, u"notes.txt"_s, "not in the gallery");
    writeFile(folder, u"thumb.bmp"_s, "old sheet");

    ASSERT_TRUE(BuildGalleryIndex(folder));
    // The order ignores case, as B stands between a and c. The unreadable JPEG, the text file and
    // the old sheet are not listed.
    EXPECT_EQ(readBytes(folder + u"/index.txt"_s), "a.bmp B.bmp c.bmp d.bmp e.bmp f.bmp g.bmp\r\n");
    // Converted to the format of the expected image, so that pixels compare as plain equal numbers
    // whatever depth the file was saved in.
    const QImage sheet = QImage(folder + u"/thumb.bmp"_s).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(sheet.size(), QSize(223, 219));

    // The sheet as it should be: white, each picture's rectangle in its colour, and the
    // name strips (checked apart) below.
    QImage expected(223, 219, QImage::Format_RGB32);
    expected.fill(Qt::white);
    QList<QRect> names;
    for (int k = 0; k < pictures.size(); ++k) {
        const Picture &p = pictures[k];
        // Three columns and as many rows as needed, both 70 px apart: picture 4 (e.bmp) has column
        // 1 and row 1, so x is 86 and its top is 12 + 70 = 82.
        const int x = 16 + 70 * (k % 3);
        const int y = 70 * (k / 3);
        // Integer scaling to a height of 36: e.bmp is 20 * 36 / 72 = 10 wide. A picture wider than
        // 70 reaches into the next column: a.bmp covers x 16 to 87 while B.bmp starts at 86, so
        // painting in list order lets the later picture win.
        const QRect drawn(x, 12 + y, p.size.width() * 36 / p.size.height(), 36);
        for (int py = drawn.top(); py <= drawn.bottom(); ++py)
            for (int px = drawn.left(); px <= drawn.right() && px < 223; ++px)
                expected.setPixel(px, py, p.colour);
        names.append(QRect(x, 54 + y, 50, 10));
    }
    // Differences are counted and checked once, so a shifted sheet gives one failure and not
    // thousands.
    int wrong = 0;
    for (int y = 0; y < 219; ++y)
        for (int x = 0; x < 223; ++x) {
            const bool inName = std::any_of(names.cbegin(), names.cend(),
                                            [&](const QRect &r) { return r.contains(x, y); });
            if (!inName && sheet.pixel(x, y) != expected.pixel(x, y))
                ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    for (const QRect &r : std::as_const(names)) {
        // How letters are drawn depends on the font, so a name strip needs just one dark pixel to
        // count as written.
        bool ink = false;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ink = ink || qGray(sheet.pixel(x, y)) < 128;
        EXPECT_TRUE(ink) << r.x() << "," << r.y();
    }
}

TEST(Galleries, EmptyAndMissingGalleriesDoNotStopTheOthers)
{
    QTemporaryDir dir;
    const QString mwex = dir.path() + u"/MWEX"_s;
    const QString empty = mwex + u"/Graphics/Button"_s;
    const QString shapes = mwex + u"/Graphics/Shape"_s;
    // A sheet left from earlier, in a gallery that has no pictures now: the refresh has to remove
    // it and write an index of one empty line.
    writeFile(empty, u"thumb.bmp"_s, "old sheet");
    QDir().mkpath(shapes);
    savePicture(shapes, {u"star.bmp"_s, {36, 36}, qRgb(0, 0, 0)});

    EXPECT_TRUE(norvix::media::RefreshGalleries(mwex).isEmpty());
    EXPECT_EQ(readBytes(empty + u"/index.txt"_s), "\r\n");
    EXPECT_FALSE(QFileInfo::exists(empty + u"/thumb.bmp"_s));
    // A gallery folder that is missing stays missing; the refresh does not create it.
    EXPECT_FALSE(QFileInfo::exists(mwex + u"/Graphics/Landscape1"_s));
    EXPECT_EQ(readBytes(shapes + u"/index.txt"_s), "star.bmp\r\n");
    // One row makes a sheet 73 high, where the three rows of the test above make 219, and the
    // width stays 223 even for a single picture.
    EXPECT_EQ(QImage(shapes + u"/thumb.bmp"_s).size(), QSize(223, 73));
}

} // namespace
