// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/mediamodule.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using norvix::media::loadMediaModule;

namespace {

// One program, so the cases run in order: a loaded module is kept for good.
TEST(MediaModule, NamesTheFileItCannotLoadThenLoadsTheBuiltModule)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(u"installed/norvix-media.so"_s);
    const QString broken =
        norvix::test::writeFile(dir.path(), u"beside/norvix-media.so"_s, "not a library");
    struct Case
    {
        QStringList places;
        QString named;
        QString reason;
    };
    const Case cases[] = {
        {{missing}, missing, u"ファイルがありません"_s},
        // The first place that holds a file is the one taken, and its reason told.
        {{dir.filePath(u"none.so"_s), broken, missing}, broken, u"ELF"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.places.join(u' ').toStdString());
        QString error;
        EXPECT_EQ(loadMediaModule(c.places, &error), nullptr);
        EXPECT_TRUE(error.startsWith(u"音と動画を扱う部品 "_s + c.named + u" を読み込めません（"_s))
            << error.toStdString();
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
    }

    const QStringList built =
        norvix::media::mediaModulePlaces(QStringLiteral(NORVIX_BUILD_DIR) + u"/src/app"_s);
    QString error;
    norvix::media::MediaModule *module = loadMediaModule(built, &error);
    ASSERT_NE(module, nullptr) << error.toStdString();
    EXPECT_EQ(loadMediaModule({missing}, &error), module);
    QWidget window;
    norvix::media::VideoPlayer *player = module->makePlayer(&window);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->asWidget()->parentWidget(), &window);
    EXPECT_NE(module->makeSounds(&window), nullptr);
}

} // namespace
