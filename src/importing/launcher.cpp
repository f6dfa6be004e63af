// SPDX-License-Identifier: GPL-3.0-or-later
#include "importing/launcher.h"

#include "platform/files.h"
#include "platform/sjistext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

using namespace Qt::Literals::StringLiterals;

namespace norvix::importing {

namespace {

// Turns a picture into a way to start the program: the picture's base name names the files, and
// its image becomes the icon. MakeLauncher runs its name checks, decodes the icon and finds the
// program before it creates anything, then makes the launcher, the works folder, the icon and the
// desktop entry in that order. The entry comes last because its text names the launcher and the
// icon. installDesktopEntry copies that finished entry to a second folder, so it needs a Launcher
// whose desktopEntry was already written. Failures travel as translated messages, in
// Launcher::error or through the error pointer.
constexpr int kLargestIcon = 256;

// Lower-cased with its dot, the form isLauncherPicture compares against: "BOOK.ICO" gives ".ico".
QString extensionOf(const QString &path)
{
    return platform::asciiLower(platform::fileExtension(QFileInfo(path).fileName()));
}

// The largest image of the file (an icon file holds several), at most 256 pixels.
QImage iconPicture(const QString &path, QString *error)
{
    QImageReader reader(path);
    QImage best;
    // A reader that cannot tell its count reports 0; the loop still runs once, and read() decides
    // whether there is a picture.
    const int count = qMax(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
        // The reader already stands at the first image, so only later ones need a jump. A failed
        // jump ends the search and keeps the best image so far.
        if (i > 0 && !reader.jumpToImage(i))
            break;
        const QImage image = reader.read();
        // A null best counts as area 0, so the first readable image wins. After a 32x32 image
        // (1024), a 48x48 one (2304) replaces it; an equal area keeps the earlier one.
        if (!image.isNull() && image.width() * image.height() > best.width() * best.height())
            best = image;
    }
    if (best.isNull()) {
        *error =
            QCoreApplication::translate("norvix::importing", "アイコンの絵を読めません: %1\n%2")
                .arg(path, reader.errorString());
        return best;
    }
    // The sides keep their ratio: 512x256 becomes 256x128. Smaller pictures are not enlarged.
    if (best.width() > kLargestIcon || best.height() > kLargestIcon)
        best =
            best.scaled(kLargestIcon, kLargestIcon, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return best;
}

// A value of the entry format: backslash and line ends escaped.
QString entryValue(const QString &text)
{
    // A single pass over the input, so the backslashes added here are not escaped a second time.
    QString value;
    for (const QChar c : text) {
        if (c == u'\\')
            value += u"\\\\"_s;
        else if (c == u'\n')
            value += u"\\n"_s;
        else if (c == u'\r')
            value += u"\\r"_s;
        else if (c == u'\t')
            value += u"\\t"_s;
        else
            value += c;
    }
    return value;
}

// One argument of Exec: quoted, with the four characters the format reserves inside
// quotes escaped, and "%" doubled so no field code is read into it.
QString execArgument(const QString &argument)
{
    QString quoted = u"\""_s;
    for (const QChar c : argument) {
        // The escape goes before the character, which is then appended as it is: a%b$ comes out as
        // "a%%b\$" with the quotes included.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    return quoted + u'"';
}

bool writeEntry(const QString &path, const QString &text, QString *error)
{
    // The execute bits are added to the permissions the written file already has, so its read and
    // write bits stay as they are.
    if (!platform::writeFileAtomically(path, text.toUtf8(), error))
        return false;
    // Desktops start only entries marked executable.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner |
                                    QFileDevice::ExeGroup | QFileDevice::ExeOther);
    return true;
}

} // namespace

bool isLauncherPicture(const QString &path)
{
    const QString extension = extensionOf(path);
    return extension == u".bmp"_s || extension == u".ico"_s;
}

Launcher MakeLauncher(const QString &picture, const QString &programPath, const QString &folder)
{
    Launcher made;
    const QString fileName = QFileInfo(picture).fileName();
    // Cut by length: "Kokugo.bmp" has 10 characters and its extension 4, which leaves "Kokugo".
    made.name = fileName.left(fileName.size() - platform::fileExtension(fileName).size());
    const QDir dir(folder);
    made.launcher = dir.filePath(made.name + u".norvix"_s);
    made.worksFolder = dir.filePath(made.name);
    made.icon = dir.filePath(made.name + u".norvix.png"_s);
    made.desktopEntry = dir.filePath(made.name + u".desktop"_s);

    // The paths are filled in before any check and stay filled in the returned copy, so a caller
    // must test error, not the paths, to learn whether the files were made.
    const auto fail = [&](const QString &error) {
        made.error = error;
        return made;
    };
    if (made.name.isEmpty())
        return fail(QCoreApplication::translate(
                        "norvix::importing", "絵の名前がないので、起動用のファイルを作れません: %1")
                        .arg(picture));
    // exists() follows links and says no for a link whose target is gone, so links are asked about
    // separately.
    for (const QString &path : {made.launcher, made.desktopEntry, made.icon})
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
            return fail(QCoreApplication::translate("norvix::importing",
                                                    "「%1」はもうあります。置き換えません。")
                            .arg(QFileInfo(path).fileName()));
    // A folder of that name is accepted and used as it is; only something that is not a folder
    // stops the call.
    if (QFileInfo(made.worksFolder).exists() && !QFileInfo(made.worksFolder).isDir())
        return fail(
            QCoreApplication::translate("norvix::importing", "「%1」はフォルダではありません。")
                .arg(made.name));

    QString error;
    // Decoded before the first file is created, so an unreadable picture leaves nothing to undo.
    const QImage icon = iconPicture(picture, &error);
    if (icon.isNull())
        return fail(error);

    // A launcher of another book is itself a link: the new one points at the program.
    const QString program = QFileInfo(programPath).canonicalFilePath();
    // canonicalFilePath() resolves links and is empty when the file does not exist.
    if (program.isEmpty())
        return fail(
            QCoreApplication::translate("norvix::importing", "プログラムが見つかりません: %1")
                .arg(programPath));
    // The copy is tried only after the link has failed.
    if (!QFile::link(program, made.launcher) && !QFile::copy(program, made.launcher))
        return fail(
            QCoreApplication::translate("norvix::importing", "起動用のファイルを作れません: %1")
                .arg(made.launcher));
    // What this call made goes again when a later step fails.
    const auto undo = [&](const QString &why) {
        // Removing a file that is not there merely returns false, so undo serves the steps before
        // the icon is written as well as those after.
        QFile::remove(made.icon);
        QFile::remove(made.launcher);
        return fail(why);
    };
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(made.worksFolder))
        return undo(
            QCoreApplication::translate("norvix::importing", "教科書フォルダを作れません: %1")
                .arg(made.worksFolder));
    QImageWriter writer(made.icon, "png");
    if (!writer.write(icon))
        return undo(
            QCoreApplication::translate("norvix::importing", "アイコンを保存できません: %1\n%2")
                .arg(made.icon, writer.errorString()));
    if (!writeEntry(made.desktopEntry, desktopEntryText(made.name, made.launcher, made.icon),
                    &error))
        return undo(error);
    return made;
}

QString desktopEntryText(const QString &name, const QString &launcher, const QString &icon)
{
    // The three values go in through one arg() call, so a "%2" inside a book's name is not taken
    // for a placeholder. Exec is escaped twice, first as a quoted argument and then as a value: $
    // in the path becomes \$ and then \\$.
    return u"[Desktop Entry]\n"
           "Type=Application\n"
           "Name=%1\n"
           "Comment=Norvix\n"
           "Exec=%2\n"
           "Icon=%3\n"
           "Terminal=false\n"
           "Categories=Education;\n"_s.arg(entryValue(name), entryValue(execArgument(launcher)),
                                           entryValue(icon));
}

QString installDesktopEntry(const Launcher &launcher, const QString &applicationsFolder,
                            QString *error)
{
    if (!QDir().mkpath(applicationsFolder)) {
        *error = QCoreApplication::translate("norvix::importing", "フォルダを作れません: %1")
                     .arg(applicationsFolder);
        return QString();
    }
    const QString path =
        QDir(applicationsFolder).filePath(u"norvix-"_s + launcher.name + u".desktop"_s);
    // Checked before the write, because writeEntry itself does not ask whether a file is there.
    if (QFileInfo::exists(path)) {
        *error = QCoreApplication::translate("norvix::importing",
                                             "「%1」はもうあります。置き換えません。")
                     .arg(path);
        return QString();
    }
    QFile entry(launcher.desktopEntry);
    if (!entry.open(QIODevice::ReadOnly) ||
        !writeEntry(path, QString::fromUtf8(entry.readAll()), error)) {
        // A failed open leaves error untouched, while a failed write may have filled it; only an
        // empty one gets the reading message. The string must therefore be empty on entry, and the
        // pointer must not be null.
        if (error->isEmpty())
            *error =
                QCoreApplication::translate("norvix::importing", "デスクトップ項目を読めません: %1")
                    .arg(launcher.desktopEntry);
        return QString();
    }
    return path;
}

} // namespace norvix::importing
