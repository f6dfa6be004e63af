// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/mediamodule.h"
#include "reading/modulespeech.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using norvix::media::loadMediaModule;

namespace {

// Read-aloud through the module, with no espeak-ng to say the sentence: the engine's
// failure, as the module's engine or the loader tells it.
QString readAloudFailure()
{
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    norvix::reading::ModuleSpeechEngine speech{norvix::reading::Voices()};
    qputenv("PATH", path);
    QSignalSpy failed(&speech, &norvix::reading::SpeechEngine::failed);
    speech.speak({{norvix::reading::SpokenPart::Language::Japanese, u"あ"_s}}, 1.0);
    return failed.size() == 1 ? failed.at(0).at(0).toString() : u"no failure"_s;
}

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

    // This test program has no module beside it.
    EXPECT_TRUE(readAloudFailure().contains(u"norvix-media.so"_s));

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
    // The module's own engine answers through the program's.
    EXPECT_TRUE(readAloudFailure().contains(u"espeak-ng"_s));
}

} // namespace
