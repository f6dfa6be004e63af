#include "platform/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace norvix::platform::settings {

namespace {
QString fromEnv(const char *name, const QString &fallback = {})
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}
} // namespace

QString helpAddress()
{
    return fromEnv("NORVIX_HELP_ADDRESS", u"https://norvix.example.org/help/"_s);
}

QString newFolderHelpPath()
{
    const QString fromSetting = fromEnv("NORVIX_NEW_FOLDER_HELP");
    if (!fromSetting.isEmpty())
        return fromSetting;
    // Installed beside the program (share/norvix) or, in a build tree, in the build's
    // resources folder.
    const QString appDir = QCoreApplication::applicationDirPath();
    for (const QString &candidate : {appDir + u"/../share/norvix/newfolder.html"_s,
                                     appDir + u"/resources/newfolder.html"_s,
                                     QStringLiteral(NORVIX_SOURCE_RESOURCES "/newfolder.html")}) {
        if (QFileInfo::exists(candidate))
            return QDir::cleanPath(candidate);
    }
    return {};
}

QString pluginAddress()
{
    return fromEnv("NORVIX_PLUGIN_ADDRESS", u"https://norvix.example.org/microworlds-plugin/"_s);
}

QString downloadAgentName()
{
    return fromEnv("NORVIX_DOWNLOAD_AGENT", u"Norvix"_s);
}

QString webSearchAddress()
{
    return fromEnv("NORVIX_WEB_SEARCH", u"https://www.google.com/search?q=%1"_s);
}

QString editorCommand() { return fromEnv("NORVIX_EDITOR"); }
QString paintCommand() { return fromEnv("NORVIX_PAINT"); }
QString recorderCommand() { return fromEnv("NORVIX_RECORDER"); }
QString windowsRunnerCommand() { return fromEnv("NORVIX_WINDOWS_RUNNER"); }

} // namespace norvix::platform::settings
