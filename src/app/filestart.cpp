// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/filestart.h"

#include "importing/importfiles.h"
#include "importing/launcher.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app {

// Returns 0 or 1 and appends what the user should read to messages. The import runs directly on
// the calling thread, without a progress dialog or a way to stop it.
int convertCommandLineFiles(const StartupInfo &start, QStringList &messages)
{
    // Relative names are the user's, of the folder the program was started in.
    QStringList files;
    for (const QString &file : start.files)
        files << QFileInfo(file).absoluteFilePath();
    // As in FileImport::importFiles, the first file alone decides whether a launcher is made.
    if (!files.isEmpty() && importing::isLauncherPicture(files.first())) {
        const importing::Launcher made =
            importing::MakeLauncher(files.first(), start.programPath, start.programFolder);
        if (!made.error.isEmpty())
            messages << u"%1: %2"_s.arg(files.first(), made.error);
        for (qsizetype i = 1; i < files.size(); ++i)
            messages << QCoreApplication::translate(
                            "norvix::app",
                            "%1: 起動用のファイルを作ったので、取り込みませんでした。")
                            .arg(files[i]);
        // Files passed over count as well: a launcher made from the first of three files leaves
        // two messages and returns 1.
        return messages.isEmpty() ? 0 : 1;
    }
    importing::ImportSettings settings;
    settings.targetFolder = start.WorksFolder;
    settings.copying = true;
    settings.pluginAddress = platform::settings::pluginAddress();
    const importing::ImportReport report = importing::ImportFiles(files, settings);
    messages << report.failures();
    // Renamed copies are reported but do not change the result, which depends on
    // report.succeeded() alone.
    for (const QString &renamed : report.renamings())
        messages << QCoreApplication::translate(
                        "norvix::app",
                        "同じ名前のファイルがあったので、別の名前でコピーしました: ") +
                        renamed;
    return report.succeeded() ? 0 : 1;
}

QStringList makeAlbumPages(const StartupInfo &start)
{
    QStringList pictures = importing::albumPictures(start.programFolder);
    // An empty result means either that there were no pictures or that none failed.
    if (pictures.isEmpty())
        return {};
    importing::ImportSettings settings;
    settings.targetFolder = start.programFolder;
    // The pictures already lie in the target folder, so they are used in place.
    settings.copying = false;
    // The filter is captured by value, so the callback does not depend on start.
    settings.accept = [filter = start.albumFilter](const QString &name) {
        return albumFilterAccepts(filter, name, false);
    };
    return importing::ImportFiles(pictures, settings).failures();
}

} // namespace norvix::app
