// SPDX-License-Identifier: GPL-3.0-or-later
#include "housekeeping/renaming.h"

#include "commands/commandsyntax.h"
#include "navigation/levelstack.h"
#include "platform/copynames.h"
#include "platform/files.h"
#include "platform/textcodec.h"

#include <QCoreApplication>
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

// Works out renames of pages and pictures as lists and plan steps; files are read here, but
// nothing is renamed or written. Page renames start as a list of wanted names, and assignNames
// makes those free within their folder, while pictures are numbered by their own loop. planRenames
// takes such a list, adds recordings, checks the targets and emits the rename steps, then the
// rewrites of referring pages. Rewrites must come after the renames, because each is written to
// the page's new path. LevelListingsAfter supplies the future page order against which GO names
// are tested.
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
    // Pages that change give up their present names before a new one is handed out, so two pages
    // can swap names. Without this, a page wanting the old name of another would be pushed to a
    // "_002" name.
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
        // The free name can turn out to be the one the page already has, and that needs no rename.
        if (name != pages.at(i))
            renames.append({folderFile(folder, pages.at(i)), folderFile(folder, name)});
    }
    return renames;
}

// The new text of a reference to a renamed file, or nothing when it may stay.
std::optional<QString> rewrittenName(const Reference &ref, const QString &newPath)
{
    return writtenName(QFileInfo(newPath).fileName(), ref);
}

// The order number of a name's prefix and its width in digits; width 0 without one.
struct OrderNumber
{
    qlonglong value = 0;
    int width = 0;
};

OrderNumber orderNumber(const QString &name)
{
    // Without a prefix the size is 0 and digits becomes -1, which gives width 0. More than 18
    // digits also counts as no number, since a longer one may not fit in qlonglong. "007_a.htm"
    // gives value 7 and width 3.
    const qsizetype digits = numberedPrefix(name).size() - 1;
    if (digits <= 0 || digits > 18)
        return {};
    return {name.left(digits).toLongLong(), int(digits)};
}

// The numbering of every position: 1000_, 1010_, …, index positions skipped, one digit
// wider for the whole folder where the numbers need it.
QStringList numberedAfresh(const QStringList &pagesInOrder)
{
    const qsizetype n = pagesInOrder.size();
    // The width is that of the last number: 900 pages end at 9990 and keep 4 digits, while 901 end
    // at 10000, so the first becomes 01000_.
    const int width = int(QString::number(1000 + std::max<qsizetype>(n - 1, 0) * 10).size());
    QStringList wanted;
    for (qsizetype d = 0; d < n; ++d) {
        const QString &page = pagesInOrder.at(d);
        // The number comes from the position d, so an index page uses one up without showing it:
        // a, index, b become 1000_a, index, 1020_b.
        if (isIndexPage(page)) {
            wanted.append(page);
            continue;
        }
        const QString number = u"%1"_s.arg(qlonglong(1000 + d * 10), width, 10, QChar(u'0'));
        wanted.append(number + u'_' + page.mid(numberedPrefix(page).size()));
    }
    return wanted;
}

// New names only for the pages that must move among the others, in the prefix width most of
// the folder's pages have: the longest run of pages whose numbers already rise in the new
// order, leaving room for the pages between them, keep their names; the others get numbers
// of that width in the gaps, spaced by the folder's own step where there is room. Nothing
// when the numbers leave no such run.
std::optional<QStringList> renumberedInPlace(const QStringList &pagesInOrder)
{
    QList<qsizetype> places; // the positions numbered: index pages keep theirs
    // Prefix width in digits to the number of pages that have it; pages without a prefix are not
    // counted.
    QHash<int, qsizetype> widths;
    for (qsizetype i = 0; i < pagesInOrder.size(); ++i) {
        if (isIndexPage(pagesInOrder.at(i)))
            continue;
        places.append(i);
        if (const int w = orderNumber(pagesInOrder.at(i)).width)
            ++widths[w];
    }
    // The commonest width wins, and the wider one on a tie, so the result does not depend on the
    // hash's order. It stays 0 when no page has a number, and the caller then numbers afresh.
    int width = 0;
    for (auto it = widths.constBegin(); it != widths.constEnd(); ++it)
        if (it.value() > widths.value(width) ||
            (it.value() == widths.value(width) && it.key() > width))
            width = it.key();
    if (width == 0)
        return std::nullopt;
    // The largest number the width can hold, 999 for width 3. The 18-digit limit in orderNumber
    // keeps this product within range.
    qlonglong top = 1;
    for (int i = 0; i < width; ++i)
        top *= 10;
    --top;
    const qsizetype m = places.size();
    // Numbers 0 to top give top + 1 places; with more pages than that, no numbering in this width
    // can work.
    if (m > top + 1)
        return std::nullopt;
    // The folder's step: the commonest rise between neighbours as the folder lists them.
    QStringList listed = pagesInOrder;
    std::sort(listed.begin(), listed.end(), pf::listedBefore);
    QHash<qlonglong, int> rises;
    std::optional<qlonglong> last;
    for (const QString &page : std::as_const(listed)) {
        const OrderNumber n = orderNumber(page);
        // Pages skipped here leave last alone, so a rise is measured across them, from one number
        // of the chosen width to the next.
        if (n.width != width || isIndexPage(page))
            continue;
        if (last && n.value > *last)
            ++rises[n.value - *last];
        last = n.value;
    }
    // 10 applies when no rise was seen. Otherwise the commonest rise wins and the smaller one on a
    // tie: 1000, 1010, 1020, 1025 has 10 twice and 5 once, so the step is 10.
    qlonglong step = 10;
    for (auto it = rises.constBegin(); it != rises.constEnd(); ++it)
        if (it.value() > rises.value(step) || (it.value() == rises.value(step) && it.key() < step))
            step = it.key();
    // Pages t < u both keep their numbers when number(u) - number(t) >= u - t: the run is the
    // longest whose number - position does not fall, within the room at both ends.
    std::vector<qlonglong> number(size_t(m), -1);
    std::vector<qsizetype> tails; // patience sorting: the last page of the best run of each length
    // For each page, the page before it in its best run, or -1 where the run starts; the kept run
    // is read back through these links.
    std::vector<qsizetype> before(size_t(m), -1);
    const auto key = [&number](qsizetype t) { return number[size_t(t)] - t; };
    for (qsizetype t = 0; t < m; ++t) {
        const OrderNumber n = orderNumber(pagesInOrder.at(places.at(t)));
        // The t pages before this one need numbers from 0 up, and those after it need numbers up
        // to top. With width 2 and three pages, a first page at 98 cannot stay, as the last would
        // need 100.
        if (n.width != width || n.value < t || n.value + (m - 1 - t) > top)
            continue;
        number[size_t(t)] = n.value;
        // upper_bound lets equal keys follow each other, so 1000 and 1001 side by side both stay.
        // For the order 1000, 1030, 1010, 1020 the keys are 1000, 1029, 1008, 1017: 1008 replaces
        // 1029 as the end of a run of two, and the run kept is 1000, 1010, 1020.
        const auto at = std::upper_bound(tails.begin(), tails.end(), key(t),
                                         [&key](qlonglong k, qsizetype u) { return k < key(u); });
        if (at != tails.begin())
            before[size_t(t)] = *(at - 1);
        if (at == tails.end())
            tails.push_back(t);
        else
            *at = t;
    }
    // No page has a usable number, so there is nothing to fit the others around.
    if (tails.empty())
        return std::nullopt;
    std::vector<bool> kept(size_t(m), false);
    for (qsizetype t = tails.back(); t >= 0; t = before[size_t(t)])
        kept[size_t(t)] = true;
    // The pages between kept ones get numbers in the gap.
    qsizetype previous = -1;
    // t goes one past the last page, so that the pages after the last kept one are handled as a
    // gap too.
    for (qsizetype t = 0; t <= m; ++t) {
        if (t < m && !kept[size_t(t)])
            continue;
        const qsizetype k = t - previous - 1;
        // Before the first kept page the numbers count back from it: two pages before 1000 with
        // step 10 get 980 and 990. The room test made b at least k, so the step is at least 1 and
        // no number falls below 0.
        if (k > 0 && previous < 0) {
            const qlonglong b = number[size_t(t)];
            const qlonglong s = std::min(step, b / k);
            for (qsizetype j = 0; j < k; ++j)
                number[size_t(j)] = b - s * (k - j);
        } else if (k > 0) {
            const qlonglong a = number[size_t(previous)];
            // After the last kept page the room is shared among k pages; between two kept pages it
            // is split into k + 1 parts, so the next kept number is not reached. One page between
            // 1000 and 1010 gets a step of 5 and becomes 1005. The run's keys and the room test
            // keep the step at 1 or more.
            const qlonglong s = t == m ? std::min(step, (top - a) / k)
                                       : std::min(step, (number[size_t(t)] - a) / (k + 1));
            for (qsizetype j = 0; j < k; ++j)
                number[size_t(previous + 1 + j)] = a + s * (j + 1);
        }
        previous = t;
    }
    QStringList wanted = pagesInOrder;
    // t counts numbered pages only, and places turns it back into a position in the full list, so
    // index pages stay as they were.
    for (qsizetype t = 0; t < m; ++t) {
        if (kept[size_t(t)])
            continue;
        const QString &page = pagesInOrder.at(places.at(t));
        wanted[places.at(t)] = u"%1"_s.arg(number[size_t(t)], width, 10, QChar(u'0')) + u'_' +
                               page.mid(numberedPrefix(page).size());
    }
    return wanted;
}

} // namespace

// The map is held by reference, so it must outlive this object. Its keys are compared as text with
// cleaned absolute paths and have to be given in that form.
LevelListingsAfter::LevelListingsAfter(const QHash<QString, QString> &newPathOf, bool sourcesStay)
    : m_newPathOf(newPathOf), m_sourcesStay(sourcesStay)
{
    for (auto it = newPathOf.constBegin(); it != newPathOf.constEnd(); ++it) {
        // A folder that files are only copied from keeps its listing, so it counts as touched only
        // when the sources move away.
        if (!sourcesStay)
            m_touched.insert(QFileInfo(it.key()).absolutePath());
        m_touched.insert(QFileInfo(it.value()).absolutePath());
    }
}

// Each folder is listed once and then served from m_pages. The returned reference points into that
// hash, so use it before asking for another folder, whose insertion can invalidate it.
const QStringList &LevelListingsAfter::pagesOf(const QString &folder)
{
    auto it = m_pages.find(folder);
    if (it != m_pages.end())
        return *it;
    QStringList pages;
    for (const QString &name : navigation::LevelStack::listPages(folder, false))
        if (m_sourcesStay || !m_newPathOf.contains(folderFile(folder, name)))
            pages.append(name);
    // Files renamed within the folder come back here under their new names, together with those
    // arriving from elsewhere.
    for (const QString &to : m_newPathOf) {
        const QFileInfo target(to);
        if (target.absolutePath() == folder &&
            navigation::LevelStack::isPageName(target.fileName(), false))
            pages.append(target.fileName());
    }
    // The order matters: goNameFor looks for the first page that answers a name, so the list must
    // be sorted as a level lists its pages.
    std::sort(pages.begin(), pages.end(), pf::listedBefore);
    return *m_pages.insert(folder, pages);
}

std::optional<QString> goNameFor(const QStringList &pages, const QString &name, const QString &page)
{
    // Answering the name is not enough: an earlier page that also answers it would be chosen
    // instead, so the first match has to be this page.
    const auto picks = [&pages, &page](const QString &candidate) {
        const qsizetype at = commands::FirstGoMatch(pages, candidate);
        return at >= 0 && pages.at(at) == page;
    };
    if (picks(name))
        return std::nullopt;
    const QString base = baseName(page);
    QStringList ends; // shortest first
    // An i of 0 must end the loop by hand, because a start of -1 makes lastIndexOf search from the
    // end again. An end after a closing "_" would be empty and is left out.
    for (qsizetype i = base.lastIndexOf(u'_'); i >= 0;
         i = i > 0 ? base.lastIndexOf(u'_', i - 1) : -1)
        if (i + 1 < base.size())
            ends.append(base.mid(i + 1));
    // For page 1010_ab_cd.htm and name cd, the ends are cd and ab_cd. Tried in turn are ab_cd,
    // which extends the name, then 1010_ab_cd, then ab_cd and cd.
    QStringList candidates;
    for (const QString &end : std::as_const(ends))
        if (end.endsWith(u'_' + name))
            candidates.append(end);
    candidates.append(base);
    for (auto it = ends.crbegin(); it != ends.crend(); ++it)
        candidates.append(*it);
    for (const QString &candidate : std::as_const(candidates))
        if (picks(candidate))
            return writtenName(candidate);
    return QString();
}

// Only the digits 0 to 9 count, and they must be followed directly by "_": "12_a" gives "12_",
// while "12a" and "_a" give nothing. Of "12_3_a" only "12_" is the prefix.
QString numberedPrefix(const QString &name)
{
    qsizetype i = 0;
    while (i < name.size() && name.at(i) >= u'0' && name.at(i) <= u'9')
        ++i;
    if (i > 0 && i < name.size() && name.at(i) == u'_')
        return name.left(i + 1);
    return {};
}

// The word may stand anywhere before the last dot, so 1010_Index2.htm is an index page too.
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
    // Keeping most names is tried first, as every changed name means references to rewrite; the
    // whole folder is numbered afresh only when that gives nothing.
    const std::optional<QStringList> inPlace = renumberedInPlace(pagesInOrder);
    return assignNames(folder, pagesInOrder, inPlace ? *inPlace : numberedAfresh(pagesInOrder));
}

QList<FileRename> prefixStripRenames(const QString &folder, const QStringList &pages)
{
    QStringList wanted;
    // Pages may end up wanting the same name: 1000_a.htm and 1010_a.htm both want a.htm, and the
    // later one gets a_002.htm.
    for (const QString &page : pages)
        wanted.append(page.mid(numberedPrefix(page).size()));
    return assignNames(folder, pages, wanted);
}

bool isPicture(const QString &path)
{
    const QString extension = pf::fileExtension(QFileInfo(path).fileName()).toLower();
    // The empty test is needed because contains is true for an empty string, which would make
    // every file without an extension a picture.
    return !extension.isEmpty() && u".jpeg.jpg.gif.png"_s.contains(extension);
}

QList<FileRename> pictureRenames(const QStringList &listed, const QStringList &selected,
                                 const QString &typed, QString *error)
{
    QString name = typed.trimmed();
    // Only the part after the last slash or backslash is used, so a typed path cannot send the
    // pictures to another folder.
    name = name.mid(std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/')) + 1);
    qsizetype pictures = 0;
    for (const QString &entry : listed) {
        // One listed file whose name contains the typed text, in the same letter case, stops the
        // whole renaming. An empty name skips the test, since every file name contains it.
        if (!name.isEmpty() && QFileInfo(entry).fileName().contains(name)) {
            if (error)
                *error = QCoreApplication::translate(
                             "norvix::housekeeping",
                             "変換後の名前が使われています。　%1を別の文字列にしてください。")
                             .arg(typed);
            return {};
        }
        if (isPicture(entry))
            ++pictures;
    }
    // The count covers the listed files, not the selected ones, so a selection without pictures
    // gives an empty list and no error.
    if (pictures == 0) {
        if (error)
            *error = QCoreApplication::translate("norvix::housekeeping",
                                                 "対象とする画像ファイルが見つかりません。");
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
        // Counting starts at 0 for each picture and stops at the first free name. As the extension
        // is part of the name, a jpg and a png in one folder can both get number 0. A typed "a.b"
        // takes the number before its last dot: a0.b.jpg.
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
                                    const QString &worksFolder, const NewReferenceName &newName,
                                    QString *error)
{
    QString readError;
    const std::optional<pf::TextFile> file = pf::readTextFile(page, &readError);
    // A page with undecodable characters is refused, because encoding its text again would not
    // give back the same bytes.
    if (!file || file->hadDecodeErrors) {
        if (error)
            *error = file ? QCoreApplication::translate("norvix::housekeeping",
                                                        "文字を読めないページは書き換えません: %1")
                                .arg(page)
                          : readError;
        return std::nullopt;
    }
    const QString folder = QFileInfo(page).absolutePath();
    QList<Reference> refs = isStylesheet(page)
                                ? findStylesheetReferences(file->text, folder, worksFolder)
                                : findReferences(file->text, folder, worksFolder);
    // Replacing from the end backwards keeps the remaining offsets valid: a longer name put in at
    // 50 does not move the one at 10.
    std::sort(refs.begin(), refs.end(),
              [](const Reference &a, const Reference &b) { return a.nameOffset > b.nameOffset; });
    QString text = file->text;
    bool changed = false;
    for (const Reference &ref : std::as_const(refs)) {
        if (ref.nameLength == 0)
            continue;
        // The written name is cut from file->text, which stays unchanged, so the offsets fit
        // whatever has been replaced in text.
        if (const auto name = newName(ref, file->text.mid(ref.nameOffset, ref.nameLength))) {
            text.replace(ref.nameOffset, ref.nameLength, *name);
            changed = true;
        }
    }
    // Nothing is returned here with error untouched, which is how a caller tells an unchanged page
    // from one that failed.
    if (!changed)
        return std::nullopt;
    QFile original(page);
    if (!original.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QCoreApplication::translate("norvix::housekeeping", "ページを読めません: %1")
                         .arg(page);
        return std::nullopt;
    }
    // The step carries the bytes as they are on disk, read anew rather than encoded from the text,
    // and the new text in the page's own encoding.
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
    // A page in a folder that could not be listed may refer to a renamed file.
    if (!usage.unlistedFolders.isEmpty()) {
        plan.error = unlistedFolderMessage(usage.unlistedFolders.first());
        return plan;
    }
    // An unread page could hold references that would break unnoticed, so one such page stops the
    // plan.
    if (!usage.unreadable.isEmpty()) {
        plan.error =
            QCoreApplication::translate("norvix::housekeeping", "読めないページがあります: %1")
                .arg(usage.unreadable.first());
        return plan;
    }
    QList<FileRename> renames;
    QHash<QString, QString> newPathOf;
    for (const FileRename &r : requested) {
        const FileRename clean{QDir::cleanPath(r.from), QDir::cleanPath(r.to)};
        // A rename to the same path is dropped, and of several for one source the first counts.
        if (clean.from != clean.to && !newPathOf.contains(clean.from)) {
            renames.append(clean);
            newPathOf.insert(clean.from, clean.to);
        }
    }
    // A page's recording goes with it.
    const qsizetype requestedCount = renames.size();
    // The loop appends to renames, so the count is fixed beforehand and r is a copy: recordings
    // are not searched for recordings, and growing the list cannot invalidate r.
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
            // A recording that was itself asked to be renamed keeps the target it was given; a
            // form with no file on disk is skipped.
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
        // A name in use is allowed when its holder is renamed as well, as in a to b with b to c.
        // Comparing in lower case refuses targets that differ only in case, yet lets A.htm become
        // a.htm.
        if (targets.contains(key) || (taken && !sourcesLower.contains(key))) {
            plan.error = QCoreApplication::translate("norvix::housekeeping",
                                                     "同じ名前のファイルがあります: %1")
                             .arg(r.to);
            return plan;
        }
        targets.insert(key);
    }
    // Through temporary names first, so that names can pass from one file to another.
    for (qsizetype i = 0; i < renames.size(); ++i) {
        const FileRename &r = renames.at(i);
        // The index keeps the temporary names apart. To swap a and b, both first move to names
        // numbered 0 and 1, and only then do these become b and a.
        const QString temporary =
            folderFile(QFileInfo(r.from).absolutePath(),
                       u".norvix-rename-%1-"_s.arg(i) + QFileInfo(r.from).fileName());
        plan.steps.append({FileStep::Kind::Rename, r.from, temporary, {}, {}, {}});
    }
    for (qsizetype i = 0; i < renames.size(); ++i)
        plan.steps.append(
            {FileStep::Kind::Rename, plan.steps.at(i).to, renames.at(i).to, {}, {}, {}});
    // Every page with a reference to a renamed file, wherever it lies, and every page whose
    // GO names would pick another page of its folder once the names change.
    LevelListingsAfter listings(newPathOf);
    qsizetype rewritten = 0;
    for (auto it = usage.references.constBegin(); it != usage.references.constEnd(); ++it) {
        // Pages without such a reference are not read at all.
        const bool affected =
            std::any_of(it->begin(), it->end(), [&newPathOf, &listings](const Reference &ref) {
                return ref.found() && (newPathOf.contains(ref.resolved) ||
                                       (ref.kind == ReferenceKind::GoName &&
                                        listings.touches(QFileInfo(ref.resolved).absolutePath())));
            });
        if (!affected)
            continue;
        const QString &page = it.key();
        QString error;
        const std::optional<FileStep> step = pageRewrite(
            page, newPathOf.value(page, page), usage.worksFolder,
            [&](const Reference &ref, const QString &written) -> std::optional<QString> {
                if (!ref.found())
                    return std::nullopt;
                if (ref.kind != ReferenceKind::GoName)
                    return newPathOf.contains(ref.resolved)
                               ? rewrittenName(ref, newPathOf.value(ref.resolved))
                               : std::nullopt;
                const QString folder = QFileInfo(ref.resolved).absolutePath();
                if (!listings.touches(folder))
                    return std::nullopt;
                // The page a GO picks may keep its own name and still need a new reference, when
                // another page of its folder would now answer first.
                const QString target =
                    QFileInfo(newPathOf.value(ref.resolved, ref.resolved)).fileName();
                const std::optional<QString> name =
                    goNameFor(listings.pagesOf(folder), commands::DecodeSpaces(written), target);
                // An empty name means no GO can pick the page any more. The callback can only
                // return a name, so the message goes out through error, and the first one is kept.
                if (name && name->isEmpty() && error.isEmpty())
                    error = QCoreApplication::translate(
                                "norvix::housekeeping",
                                "名前を変えると %1 の GO %2 が %3 を選べなくなります")
                                .arg(page, written, target);
                return name && !name->isEmpty() ? name : std::nullopt;
            },
            &error);
        // The steps gathered so far stay in the plan, so a caller has to look at error before
        // using them.
        if (!error.isEmpty()) {
            plan.error = error;
            return plan;
        }
        if (!step)
            continue;
        plan.steps.append(*step);
        ++rewritten;
    }
    // The file count includes the recordings that were added to the requested renames.
    plan.summary =
        QCoreApplication::translate("norvix::housekeeping",
                                    "%1 ファイルの名前を変えました（%2 ページを書き換え）")
            .arg(renames.size())
            .arg(rewritten);
    plan.intent = QCoreApplication::translate("norvix::housekeeping",
                                              "%1 ファイルの名前を変えます（%2 ページを書き換え）")
                      .arg(renames.size())
                      .arg(rewritten);
    checkPlan(plan);
    return plan;
}

} // namespace norvix::housekeeping
