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

// Lays the program's reading style over documents without touching their HTML. A style becomes one
// script text, used twice: stored in the profile, where documents created later run it, and run at
// once in the browsers already open on that profile. In a document the script adopts a marked
// style sheet, replacing the one an earlier run left, and a counter on the window tells older runs
// to stop. The constant name is how the next call finds the stored script to replace it.
const QString kScriptName = u"norvix-reading-style"_s;

QString jsLiteral(const QString &text)
{
    // A JSON document holds an array or object at its top, so the text goes in as the only element
    // and the brackets are cut off again: a"b becomes ["a\"b"] and then "a\"b", quotes included.
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

// In the program's own script world: the page's scripts neither see nor undo it. Sizes a
// page fixes in px or pt do not follow the engine's default size: the same rules (and
// inline sizes) come again, enlarged, once the page's sheets are there. Only the latest
// run of the script acts: a choice made while a page loads wins over the one before.
QString adoptionScript(const QString &css, double textScale)
{
    // With scale 1.5 a rule of 12px comes back as 18px, marked !important to win over the page's
    // own; at 1 or less no size rules are made. The raw text ends before the call's opening
    // parenthesis, and the two arguments are appended there.
    return uR"((function (css, scale) {
  var d = document;
  if (!d || !('adoptedStyleSheets' in d)) return;
  var run = (window.norvixReadingRun || 0) + 1;
  window.norvixReadingRun = run;
  function fixedSizes() {
    if (scale <= 1) return [];
    var out = [], size = /^\s*([\d.]+)(px|pt)\s*$/i;
    function enlarged(value, unit) { return (parseFloat(value) * scale) + unit; }
    function walk(rules) {
      for (var i = 0; i < rules.length; ++i) {
        var r = rules[i];
        if (r.selectorText && r.style) {
          var m = size.exec(r.style.getPropertyValue('font-size'));
          if (m) out.push(r.selectorText + ' { font-size: ' + enlarged(m[1], m[2]) +
                          ' !important; }');
        } else if (r.cssRules) {
          walk(r.cssRules);
        }
      }
    }
    for (var s = 0; s < d.styleSheets.length; ++s) {
      try { walk(d.styleSheets[s].cssRules); } catch (e) { /* a sheet of another origin */ }
    }
    var inline = /font-size\s*:\s*([\d.]+)(px|pt)/i, seen = {};
    var styled = d.querySelectorAll('[style*="font-size" i]');
    for (var k = 0; k < styled.length; ++k) {
      var m2 = inline.exec(styled[k].getAttribute('style') || '');
      if (m2 && !seen[m2[0]] && m2[0].indexOf('"') < 0) {
        seen[m2[0]] = true;
        out.push('[style*="' + m2[0] + '" i] { font-size: ' + enlarged(m2[1], m2[2]) +
                 ' !important; }');
      }
    }
    return out;
  }
  function apply() {
    if (window.norvixReadingRun !== run) return;
    var text = [css].concat(fixedSizes()).join('\n').trim();
    var kept = Array.prototype.filter.call(d.adoptedStyleSheets,
                                           function (s) { return !s.norvixReading; });
    if (text) {
      var sheet = new CSSStyleSheet();
      sheet.replaceSync(text);
      sheet.norvixReading = true;
      kept.push(sheet);
    }
    d.adoptedStyleSheets = kept;
  }
  apply();
  if (d.readyState !== 'complete') {
    d.addEventListener('DOMContentLoaded', apply);
    window.addEventListener('load', apply);
  }
})()"_s + jsLiteral(css) +
           u", "_s + QString::number(textScale) + u");"_s;
}

} // namespace

void applyPageStyle(const PageStyle &style, QWebEngineProfile *profile)
{
    if (!profile)
        profile = QWebEngineProfile::defaultProfile();
    // Built even for an empty style, because running it in an open document is what removes the
    // sheet adopted before.
    const QString source = adoptionScript(style.css, style.textScale);
    QWebEngineScriptCollection *scripts = profile->scripts();
    // Without this, each change of style would leave one more script running in new documents.
    for (const QWebEngineScript &old : scripts->find(kScriptName))
        scripts->remove(old);
    if (!style.css.isEmpty() || style.textScale > 1) {
        QWebEngineScript script;
        script.setName(kScriptName);
        // At this point the page's sheets are not there yet, so only css takes effect; the
        // script's listeners apply again at DOMContentLoaded and load to pick up fixed sizes.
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
        // Pages of another profile keep the style set for theirs.
        if (b && b->page() && b->page()->profile() == profile)
            b->page()->runJavaScript(source, QWebEngineScript::ApplicationWorld);
    }
}

} // namespace norvix::browser
