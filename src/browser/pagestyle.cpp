// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/pagestyle.h"

#include "browser/browser.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

using namespace Qt::Literals::StringLiterals;

namespace norvix::browser {

namespace {

const QString kScriptName = u"norvix-reading-style"_s;

QString adoptionScript(const QString &css)
{
    const QByteArray json = QJsonDocument(QJsonArray{css}).toJson(QJsonDocument::Compact);
    const QString literal = QString::fromUtf8(json.mid(1, json.size() - 2));
    // In the program's own script world: the page's scripts neither see nor undo it.
    return uR"((function (css) {
  var d = document;
  if (!d || !('adoptedStyleSheets' in d)) return;
  var kept = Array.prototype.filter.call(d.adoptedStyleSheets,
                                         function (s) { return !s.norvixReading; });
  if (css) {
    var sheet = new CSSStyleSheet();
    sheet.replaceSync(css);
    sheet.norvixReading = true;
    kept.push(sheet);
  }
  d.adoptedStyleSheets = kept;
})()"_s + literal +
           u");"_s;
}

} // namespace

void applyPageStyle(const PageStyle &style, QWebEngineProfile *profile)
{
    if (!profile)
        profile = QWebEngineProfile::defaultProfile();
    const QString source = adoptionScript(style.css);
    QWebEngineScriptCollection *scripts = profile->scripts();
    for (const QWebEngineScript &old : scripts->find(kScriptName))
        scripts->remove(old);
    if (!style.css.isEmpty()) {
        QWebEngineScript script;
        script.setName(kScriptName);
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::ApplicationWorld);
        script.setRunsOnSubFrames(true);
        script.setSourceCode(source);
        scripts->insert(script);
    }
    QWebEngineSettings *settings = profile->settings();
    settings->setFontSize(QWebEngineSettings::DefaultFontSize, style.standardFontSize);
    settings->setFontSize(QWebEngineSettings::DefaultFixedFontSize, style.fixedFontSize);
    settings->setFontSize(QWebEngineSettings::MinimumFontSize, style.minimumFontSize);
    for (QWidget *w : QApplication::allWidgets()) {
        auto *b = qobject_cast<Browser *>(w);
        if (b && b->page() && b->page()->profile() == profile)
            b->page()->runJavaScript(source, QWebEngineScript::ApplicationWorld);
    }
}

} // namespace norvix::browser
