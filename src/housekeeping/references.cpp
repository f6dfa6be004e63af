// SPDX-License-Identifier: GPL-3.0-or-later
#include "housekeeping/references.h"

#include "commands/commandfiles.h"
#include "commands/commandsyntax.h"
#include "commands/pagedecoration.h"
#include "housekeeping/markupwalk.h"
#include "housekeeping/referenceresolve.h"
#include "housekeeping/referencetext.h"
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
using namespace references_text;

constexpr qsizetype kLongestName = 16; // the event handlers: "onbeforeunload" and the like

class Scanner final
{
public:
    Scanner(const QString &text, const QString &pageFolder, const QString &worksFolder,
            const LineIndex &lines, bool stylesheet, const ReferenceSink &take)
        : m_text(text), m_folder(QDir::cleanPath(pageFolder)),
          m_works(worksFolder.isEmpty() ? m_folder : QDir::cleanPath(worksFolder)), m_lines(lines),
          m_stylesheet(stylesheet), m_take(take)
    {
    }

    void run()
    {
        static const QString attributePattern =
            uR"re((?<![\w\-.])(src|href|background|data|action|poster|srcset|value|on[a-z]+)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))re"_s;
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

        // Where a value stands in the text: a huge page holds millions of them until they
        // are put in order, so they are held as places, not copies.
        struct Found
        {
            qsizetype at;
            qint32 length;
            ReferenceKind kind;
            bool record = false;
            bool css = false; // in CSS, where no character references are read
        };
        std::vector<Found> found;
        const auto valueOf = [](const QRegularExpressionMatch &m, int first, int last) {
            for (int i = first; i <= last; ++i)
                if (m.capturedStart(i) >= 0)
                    return i;
            return -1;
        };
        // Only markup refers to files: not escaped markup, comments or the page's words.
        MarkupWalk tags(m_text);
        const auto addAttribute = [&](const QRegularExpressionMatch &m) {
            const qsizetype start = m.capturedStart(1);
            tags.placeOf(start);
            if (m_stylesheet || !tags.inMarkup(start))
                return;
            const int g = valueOf(m, 2, 4);
            const QString name = m.captured(1).toLower();
            if (name == u"value"_s && !inParameterTag(m.capturedStart(0)))
                return;
            const ReferenceKind kind = name == u"href"_s || name == u"action"_s
                                           ? ReferenceKind::Href
                                       : name == u"background"_s ? ReferenceKind::Background
                                       : isHandlerName(name)     ? ReferenceKind::Handler
                                       : name == u"srcset"_s     ? ReferenceKind::SourceSet
                                                                 : ReferenceKind::Source;
            // A script's source that is a text file is a record the program writes as results
            // come (a history page's, or one a script writes with a query to read it afresh).
            const QString value = m.captured(g);
            const bool record =
                name == u"src"_s && tags.inScriptTag(start) &&
                value.first(pathLength(value)).endsWith(u".txt"_s, Qt::CaseInsensitive);
            found.push_back({m.capturedStart(g), qint32(value.size()), kind, record});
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
        qsizetype outerOpen = -1; // the quotes of the last other attribute's value
        qsizetype outerClose = -1;
        for (qsizetype equals = wellFormed ? m_text.indexOf(u'=') : -1; equals >= 0;
             equals = m_text.indexOf(u'=', equals + 1)) {
            // A name ends where the blanks before the "=" begin (its last letter is no blank).
            qsizetype nameEnd = equals;
            while (nameEnd > scannedTo && m_text.at(nameEnd - 1).isSpace())
                --nameEnd;
            // The name is the letters before them; longer ones are none of those read.
            qsizetype start = nameEnd;
            while (start > scannedTo && nameEnd - start <= kLongestName &&
                   isNameCharacter(m_text.at(start - 1)))
                --start;
            const qsizetype nameLength = nameEnd - start;
            if (nameLength == 0)
                continue;
            if (nameLength > kLongestName ||
                !isAttributeName(QStringView(m_text).sliced(start, nameLength))) {
                // Another attribute's quoted value (alt='say src="'): what is read inside it
                // ends with it.
                if (equals > outerClose)
                    quotedValueAfter(equals, outerOpen, outerClose);
                continue;
            }
            // The text is checked above, not again for every place tried.
            const QRegularExpressionMatch m =
                attributeHere.match(m_text, start, QRegularExpression::NormalMatch,
                                    QRegularExpression::DontCheckSubjectStringMatchOption);
            if (!m.hasMatch() ||
                (start > outerOpen && start < outerClose && m.capturedEnd() > outerClose + 1))
                continue;
            addAttribute(m);
            scannedTo = m.capturedEnd();
            equals = std::max(equals, scannedTo - 1);
        }
        // The text is checked above: the title expression scans it without checking again.
        for (auto it = title.globalMatch(m_text, 0, QRegularExpression::NormalMatch,
                                         m_stylesheet ? QRegularExpression::NoMatchOption
                                         : wellFormed
                                             ? QRegularExpression::DontCheckSubjectStringMatchOption
                                             : QRegularExpression::NoMatchOption);
             it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            found.push_back(
                {m.capturedStart(1), qint32(m.capturedLength(1)), ReferenceKind::TitlePicture});
        }
        MarkupWalk styles(m_text, m_stylesheet);
        const auto addStyleUrl = [&](const QRegularExpressionMatch &m) {
            const MarkupPlace place = styles.placeOf(m.capturedStart());
            if (place == MarkupPlace::Text || place == MarkupPlace::Comment ||
                place == MarkupPlace::CssComment)
                return;
            const int g = valueOf(m, 1, 3);
            found.push_back({m.capturedStart(g), qint32(m.capturedLength(g)),
                             ReferenceKind::StyleUrl, false, place == MarkupPlace::StyleBody});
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
        // A stylesheet's imports by a quoted name (those by url() are found above).
        thread_local const QRegularExpression import(uR"re(@import\s+(?:"([^"]*)"|'([^']*)'))re"_s,
                                                     QRegularExpression::CaseInsensitiveOption);
        MarkupWalk imports(m_text, m_stylesheet);
        for (qsizetype at = m_text.indexOf(u'@'); at >= 0; at = m_text.indexOf(u'@', at + 1)) {
            if (QStringView(m_text)
                    .sliced(at + 1)
                    .first(std::min<qsizetype>(6, m_text.size() - at - 1))
                    .compare(u"import", Qt::CaseInsensitive) != 0)
                continue;
            const QRegularExpressionMatch m =
                import.match(m_text, at, QRegularExpression::NormalMatch,
                             wellFormed ? QRegularExpression::AnchorAtOffsetMatchOption |
                                              QRegularExpression::DontCheckSubjectStringMatchOption
                                        : QRegularExpression::AnchorAtOffsetMatchOption);
            if (m.hasMatch() && imports.placeOf(at) == MarkupPlace::StyleBody) {
                const int g = valueOf(m, 1, 2);
                found.push_back({m.capturedStart(g), qint32(m.capturedLength(g)),
                                 ReferenceKind::StyleUrl, false, true});
            }
        }
        addScriptStrings(found);
        std::stable_sort(found.begin(), found.end(),
                         [](const Found &a, const Found &b) { return a.at < b.at; });
        for (const Found &f : found)
            add(f.kind, m_text.mid(f.at, f.length), f.at, f.record, f.css);
    }

private:
    int lineAt(qsizetype offset) const { return m_lines.lineAt(offset); }

    // Where the next "<script" or "</script" (after "<" and slash) begins, from from.
    qsizetype nextTag(qsizetype from, bool closing) const
    {
        const QStringView name = closing ? u"/script" : u"script";
        for (qsizetype at = m_text.indexOf(u'<', from); at >= 0; at = m_text.indexOf(u'<', at + 1))
            if (at + 1 + name.size() <= m_text.size() &&
                (m_text.at(at + 1).unicode() | 0x20) == name.front().unicode() &&
                QStringView(m_text)
                        .sliced(at + 1, name.size())
                        .compare(name, Qt::CaseInsensitive) == 0)
                return at;
        return -1;
    }

    // The file names in the strings of the page's scripts (im.src="x.gif", window.open(...)).
    template <typename Found> void addScriptStrings(std::vector<Found> &found) const
    {
        if (m_stylesheet)
            return;
        MarkupWalk walk(m_text);
        for (qsizetype open = nextTag(0, false); open >= 0;) {
            const qsizetype body = m_text.indexOf(u'>', open);
            if (body < 0)
                return;
            qsizetype end = nextTag(body, true);
            if (end < 0)
                end = m_text.size();
            // A script in a comment never runs.
            const bool runs = walk.placeOf(body + 1) == MarkupPlace::ScriptBody;
            for (qsizetype i = body + 1; runs && i < end; ++i) {
                const QChar quote = m_text.at(i);
                if (quote != u'"' && quote != u'\'')
                    continue;
                qsizetype close = i + 1;
                while (close < end && m_text.at(close) != quote && m_text.at(close) != u'\n')
                    close += m_text.at(close) == u'\\' ? 2 : 1;
                if (close >= end)
                    break;
                const QStringView inner = QStringView(m_text).sliced(i + 1, close - i - 1);
                if (m_text.at(close) == quote && looksLikeFileName(inner))
                    found.push_back({i + 1, qint32(inner.size()), ReferenceKind::ScriptString});
                i = close;
            }
            open = end < m_text.size() ? nextTag(end + 1, false) : -1;
        }
    }

    // The quotes of the value after an "=", when it is quoted and closed.
    void quotedValueAfter(qsizetype equals, qsizetype &open, qsizetype &close) const
    {
        qsizetype at = equals + 1;
        while (at < m_text.size() && m_text.at(at).isSpace())
            ++at;
        if (at >= m_text.size() || (m_text.at(at) != u'"' && m_text.at(at) != u'\''))
            return;
        const qsizetype end = m_text.indexOf(m_text.at(at), at + 1);
        if (end >= 0) {
            open = at;
            close = end;
        }
    }

    // Whether the attribute at offset belongs to a <param> tag.
    bool inParameterTag(qsizetype offset) const
    {
        const qsizetype open = m_text.lastIndexOf(u'<', offset);
        if (open < 0 || m_text.indexOf(u'>', open) < offset)
            return false;
        const QStringView tag = QStringView(m_text).sliced(open + 1, offset - open - 1);
        return tag.startsWith(u"param", Qt::CaseInsensitive) &&
               (tag.size() == 5 || tag.at(5).isSpace());
    }

    // The candidates of a srcset: each a file name before its width or density.
    void addSourceSet(const QString &value, qsizetype at)
    {
        qsizetype from = 0;
        while (from < value.size()) {
            while (from < value.size() && (value.at(from).isSpace() || value.at(from) == u','))
                ++from;
            qsizetype end = from;
            while (end < value.size() && !value.at(end).isSpace())
                ++end;
            // A name's own trailing comma separates it from the next candidate.
            const qsizetype nameEnd = end > from && value.at(end - 1) == u',' ? end - 1 : end;
            if (nameEnd > from)
                add(ReferenceKind::Source, value.mid(from, nameEnd - from), at + from);
            const qsizetype comma = value.indexOf(u',', end);
            from = comma < 0 ? value.size() : comma + 1;
        }
    }

    // The link commands an event handler runs: the strings of its script with a "$" in them
    // ("location.href='$WAV x'").
    void addHandler(const QString &value, qsizetype at)
    {
        for (qsizetype i = 0; i < value.size(); ++i) {
            const QChar quote = value.at(i);
            if (quote != u'\'' && quote != u'"')
                continue;
            const qsizetype close = value.indexOf(quote, i + 1);
            if (close < 0)
                return;
            const QString inner = value.mid(i + 1, close - i - 1);
            const qsizetype dollar = inner.indexOf(u'$');
            if (dollar >= 0)
                addChain(inner, at + i + 1, dollar);
            i = close;
        }
    }

    void add(ReferenceKind kind, const QString &rawValue, qsizetype at, bool record = false,
             bool css = false)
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
        if (kind == ReferenceKind::Handler) {
            addHandler(rawValue, at - lead);
            return;
        }
        if (kind == ReferenceKind::SourceSet) {
            addSourceSet(value, at);
            return;
        }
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
        ref.madeByProgram = record;
        ref.noCharacterReferences = css || kind == ReferenceKind::ScriptString;
        ref.pathOffset = at;
        const qsizetype sep = lastSeparator(path);
        ref.nameOffset = at + sep + 1;
        ref.nameLength = path.size() - sep - 1;
        resolve(ref, path.toString(), m_folder, m_works);
        // A script's string may be any text: a file only when one of that name exists.
        if (kind == ReferenceKind::ScriptString && !ref.found())
            return;
        m_take(std::move(ref));
    }

    void addChain(const QString &value, qsizetype at, qsizetype dollar)
    {
        // The commands are split from decoded text, while the places recorded for repairs have to
        // be found in the written value; locate bridges the two.
        const QStringList commands =
            cmd::SplitChain(cmd::DecodeSpaces(decodeEntities(value.mid(dollar + 1))) + u',');
        // Shared by the commands of the chain and moved forward by each find, so a name used twice
        // is located at its second place the second time.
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
        // A word "a b.gif" written as "a%20b.gif" is missed in the first form and found in the
        // second, with the length it has as written, 9.
        for (const QString &form : {word, QString(word).replace(u' ', u"%20"_s)}) {
            const qsizetype i = value.indexOf(form, searchFrom);
            if (i >= 0) {
                searchFrom = i + form.size();
                return std::pair{i, form.size()};
            }
        }
        // A word whose written form differs in another way, such as one with "*" for its spaces,
        // is not located.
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
                ref.pathOffset = at + span->first;
                ref.nameOffset = at + span->first + sep + 1;
                ref.nameLength = span->second - sep - 1;
            } else {
                ref.pathOffset = at;
                ref.nameOffset = at;
                ref.nameLength = 0;
            }
        };
        for (qsizetype i = 0; i < words.size(); ++i) {
            const cmd::FileArgument *argument = cmd::FileArgumentAt(kind, i);
            if (!argument || argument->need == cmd::FileNeed::Folder)
                continue;
            if (argument->need == cmd::FileNeed::Page) {
                addPageName(words.at(i), place);
                continue;
            }
            const QString &word = words.at(i);
            // Not the program's own folder (a leading ".") nor a web address; a further
            // program argument only when it looks like a file name.
            if (word.startsWith(u'.') || isForeign(word) ||
                (argument->need == cmd::FileNeed::IfExists &&
                 (!word.contains(u'.') || word.contains(u'='))))
                continue;
            Reference ref;
            ref.kind = ReferenceKind::CommandFile;
            ref.madeByProgram = argument->need == cmd::FileNeed::Written;
            place(ref, word);
            QString name = cmd::FileArgumentName(*argument, word);
            if (argument->base != cmd::FileBase::AbsoluteOrCurrent)
                while (name.startsWith(u'/') || name.startsWith(u'\\'))
                    name.remove(0, 1); // read from the folder, as the command does
            resolve(ref, name, cmd::FileArgumentFolder(*argument, m_folder, m_works), m_works);
            m_take(std::move(ref));
        }
    }

    // A page named as GO names it: a page of the folder whose name answers it.
    void addPageName(const QString &name, const auto &place)
    {
        Reference ref;
        ref.kind = ReferenceKind::GoName;
        place(ref, name);
        const QString page = goTarget(name);
        ref.target = page.isEmpty() ? m_folder + u'/' + name : page;
        ref.resolved = page;
        ref.resolution = page.isEmpty() ? Resolution::Missing : Resolution::Exact;
        m_take(std::move(ref));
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
    const QString m_works;
    const LineIndex &m_lines;
    const bool m_stylesheet; // a stylesheet's text: CSS throughout, no markup
    std::optional<QStringList> m_folderPages;
    const ReferenceSink &m_take;
};

} // namespace

// True when the page shows another page inside itself, by src, data or its title, as opposed to
// linking to it. collectPageFiles follows these.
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

QList<Reference> findReferences(const QString &text, const QString &pageFolder,
                                const QString &worksFolder)
{
    return findReferences(text, pageFolder, LineIndex(text), worksFolder);
}

QList<Reference> findReferences(const QString &text, const QString &pageFolder,
                                const LineIndex &lines, const QString &worksFolder)
{
    QList<Reference> refs;
    forEachReference(text, pageFolder, lines, worksFolder,
                     [&refs](Reference &&ref) { refs.append(std::move(ref)); });
    return refs;
}

void forEachReference(const QString &text, const QString &pageFolder, const LineIndex &lines,
                      const QString &worksFolder, const ReferenceSink &take)
{
    Scanner(text, pageFolder, worksFolder, lines, false, take).run();
}

QList<Reference> findStylesheetReferences(const QString &text, const QString &folder,
                                          const QString &worksFolder)
{
    QList<Reference> refs;
    Scanner(text, folder, worksFolder, LineIndex(text), true, [&refs](Reference &&ref) {
        refs.append(std::move(ref));
    }).run();
    return refs;
}

PageReferences readPageReferences(const QString &pagePath, const QString &worksFolder)
{
    PageReferences result;
    result.page = absoluteCleanPath(pagePath);
    const std::optional<pf::TextFile> file = pf::readTextFile(result.page, &result.error);
    if (!file)
        return result;
    result.readable = true;
    const QString folder = QFileInfo(result.page).absolutePath();
    result.references = isStylesheet(result.page)
                            ? findStylesheetReferences(file->text, folder, worksFolder)
                            : findReferences(file->text, folder, worksFolder);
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

QString writtenName(const QString &name)
{
    QString s = name;
    s.replace(u'%', u"%25"_s);
    s.replace(u' ', u"%20"_s);
    s.replace(u'"', u"%22"_s);
    s.replace(u'&', u"&amp;"_s);
    return s;
}

QString writtenName(const QString &name, ReferenceKind kind)
{
    // A quoted title holds the name as it is, so no escapes are put in.
    return kind == ReferenceKind::TitlePicture ? name : writtenName(name);
}

QString writtenName(const QString &name, const Reference &ref)
{
    if (ref.kind == ReferenceKind::TitlePicture)
        return name;
    // A command reads its words with only "%20" decoded.
    if (ref.kind == ReferenceKind::CommandFile)
        return QString(name)
            .replace(u' ', u"%20"_s)
            .replace(u'"', u"%22"_s)
            .replace(u'&', u"&amp;"_s);
    if (!ref.noCharacterReferences)
        return writtenName(name);
    // CSS and scripts: percent escapes, which hold any character whatever the page's encoding.
    return QString::fromLatin1(QUrl::toPercentEncoding(name, "!$&'()*+,;=@~-._"));
}

} // namespace norvix::housekeeping
