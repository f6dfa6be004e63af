#include "commands/linktarget.h"

#include "commands/commandsyntax.h"
#include "navigation/textconversions.h"
#include "platform/files.h"
#include "platform/sjistext.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace norvix::commands {

namespace {

// Whether the upper-cased target holds needle after its first character.
bool holdsAfterFirst(const QString &upper, const QString &needle)
{
    return upper.indexOf(needle, 1) > 0;
}

QString localPath(const QString &target)
{
    QString path = navigation::UrlToLocalPath(target);
    if (path.isEmpty())
        return {};
    path.replace(u'\\', u'/');
    return platform::resolveIgnoringCase(path);
}

QString fileNamePart(const QString &target)
{
    const qsizetype cut =
        std::max({target.lastIndexOf(u'/'), target.lastIndexOf(u'\\'), target.lastIndexOf(u':')});
    return target.mid(cut + 1);
}

} // namespace

SortedTarget SortNavigationTarget(const QString &target, const QString &worksFolder)
{
    SortedTarget sorted;
    const QString upper = platform::asciiUpper(target);
    const qsizetype dollar = target.indexOf(u'$');

    if (holdsAfterFirst(upper, u".WAV"_s) && dollar < 0) {
        sorted.kind = TargetKind::Sound;
        sorted.path = localPath(target);
        return sorted;
    }
    if (holdsAfterFirst(upper, u".AVI"_s)) {
        sorted.kind = TargetKind::Video;
        sorted.path = localPath(target);
        sorted.name = DecodeSpaces(fileNamePart(target));
        return sorted;
    }
    if (holdsAfterFirst(upper, u".MWX"_s) || holdsAfterFirst(upper, u".MWA"_s)) {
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
