#include "app/windowscale.h"

#include <QSettings>
#include <QUrl>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app::windowscale {

namespace {

// Kept in the user's settings file; the key is the works folder, escaped so that its
// slashes do not become settings groups.
QString keyFor(const QString &worksFolder)
{
    return u"scale/"_s + QString::fromLatin1(QUrl::toPercentEncoding(worksFolder));
}

// The user's settings file of the program (under XDG_CONFIG_HOME).
constexpr auto settingsFormat = QSettings::IniFormat;
constexpr auto settingsScope = QSettings::UserScope;

} // namespace

std::optional<double> parseScale(const QString &text)
{
    bool ok = false;
    const double factor = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(factor) || factor < smallest || factor > largest)
        return std::nullopt;
    return factor;
}

double steppedScale(double factor, int steps)
{
    // On the grid of steps, so that a factor from the setting such as 1.1 joins it.
    const double onGrid = std::round(factor / step) * step;
    return std::clamp(onGrid + steps * step, smallest, largest);
}

std::optional<double> rememberedScale(const QString &worksFolder)
{
    const QSettings s(settingsFormat, settingsScope, u"Norvix"_s, u"Norvix"_s);
    return parseScale(s.value(keyFor(worksFolder)).toString());
}

void rememberScale(const QString &worksFolder, double factor)
{
    QSettings s(settingsFormat, settingsScope, u"Norvix"_s, u"Norvix"_s);
    s.setValue(keyFor(worksFolder), QString::number(factor));
    s.sync();
}

double startScale(const QString &worksFolder)
{
    if (const auto fromSetting = parseScale(qEnvironmentVariable("NORVIX_SCALE")))
        return *fromSetting;
    return rememberedScale(worksFolder).value_or(1.0);
}

void applyBeforeStart(double factor)
{
    if (factor != 1.0)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(factor));
}

} // namespace norvix::app::windowscale
