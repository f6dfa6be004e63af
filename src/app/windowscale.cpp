#include "app/windowscale.h"

#include "platform/settings.h"

#include <QSettings>
#include <QUrl>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app::windowscale {

namespace {

// Kept in the program's settings file beside the other settings; the key is the works
// folder, escaped so that its slashes do not become settings groups.
QString keyFor(const QString &worksFolder)
{
    return u"scale/"_s + QString::fromLatin1(QUrl::toPercentEncoding(worksFolder));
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

double steppedScale(double factor, int steps)
{
    // On the grid of steps, so that a factor from the setting such as 1.1 joins it.
    const double onGrid = std::round(factor / step) * step;
    return std::clamp(onGrid + steps * step, smallest, largest);
}

std::optional<double> rememberedScale(const QString &worksFolder)
{
    if (platform::settings::SettingsFile().state() != platform::settings::SettingsFile::State::Ok)
        return std::nullopt;
    const QSettings s(platform::settings::filePath(), QSettings::IniFormat);
    return parseScale(s.value(keyFor(worksFolder)).toString());
}

void rememberScale(const QString &worksFolder, double factor)
{
    // A damaged settings file is the teacher's to mend: it is never written over here.
    if (platform::settings::SettingsFile().state() ==
        platform::settings::SettingsFile::State::Damaged)
        return;
    QSettings s(platform::settings::filePath(), QSettings::IniFormat);
    s.setValue(keyFor(worksFolder), QString::number(factor));
    s.sync();
}

double startScale(const QString &worksFolder)
{
    namespace settings = platform::settings;
    if (const auto fromEnvironment =
            parseScale(settings::environmentValue(settings::Key::WindowScale)))
        return *fromEnvironment;
    if (const auto remembered = rememberedScale(worksFolder))
        return *remembered;
    return parseScale(settings::SettingsFile().value(settings::Key::WindowScale)).value_or(1.0);
}

void applyBeforeStart(double factor)
{
    if (factor != 1.0)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(factor));
}

} // namespace norvix::app::windowscale
