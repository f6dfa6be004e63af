// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windowscale.h"

#include "platform/settings.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app::windowscale {

namespace {

// Kept in the program's settings file beside the other settings; the key is the works
// folder, escaped so that its slashes do not become settings groups.
QString keyFor(const QString &group, const QString &worksFolder)
{
    return group + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(worksFolder));
}

} // namespace

std::optional<double> parseScale(const QString &text)
{
    bool ok = false;
    const double factor = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(factor) || factor < smallest || factor > largest)
        return std::nullopt;
    return factor;
}

QString rememberedText(const QString &group, const QString &worksFolder)
{
    return platform::settings::SettingsFile().text(keyFor(group, worksFolder));
}

bool rememberText(const QString &group, const QString &worksFolder, const QString &value,
                  QString *error)
{
    // A damaged settings file is the teacher's to mend (in 設定): it is never written over
    // here.
    platform::settings::SettingsFile file;
    return file.store({{keyFor(group, worksFolder), value}}, false, error);
}

double startScale()
{
    namespace settings = platform::settings;
    // A factor the program once remembered per textbook is not read: the setting in 設定
    // would not change such a textbook.
    if (const auto fromEnvironment =
            parseScale(settings::environmentValue(settings::Key::WindowScale)))
        return *fromEnvironment;
    return parseScale(settings::SettingsFile().value(settings::Key::WindowScale)).value_or(1.0);
}

void applyBeforeStart(double factor)
{
    if (factor != 1.0)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(factor));
}

} // namespace norvix::app::windowscale
