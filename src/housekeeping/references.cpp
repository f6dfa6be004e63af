// SPDX-License-Identifier: GPL-3.0-or-later
#include "housekeeping/references.h"

#include "commands/commandsyntax.h"
#include "commands/pagedecoration.h"
#include "navigation/levelstack.h"
#include "platform/files.h"
#include "platform/textcodec.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace norvix::housekeeping {

namespace {

namespace pf = norvix::platform;
namespace cmd = norvix::commands;

QString decodeEntities(const QString &s)
{
    if (!s.contains(u'&'))
        return s;
    static const QRegularExpression entity(u"&(#[0-9]+|#[xX][0-9a-fA-F]+|[a-zA-Z]+);"_s);
    static const QHash<QString, QString> named = {
        {u"amp"_s, u"&"_s},   {u"lt"_s, u"<"_s},   {u"gt"_s, u">"_s},
        {u"quot"_s, u"\""_s}, {u"apos"_s, u"'"_s}, {u"nbsp"_s, QString(QChar(0xA0))},
    };
    QString out;
    qsizetype last = 0;
    auto it = entity.globalMatch(s);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString body = m.captured(1);
        QString replacement;
        if (body.startsWith(u'#')) {
            bool ok = false;
            const bool hex = body.size() > 1 && (body.at(1) == u'x' || body.at(1) == u'X');
            const uint code = hex ? body.mid(2).toUInt(&ok, 16) : body.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF)
                replacement = QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        } else {
            replacement = named.value(body.toLower());
        }
        if (replacement.isEmpty())
            continue;
        out += QStringView(s).mid(last, m.capturedStart() - last);
        out += replacement;
        last = m.capturedEnd();
    }
    out += QStringView(s).mid(last);
    return out;
}

// Percent escapes decoded as UTF-8, or as Shift_JIS when they do not form UTF-8.
QString decodePercent(const QString &s)
{
    if (!s.contains(u'%'))
        return s;
    const QByteArray bytes = QByteArray::fromPercentEncoding(s.toUtf8());
    if (pf::isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return pf::decodeText(bytes, pf::TextEncoding::ShiftJis);
}

bool isWindowsDrivePath(QStringView p)
{
    return p.size() >= 2 && p.at(0).isLetter() && p.at(0).unicode() < 128 && p.at(1) == u':';
}

// A value that names something other than a local file (web, mail, script, anchor).
bool isForeign(const QString &value)
{
    if (value.startsWith(u'#'))
        return true;
    // A scheme: a letter, then at least one more of letters, digits, "+", "." and "-", a ":".
    const auto isAsciiLetter = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    };
    if (value.isEmpty() || !isAsciiLetter(value.front()))
        return false;
    qsizetype i = 1;
    while (i < value.size() &&
           (isAsciiLetter(value.at(i)) || (value.at(i) >= u'0' && value.at(i) <= u'9') ||
            value.at(i) == u'+' || value.at(i) == u'.' || value.at(i) == u'-'))
        ++i;
    return i >= 2 && i < value.size() && value.at(i) == u':' &&
           !value.startsWith(u"file:"_s, Qt::CaseInsensitive);
}

// The path part of a value: without query and anchor.
qsizetype pathLength(QStringView value)
{
    qsizetype end = value.size();
    for (const QChar c : {u'?', u'#'}) {
        const qsizetype at = value.indexOf(c);
        if (at >= 0)
            end = std::min(end, at);
    }
    return end;
}

qsizetype lastSeparator(QStringView path)
{
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

bool exists(const QString &path)
{
    return QFileInfo::exists(path);
}

// What references resolved to during one reading (ReadingCache): pages name the same files
// again and again. A new reading starts a thread's answers afresh.
struct ResolveCache
{
    quint64 reading = 0;
    QHash<QString, std::pair<QString, Resolution>> found;
};
std::atomic<quint64> g_readings{0};
thread_local quint64 t_reading = 0; // the reading this thread works for; 0: none
thread_local ResolveCache t_cache;

void lookUp(Reference &ref, const QString &literal, const QString &slashed, bool hasBackslash);

void resolve(Reference &ref, const QString &pathText, const QString &base)
{
    QString p = decodePercent(decodeEntities(pathText)).trimmed();
    if (p.startsWith(u"file:"_s, Qt::CaseInsensitive)) {
        p.remove(0, 5);
        if (p.startsWith(u"//localhost"_s, Qt::CaseInsensitive))
            p.remove(0, 11);
        while (p.startsWith(u"//"_s) || p.startsWith(u"\\\\"_s))
            p.remove(0, 1);
        if (p.size() > 2 && (p.at(0) == u'/' || p.at(0) == u'\\') && isWindowsDrivePath(p.mid(1)))
            p.remove(0, 1);
    }
    if (isWindowsDrivePath(p)) {
        ref.target = p;
        ref.resolution = Resolution::Missing;
        return;
    }
    const bool absolute = p.startsWith(u'/');
    const QString joined = absolute ? p : base + u'/' + p;
    const QString literal = QDir::cleanPath(joined);
    const bool hasBackslash = joined.contains(u'\\');
    const QString slashed =
        hasBackslash ? QDir::cleanPath(QString(joined).replace(u'\\', u'/')) : literal;
    ref.target = slashed;
    if (t_reading == 0) {
        lookUp(ref, literal, slashed, hasBackslash);
        return;
    }
    // Most references of a book that name nothing are answered by the kept listing of their
    // folder, as fast as by the answers kept.
    if (pf::listedAsMissing(literal) && (!hasBackslash || pf::listedAsMissing(slashed))) {
        ref.resolution = Resolution::Missing;
        return;
    }
    const QString key = literal + u'\n' + slashed;
    const auto known = t_cache.found.constFind(key);
    if (known != t_cache.found.constEnd()) {
        ref.resolved = known->first;
        ref.resolution = known->second;
        return;
    }
    lookUp(ref, literal, slashed, hasBackslash);
    t_cache.found.insert(key, {ref.resolved, ref.resolution});
}

void lookUp(Reference &ref, const QString &literal, const QString &slashed, bool hasBackslash)
{
    const auto tryPath = [&ref](const QString &path, Resolution exact, Resolution ignoringCase) {
        if (pf::listedAsMissing(path))
            return false;
        if (exists(path)) {
            ref.resolved = path;
            ref.resolution = exact;
            return true;
        }
        // Within a reading the folder listings are kept (ReadingCache).
        const QString found = pf::resolveIgnoringCase(path);
        if (found != path && exists(found)) {
            ref.resolved = found;
            ref.resolution = ignoringCase;
            return true;
        }
        return false;
    };
    if (tryPath(literal, Resolution::Exact, Resolution::IgnoringCase))
        return;
    if (hasBackslash &&
        tryPath(slashed, Resolution::BackslashAsSlash, Resolution::BackslashIgnoringCase))
        return;
    ref.resolution = Resolution::Missing;
}

// Whether every surrogate of the text is one of a pair.
bool isValidUtf16(QStringView text)
{
    // Most pages hold none: a pass the compiler can do many units at a time says so.
    char16_t surrogates = 0;
    for (const QChar c : text)
        surrogates |= char16_t((c.unicode() & 0xF800) == 0xD800);
    if (!surrogates)
        return true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            return false;
    }
    return true;
}

// Whether a name is one of the attributes that refer to files, in any letter case.
bool isAttributeName(QStringView name)
{
    for (const QStringView known : {u"src", u"href", u"background", u"data"})
        if (name.compare(known, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

class Scanner final
{
public:
    Scanner(const QString &text, const QString &pageFolder, const LineIndex &lines)
        : m_text(text), m_folder(QDir::cleanPath(pageFolder)), m_lines(lines)
    {
    }

    QList<Reference> run()
    {
        static const QString attributePattern =
            uR"re((?<![\w\-.])(src|href|background|data)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))re"_s;
        // Each reading thread has expressions of its own: a match holds its expression, and
        // threads sharing one keep taking its count from each other.
        thread_local const QRegularExpression attribute(attributePattern,
                                                        QRegularExpression::CaseInsensitiveOption);
        // The same where a match is tried at one place only (compiled so, it runs as fast).
        thread_local const QRegularExpression attributeHere(
            u"\\G"_s + attributePattern, QRegularExpression::CaseInsensitiveOption);
        static const QString styleUrlPattern =
            uR"re(url\(\s*(?:"([^"]*)"|'([^']*)'|([^\s"')]+))\s*\))re"_s;
        thread_local const QRegularExpression title(uR"re(<title\s*>\s*"([^"]*)")re"_s,
                                                    QRegularExpression::CaseInsensitiveOption);
        thread_local const QRegularExpression styleUrl(styleUrlPattern,
                                                       QRegularExpression::CaseInsensitiveOption);
        thread_local const QRegularExpression styleUrlHere(
            u"\\G"_s + styleUrlPattern, QRegularExpression::CaseInsensitiveOption);

        struct Found
        {
            qsizetype at;
            ReferenceKind kind;
            QString value;
        };
        std::vector<Found> found;
        const auto valueOf = [](const QRegularExpressionMatch &m, int first, int last) {
            for (int i = first; i <= last; ++i)
                if (m.capturedStart(i) >= 0)
                    return i;
            return -1;
        };
        const auto addAttribute = [&](const QRegularExpressionMatch &m) {
            const int g = valueOf(m, 2, 4);
            const QString name = m.captured(1).toLower();
            const ReferenceKind kind = name == u"href"_s         ? ReferenceKind::Href
                                       : name == u"background"_s ? ReferenceKind::Background
                                                                 : ReferenceKind::Source;
            found.push_back({m.capturedStart(g), kind, m.captured(g)});
        };
        const bool wellFormed = isValidUtf16(m_text);
        if (!wellFormed) {
            // The expression finds nothing in such a text; asked as a whole it says so.
            for (auto it = attribute.globalMatch(m_text); it.hasNext();)
                addAttribute(it.next());
        }
        // Every attribute has its "=" after its name and blanks: the expression is tried only
        // where a name can end before one, the matches those of a scan of the whole text.
        qsizetype scannedTo = 0;
        for (qsizetype equals = wellFormed ? m_text.indexOf(u'=') : -1; equals >= 0;
             equals = m_text.indexOf(u'=', equals + 1)) {
            // A name ends where the blanks before the "=" begin (its last letter is no blank).
            qsizetype nameEnd = equals;
            while (nameEnd > scannedTo && m_text.at(nameEnd - 1).isSpace())
                --nameEnd;
            // "background", "href" or "data", "src": at most one of them ends here.
            for (const qsizetype nameLength : {10, 4, 3}) {
                const qsizetype start = nameEnd - nameLength;
                if (start < scannedTo ||
                    !isAttributeName(QStringView(m_text).sliced(start, nameLength)))
                    continue;
                // The text is checked above, not again for every place tried.
                const QRegularExpressionMatch m =
                    attributeHere.match(m_text, start, QRegularExpression::NormalMatch,
                                        QRegularExpression::DontCheckSubjectStringMatchOption);
                if (!m.hasMatch())
                    continue;
                addAttribute(m);
                scannedTo = m.capturedEnd();
                equals = std::max(equals, scannedTo - 1);
                break;
            }
        }
        // The text is checked above: the title expression scans it without checking again.
        for (auto it = title.globalMatch(m_text, 0, QRegularExpression::NormalMatch,
                                         wellFormed
                                             ? QRegularExpression::DontCheckSubjectStringMatchOption
                                             : QRegularExpression::NoMatchOption);
             it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            found.push_back({m.capturedStart(1), ReferenceKind::TitlePicture, m.captured(1)});
        }
        const auto addStyleUrl = [&](const QRegularExpressionMatch &m) {
            const int g = valueOf(m, 1, 3);
            found.push_back({m.capturedStart(g), ReferenceKind::StyleUrl, m.captured(g)});
        };
        if (!wellFormed)
            for (auto it = styleUrl.globalMatch(m_text); it.hasNext();)
                addStyleUrl(it.next());
        // As with attributes, the style url expression is tried only where its match can
        // begin, at a "url(" (found by its rarer bracket), after the last match.
        qsizetype urlsFrom = 0;
        for (qsizetype bracket = wellFormed ? m_text.indexOf(u'(') : -1; bracket >= 0;
             bracket = m_text.indexOf(u'(', bracket + 1)) {
            const qsizetype at = bracket - 3;
            if (at < urlsFrom ||
                QStringView(m_text).sliced(at, 3).compare(u"url", Qt::CaseInsensitive) != 0)
                continue;
            const QRegularExpressionMatch m =
                styleUrlHere.match(m_text, at, QRegularExpression::NormalMatch,
                                   QRegularExpression::DontCheckSubjectStringMatchOption);
            if (m.hasMatch()) {
                addStyleUrl(m);
                urlsFrom = m.capturedEnd();
                bracket = std::max(bracket, urlsFrom - 1);
            }
        }
        std::stable_sort(found.begin(), found.end(),
                         [](const Found &a, const Found &b) { return a.at < b.at; });
        for (const Found &f : found)
            add(f.kind, f.value, f.at);
        return m_refs;
    }

private:
    int lineAt(qsizetype offset) const { return m_lines.lineAt(offset); }

    void add(ReferenceKind kind, const QString &rawValue, qsizetype at)
    {
        // Leading and trailing blanks are not part of the value.
        qsizetype lead = 0;
        while (lead < rawValue.size() && rawValue.at(lead).isSpace())
            ++lead;
        const QString value = rawValue.mid(lead).trimmed();
        at += lead;
        if (value.isEmpty())
            return;
        if (kind == ReferenceKind::TitlePicture && !value.contains(u'.'))
            return; // a check mark, no picture
        const qsizetype dollar = value.indexOf(u'$');
        if (dollar >= 0 && kind == ReferenceKind::Href) {
            addChain(value, at, dollar);
            return;
        }
        if (isForeign(value) || value.startsWith(u"javascript"_s, Qt::CaseInsensitive))
            return;
        const QStringView path = QStringView(value).left(pathLength(value));
        if (path.isEmpty())
            return;
        Reference ref;
        ref.kind = kind;
        ref.written = value;
        ref.line = lineAt(at);
        const qsizetype sep = lastSeparator(path);
        ref.nameOffset = at + sep + 1;
        ref.nameLength = path.size() - sep - 1;
        resolve(ref, path.toString(), m_folder);
        m_refs.append(ref);
    }

    void addChain(const QString &value, qsizetype at, qsizetype dollar)
    {
        const QStringList commands =
            cmd::SplitChain(cmd::DecodeSpaces(decodeEntities(value.mid(dollar + 1))) + u',');
        qsizetype searchFrom = dollar + 1;
        for (const QString &command : commands)
            for (const QString &part : branches(command))
                addCommand(value, at, part, searchFrom);
    }

    // A conditional's then and else parts, or the command itself.
    static QStringList branches(const QString &command)
    {
        if (!command.startsWith(u'<') && !command.startsWith(u'>'))
            return {command};
        QStringList parts;
        static const QRegularExpression bracket(u"\\[([^\\]]*)\\]"_s);
        for (auto it = bracket.globalMatch(command); it.hasNext();)
            parts.append(it.next().captured(1));
        return parts;
    }

    // Where a word of a command stands in the written value (spaces may be written %20).
    std::optional<std::pair<qsizetype, qsizetype>> locate(const QString &value, const QString &word,
                                                          qsizetype &searchFrom) const
    {
        for (const QString &form : {word, QString(word).replace(u' ', u"%20"_s)}) {
            const qsizetype i = value.indexOf(form, searchFrom);
            if (i >= 0) {
                searchFrom = i + form.size();
                return std::pair{i, form.size()};
            }
        }
        return std::nullopt;
    }

    void addCommand(const QString &value, qsizetype at, const QString &command,
                    qsizetype &searchFrom)
    {
        QStringList words = cmd::SplitCommandWords(command, QString());
        for (QString &w : words)
            w.replace(u'*', u' ');
        words.removeAll(QString());
        if (words.isEmpty())
            return;
        const cmd::CommandWord kind = cmd::RecogniseCommand(words.first());
        const auto place = [&](Reference &ref, const QString &word) {
            ref.written = value;
            ref.line = lineAt(at);
            if (const auto span = locate(value, word, searchFrom)) {
                const QStringView w = QStringView(value).mid(span->first, span->second);
                const qsizetype sep = lastSeparator(w);
                ref.nameOffset = at + span->first + sep + 1;
                ref.nameLength = span->second - sep - 1;
            } else {
                ref.nameOffset = at;
                ref.nameLength = 0;
            }
        };
        if (kind == cmd::CommandWord::Go || kind == cmd::CommandWord::Gosub) {
            if (words.size() < 2)
                return;
            Reference ref;
            ref.kind = ReferenceKind::GoName;
            place(ref, words.at(1));
            const QString page = goTarget(words.at(1));
            ref.target = page.isEmpty() ? m_folder + u'/' + words.at(1) : page;
            ref.resolved = page;
            ref.resolution = page.isEmpty() ? Resolution::Missing : Resolution::Exact;
            m_refs.append(ref);
            return;
        }
        if (kind == cmd::CommandWord::Search || kind == cmd::CommandWord::Next ||
            kind == cmd::CommandWord::Back || kind == cmd::CommandWord::Top ||
            kind == cmd::CommandWord::Home || kind == cmd::CommandWord::Return)
            return;
        const qsizetype first = kind == cmd::CommandWord::Program ? 0 : 1;
        for (qsizetype i = first; i < words.size(); ++i) {
            const QString &word = words.at(i);
            // Only words that name a file: a name with an extension, no assignment, not
            // the program's own folder (a leading ".") and not a web address.
            if (!word.contains(u'.') || word.contains(u'=') || word.startsWith(u'.') ||
                isForeign(word))
                continue;
            Reference ref;
            ref.kind = ReferenceKind::CommandFile;
            place(ref, word);
            resolve(ref, word, m_folder);
            m_refs.append(ref);
        }
    }

    // The page of the folder that GO name chooses, among the pages its level lists.
    QString goTarget(const QString &name)
    {
        if (!m_folderPages)
            m_folderPages = navigation::LevelStack::listPages(m_folder, false);
        const qsizetype at = cmd::FirstGoMatch(*m_folderPages, name);
        return at >= 0 ? m_folder + u'/' + m_folderPages->at(at) : QString();
    }

    const QString &m_text;
    const QString m_folder;
    const LineIndex &m_lines;
    std::optional<QStringList> m_folderPages;
    QList<Reference> m_refs;
};

} // namespace

bool Reference::embedsPage() const
{
    return (kind == ReferenceKind::Source || kind == ReferenceKind::TitlePicture) && found() &&
           isPageName(QFileInfo(resolved).fileName());
}

LineIndex::LineIndex(const QString &text)
{
    m_starts.push_back(0);
    for (qsizetype i = text.indexOf(u'\n'); i >= 0; i = text.indexOf(u'\n', i + 1))
        m_starts.push_back(i + 1);
}

int LineIndex::lineAt(qsizetype offset) const
{
    return int(std::upper_bound(m_starts.begin(), m_starts.end(), offset) - m_starts.begin());
}

QList<Reference> findReferences(const QString &text, const QString &pageFolder)
{
    return findReferences(text, pageFolder, LineIndex(text));
}

QList<Reference> findReferences(const QString &text, const QString &pageFolder,
                                const LineIndex &lines)
{
    return Scanner(text, pageFolder, lines).run();
}

PageReferences readPageReferences(const QString &pagePath)
{
    PageReferences result;
    result.page = absoluteCleanPath(pagePath);
    const std::optional<pf::TextFile> file = pf::readTextFile(result.page, &result.error);
    if (!file)
        return result;
    result.readable = true;
    result.references = findReferences(file->text, QFileInfo(result.page).absolutePath());
    return result;
}

QStringList recordingsOf(const QString &pagePath)
{
    // The program's own rule for the page shown, given the page's address. The address's
    // last part is the file name percent-encoded, which the rule decodes: the name with
    // its "%" encoded says the same.
    const QString path =
        QDir::isAbsolutePath(pagePath) ? pagePath : QFileInfo(pagePath).absoluteFilePath();
    const qsizetype slash = path.lastIndexOf(u'/');
    QStringList recordings = cmd::RecordingPaths(path.sliced(slash + 1).replace(u'%', u"%25"_s),
                                                 slash == 0 ? u"/"_s : path.first(slash));
    for (QString &recording : recordings)
        recording = QDir::cleanPath(recording);
    return recordings;
}

bool Usage::isUsedBesides(const QString &file, const QSet<QString> &except) const
{
    const auto it = users.constFind(file);
    if (it == users.constEnd())
        return false;
    return std::any_of(it->begin(), it->end(),
                       [&except](const QString &page) { return !except.contains(page); });
}

ReadingCache::ReadingCache() : m_id(++g_readings) {}

ReadingCache::Scope::Scope(ReadingCache &reading) : m_saved(t_reading), m_names(reading.m_names)
{
    t_reading = reading.m_id;
    if (t_cache.reading != reading.m_id) {
        t_cache.found.clear();
        t_cache.reading = reading.m_id;
    }
}

ReadingCache::Scope::~Scope()
{
    t_reading = m_saved;
}

Usage findUsage(const QString &worksFolder)
{
    ReadingCache reading;
    BookPages book = worksFolderPages(worksFolder, &reading);
    Usage usage = usageOf(QtConcurrent::blockingMapped(book.pages, [&reading](const QString &page) {
        const ReadingCache::Scope scope(reading);
        return readPageReferences(page);
    }));
    usage.unlistedFolders = std::move(book.unlisted);
    return usage;
}

Usage usageOf(const QList<PageReferences> &read)
{
    Usage usage;
    for (const PageReferences &page : read) {
        usage.pages.append(page.page);
        if (!page.readable)
            usage.unreadable.append(page.page);
        for (const QString &recording : recordingsOf(page.page))
            if (QFileInfo(recording).isFile())
                usage.users[recording].append(page.page);
        for (const Reference &ref : page.references)
            if (ref.found()) {
                QStringList &users = usage.users[ref.resolved];
                if (users.isEmpty() || users.last() != page.page)
                    users.append(page.page);
            }
        usage.references.insert(page.page, page.references);
    }
    for (QStringList &users : usage.users) {
        users.sort();
        users.removeDuplicates();
    }
    return usage;
}

namespace {

// A page's file set, reading in turn each page of the set that read says to read.
QStringList pageFileSet(const QString &pagePath,
                        const std::function<bool(const Reference &ref)> &readFurther)
{
    const QString start = absoluteCleanPath(pagePath);
    QStringList files{start};
    QSet<QString> listed{start};
    QSet<QString> visited;
    QStringList work{start};
    const auto add = [&](const QString &file) {
        if (!listed.contains(file)) {
            listed.insert(file);
            files.append(file);
        }
    };
    while (!work.isEmpty()) {
        const QString page = work.takeLast();
        if (visited.contains(page))
            continue;
        visited.insert(page);
        for (const QString &recording : recordingsOf(page))
            if (QFileInfo(recording).isFile())
                add(recording);
        if (!QFileInfo(page).isFile())
            continue;
        const PageReferences refs = readPageReferences(page);
        for (const Reference &ref : refs.references) {
            if (!ref.found() || !QFileInfo(ref.resolved).isFile())
                continue;
            add(ref.resolved);
            if (!visited.contains(ref.resolved) && readFurther(ref))
                work.append(ref.resolved);
        }
    }
    return files;
}

} // namespace

QStringList collectPageFiles(const QString &pagePath)
{
    return pageFileSet(pagePath, [](const Reference &ref) { return ref.embedsPage(); });
}

QStringList collectCopiedPageFiles(const QString &pagePath, const QString &worksFolder)
{
    const QString inside = absoluteCleanPath(worksFolder) + u'/';
    return pageFileSet(pagePath, [&inside](const Reference &ref) {
        return isPageName(QFileInfo(ref.resolved).fileName()) && ref.resolved.startsWith(inside);
    });
}

QString writtenName(const QString &name)
{
    QString s = name;
    s.replace(u' ', u"%20"_s);
    s.replace(u'"', u"%22"_s);
    s.replace(u'&', u"&amp;"_s);
    return s;
}

QString writtenName(const QString &name, ReferenceKind kind)
{
    return kind == ReferenceKind::TitlePicture ? name : writtenName(name);
}

} // namespace norvix::housekeeping
