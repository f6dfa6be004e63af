#pragma once

class QCoreApplication;
class QTranslator;

// The program speaks Japanese whatever the desktop's language: Qt's own dialogs and the
// engine's pages (error pages, form controls) included.
namespace norvix::app::uilanguage {

// Before the application object and the engine exist: the engine's language flag.
void prepareEngine();
// Once the application object exists: Qt's Japanese translations (owned by app; null
// when they are not installed on the machine).
QTranslator *installTranslations(QCoreApplication &app);
// Once the engine is known to start: the language it asks web servers for.
void setEngineLanguage();

} // namespace norvix::app::uilanguage
