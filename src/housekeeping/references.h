// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "housekeeping/bookpages.h"
#include "platform/files.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Which files a page uses and which pages use a file. Pages are read in their own
// encoding; attributes are seen in any letter case and quoting; references are resolved
// the way the book's pages were made on Windows (letter case ignored, "\" as "/") so that
// a file in use is found on this case-sensitive file system.
namespace norvix::housekeeping {

enum class ReferenceKind {
    Source,       // src= (pictures, frames, embedded files), also data=
    Href,         // href= of an ordinary link
    Background,   // background=
    StyleUrl,     // url(...) in a style
    TitlePicture, // the picture a tag title names in double quotes
    CommandFile,  // a file named by a link command ($WAV x.wav, $tool.exe, ...)
    GoName,       // the page name of $GO / $GOSUB
    ScriptString, // a file name in a string of a script (im.src="x.gif"), only when it exists
    // Only while reading, never in a reference found:
    Handler,   // an event handler (onclick=...), whose script strings may run link commands
    SourceSet, // srcset=, a list of sources
};

enum class Resolution {
    Exact,                 // the file exists as written
    IgnoringCase,          // found only when letter case is ignored
    BackslashAsSlash,      // found only when "\" is read as "/"
    BackslashIgnoringCase, // found only with both
    Missing,               // names no existing file or folder
};

// One reference of a page.
struct Reference
{
    ReferenceKind kind = ReferenceKind::Href;
    QString written; // the value as written in the page (a command's whole chain for $)
    int line = 0;    // 1 for the first line of the page
    // The file name as written inside the page text: the last path segment of the value
    // (for a GO name, the name). Replacing this span renames the reference.
    qsizetype nameOffset = 0;
    qsizetype nameLength = 0;
    // Where the path as written begins (a command's argument word, a value without blanks);
    // it runs to the end of the name.
    qsizetype pathOffset = 0;
    QString target;   // the absolute clean path the reference means, before any lookup
    QString resolved; // the existing file or folder it names; empty when Missing
    Resolution resolution = Resolution::Missing;
    // A file the program makes as the book is used (a recording, a picture, a copy, a
    // record a script reads): not missing before it is first made.
    bool madeByProgram = false;
    // Written in CSS or a script's string, where the browser reads no character references.
    bool noCharacterReferences = false;

    bool found() const { return resolution != Resolution::Missing; }
    // Whether the page embeds what it names (a source or title picture that is a page).
    bool embedsPage() const;
};

// Where the lines of a text begin, for the line (from 1) of an offset.
class LineIndex final
{
public:
    explicit LineIndex(const QString &text);
    int lineAt(qsizetype offset) const;

private:
    std::vector<qsizetype> m_starts;
};

// The references in a page's text, in the order they are written. pageFolder is the
// folder of the page (the base of relative references); GO names are looked up among
// the pages of that folder. worksFolder: the base of the commands that read the works
// folder ($WAV, $PAINT, $dir); the page's folder when empty. Web addresses, mail links,
// scripts and "#" anchors are no references and are left out. lines: the text's, when
// made already.
QList<Reference> findReferences(const QString &text, const QString &pageFolder,
                                const QString &worksFolder = QString());
QList<Reference> findReferences(const QString &text, const QString &pageFolder,
                                const LineIndex &lines, const QString &worksFolder = QString());
// The same handed to take one at a time, in the same order, without holding them all: a
// huge page has millions.
using ReferenceSink = std::function<void(Reference &&)>;
void forEachReference(const QString &text, const QString &pageFolder, const LineIndex &lines,
                      const QString &worksFolder, const ReferenceSink &take);

// The same in a stylesheet's text: its url()s and @imports.
QList<Reference> findStylesheetReferences(const QString &text, const QString &folder,
                                          const QString &worksFolder = QString());

// A page read and its references found.
struct PageReferences
{
    QString page; // absolute path
    bool readable = false;
    QString error; // why it could not be read
    QList<Reference> references;
    // A stylesheet a page links or imports: its url()s are the page's uses, and it is no page.
    bool stylesheet = false;
};
PageReferences readPageReferences(const QString &pagePath, const QString &worksFolder = QString());

// The recordings that belong to a page, whether or not they exist: its name without order
// prefix, ".wav", in the page's folder; a name with blanks also as the address gives it
// ("my%20page.wav", first), as books made by the original rule hold it.
QStringList recordingsOf(const QString &pagePath);

// One reading of a works folder as at one moment: what references resolved to and the
// folder listings of case-blind look-ups are kept for it, each reading thread keeping its
// own (no lock between them). Each task of the reading holds a Scope while it reads.
class ReadingCache final
{
public:
    ReadingCache();
    ReadingCache(const ReadingCache &) = delete;
    ReadingCache &operator=(const ReadingCache &) = delete;

    class Scope final
    {
    public:
        explicit Scope(ReadingCache &reading);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        quint64 m_saved;
        platform::UseFolderNames m_names;
    };

    // Keeps a folder's listing read already, before any page is read (FolderNames::keep).
    void keepListing(const QString &folder, const QStringList &names, bool complete)
    {
        m_names.keep(folder, names, complete);
    }

private:
    quint64 m_id;
    platform::FolderNames m_names;
};

// Who uses what in a works folder.
struct Usage
{
    QString worksFolder;                         // absolute, clean
    QStringList pages;                           // every page read, sorted
    QStringList unreadable;                      // pages that could not be read
    QList<UnlistedFolder> unlistedFolders;       // folders whose pages are not known
    QHash<QString, QStringList> users;           // resolved file → the pages that use it, sorted
    QHash<QString, QList<Reference>> references; // page → its references

    bool isUsed(const QString &file) const { return users.contains(file); }
    // Whether every page of the book was read: otherwise any file may be in use.
    bool complete() const { return unreadable.isEmpty() && unlistedFolders.isEmpty(); }
    // Whether a file is used by some page other than those in except.
    bool isUsedBesides(const QString &file, const QSet<QString> &except) const;
};

// Whether a file is a stylesheet, read for the files it uses as the pages that link it are.
bool isStylesheet(const QString &path);

// Reads every page of the works folder in parallel, and the stylesheets they link (their
// references kept under the stylesheet's path). A page's own recording counts as used
// by it, and every page counts as used by the pages that refer to it.
Usage findUsage(const QString &worksFolder);
// The same from pages already read, in their order.
Usage usageOf(const QList<PageReferences> &read);

// The file set of one page: the page, its recording when it exists, and every existing
// file it refers to, the same again for each page it embeds (sources and title pictures
// that are pages), each page read once. Paths are absolute, first the page.
QStringList collectPageFiles(const QString &pagePath, const QString &worksFolder = QString());
// The file set of a page that is copied away from its book: the same, with every page of
// the set inside worksFolder read in turn, the pages it only links to as well, so that
// every copied page finds every file it uses among the copies.
QStringList collectCopiedPageFiles(const QString &pagePath, const QString &worksFolder);

// The text of a reference's file name for a new name (spaces as %20, quotes escaped).
QString writtenName(const QString &name);
// The same for a reference of the given kind: a tag title names its picture as it is.
QString writtenName(const QString &name, ReferenceKind kind);
// The same for a reference as it was written: a command's word with only blanks escaped,
// CSS and script strings with percent escapes instead of character references.
QString writtenName(const QString &name, const Reference &ref);

} // namespace norvix::housekeeping
