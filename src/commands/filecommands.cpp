// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/filecommands.h"
#include "platform/logfile.h"

#include "commands/commandfiles.h"
#include "commands/commandsyntax.h"
#include "commands/download.h"
#include "commands/linktarget.h"
#include "media/galleries.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "platform/textcodec.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>

using namespace Qt::Literals::StringLiterals;

namespace norvix::commands {

namespace {

// Galleries that could not be written are no reason to keep MicroWorlds EX from starting.
void refreshGalleries(const QString &microWorldsFolder)
{
    for (const QString &problem : media::RefreshGalleries(microWorldsFolder))
        qCWarning(norvix::platform::logfile::programLog).noquote() << problem;
}

constexpr int programNoticeMilliseconds = 1700;
constexpr int microWorldsNoticeMilliseconds = 2000;
constexpr int browserNoticeMilliseconds = 1500;

// Callers may pass a null error when they want no message; every failure here goes through this
// check before writing.
void fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

// The folder of a target made when missing: one level, as a page expects.
void makeParentFolder(const QString &target)
{
    // mkdir also returns false for a folder that is already there, so its result says nothing
    // useful and is dropped.
    QDir().mkdir(QFileInfo(target).absolutePath());
}

// Compares in lower case with the leading dot, so "GAME.EXE" and "game.exe" both count.
// startProgram uses it to tell a Windows program that cannot run from a document that its default
// application can open.
bool isWindowsProgramName(const QString &path)
{
    const QString extension = platform::fileExtension(path).toLower();
    return extension == u".exe"_s || extension == u".com"_s;
}

// How to start the program file at path, or why it cannot start.
std::optional<platform::Command> programCommand(const QString &path, const QStringList &arguments,
                                                QString *error)
{
    // Tested before a command is built, so a missing file, or a folder of that name, gets its own
    // message and not the one about wine.
    if (!QFileInfo(path).isFile()) {
        fail(error,
             QCoreApplication::translate("norvix::commands", "プログラムが見つかりません。\n") +
                 path);
        return std::nullopt;
    }
    auto command = platform::commandForProgramFile(path, arguments);
    if (!command)
        fail(error, QCoreApplication::translate(
                        "norvix::commands",
                        "Windows のプログラムを動かせません（wine がないか、NORVIX_WINDOWS_RUNNER "
                        "が設定されていません）。\n") +
                        path);
    return command;
}

} // namespace

// Builds the file in memory: a 14-byte file header, a 40-byte info header and the pixels. With 640
// * 480 * 3 = 921600 pixel bytes the whole comes to 921654 bytes.
QByteArray BlankPicture()
{
    constexpr quint32 width = 640;
    constexpr quint32 height = 480;
    constexpr quint32 headerSize = 54;
    constexpr quint32 imageSize = width * height * 3; // rows of 1920 bytes need no padding
    // Filled with zeros because the fields not set below must be 0, among them the compression
    // field, where 0 means plain uncompressed pixels.
    QByteArray bytes(headerSize, '\0');
    // Points into the array's own buffer, so the header has to be finished before the append
    // below, which may move that buffer.
    uchar *h = reinterpret_cast<uchar *>(bytes.data());
    h[0] = 'B';
    h[1] = 'M';
    // BMP numbers are little-endian whatever the machine is, and some of these offsets are not
    // aligned; qToLittleEndian copes with both.
    qToLittleEndian<quint32>(headerSize + imageSize, h + 2);
    qToLittleEndian<quint32>(headerSize, h + 10);
    qToLittleEndian<quint32>(40, h + 14);
    qToLittleEndian<qint32>(width, h + 18);
    // A positive height means rows are stored bottom to top. In a picture of one colour the order
    // makes no difference.
    qToLittleEndian<qint32>(height, h + 22);
    qToLittleEndian<quint16>(1, h + 26);
    qToLittleEndian<quint16>(24, h + 28);
    qToLittleEndian<quint32>(imageSize, h + 34);
    qToLittleEndian<qint32>(3780, h + 38); // 96 dots an inch
    qToLittleEndian<qint32>(3780, h + 42);
    // Three bytes of 0xFF make one white pixel, so one fill does for all rows.
    bytes.append(QByteArray(imageSize, char(0xFF)));
    return bytes;
}

const QStringList &PaintPrograms()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList names{u"pinta"_s, u"kolourpaint"_s, u"gimp"_s, u"mtpaint"_s};
    return names;
}

// For a page holding href="games\race.MWX" the search finds ".MWX", head ends just after it, and
// the text behind the last quote in head is games\race.MWX. The spelling and the backslash stay as
// they are; startMicroWorldsOnPage deals with both.
QString ProjectInPage(const QString &pageText)
{
    const qsizetype at = pageText.indexOf(u".mwx"_s, 0, Qt::CaseInsensitive);
    // Covers both -1, no project in the page, and 0, where no name stands before the extension.
    if (at <= 0)
        return {};
    const QString head = pageText.left(at + 4);
    // Without a quote lastIndexOf gives -1, so mid starts at 0 and the whole of head is returned.
    return head.mid(head.lastIndexOf(u'"') + 1);
}

// The host is kept as a reference and must outlive this object.
FileCommands::FileCommands(FileCommandHost &host) : m_host(host) {}

// The first word decides the command, and the command decides how the word at position is turned
// into a path. A word that is not there is read as an empty string.
QString FileCommands::resolve(const QStringList &words, qsizetype position) const
{
    const FileArgument *argument = FileArgumentAt(RecogniseCommand(words.value(0)), position);
    // Checked in debug builds only: callers must ask just for positions that the command describes
    // as files.
    Q_ASSERT(argument);
    return ResolveFileArgument(*argument, words.value(position), m_host.programFolder(),
                               m_host.currentFolder(), m_host.worksFolder());
}

QString FileCommands::microWorldsProgram() const
{
    // Where it is missing, the place it was looked for names it in the message.
    const QString found = MicroWorldsProgram(m_host.worksFolder());
    // The result is never empty but need not exist; programCommand tests for the file later and
    // puts this path in its message.
    return found.isEmpty() ? m_host.worksFolder() + u"/MWEX/mwex.exe"_s : found;
}

// Picks the handler by the first word alone; each handler resolves its own further words. An empty
// list is read as an empty first word.
bool FileCommands::run(const QStringList &words, QString *error)
{
    switch (RecogniseCommand(words.value(0))) {
    case CommandWord::Wav:
        return recordInto(words, error);
    case CommandWord::Paint:
        return paint(words, error);
    case CommandWord::OpenFolder:
        return openFolder(words, error);
    case CommandWord::Save:
        return save(words, error);
    case CommandWord::Copy:
        return copy(words, error);
    case CommandWord::Program:
        return startProgram(words, error);
    default:
        fail(error,
             QCoreApplication::translate("norvix::commands", "ファイルのコマンドではありません: ") +
                 words.value(0));
        return false;
    }
}

bool FileCommands::recordInto(const QStringList &words, QString *error)
{
    const QString path = resolve(words, 1);
    // Calling an empty std::function would throw, so this test must come before the call below.
    if (!recordSound) {
        fail(error, QCoreApplication::translate("norvix::commands",
                                                "録音はこの環境ではまだ使えません。\n") +
                        path);
        return false;
    }
    return recordSound(path, error);
}

// The painter is chosen in a fixed order: the user's setting, then the first of PaintPrograms that
// is installed, then the desktop's opener for the picture.
bool FileCommands::paint(const QStringList &words, QString *error)
{
    const QString path = resolve(words, 1);
    // Only a missing picture is created, and only then is mayWrite asked; an existing one is
    // opened with its contents untouched.
    if (!QFileInfo::exists(path)) {
        if (!mayWrite(path, {}, error) ||
            !platform::writeFileAtomically(path, BlankPicture(), error))
            return false;
    }
    std::optional<platform::Command> painter =
        platform::commandFromSetting(platform::settings::paintCommand(), {path});
    for (const QString &name : PaintPrograms()) {
        // Also ends the loop on its first pass when the setting gave a command, so the setting
        // wins over the list.
        if (painter)
            break;
        const QString program = platform::findProgram(name);
        if (!program.isEmpty())
            painter = platform::Command{program, {path}};
    }
    // A painter that was found but does not start ends the command with an error; the next in the
    // list and the opener are not tried.
    if (painter) {
        if (m_host.startDetached(*painter, m_host.currentFolder()))
            return true;
        fail(error, QCoreApplication::translate("norvix::commands",
                                                "絵を描くプログラムを起動できません。\n") +
                        painter->program);
        return false;
    }
    if (m_host.openUrl(QUrl::fromLocalFile(path)))
        return true;
    fail(error, QCoreApplication::translate(
                    "norvix::commands",
                    "絵を描くプログラムが見つかりません（設定の NORVIX_PAINT で選べます）。\n") +
                    path);
    return false;
}

bool FileCommands::openFolder(const QStringList &words, QString *error)
{
    // Without a folder word the works folder itself is opened.
    const QString folder = words.value(1).isEmpty() ? m_host.worksFolder() : resolve(words, 1);
    if (!QFileInfo(folder).isDir()) {
        fail(error,
             QCoreApplication::translate("norvix::commands", "フォルダがありません。\n") + folder);
        return false;
    }
    if (m_host.openUrl(QUrl::fromLocalFile(folder)))
        return true;
    fail(error, QCoreApplication::translate(
                    "norvix::commands",
                    "フォルダを開けません（ファイルマネージャーが見つかりません）。\n") +
                    folder);
    return false;
}

// The address is word 1 and the target word 2. The download runs inside runFileWork, which hands
// DownloadFile the progress function that reports the bytes and carries the user's stop back.
bool FileCommands::save(const QStringList &words, QString *error)
{
    const QString target = resolve(words, 2);
    QString address = words.value(1);
    address.replace(u'\\', u'/');
    // Runs after the backslashes are turned, so "http:\\" is recognised too. An address with any
    // other scheme also gets the prefix, so the first request is http or https.
    if (!address.startsWith(u"http://"_s, Qt::CaseInsensitive) &&
        !address.startsWith(u"https://"_s, Qt::CaseInsensitive))
        address.prepend(u"http://"_s);
    // Asked before the folder is made, so a refusal leaves no empty folder behind.
    if (!mayWrite(target, {}, error))
        return false;
    makeParentFolder(target);
    // Filled by the work off the window thread and passed to error only after runFileWork has
    // returned.
    QString failure;
    const bool ok = m_host.runFileWork(
        QCoreApplication::translate("norvix::commands", "ダウンロードしています…\n%1").arg(target),
        [](qint64 bytes) {
            return QCoreApplication::translate("norvix::commands", "%1 Byte 完了しました。")
                .arg(bytes);
        },
        [&](const FileCommandHost::WorkProgress &progress) {
            return DownloadFile(QUrl(address), target, progress, &failure);
        });
    // The byte count has replaced the caption during the download; the page's address is put back
    // after success and failure alike.
    m_host.setCaption(m_host.pageAddress());
    if (!ok)
        fail(error, failure);
    return ok;
}

bool FileCommands::copy(const QStringList &words, QString *error)
{
    const QString source = resolve(words, 1);
    const QString target = resolve(words, 2);
    // Comes before mayWrite so that the user is not asked about a copy that cannot take place.
    if (!QFileInfo(source).isFile()) {
        fail(error,
             QCoreApplication::translate("norvix::commands", "コピーするファイルがありません。\n") +
                 source);
        return false;
    }
    if (!mayWrite(target, source, error))
        return false;
    makeParentFolder(target);
    QString failure;
    // The empty caption function leaves copies without a running caption, so unlike in save there
    // is none to put back.
    const bool ok = m_host.runFileWork(
        QCoreApplication::translate("norvix::commands", "コピーしています…\n%1").arg(target), {},
        [&](const FileCommandHost::WorkProgress &progress) {
            return platform::copyFile(source, target, &failure, progress);
        });
    if (!ok)
        fail(error, failure);
    return ok;
}

// mwex.exe takes a path of its own, without a notice or a reload. Anything else is checked,
// announced, started in one of three ways, and followed by a reload of the level.
bool FileCommands::startProgram(const QStringList &words, QString *error)
{
    const QString program = resolve(words, 0);
    QStringList resolved;
    // Every further word is resolved as a file argument before joining: two words resolved to /w/a
    // and /w/b become the single argument "/w/a /w/b".
    for (qsizetype i = 1; i < words.size(); ++i)
        resolved.append(resolve(words, i));
    // Every further word in one parameter, as a quoted group on the original command line.
    const QStringList arguments =
        resolved.isEmpty() ? QStringList() : QStringList{resolved.join(u' ')};
    m_host.setCaption(resolved.isEmpty() ? program : program + u" \""_s + arguments.first() + u'"');

    const QString folder = m_host.currentFolder();
    // Compared in lower case, so a page may write the name in any case. The galleries are
    // refreshed before the start, as in startMicroWorlds.
    if (QFileInfo(program).fileName().toLower() == u"mwex.exe"_s) {
        refreshGalleries(QFileInfo(program).absolutePath());
        const auto command = programCommand(program, arguments, error);
        if (!command)
            return false;
        if (m_host.startDetached(*command, folder))
            return true;
        fail(error,
             QCoreApplication::translate("norvix::commands", "プログラムを起動できません。\n") +
                 program);
        return false;
    }

    if (!QFileInfo(program).isFile()) {
        fail(error,
             QCoreApplication::translate("norvix::commands", "プログラムが見つかりません。\n") +
                 program);
        return false;
    }
    const std::optional<platform::Command> command =
        platform::commandForProgramFile(program, arguments);
    // No command for a Windows program is an error, while for other files it means the default
    // application; programCommand supplies the message.
    if (!command && isWindowsProgramName(program))
        return programCommand(program, arguments, error).has_value();
    m_host.showNotice(QCoreApplication::translate("norvix::commands", "%1を起動中!!").arg(program),
                      programNoticeMilliseconds);
    // The capital spelling matters in the choice below: a path containing ".EXE" is run with the
    // window disabled until it ends, while "game.exe" is started detached and the level is
    // reloaded without waiting for its end.
    bool started = false;
    if (!command)
        // Scripts without the right to run and documents: their default application.
        started = m_host.openUrl(QUrl::fromLocalFile(program));
    else if (program.contains(u".EXE"_s))
        started = m_host.runWithWindowDisabled(*command, folder);
    else
        started = m_host.startDetached(*command, folder);
    if (!started) {
        fail(error,
             QCoreApplication::translate("norvix::commands", "プログラムを起動できません。\n") +
                 program);
        return false;
    }
    // The program may have changed the folder's pages.
    return m_host.reloadLevel(error);
}

// With no page file, or a page that names no project, project stays empty and MicroWorlds EX
// starts without one. A page that cannot be read stops here with the error from readTextFile.
bool FileCommands::startMicroWorldsOnPage(QString *error)
{
    const QString page = m_host.currentPageFile();
    QString project;
    if (!page.isEmpty()) {
        const auto text = platform::readTextFile(page, error);
        if (!text)
            return false;
        QString name = ProjectInPage(text->text);
        // Pages may write Windows separators. "Race\turtle.mwx" in /works/a/index.htm becomes
        // /works/a/Race/turtle.mwx, which is then looked up regardless of case.
        name.replace(u'\\', u'/');
        if (!name.isEmpty())
            project = platform::resolveIgnoringCase(
                name.startsWith(u'/') ? name : QFileInfo(page).absolutePath() + u'/' + name);
    }
    return startMicroWorlds(project, error);
}

bool FileCommands::startMicroWorlds(const QString &project, QString *error)
{
    const QString program = microWorldsProgram();
    m_host.setCaption(project.isEmpty() ? program : program + u' ' + project);
    m_host.showNotice(
        QCoreApplication::translate("norvix::commands", "マイクロワールドEXの %1 を起動中!!")
            .arg(fileNamePart(project)),
        microWorldsNoticeMilliseconds);
    refreshGalleries(QFileInfo(program).absolutePath());
    // No project means an empty argument list, not a list holding one empty string, which the
    // program would receive as an argument.
    const auto command =
        programCommand(program, project.isEmpty() ? QStringList() : QStringList{project}, error);
    if (!command)
        return false;
    if (m_host.startDetached(*command, m_host.currentFolder()))
        return true;
    fail(error,
         QCoreApplication::translate("norvix::commands", "マイクロワールドEXを起動できません。\n") +
             program);
    return false;
}

bool FileCommands::openPageInWebBrowser(QString *error)
{
    const QString address = m_host.pageAddress();
    // Tested before the notice, so nothing is announced when there is no page to open.
    if (address.isEmpty()) {
        fail(error,
             QCoreApplication::translate("norvix::commands", "表示しているページがありません。"));
        return false;
    }
    m_host.showNotice(QCoreApplication::translate("norvix::commands", "%1を起動中!!").arg(address),
                      browserNoticeMilliseconds);
    if (m_host.openUrl(QUrl(address)))
        return true;
    fail(error,
         QCoreApplication::translate("norvix::commands", "Web ブラウザーを起動できません。\n") +
             address);
    return false;
}

// Three steps: the free folders, then places already agreed to, then the question. save, copy and
// paint call it before they write anything.
bool FileCommands::mayWrite(const QString &target, const QString &source, QString *error)
{
    const QString desktop = m_host.desktopPath();
    // An empty desktop path means there is no desktop folder to compare with, so that test is left
    // out.
    if (platform::liesInside(target, m_host.worksFolder()) ||
        (!desktop.isEmpty() && platform::liesInside(target, desktop)))
        return true;
    const QString place = platform::resolvedPath(target);
    // Answers are kept under the resolved place, so two spellings or links that lead to the same
    // file share one answer, whatever the source of the copy.
    if (m_allowedTargets.contains(place))
        return true;
    // The place shown is the one written: a link on the way leads the file elsewhere.
    const QString shown = place.isEmpty() ? target : place;
    QString question =
        QCoreApplication::translate("norvix::commands",
                                    "このページが次の場所にファイルを書き込もうとしています…\n\n") +
        shown;
    // If /home/u/link leads to /data, the target /home/u/link/a.txt is shown as /data/a.txt, and
    // this line adds the path the page had given.
    if (QDir::cleanPath(QFileInfo(target).absoluteFilePath()) != shown)
        question +=
            QCoreApplication::translate("norvix::commands", "\n（リンク %1 の先）").arg(target);
    if (!source.isEmpty())
        question += QCoreApplication::translate("norvix::commands", "\n\nコピー元: ") + source;
    question += QCoreApplication::translate("norvix::commands", "\n\n書き込んでもよろしいですか？");
    // A refusal is not remembered: the same command asks again next time. The message names the
    // place from the question.
    if (!m_host.confirm(question)) {
        fail(error,
             QCoreApplication::translate("norvix::commands", "書き込みを取りやめました。\n") +
                 shown);
        return false;
    }
    // Lasts as long as this object; nothing is saved for the next start.
    m_allowedTargets.insert(place);
    return true;
}

} // namespace norvix::commands
