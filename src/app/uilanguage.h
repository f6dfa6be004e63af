// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;
class QTranslator;

// The program speaks Japanese whatever the desktop's language: Qt's own dialogs here, the
// engine's pages through the browser wrapper's engine language.
namespace norvix::app::uilanguage {

// Once the application object exists: Qt's Japanese translations (owned by app; null
// when they are not installed on the machine).
QTranslator *installTranslations(QCoreApplication &app);

} // namespace norvix::app::uilanguage
