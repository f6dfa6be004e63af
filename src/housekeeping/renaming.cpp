#include "housekeeping/renaming.h"

#include "commands/commandsyntax.h"
#include "platform/copynames.h"
#include "platform/files.h"
#include "platform/textcodec.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace norvix::housekeeping {

namespace {

namespace pf = norvix::platform;

QString baseName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 ? name.left(dot) : name;
}

QString folderFile(const QString &folder, const QString &name)
{
    return QDir::cleanPath(folder + u'/' + name);
}

// New names for pages of one folder: each page's wanted name, made free by the collision
// rule against the names that stay and the names given before it.
QList<FileRename> assignNames(const QString &folder, const QStringList &pages,
                              const QStringList &wanted)
{
    QSet<QString> taken = pf::takenNamesIn(folder);
    for (qsizetype i = 0; i < pages.size(); ++i)
        if (wanted.at(i) != pages.at(i))
            taken.remove(pf::takenKey(pages.at(i)));
    QList<FileRename> renames;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (wanted.at(i) == pages.at(i))
            continue;
        const QString name = freeName(wanted.at(i), taken);
        taken.insert(pf::takenKey(name));
        if (name != pages.at(i))
            renames.append({folderFile(folder, pages.at(i)), folderFile(folder, name)});
    }
    return renames;
}

// The new text of a reference to a renamed file, or nothing when it may stay.
std::optional<QString> rewrittenName(const Reference &ref, const QString &goName,
                                     const QString &newPath)
{
    const QString newName = QFileInfo(newPath).fileName();
    if (ref.kind == ReferenceKind::GoName) {
        if (commands::GoMatches(newName, commands::DecodeSpaces(goName)))
            return std::nullopt;
        return writtenName(baseName(newName));
    }
    return writtenName(newName, ref.kind);
}

} // namespace

QString numberedPrefix(const QString &name)
{
    qsizetype i = 0;
    while (i < name.size() && name.at(i) >= u'0' && name.at(i) <= u'9')
        ++i;
    if (i > 0 && i < name.size() && name.at(i) == u'_')
        return name.left(i + 1);
    return {};
}

bool isIndexPage(const QString &name)
{
    return baseName(name).contains(u"index"_s, Qt::CaseInsensitive);
}

QString freeName(const QString &wanted, const QSet<QString> &taken)
{
    return pf::freeCopyName(wanted, taken);
}

QList<FileRename> tagOrderRenames(const QString &folder, const QStringList &pagesInOrder)
{
    const qsizetype n = pagesInOrder.size();
    const int width = int(QString::number(1000 + std::max<qsizetype>(n - 1, 0) * 10).size());
    QStringList wanted;
    for (qsizetype d = 0; d < n; ++d) {
        const QString &page = pagesInOrder.at(d);
        if (isIndexPage(page)) {
            wanted.append(page);
            continue;
        }
        const QString number = u"%1"_s.arg(qlonglong(1000 + d * 10), width, 10, QChar(u'0'));
        wanted.append(number + u'_' + page.mid(numberedPrefix(page).size()));
    }
    return assignNames(folder, pagesInOrder, wanted);
}

QList<FileRename> prefixStripRenames(const QString &folder, const QStringList &pages)
{
    QStringList wanted;
    for (const QString &page : pages)
        wanted.append(page.mid(numberedPrefix(page).size()));
    return assignNames(folder, pages, wanted);
}

bool isPicture(const QString &path)
{
    const QString extension = pf::fileExtension(QFileInfo(path).fileName()).toLower();
    return !extension.isEmpty() && u".jpeg.jpg.gif.png"_s.contains(extension);
}

QList<FileRename> pictureRenames(const QStringList &listed, const QStringList &selected,
                                 const QString &typed, QString *error)
{
    QString name = typed.trimmed();
    name = name.mid(std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/')) + 1);
    qsizetype pictures = 0;
    for (const QString &entry : listed) {
        if (!name.isEmpty() && QFileInfo(entry).fileName().contains(name)) {
            if (error)
                *error = u"変換後の名前が使われています。　"_s + typed +
                         u"を別の文字列にしてください。"_s;
            return {};
        }
        if (isPicture(entry))
            ++pictures;
    }
    if (pictures == 0) {
        if (error)
            *error = u"対象とする画像ファイルが見つかりません。"_s;
        return {};
    }
    const qsizetype dot = name.lastIndexOf(u'.');
    QHash<QString, QSet<QString>> takenIn; // folder → names in use, lower-cased
    QList<FileRename> renames;
    for (const QString &entry : selected) {
        if (!isPicture(entry))
            continue;
        const QFileInfo info(entry);
        const QString folder = info.absolutePath();
        if (!takenIn.contains(folder))
            takenIn.insert(folder, pf::takenNamesIn(folder));
        QSet<QString> &taken = takenIn[folder];
        const QString extension = pf::fileExtension(info.fileName());
        for (int k = 0;; ++k) {
            const QString number = QString::number(k);
            const QString candidate =
                (dot >= 0 ? name.left(dot) + number + name.mid(dot) : name + number) + extension;
            if (!taken.contains(pf::takenKey(candidate))) {
                taken.insert(pf::takenKey(candidate));
                renames.append({QDir::cleanPath(entry), folderFile(folder, candidate)});
                break;
            }
        }
    }
    return renames;
}

std::optional<FileStep> pageRewrite(const QString &page, const QString &writeTo,
                                    const NewReferenceName &newName, QString *error)
{
    QString readError;
    const std::optional<pf::TextFile> file = pf::readTextFile(page, &readError);
    if (!file || file->hadDecodeErrors) {
        if (error)
            *error = file ? u"文字を読めないページは書き換えません: %1"_s.arg(page) : readError;
        return std::nullopt;
    }
    QList<Reference> refs = findReferences(file->text, QFileInfo(page).absolutePath());
    std::sort(refs.begin(), refs.end(),
              [](const Reference &a, const Reference &b) { return a.nameOffset > b.nameOffset; });
    QString text = file->text;
    bool changed = false;
    for (const Reference &ref : std::as_const(refs)) {
        if (ref.nameLength == 0)
            continue;
        if (const auto name = newName(ref, file->text.mid(ref.nameOffset, ref.nameLength))) {
            text.replace(ref.nameOffset, ref.nameLength, *name);
            changed = true;
        }
    }
    if (!changed)
        return std::nullopt;
    QFile original(page);
    if (!original.open(QIODevice::ReadOnly)) {
        if (error)
            *error = u"ページを読めません: %1"_s.arg(page);
        return std::nullopt;
    }
    return FileStep{FileStep::Kind::Write,
                    writeTo,
                    {},
                    original.readAll(),
                    pf::encodeText(text, file->encoding),
                    {}};
}

ChangePlan planRenames(const QList<FileRename> &requested, const Usage &usage)
{
    ChangePlan plan;
    if (!usage.unreadable.isEmpty()) {
        plan.error = u"読めないページがあります: %1"_s.arg(usage.unreadable.first());
        return plan;
    }
    QList<FileRename> renames;
    QHash<QString, QString> newPathOf;
    for (const FileRename &r : requested) {
        const FileRename clean{QDir::cleanPath(r.from), QDir::cleanPath(r.to)};
        if (clean.from != clean.to && !newPathOf.contains(clean.from)) {
            renames.append(clean);
            newPathOf.insert(clean.from, clean.to);
        }
    }
    // A page's recording goes with it.
    const qsizetype requestedCount = renames.size();
    for (qsizetype i = 0; i < requestedCount; ++i) {
        const FileRename r = renames.at(i);
        if (!isPageName(QFileInfo(r.from).fileName()))
            continue;
        const QStringList oldRecordings = recordingsOf(r.from);
        const QStringList newRecordings = recordingsOf(r.to);
        for (qsizetype k = 0; k < oldRecordings.size(); ++k) {
            // Each name form goes to the same form of the new name ("%20" to "%20").
            const QString &oldRecording = oldRecordings.at(k);
            const QString &newRecording =
                k + 1 < oldRecordings.size() ? newRecordings.first() : newRecordings.last();
            if (oldRecording == newRecording || !QFileInfo(oldRecording).isFile() ||
                newPathOf.contains(oldRecording))
                continue;
            renames.append({oldRecording, newRecording});
            newPathOf.insert(oldRecording, newRecording);
        }
    }
    // Every target free once the sources have gone, and given once.
    QSet<QString> targets;
    QSet<QString> sourcesLower;
    for (const FileRename &r : std::as_const(renames))
        sourcesLower.insert(r.from.toLower());
    QHash<QString, QSet<QString>> namesIn; // folder → its names, lower-cased
    for (const FileRename &r : std::as_const(renames)) {
        const QString key = r.to.toLower();
        const QString folder = QFileInfo(r.to).absolutePath();
        if (!namesIn.contains(folder))
            namesIn.insert(folder, pf::takenNamesIn(folder));
        const bool taken = namesIn.value(folder).contains(QFileInfo(key).fileName());
        if (targets.contains(key) || (taken && !sourcesLower.contains(key))) {
            plan.error = u"同じ名前のファイルがあります: %1"_s.arg(r.to);
            return plan;
        }
        targets.insert(key);
    }
    // Through temporary names first, so that names can pass from one file to another.
    for (qsizetype i = 0; i < renames.size(); ++i) {
        const FileRename &r = renames.at(i);
        const QString temporary =
            folderFile(QFileInfo(r.from).absolutePath(),
                       u".norvix-rename-%1-"_s.arg(i) + QFileInfo(r.from).fileName());
        plan.steps.append({FileStep::Kind::Rename, r.from, temporary, {}, {}, {}});
    }
    for (qsizetype i = 0; i < renames.size(); ++i)
        plan.steps.append(
            {FileStep::Kind::Rename, plan.steps.at(i).to, renames.at(i).to, {}, {}, {}});
    // Every page with a reference to a renamed file, wherever it lies.
    qsizetype rewritten = 0;
    for (auto it = usage.references.constBegin(); it != usage.references.constEnd(); ++it) {
        const bool affected =
            std::any_of(it->begin(), it->end(), [&newPathOf](const Reference &ref) {
                return ref.found() && newPathOf.contains(ref.resolved);
            });
        if (!affected)
            continue;
        const QString &page = it.key();
        QString error;
        const std::optional<FileStep> step = pageRewrite(
            page, newPathOf.value(page, page),
            [&newPathOf](const Reference &ref, const QString &written) {
                return ref.found() && newPathOf.contains(ref.resolved)
                           ? rewrittenName(ref, written, newPathOf.value(ref.resolved))
                           : std::nullopt;
            },
            &error);
        if (!error.isEmpty()) {
            plan.error = error;
            return plan;
        }
        if (!step)
            continue;
        plan.steps.append(*step);
        ++rewritten;
    }
    plan.summary = u"%1 ファイルの名前を変えました（%2 ページを書き換え）"_s.arg(renames.size())
                       .arg(rewritten);
    checkPlan(plan);
    return plan;
}

} // namespace norvix::housekeeping
