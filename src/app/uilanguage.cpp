// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uilanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app::uilanguage {

QTranslator *installTranslations(QCoreApplication &app)
{
    // qt_ja is the catalogue that pulls in the modules' own ones (qtbase_ja, ...).
    auto *translator = new QTranslator(&app);
    if (!translator->load(u"qt_ja"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace norvix::app::uilanguage
