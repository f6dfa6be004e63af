// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/rendering.h"

#include <gtest/gtest.h>

using norvix::browser::rendering::currentDisplay;
using norvix::browser::rendering::DisplayFacts;
using norvix::browser::rendering::drawInSoftware;

namespace {

// Checks when drawing should be done in software. The table test passes hand-built display facts
// to drawInSoftware, so its rows need no display, while the last test asks the running X server
// through currentDisplay. Of the three extension lists, all have GLX; the first has nothing beside
// it that points to direct rendering, the second adds DRI2 and DRI3, the third NV-GLX.
const QList<QByteArray> kVirtualServer = {"BIG-REQUESTS", "MIT-SHM", "RENDER", "GLX"};
const QList<QByteArray> kGraphicsCard = {"BIG-REQUESTS", "DRI2", "DRI3", "GLX", "Present"};
const QList<QByteArray> kOwnDriver = {"BIG-REQUESTS", "GLX", "NV-GLX"};

struct Case
{
    const char *what;
    DisplayFacts facts;
    bool software;
};

// The defaults stand for no platform named, no override and nothing configured, so a row spells
// out just what differs. std::nullopt means no answer from a server, which is distinct from an
// empty list.
DisplayFacts facts(std::optional<QList<QByteArray>> extensions, QByteArray platform = {},
                   QByteArray override = {}, bool configured = false, bool softwareGl = false)
{
    DisplayFacts f;
    f.platform = std::move(platform);
    f.renderingConfigured = configured;
    f.override = std::move(override);
    f.softwareOpenGl = softwareGl;
    f.extensions = std::move(extensions);
    return f;
}

} // namespace

TEST(Rendering, SoftwareOnlyWhereTheDisplayHasNoDirectRendering)
{
    // The last row shows the precedence: "software" wins although the platform is Wayland, Qt's
    // variables are set and the card has DRI3.
    const Case cases[] = {
        {"virtual X server", facts(kVirtualServer), true},
        {"virtual X server, xcb named", facts(kVirtualServer, "xcb"), true},
        {"graphics card through Mesa", facts(kGraphicsCard), false},
        {"driver with its own OpenGL", facts(kOwnDriver), false},
        {"server not asked", facts(std::nullopt), false},
        {"Wayland", facts(kVirtualServer, "wayland"), false},
        {"offscreen", facts(std::nullopt, "offscreen"), false},
        {"Qt's variables set", facts(kVirtualServer, {}, {}, true), false},
        {"software OpenGL asked for", facts(std::nullopt, {}, {}, false, true), true},
        {"OpenGL forced", facts(kVirtualServer, {}, "opengl"), false},
        {"software forced on a card", facts(kGraphicsCard, {}, "software"), true},
        {"software forced past Qt's variables", facts(kGraphicsCard, "wayland", "software", true),
         true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(drawInSoftware(c.facts), c.software) << c.what;
}

// The X server is really asked: on the test display it answers with its extensions.
TEST(Rendering, TheXServerIsAsked)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || qgetenv("QT_QPA_PLATFORM") != "xcb")
        GTEST_SKIP() << "needs an X display";
    const DisplayFacts display = currentDisplay();
    // Has to stop the test on failure, since the next line dereferences the optional.
    ASSERT_TRUE(display.extensions.has_value());
    EXPECT_TRUE(display.extensions->contains("BIG-REQUESTS"));
}
