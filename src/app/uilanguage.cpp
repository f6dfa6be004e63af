#include "app/uilanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWebEngineProfile>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app::uilanguage {

void prepareEngine()
{
    // Chromium reads its flags once, when the first profile starts.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains("--lang="))
        return;
    if (!flags.isEmpty())
        flags += ' ';
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + "--lang=ja");
}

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

void setEngineLanguage()
{
    QWebEngineProfile::defaultProfile()->setHttpAcceptLanguage(u"ja"_s);
}

} // namespace norvix::app::uilanguage
