// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/recordingtake.h"

#include "platform/trash.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace norvix::media {

namespace {

// "intro-2.wav", "intro-3.wav", ... the first that is free beside target.
QString freeNameBeside(const QString &target)
{
    const QFileInfo info(target);
    for (int n = 2;; ++n) {
        const QString name = u"%1/%2-%3.%4"_s.arg(info.absolutePath(), info.completeBaseName())
                                 .arg(n)
                                 .arg(info.suffix());
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
            return name;
    }
}

SavedTake moved(const QString &take, const QString &to)
{
    // QFile::rename refuses a taken name; take and to share a folder, so nothing is copied.
    if (!QFile::rename(take, to))
        return {false, take,
                QCoreApplication::translate("norvix::media",
                                            "%1 を保存できません。新しい録音は %2 に残っています")
                    .arg(to, take)};
    // The take was made for the owner alone.
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                  QFile::ReadOther);
    return {true, to, {}};
}

} // namespace

SavedTake saveTake(const QString &take, const QString &target, const AskAboutOldTake &ask)
{
    if (!QFileInfo::exists(target) && !QFileInfo(target).isSymLink())
        return moved(take, target);
    // The old recording moves away before the new one takes its name.
    QString error;
    if (platform::trashFile(target, &error) == platform::TrashOutcome::Moved)
        return moved(take, target);
    const QString beside = freeNameBeside(target);
    const QString question =
        QCoreApplication::translate("norvix::media",
                                    "前の録音 %1 をゴミ箱に移せません。\n%2\n\n"
                                    "前の録音を完全に削除して、新しい録音に置き換えますか？\n"
                                    "「いいえ」なら前の録音は残し、新しい録音を %3 に保存します。")
            .arg(target, error, beside);
    if (ask(question) == OldTakeChoice::KeepBoth)
        return moved(take, beside);
    if (!platform::deleteOutright(target, &error))
        return {false, take,
                error +
                    QCoreApplication::translate("norvix::media", "\n新しい録音は %1 に残っています")
                        .arg(take)};
    return moved(take, target);
}

} // namespace norvix::media
