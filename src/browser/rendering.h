// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// How the page pane is drawn. The engine draws through OpenGL by default; on a display
// without a graphics card's direct rendering (a virtual or remote desktop, a machine
// without a graphics driver) that OpenGL is itself a software emulation, and loading and
// feeding it costs about twice what drawing the pages in software does (most of the
// start to the first page). There the pages are drawn in software.
namespace norvix::browser::rendering {

// What the choice depends on, read from the environment and the display.
struct DisplayFacts
{
    QByteArray platform;              // QT_QPA_PLATFORM, empty for the default
    bool renderingConfigured = false; // Qt's own rendering variables are set: they decide
    QByteArray override;              // NORVIX_RENDERING: "opengl", "software" or empty
    bool softwareOpenGl = false;      // LIBGL_ALWAYS_SOFTWARE asks for software OpenGL
    // The X server's extensions; none when the server could not be asked.
    std::optional<QList<QByteArray>> extensions;
};

// True when the pages are to be drawn in software.
bool drawInSoftware(const DisplayFacts &facts);

// Reads the environment and asks the X server for its extensions.
DisplayFacts currentDisplay();

// Before the application object: makes the choice for this display and sets it up.
// True when the pages are drawn in software.
bool chooseBeforeApplication();

// Once the application object exists and no other thread reads the environment: closes
// the connection the display was asked on and takes back the window system's variable
// chooseBeforeApplication set, so that programs started from here get the user's
// environment.
void afterApplication();

} // namespace norvix::browser::rendering
