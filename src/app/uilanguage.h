// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QCoreApplication;
class QLocale;
class QTranslator;

// The language the windows speak: Japanese unless the user chose English in "設定" (or chose
// to follow a desktop that is not Japanese). The choice is read once at start. The program's
// texts are written in Japanese; English comes from the program's catalogue, Qt's own dialogs
// from Qt's catalogues, and the engine's pages through the browser wrapper's engine language.
namespace norvix::app::uilanguage {

// "ja" or "en" for a setting ("ja", "en", "system"; anything else counts as unset, Japanese)
// and the desktop's locale.
QString languageFor(const QString &setting, const QLocale &desktop);
// The language of this start: the settings file or NORVIX_LANGUAGE, and the desktop's locale.
// Needs no application object.
QString chosenLanguage();

// Once the application object exists: the catalogues of the language (owned by app), and
// QLocale's default set to it. Returns the program's catalogue for English, Qt's for
// Japanese; null when it is not installed on the machine.
QTranslator *installTranslations(QCoreApplication &app, const QString &language);
// The same in the language chosenLanguage() gives.
QTranslator *installTranslations(QCoreApplication &app);

} // namespace norvix::app::uilanguage
