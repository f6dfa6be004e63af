// SPDX-License-Identifier: GPL-3.0-or-later
#include "bookgrammar.h"

#include "platform/textcodec.h"
#include "support/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace norvix::test {

namespace {

// Pieces of names: ASCII, Shift_JIS characters (three whose second byte is "\"), characters
// Shift_JIS lacks, blanks, "&" and "%".
const QStringList kPieces = {u"a"_s,  u"B"_s, u"k9"_s, u"表"_s, u"ソ"_s, u"能"_s, u"写真"_s,
                             u"图"_s, u"é"_s, u" "_s,  u"&"_s,  u"%"_s,  u"-"_s,  u"x"_s};
// Plain pieces: what a command word or a script string can hold as it is.
const QStringList kPlainPieces = {u"a"_s, u"B"_s, u"k9"_s, u"表"_s, u"ソ"_s, u"x"_s, u"-"_s};
// Bases that end alike make GO names ambiguous on purpose: "b" fits both b.html and a_b.html.
const QStringList kPageBases = {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"a_b"_s, u"x_y"_s};

// Holds only for the characters this generator can produce, not for Shift_JIS at large. "É"
// appears when writeTarget puts a name in upper case.
bool inShiftJis(QChar c)
{
    return c != u'图' && !(c.unicode() >= 0x80 && c.unicode() < 0x100); // é, É
}

// Such a name can stand unescaped in a script string or a command, on pages of either encoding.
bool isPlain(const QString &name)
{
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return c != u' ' && c != u'&' && c != u'%' && inShiftJis(c);
    });
}

QString relativePath(const QString &folder, const QString &name)
{
    return folder.isEmpty() ? name : folder + u'/' + name;
}

// The page name without its order prefix and extension: the name of its recording.
QString recordingBase(const QString &pageName)
{
    // "10_a_b.html" gives "a_b", "a_b.html" gives "b", and "c.html" gives "c". Only the first
    // underscore counts, and one at the very start is not taken as the end of a prefix.
    QString name = pageName.left(pageName.lastIndexOf(u'.'));
    const qsizetype underscore = name.indexOf(u'_');
    return underscore > 0 ? name.mid(underscore + 1) : name;
}

QString lowerPath(const QString &path)
{
    return path.toLower();
}

} // namespace

// Joins one to three pieces. Blanks at the ends are trimmed, and a name made of blanks alone
// becomes "n", so the result is not empty; blanks inside stay.
QString GrammarBook::randomName()
{
    QString name;
    for (int i = pick(1, 3); i > 0; --i)
        name += kPieces.at(pick(0, int(kPieces.size()) - 1));
    return name.trimmed().isEmpty() ? u"n"_s : name.trimmed();
}

// Builds the book in an order the later steps rely on: files to point at, page names, recordings,
// empty pages, and only then the page bodies, whose uses choose among what already exists. The
// stylesheets come last because the loop over the pages collects their rules.
GrammarBook::GrammarBook(const QString &works, unsigned seed) : m_works(works), m_random(seed)
{
    int fileId = 0;
    const auto addFile = [&](const QString &folder, const QString &name) {
        // The content is a running number, "file:0", "file:1" and so on, by which identityOf knows
        // the file again after a move or rename. When the path is taken, letter case ignored,
        // nothing is written and the result is empty.
        const QString path = m_works + u'/' + relativePath(folder, name);
        if (QFileInfo::exists(path) ||
            std::any_of(m_files.begin(), m_files.end(), [&](const QString &f) {
                return f.compare(path, Qt::CaseInsensitive) == 0;
            }))
            return QString();
        writeFile(m_works, relativePath(folder, name), "file:" + QByteArray::number(fileId++));
        m_files.append(path);
        return path;
    };
    const QStringList extensions = {u".png"_s, u".jpg"_s, u".gif"_s, u".PNG"_s};
    for (const QString &folder : pictureFolders()) {
        for (int i = pick(2, 4); i > 0; --i)
            addFile(folder, randomName() + extensions.at(pick(0, 3)));
        // Case twins: two files whose names differ only in letter case.
        if (pick(0, 2) == 0) {
            const QString twin = u"Tw"_s + QString::number(pick(0, 99)) + u".png"_s;
            if (!addFile(folder, twin).isEmpty() && !addFile(folder, twin.toLower()).isEmpty()) {
                m_twinNames.append(lowerPath(m_works + u'/' + relativePath(folder, twin)));
            }
        }
        // These names need no escaping, so Script and Copy uses can point at them.
        for (int i = pick(0, 2); i > 0; --i) {
            QString plain;
            for (int p = pick(1, 2); p > 0; --p)
                plain += kPlainPieces.at(pick(0, int(kPlainPieces.size()) - 1));
            addFile(folder, plain + u".txt"_s);
        }
    }
    // Sounds and drawings go straight into the works folder, where the $WAV and $PAINT commands
    // are resolved.
    for (int i = pick(1, 3); i > 0; --i)
        addFile(QString(), u"v"_s + QString::number(pick(0, 999)) + u".wav"_s);
    for (int i = pick(1, 2); i > 0; --i)
        addFile(QString(), u"d"_s + QString::number(pick(0, 999)) + u".bmp"_s);
    // The record file exists in some books only, so a Record use may point at nothing; readUses
    // has a separate identity for that.
    if (pick(0, 1))
        addFile(u"history"_s, u"Norvix.txt"_s);
    ::symlink("pics", QFile::encodeName(m_works + u"/alias"_s).constData());

    // Pages: numbered or not, some of them with names a GO name of another matches too.
    int pageId = 0;
    // Name and encoding are settled before any body is written, since a body may refer to pages
    // that come later in the list.
    struct PageToWrite
    {
        QString folder;
        QString name;
        bool sjis;
    };
    QList<PageToWrite> pages;
    for (const QString &folder : {QString(), u"Sub"_s}) {
        QStringList bases = kPageBases;
        std::shuffle(bases.begin(), bases.end(), m_random);
        const int count = pick(2, 4);
        for (int i = 0; i < count; ++i) {
            // Mostly numbered by position: the first page of a folder may be "10_c.html", the
            // second "20_a_b.htm", while an unnumbered one is just "d.html".
            const QString prefix = pick(0, 4) ? QString::number((i + 1) * 10) + u'_' : QString();
            const QString name = prefix + bases.at(i) + (pick(0, 3) ? u".html"_s : u".htm"_s);
            pages.append({folder, name, pick(0, 1) == 0});
            m_pages.append(m_works + u'/' + relativePath(folder, name));
        }
    }
    // Recordings of pages whose recording name no other page of the folder shares.
    for (const QString &page : std::as_const(m_pages)) {
        const QFileInfo info(page);
        const QString base = recordingBase(info.fileName());
        // The page counts itself, so 1 means the base is unique in its folder. "a_b.html" and
        // "20_b.html" both have the base "b", which makes 2, and neither gets a recording here.
        const auto shares = std::count_if(m_pages.begin(), m_pages.end(), [&](const QString &p) {
            return QFileInfo(p).absolutePath() == info.absolutePath() &&
                   recordingBase(QFileInfo(p).fileName()).compare(base, Qt::CaseInsensitive) == 0;
        });
        if (shares == 1 && pick(0, 1))
            addFile(info.absolutePath() == m_works ? QString() : u"Sub"_s, base + u".wav"_s);
    }
    // Every page there before any is written, for the GO names to choose among.
    for (const PageToWrite &page : std::as_const(pages))
        writeFile(m_works, relativePath(page.folder, page.name), "");
    const QString sheet = m_works + u"/css/look.css"_s;
    const QString imported = m_works + u"/css/more.css"_s;
    QString lookCss = u"@import \"more.css\";\n"_s;
    QString moreCss;
    for (const PageToWrite &page : std::as_const(pages)) {
        const QString file = m_works + u'/' + relativePath(page.folder, page.name);
        // addUse copies this number into the use's record, so it must be set before the uses of
        // the page are added.
        m_currentPage = pageId;
        QString body = u"<!--page:%1-->\n"_s.arg(pageId++);
        // pageId has already been raised, so this is page 0. It lies in the works folder, which
        // makes the relative address css/look.css right.
        if (pageId == 1)
            body += u"<link rel=\"stylesheet\" href=\"css/look.css\">\n"_s;
        // An upper limit: addUse adds nothing when it draws a stylesheet form or finds no fitting
        // target.
        for (int u = pick(3, 8); u > 0; --u)
            addUse(body, file, page.folder, page.sjis);
        // Stylesheet uses, written from the stylesheet's folder.
        if (pick(0, 1)) {
            // A deep use goes into more.css, which is reached only through the @import in
            // look.css.
            const bool deep = pick(0, 1);
            QString &css = deep ? moreCss : lookCss;
            const QString target = m_files.at(pick(0, int(m_files.size()) - 1));
            const int id = m_nextId++;
            m_uses.append({id, deep ? UseForm::Imported : UseForm::Sheet, deep ? imported : sheet});
            // The path is inserted last, so a percent escape in it, such as "%20", is not taken
            // for a place marker by a later arg().
            css += u"/*u:%1*/ .c%1 { background: url('%2') }\n"_s.arg(id).arg(
                writeTarget(u"css"_s, target, false, Escapes::Css));
        }
        if (page.sjis)
            writeFile(m_works, relativePath(page.folder, page.name), sjisPage(u"t"_s, body));
        else
            writeUtf8(m_works, relativePath(page.folder, page.name),
                      u"<html><head><meta charset=\"utf-8\"><title>t</title></head><body>\n"_s +
                          body + u"</body></html>\n"_s);
    }
    writeUtf8(m_works, u"css/look.css"_s, lookCss);
    writeUtf8(m_works, u"css/more.css"_s, moreCss);
}

// How a page writes a path to target: relative, through the folder link for the pictures
// folder now and then, with letter case changed where no twin makes it ambiguous, blanks,
// "&" and "%" escaped, characters the page's encoding lacks as character references, others
// percent-encoded now and then.
QString GrammarBook::writeTarget(const QString &fromFolder, const QString &target, bool sjis,
                                 Escapes escapes)
{
    // From Sub, a picture in pics is "../pics/a.png", or "../alias/a.png" through the link. lookUp
    // resolves both to the same file.
    QString relative = QDir(m_works + u'/' + fromFolder).relativeFilePath(target);
    if (relative.contains(u"pics/"_s) && pick(0, 1))
        relative.replace(u"pics/"_s, u"alias/"_s);
    // Only the file name gets changed case and escapes. With no slash the index is -1, so the
    // folder part is empty and the name is the whole path.
    const qsizetype slash = relative.lastIndexOf(u'/');
    QString folderPart = relative.left(slash + 1);
    QString name = relative.mid(slash + 1);
    if (!m_twinNames.contains(lowerPath(target)) && pick(0, 3) == 0)
        name = pick(0, 1) ? name.toUpper() : name.toLower();
    // For script strings: the caller must pass a target with a plain name, because blanks, "&" and
    // "%" would go out as they are.
    if (escapes == Escapes::None)
        return folderPart + name;
    // CSS knows no character references: a stylesheet writes "&" as it is, and percent
    // escapes for what its encoding lacks.
    const bool css = escapes == Escapes::Css;
    QString written;
    // On a Shift_JIS page "图" becomes "&#22270;" in markup, but "%E5%9B%BE" in a style block.
    // Percent escapes are made from UTF-8 bytes whatever the page's encoding, and percentDecoded
    // reads them the same way.
    for (const QChar c : std::as_const(name)) {
        if (c == u' ')
            written += pick(0, 1) ? u"%20"_s : u" "_s;
        else if (c == u'&')
            written += css ? u"&"_s : u"&amp;"_s;
        else if (c == u'%')
            written += u"%25"_s;
        else if (sjis && !inShiftJis(c) && !css)
            written += u"&#%1;"_s.arg(c.unicode());
        else if (c.unicode() >= 128 && (pick(0, 5) == 0 || (sjis && !inShiftJis(c))))
            written += QString::fromLatin1(QString(c).toUtf8().toPercentEncoding());
        else
            written += c;
    }
    return folderPart + written;
}

// Draws one form of reference and appends it to body as a single line that starts with its id
// marker. readUses takes the text from the marker to the line's end, so a use must not span lines.
// A return before the end leaves body, m_uses and m_nextId untouched.
void GrammarBook::addUse(QString &body, const QString &file, const QString &folder, bool sjis)
{
    const int id = m_nextId;
    // The range ends at Go, so a form placed after it in the enum would not be drawn.
    const UseForm form = UseForm(pick(0, int(UseForm::Go)));
    if (form == UseForm::Sheet || form == UseForm::Imported)
        return; // written with the stylesheets
    QString line = u"<!--u:%1-->"_s.arg(id);
    // Cleaning drops the slash left at the end by an empty folder; the Copy case compares this
    // path as a prefix.
    const QString folderPath = QDir::cleanPath(m_works + u'/' + folder);
    const auto anyFile = [&](bool plain) {
        // Empty when a plain name is asked for and there is none. Callers that pass false rely on
        // m_files holding at least one file.
        QStringList candidates;
        for (const QString &f : std::as_const(m_files))
            if (!plain || isPlain(QFileInfo(f).fileName()))
                candidates.append(f);
        return candidates.isEmpty() ? QString()
                                    : candidates.at(pick(0, int(candidates.size()) - 1));
    };
    const auto inWorks = [&](const QString &suffix) {
        // Looks only at files lying directly in the works folder, not at recordings in Sub. The
        // suffix must match in letter case.
        QStringList candidates;
        for (const QString &f : std::as_const(m_files))
            if (QFileInfo(f).absolutePath() == m_works && f.endsWith(suffix))
                candidates.append(f);
        return candidates.isEmpty() ? QString()
                                    : candidates.at(pick(0, int(candidates.size()) - 1));
    };
    switch (form) {
    case UseForm::Image:
    case UseForm::Link:
    case UseForm::StyleAttr:
    case UseForm::StyleBlock: {
        const QString target = anyFile(false);
        const QString w = writeTarget(folder, target, sjis, Escapes::Markup);
        // A style attribute is an attribute value, so its path takes character references. The
        // content of a style element is not decoded that way, so its path is written anew with CSS
        // escapes.
        line += form == UseForm::Image  ? u"<img src=\"%1\">"_s.arg(w)
                : form == UseForm::Link ? u"<a href='%1'>l</a>"_s.arg(w)
                : form == UseForm::StyleAttr
                    ? u"<p style=\"background:url('%1')\">p</p>"_s.arg(w)
                    : u"<style>.s%1 { background: url('%2') }</style>"_s.arg(id).arg(
                          writeTarget(folder, target, sjis, Escapes::Css));
        break;
    }
    case UseForm::Background:
    case UseForm::SourceSet: {
        // A raw blank would end the unquoted background attribute, and in srcset it would separate
        // the address from its "2x".
        QString w =
            writeTarget(folder, anyFile(false), sjis, Escapes::Markup).replace(u" "_s, u"%20"_s);
        line += form == UseForm::Background
                    ? u"<table><tr><td background=%1>t</td></tr></table>"_s.arg(w)
                    : u"<img srcset=\"none.png 1x, %1 2x\">"_s.arg(w);
        break;
    }
    case UseForm::Script: {
        const QString target = anyFile(true);
        if (target.isEmpty())
            return;
        line += u"<script>var im = new Image(); im.src = \"%1\";</script>"_s.arg(
            writeTarget(folder, target, sjis, Escapes::None));
        break;
    }
    case UseForm::Wav:
    case UseForm::Paint: {
        const QString target = inWorks(form == UseForm::Wav ? u".wav"_s : u".bmp"_s);
        if (target.isEmpty())
            return;
        // With or without extension, "v12.wav" or "v12"; readUses adds the extension when the
        // value has no dot.
        QString name = QFileInfo(target).fileName();
        if (pick(0, 1))
            name = name.left(name.lastIndexOf(u'.')); // the command adds it
        line += form == UseForm::Wav
                    ? u"<a href=\"$WAV %1\">s</a>"_s.arg(name)
                    : u"<input type=button onclick=\"location.href='$PAINT %1'\">"_s.arg(name);
        break;
    }
    case UseForm::Copy: {
        // Targets lie in the page's folder or below it, so the relative path needs no "..". Blanks
        // separate the words of the command, hence plain names only.
        QStringList candidates;
        for (const QString &f : std::as_const(m_files))
            if (f.endsWith(u".txt"_s) && isPlain(QFileInfo(f).fileName()) &&
                QFileInfo(f).absolutePath().startsWith(folderPath))
                candidates.append(f);
        if (candidates.isEmpty())
            return;
        const QString target = candidates.at(pick(0, int(candidates.size()) - 1));
        line +=
            u"<a href=\"$COPY %1 out.txt\">c</a>"_s.arg(QDir(folderPath).relativeFilePath(target));
        break;
    }
    case UseForm::Record:
        line += u"<script src=\"%1history/Norvix.txt\"></script>"_s.arg(
            folder.isEmpty() ? QString() : u"../"_s);
        break;
    case UseForm::Go: {
        // Lists the disk, not m_pages. The empty pages written beforehand make the listing
        // complete even while the bodies are still being filled in.
        const QStringList listing = pagesOf(folder);
        const QString target = listing.at(pick(0, int(listing.size()) - 1));
        const QString base = target.left(target.lastIndexOf(u'.'));
        // The ends of its name after a "_", and the whole name.
        QStringList names;
        // "10_a_b" yields "a_b", "b" and "10_a_b".
        for (qsizetype at = base.indexOf(u'_'); at >= 0; at = base.indexOf(u'_', at + 1))
            names.append(base.mid(at + 1));
        names.append(base);
        std::shuffle(names.begin(), names.end(), m_random);
        QString chosen;
        for (const QString &name : std::as_const(names)) {
            // A name leads to the first page in sorted order that ends with it at a "_". The added
            // "_" and "/" mark both ends: "_10_a_b/" contains "_b/". With 10_a_b.html and
            // 20_b.html, "b" opens the former, so the latter has to be called "20_b".
            const auto first = std::find_if(listing.begin(), listing.end(), [&](const QString &p) {
                const QString b = p.left(p.lastIndexOf(u'.'));
                return (u'_' + b + u'/').contains(u'_' + name + u'/');
            });
            if (first != listing.end() && *first == target) {
                chosen = name;
                break;
            }
        }
        // Some pages cannot be reached by name: beside a_b.html, b.html has only the name "b",
        // which finds a_b.html first.
        if (chosen.isEmpty())
            return;
        line += u"<a href=\"$GO %1\">g</a>"_s.arg(chosen);
        break;
    }
    case UseForm::Sheet:
    case UseForm::Imported:
        return;
    }
    // The id is used up only now, together with the record and the line, so ids and written uses
    // stay in step.
    ++m_nextId;
    m_uses.append({id, form, file, m_currentPage});
    body += line + u'\n';
}

// history is listed even when the constructor wrote no record file.
QStringList GrammarBook::folders() const
{
    return {m_works, m_works + u"/Sub"_s, m_works + u"/pics"_s, m_works + u"/css"_s,
            m_works + u"/history"_s};
}

// Looks in the one folder, not below it. The order ignores letter case and breaks ties by exact
// comparison, so it does not depend on how the disk lists the files. addUse and readUses both take
// the first GO match from this order; changing it changes where the names lead.
QStringList GrammarBook::pagesOf(const QString &folder) const
{
    QStringList names;
    for (const QString &name : QDir(m_works + u'/' + folder).entryList(QDir::Files))
        if (name.endsWith(u".htm"_s, Qt::CaseInsensitive) ||
            name.endsWith(u".html"_s, Qt::CaseInsensitive))
            names.append(name);
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

namespace {

// The text of a page or stylesheet as the browser decodes it.
QString textOf(const QString &file)
{
    // The charset declaration is ASCII, so it can be found in the raw bytes before the encoding is
    // known. Stylesheets carry none and are read as UTF-8.
    const QByteArray bytes = readBytes(file);
    return bytes.contains("charset=Shift_JIS")
               ? platform::decodeText(bytes, platform::TextEncoding::ShiftJis)
               : QString::fromUtf8(bytes);
}

// An attribute value as the browser reads it: character references, then percent escapes.
QString htmlDecoded(QString value)
{
    // Resolves decimal references one at a time, searching anew after each: "&#22270;" becomes
    // "图". "&amp;" comes last; if it came first, "&amp;#233;" would turn into a reference and be
    // decoded a second time. Percent escapes are left to percentDecoded.
    static const QRegularExpression reference(u"&#([0-9]+);"_s);
    for (QRegularExpressionMatch m = reference.match(value); m.hasMatch();
         m = reference.match(value)) {
        const char32_t code = m.captured(1).toUInt();
        value.replace(m.capturedStart(), m.capturedLength(), QString::fromUcs4(&code, 1));
    }
    return value.replace(u"&amp;"_s, u"&"_s);
}

QString percentDecoded(const QString &value)
{
    // Going through UTF-8 keeps characters written as they are intact beside escaped ones: "图%20a"
    // becomes "图 a".
    return QString::fromUtf8(QByteArray::fromPercentEncoding(value.toUtf8()));
}

// The file a path names, letter case ignored only where the exact name is missing.
QString lookUp(const QString &path)
{
    // The canonical path removes links, so alias/a.png and pics/a.png give the same result.
    if (QFileInfo::exists(path))
        return QFileInfo(path).canonicalFilePath();
    QString at = u"/"_s;
    // Walks down from the root and compares without letter case only at the parts whose exact name
    // is missing. The first entry that fits is taken; a part with none makes the result empty.
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts)) {
        const QString exact = QDir(at).filePath(part);
        if (QFileInfo::exists(exact)) {
            at = exact;
            continue;
        }
        const QStringList names = QDir(at).entryList(QDir::AllEntries | QDir::System |
                                                     QDir::Hidden | QDir::NoDotAndDotDot);
        const auto it = std::find_if(names.begin(), names.end(), [&](const QString &n) {
            return n.compare(part, Qt::CaseInsensitive) == 0;
        });
        if (it == names.end())
            return QString();
        at = QDir(at).filePath(*it);
    }
    return QFileInfo(at).canonicalFilePath();
}

QString pageIdentity(const QString &page)
{
    // The marker is ASCII, so Latin-1 finds it in a page of either encoding. A file without one
    // gives an empty string, which is how callers tell pages from other files.
    static const QRegularExpression id(u"<!--page:[0-9]+-->"_s);
    return id.match(QString::fromLatin1(readBytes(page))).captured();
}

QString identityOf(const QString &file)
{
    // A page is known by its marker, since its text may change; another file by its whole content,
    // such as "file:3". Neither depends on the name or folder. An empty path has an empty
    // identity.
    if (file.isEmpty())
        return QString();
    const QString page = pageIdentity(file);
    return page.isEmpty() ? QString::fromLatin1(readBytes(file)) : page;
}

} // namespace

// Follows each recorded use from the text now on disk to the file it reaches. Results are keyed by
// the use's id and name the target by identity, so readings taken before and after files were
// moved can be compared.
QHash<int, ReadUse> readUses(const GrammarBook &book)
{
    QHash<int, ReadUse> read;
    QHash<QString, QString> texts;
    // The files the uses were written in may have moved: each is known by its id.
    QHash<QString, QString> byIdentity;
    QDirIterator it(book.works(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (const QString id = pageIdentity(file); !id.isEmpty())
            byIdentity.insert(id, file);
    }
    // The patterns mirror the lines that addUse and the constructor write, and the first group
    // captures the address. A change to the markup there needs the same change here, or the value
    // comes out empty.
    static const QHash<UseForm, QString> patterns = {
        {UseForm::Image, uR"re(<img src="([^"]*)">)re"_s},
        {UseForm::Link, uR"re(<a href='([^']*)'>)re"_s},
        {UseForm::Background, uR"re(<td background=([^\s>]+)>)re"_s},
        {UseForm::SourceSet, uR"re(srcset="none.png 1x, ([^"]*) 2x")re"_s},
        {UseForm::StyleAttr, uR"re(url\('([^']*)'\))re"_s},
        {UseForm::StyleBlock, uR"re(url\('([^']*)'\))re"_s},
        {UseForm::Sheet, uR"re(url\('([^']*)'\))re"_s},
        {UseForm::Imported, uR"re(url\('([^']*)'\))re"_s},
        {UseForm::Script, uR"re(im.src = "([^"]*)")re"_s},
        {UseForm::Wav, uR"re(\$WAV ([^"]*)")re"_s},
        {UseForm::Paint, uR"re(\$PAINT ([^']*)')re"_s},
        {UseForm::Copy, uR"re(\$COPY (\S+) out.txt)re"_s},
        {UseForm::Record, uR"re(<script src="([^"]*)">)re"_s},
        {UseForm::Go, uR"re(\$GO ([^"]*)")re"_s},
    };
    for (const Use &use : book.uses()) {
        const bool sheet = use.form == UseForm::Sheet || use.form == UseForm::Imported;
        QString file = use.file;
        // Pages are found by their marker, wherever they are now; stylesheets are read at the path
        // recorded when they were written.
        if (!sheet)
            file = byIdentity.value(u"<!--page:%1-->"_s.arg(use.pageId));
        if (!texts.contains(file))
            texts.insert(file, textOf(file));
        const QString &text = texts[file];
        const QString marker = sheet ? u"/*u:%1*/"_s.arg(use.id) : u"<!--u:%1-->"_s.arg(use.id);
        const qsizetype at = text.indexOf(marker);
        // Creates the entry at once, so a use whose marker has vanished still appears in the
        // result, as "lost" and with an empty path.
        ReadUse &result = read[use.id];
        if (at < 0) {
            result.identity = u"lost"_s;
            continue;
        }
        const QString line = text.mid(at, text.indexOf(u'\n', at) - at);
        const QString value = QRegularExpression(patterns.value(use.form)).match(line).captured(1);
        const QString folder = QFileInfo(file).absolutePath();
        QString path;
        // The decoding must undo what the form's place in the page calls for: percent escapes
        // alone in CSS and scripts, nothing for commands and the record, references and then
        // percent escapes in attributes.
        switch (use.form) {
        case UseForm::Sheet:
        case UseForm::Imported:
        case UseForm::StyleBlock:
        case UseForm::Script:
            path = folder + u'/' + percentDecoded(value); // an address, no markup
            break;
        case UseForm::Copy:
        case UseForm::Record:
            path = folder + u'/' + value;
            break;
        case UseForm::Wav:
        case UseForm::Paint:
            // Relative to the works folder even for a page in Sub, unlike the forms above.
            path = book.works() + u'/' + value +
                   (value.contains(u'.')       ? QString()
                    : use.form == UseForm::Wav ? u".wav"_s
                                               : u".bmp"_s);
            break;
        case UseForm::Go: {
            // For the works folder itself the relative path is ".", while pagesOf expects an empty
            // string.
            const QString sub = QDir(book.works()).relativeFilePath(folder);
            const QStringList pages = book.pagesOf(sub == u"."_s ? QString() : sub);
            const auto first = std::find_if(pages.begin(), pages.end(), [&](const QString &p) {
                const QString b = p.left(p.lastIndexOf(u'.'));
                // The same match as in addUse; the two must agree, or a name would seem to lead to
                // another page.
                return (u'_' + b + u'/').contains(u'_' + value + u'/');
            });
            path = first == pages.end() ? QString() : folder + u'/' + *first;
            break;
        }
        default:
            path = folder + u'/' + percentDecoded(htmlDecoded(value));
        }
        // The path is empty here only when no page fits a GO name. A file that is not found leaves
        // both path and identity empty.
        result.path = path.isEmpty() ? QString() : lookUp(QDir::cleanPath(path));
        result.identity = identityOf(result.path);
        // The record file may be absent from the start. Its address then serves as the identity,
        // so a link that comes to point elsewhere still shows as a difference.
        if (result.path.isEmpty() && use.form == UseForm::Record)
            result.identity = u"record:"_s + QDir::cleanPath(path);
    }
    return read;
}

// Maps a page's marker to the identity of its recording, by the constructor's rule: the base must
// be unique in the folder. Pages that share a base, or have no recording file, get no entry.
QHash<QString, QString> recordingsByPage(const GrammarBook &book)
{
    QHash<QString, QString> recordings;
    for (const QString &folder : {QString(), u"Sub"_s}) {
        const QStringList pages = book.pagesOf(folder);
        for (const QString &page : pages) {
            const QString base = recordingBase(page);
            // The page is among those counted, so anything other than 1 means another page claims
            // the same recording.
            if (std::count_if(pages.begin(), pages.end(), [&](const QString &p) {
                    return recordingBase(p).compare(base, Qt::CaseInsensitive) == 0;
                }) != 1)
                continue;
            const QString dir = book.works() + (folder.isEmpty() ? QString() : u'/' + folder);
            const QString recording = lookUp(dir + u'/' + base + u".wav"_s);
            if (!recording.isEmpty())
                recordings.insert(pageIdentity(dir + u'/' + page), identityOf(recording));
        }
    }
    return recordings;
}

// Maps paths to contents, hidden files included, so that two states of the folder can be compared
// byte by byte. A link that gets listed is stored as "link" without reading its target. The
// iterator does not follow links to folders, so the pictures are not taken again under alias.
QHash<QString, QByteArray> snapshot(const QString &works)
{
    QHash<QString, QByteArray> files;
    QDirIterator it(works, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        files.insert(file, QFileInfo(file).isSymLink() ? QByteArray("link") : readBytes(file));
    }
    return files;
}

} // namespace norvix::test
