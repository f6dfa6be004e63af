// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/linktarget.h"

#include "commands/commandsyntax.h"
#include "navigation/textconversions.h"
#include "platform/files.h"
#include "platform/sjistext.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace norvix::commands {

namespace {

// Whether target holds needle, ignoring ASCII case, after its first character.
bool holdsAfterFirst(const QString &target, QStringView needle)
{
    // The search starts at index 1, so "a.wav" matches there while a target that is just ".wav"
    // does not.
    return platform::asciiIndexOf(target, needle, 1) > 0;
}

// The local file a target names, or an empty string when the target has no local path. Separators
// become "/" before the path is looked up without regard to letter case.
QString localPath(const QString &target)
{
    QString path = navigation::UrlToLocalPath(target);
    if (path.isEmpty())
        return {};
    path.replace(u'\\', u'/');
    return platform::resolveIgnoringCase(path);
}

// The extension of the target's path (before any query or fragment), upper-cased ASCII.
QString targetExtension(const QString &target)
{
    QString path = target;
    // Without this cut a parameter could decide the kind: "a.mp3?next=b.ogg" has to give ".MP3".
    const qsizetype end = path.indexOf(QRegularExpression(u"[?#]"_s));
    if (end >= 0)
        path.truncate(end);
    return platform::fileExtension(fileNamePart(path)).toUpper();
}

// The kinds beyond ".wav" and ".avi" that a teacher has today, told by the file's own
// extension, never by a text anywhere in the target.
bool isOtherSound(const QString &extension)
{
    // Exact comparison is enough because targetExtension has already upper-cased the extension.
    return extension == u".MP3" || extension == u".OGG" || extension == u".M4A";
}

bool isOtherVideo(const QString &extension)
{
    static const QStringList kinds{u".MP4"_s, u".WEBM"_s, u".MOV"_s, u".MKV"_s,
                                   u".OGV"_s, u".M4V"_s,  u".MPG"_s, u".MPEG"_s};
    return kinds.contains(extension);
}

} // namespace

QString MicroWorldsProgram(const QString &worksFolder)
{
    const QString program = platform::resolveIgnoringCase(worksFolder + u"/MWEX/mwex.exe"_s);
    return QFileInfo(program).isFile() ? program : QString();
}

// The first matching test wins, so the order of the tests decides mixed targets. A target that
// matches none keeps the default kind, Ordinary.
SortedTarget SortNavigationTarget(const QString &target, const QString &worksFolder)
{
    SortedTarget sorted;
    const qsizetype dollar = target.indexOf(u'$');

    // A "$" anywhere leaves the extension empty, so a command that mentions an ".mp3" or ".mp4"
    // file is not mistaken for that file.
    const QString extension = dollar < 0 ? targetExtension(target) : QString();

    // The "$" test is needed again here because ".WAV" is searched for in the whole target, the
    // arguments of a command included.
    if ((holdsAfterFirst(target, u".WAV") || isOtherSound(extension)) && dollar < 0) {
        sorted.kind = TargetKind::Sound;
        sorted.path = localPath(target);
        return sorted;
    }
    // ".AVI" is tested without regard to "$", so "x/$A b.avi" is sorted as Video and not as Chain.
    if (holdsAfterFirst(target, u".AVI") || isOtherVideo(extension)) {
        sorted.kind = TargetKind::Video;
        sorted.path = localPath(target);
        sorted.name = DecodeSpaces(fileNamePart(target));
        return sorted;
    }
    // When the program or the project file is missing, control falls through, and the target can
    // still become Chain or stay Ordinary.
    if (holdsAfterFirst(target, u".MWX") || holdsAfterFirst(target, u".MWA")) {
        const QString project = localPath(target);
        if (!MicroWorldsProgram(worksFolder).isEmpty() && !project.isEmpty() &&
            QFileInfo(project).isFile()) {
            sorted.kind = TargetKind::MicroWorlds;
            sorted.path = project;
            return sorted;
        }
    }
    // A "$" at index 0 does not make a chain by itself: "$A" stays Ordinary, while "x/$A" and
    // "$A,$B" go on.
    if (target.indexOf(u'$', 1) < 0)
        return sorted;

    sorted.kind = TargetKind::Chain;
    // The added "," ends the last command like the others. "f/$A%20b" becomes "f/$A b," and then,
    // cut through its first "$", "A b,".
    QString chain = DecodeSpaces(target) + u',';
    chain.remove(0, chain.indexOf(u'$') + 1);
    sorted.chain = chain;
    return sorted;
}

bool LostLeadingCommand(const QString &target)
{
    const qsizetype dollar = target.indexOf(u'$');
    // Covers both no "$" (-1) and a leading one (0), and guarantees that the character before it
    // exists for the last test.
    if (dollar < 1)
        return false;
    const QStringView before = QStringView(target).left(dollar);
    if (before.contains(u'?') || before.contains(u'#'))
        return false;
    // In "d/x,$B" the "$" follows a comma, so a command was lost; in "d/$B" it follows the slash
    // and the chain is whole.
    return target.at(dollar - 1) != u'/';
}

Sender SenderOf(const QString &address)
{
    return address.startsWith(u"file:"_s, Qt::CaseInsensitive) ? Sender::Local : Sender::Web;
}

Sender SenderOf(const QString &address, const QString &target)
{
    // Both addresses must be local; a file: page with a web target gives Web, and so does the
    // reverse.
    return SenderOf(address) == Sender::Local && SenderOf(target) == Sender::Local ? Sender::Local
                                                                                   : Sender::Web;
}

} // namespace norvix::commands
