// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <random>

// Books made from a grammar of the ways a page uses a file, and a reader of those uses
// that knows only what the book was made of: where each use stands (a marker before it),
// in which form it was written, and how the browser or the program reads that form.
namespace norvix::test {

enum class UseForm {
    Image,      // <img src="...">
    Link,       // <a href='...'>
    Background, // <td background=...> (unquoted)
    SourceSet,  // the second candidate of <img srcset="...">
    StyleAttr,  // <p style="background:url('...')">
    StyleBlock, // <style>... url('...') ...</style>
    Sheet,      // url('...') in the linked stylesheet css/look.css
    Imported,   // url('...') in css/more.css, which look.css imports
    Script,     // im.src = "..." in a script
    Wav,        // $WAV name (the works folder, ".wav" added)
    Paint,      // $PAINT name in an onclick handler (".bmp" added)
    Copy,       // the source of $COPY
    Record,     // <script src="history/...txt">, written by the program when missing
    Go,         // $GO name: a page of the same folder
};

struct Use
{
    int id = 0;
    UseForm form = UseForm::Image;
    QString file;    // the page or stylesheet it is written in, absolute, as made
    int pageId = -1; // the page's "<!--page:N-->", which it keeps under any name
};

class GrammarBook final
{
public:
    GrammarBook(const QString &works, unsigned seed);

    const QString &works() const { return m_works; }
    const QList<Use> &uses() const { return m_uses; }
    // The folders the clean-up is asked about.
    QStringList folders() const;
    // The pages of a folder ("" the works folder), by name.
    QStringList pagesOf(const QString &folder) const;
    static QStringList pictureFolders()
    {
        return {QString(), QStringLiteral("Sub"), QStringLiteral("pics")};
    }
    int pick(int low, int high) { return std::uniform_int_distribution(low, high)(m_random); }
    std::mt19937 &random() { return m_random; }
    // A random name from the pieces the book's names are made of.
    QString randomName();

private:
    void addUse(QString &body, const QString &file, const QString &folder, bool sjis);
    enum class Escapes { None, Markup, Css };
    QString writeTarget(const QString &fromFolder, const QString &target, bool sjis,
                        Escapes escapes);

    QString m_works;
    std::mt19937 m_random;
    QList<Use> m_uses;
    QStringList m_files;     // every picture and data file, absolute
    QStringList m_twinNames; // names with a case twin in their folder (lower case paths)
    QStringList m_pages;     // absolute
    int m_nextId = 0;
    int m_currentPage = -1;
};

// What one use resolves to, as the reader finds it: the identity of the file (its bytes,
// each file of a book holding its own) or, for a record not written yet, "record:" and
// its path; empty when it names nothing.
struct ReadUse
{
    QString identity;
    QString path; // the real path, empty when missing
};

// Reads every use of the book as the book now holds it, by its id.
QHash<int, ReadUse> readUses(const GrammarBook &book);
// The recording of each page that has one, page identity → recording identity.
QHash<QString, QString> recordingsByPage(const GrammarBook &book);
// Every file of the works folder with its bytes, for comparing before and after.
QHash<QString, QByteArray> snapshot(const QString &works);

} // namespace norvix::test
