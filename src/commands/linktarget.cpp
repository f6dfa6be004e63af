#include "commands/linktarget.h"

#include "commands/commandsyntax.h"
#include "navigation/textconversions.h"
#include "platform/files.h"
#include "platform/sjistext.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace norvix::commands {

namespace {

// Whether target holds needle, ignoring ASCII case, after its first character.
bool holdsAfterFirst(const QString &target, QStringView needle)
{
    return platform::asciiIndexOf(target, needle, 1) > 0;
}

QString localPath(const QString &target)
{
    QString path = navigation::UrlToLocalPath(target);
    if (path.isEmpty())
        return {};
    path.replace(u'\\', u'/');
    return platform::resolveIgnoringCase(path);
}

} // namespace

SortedTarget SortNavigationTarget(const QString &target, const QString &worksFolder)
{
    SortedTarget sorted;
    const qsizetype dollar = target.indexOf(u'$');

    if (holdsAfterFirst(target, u".WAV") && dollar < 0) {
        sorted.kind = TargetKind::Sound;
        sorted.path = localPath(target);
        return sorted;
    }
    if (holdsAfterFirst(target, u".AVI")) {
        sorted.kind = TargetKind::Video;
        sorted.path = localPath(target);
        sorted.name = DecodeSpaces(fileNamePart(target));
        return sorted;
    }
    if (holdsAfterFirst(target, u".MWX") || holdsAfterFirst(target, u".MWA")) {
        const QString program = platform::resolveIgnoringCase(worksFolder + u"/MWEX/mwex.exe"_s);
        const QString project = localPath(target);
        if (QFileInfo(program).isFile() && !project.isEmpty() && QFileInfo(project).isFile()) {
            sorted.kind = TargetKind::MicroWorlds;
            sorted.path = project;
            return sorted;
        }
    }
    if (target.indexOf(u'$', 1) < 0)
        return sorted;

    sorted.kind = TargetKind::Chain;
    QString chain = DecodeSpaces(target) + u',';
    chain.remove(0, chain.indexOf(u'$') + 1);
    sorted.chain = chain;
    return sorted;
}

bool LostLeadingCommand(const QString &target)
{
    const qsizetype dollar = target.indexOf(u'$');
    if (dollar < 1)
        return false;
    const QStringView before = QStringView(target).left(dollar);
    if (before.contains(u'?') || before.contains(u'#'))
        return false;
    return target.at(dollar - 1) != u'/';
}

Sender SenderOf(const QString &address)
{
    return address.startsWith(u"file:"_s, Qt::CaseInsensitive) ? Sender::Local : Sender::Web;
}

Sender SenderOf(const QString &address, const QString &target)
{
    return SenderOf(address) == Sender::Local && SenderOf(target) == Sender::Local ? Sender::Local
                                                                                   : Sender::Web;
}

} // namespace norvix::commands
