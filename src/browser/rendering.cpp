// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/rendering.h"

#include <QCoreApplication>
#include <QQuickWindow>

#if defined(Q_OS_LINUX)
#include <xcb/xcb.h>
#endif

#include <cstdlib>
#include <memory>

namespace norvix::browser::rendering {

namespace {

// The window system's variable that leaves out its OpenGL part; set only for the
// application object's start.
constexpr char kWindowSystemGl[] = "QT_XCB_GL_INTEGRATION";
bool g_windowSystemGlSet = false;

bool isTrue(const QByteArray &value)
{
    return !value.isEmpty() && value != "0" && value.toLower() != "false";
}

// Extensions through which an X server hands OpenGL to a graphics card: Mesa's two and
// the one of the driver that brings its own.
bool offersDirectRendering(const QList<QByteArray> &extensions)
{
    for (const QByteArray &name : extensions)
        if (name == "DRI3" || name == "DRI2" || name == "NV-GLX")
            return true;
    return false;
}

// The choice where the environment alone makes it; none where the X server's answer does.
std::optional<bool> decidedByEnvironment(const DisplayFacts &facts)
{
    if (facts.override == "software")
        return true;
    if (facts.override == "opengl" || facts.renderingConfigured)
        return false;
    // Only an X display is asked; elsewhere the engine's own choice stands.
    if (!facts.platform.isEmpty() && !facts.platform.startsWith("xcb"))
        return false;
    if (facts.softwareOpenGl)
        return true;
    return std::nullopt;
}

#if defined(Q_OS_LINUX)
struct Disconnect
{
    void operator()(xcb_connection_t *c) const { xcb_disconnect(c); }
};
// Kept open until the application object has its own connection: an X server with no
// other client resets itself when its last client leaves, and the application's
// connection would wait for that (some 50 ms on a virtual display).
std::unique_ptr<xcb_connection_t, Disconnect> g_probe;

std::optional<QList<QByteArray>> serverExtensions()
{
    g_probe.reset(xcb_connect(nullptr, nullptr));
    if (!g_probe || xcb_connection_has_error(g_probe.get()))
        return std::nullopt;
    std::unique_ptr<xcb_list_extensions_reply_t, decltype(&std::free)> reply(
        xcb_list_extensions_reply(g_probe.get(), xcb_list_extensions(g_probe.get()), nullptr),
        &std::free);
    if (!reply)
        return std::nullopt;
    QList<QByteArray> names;
    for (auto it = xcb_list_extensions_names_iterator(reply.get()); it.rem; xcb_str_next(&it))
        names << QByteArray(xcb_str_name(it.data), xcb_str_name_length(it.data));
    return names;
}

void closeProbe()
{
    g_probe.reset();
}
#else
std::optional<QList<QByteArray>> serverExtensions()
{
    return std::nullopt;
}

void closeProbe() {}
#endif

} // namespace

bool drawInSoftware(const DisplayFacts &facts)
{
    if (const std::optional<bool> decided = decidedByEnvironment(facts))
        return *decided;
    return facts.extensions && !offersDirectRendering(*facts.extensions);
}

DisplayFacts currentDisplay()
{
    DisplayFacts facts;
    facts.platform = qgetenv("QT_QPA_PLATFORM");
    for (const char *name :
         {"QT_QUICK_BACKEND", "QSG_RHI_BACKEND", "QMLSCENE_DEVICE", kWindowSystemGl, "QT_OPENGL"})
        facts.renderingConfigured = facts.renderingConfigured || qEnvironmentVariableIsSet(name);
    facts.override = qgetenv("NORVIX_RENDERING").toLower();
    facts.softwareOpenGl = isTrue(qgetenv("LIBGL_ALWAYS_SOFTWARE"));
    if (!decidedByEnvironment(facts) && qEnvironmentVariableIsSet("DISPLAY"))
        facts.extensions = serverExtensions();
    return facts;
}

bool chooseBeforeApplication()
{
    if (!drawInSoftware(currentDisplay()))
        return false;
    // Qt Quick draws the engine's frames with the raster paint engine, and the engine
    // then composites in software too; the window system is kept from starting OpenGL
    // at all, which it would otherwise do for the shared context the engine asks for.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, false);
    if (!qEnvironmentVariableIsSet(kWindowSystemGl)) {
        qputenv(kWindowSystemGl, "none");
        g_windowSystemGlSet = true;
    }
    return true;
}

void afterApplication()
{
    closeProbe();
    if (g_windowSystemGlSet)
        qunsetenv(kWindowSystemGl);
    g_windowSystemGlSet = false;
}

} // namespace norvix::browser::rendering
