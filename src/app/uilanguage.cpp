// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uilanguage.h"

#include "platform/settings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app::uilanguage {

namespace {

QTranslator *load(QCoreApplication &app, const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(&app);
    if (!translator->load(name, folder)) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace

QString languageFor(const QString &setting, const QLocale &desktop)
{
    if (setting == u"en"_s)
        return u"en"_s;
    // Only two languages: a desktop in any language but Japanese is better served in English.
    if (setting == u"system"_s)
        return desktop.language() == QLocale::Japanese ? u"ja"_s : u"en"_s;
    return u"ja"_s;
}

QString chosenLanguage()
{
    return languageFor(platform::settings::language(), QLocale::system());
}

QTranslator *installTranslations(QCoreApplication &app, const QString &language)
{
    const bool english = language == u"en"_s;
    QLocale::setDefault(english ? QLocale(QLocale::English, QLocale::UnitedStates)
                                : QLocale(QLocale::Japanese, QLocale::Japan));
    // Qt's texts are English as written; for Japanese, qt_ja is the catalogue that pulls in
    // the modules' own ones (qtbase_ja, ...).
    if (english)
        return load(app, u"norvix_en"_s, u":/i18n"_s);
    return load(app, u"qt_ja"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QTranslator *installTranslations(QCoreApplication &app)
{
    return installTranslations(app, chosenLanguage());
}

} // namespace norvix::app::uilanguage
