// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/mediamodule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

using namespace Qt::Literals::StringLiterals;

namespace norvix::media {

namespace {

// Finds and loads the media module once per process, and words the messages for when that fails.
// mediaModulePlaces lists the candidate paths, loadMediaModule tries them in order, and s_loaded
// keeps the result for later calls. A failure is not remembered, so the next call searches again.
class ModuleTexts
{
    Q_DECLARE_TR_FUNCTIONS(norvix::media::MediaModule)
public:
    static QString cannotLoad(const QString &path, const QString &reason)
    {
        return tr("音と動画を扱う部品 %1 を読み込めません（%2）。Norvix を入れ直してください。")
            .arg(QDir::toNativeSeparators(path), reason);
    }
    static QString missing() { return tr("ファイルがありません"); }
    static QString notAModule() { return tr("Norvix の部品ではありません"); }
};

MediaModule *s_loaded = nullptr;

} // namespace

QString mediaModuleFileName()
{
    return QStringLiteral(NORVIX_MEDIA_MODULE_FILE);
}

QStringList mediaModulePlaces(const QString &programFolder)
{
    return {programFolder + u'/' + mediaModuleFileName(),
            QDir::cleanPath(programFolder + u"/"_s + QStringLiteral(NORVIX_MEDIA_MODULE_DIR) +
                            u'/' + mediaModuleFileName())};
}

MediaModule *loadMediaModule(const QStringList &places, QString *error)
{
    // Once a module is loaded, places is ignored and error is left untouched.
    if (s_loaded)
        return s_loaded;
    for (QObject *instance : QPluginLoader::staticInstances()) {
        if (auto *module = qobject_cast<MediaModule *>(instance))
            return s_loaded = module;
    }
    for (const QString &place : places) {
        // Only a missing file leads on to the next place. One that exists but does not load ends
        // the search with its own reason.
        if (!QFileInfo::exists(place))
            continue;
        // Destroying the loader does not unload the library, so the module outlives this loop.
        QPluginLoader loader(place);
        QObject *instance = loader.instance();
        if (auto *module = qobject_cast<MediaModule *>(instance))
            return s_loaded = module;
        // A null instance means that loading failed; otherwise the plugin loaded but does not
        // offer the MediaModule interface.
        const QString reason = instance ? ModuleTexts::notAModule() : loader.errorString();
        if (error)
            *error = ModuleTexts::cannotLoad(place, reason);
        return nullptr;
    }
    if (error)
        *error = ModuleTexts::cannotLoad(places.isEmpty() ? mediaModuleFileName() : places.last(),
                                         ModuleTexts::missing());
    return nullptr;
}

} // namespace norvix::media
