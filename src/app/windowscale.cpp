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

const QString kScaleGroup = u"scale"_s;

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

std::optional<double> rememberedScale(const QString &worksFolder)
{
    return parseScale(rememberedText(kScaleGroup, worksFolder));
}

bool rememberScale(const QString &worksFolder, double factor, QString *error)
{
    return rememberText(kScaleGroup, worksFolder, QString::number(factor), error);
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
