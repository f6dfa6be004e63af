// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "browser/browser.h"
#include "support/eventwait.h"

#include <QVariant>

namespace norvix::test {

// Runs script in browser and waits for its result; false when none came in time (the page
// went away, or the engine was too slow).
inline bool runScriptAndWait(browser::Browser *browser, const QString &script, QObject *context,
                             QVariant *result)
{
    bool done = false;
    browser->RunScript(script, context, [&](const QVariant &v) {
        *result = v;
        done = true;
    });
    return waitFor([&] { return done; });
}

} // namespace norvix::test
