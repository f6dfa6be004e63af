// SPDX-License-Identifier: GPL-3.0-or-later
#include "housekeeping/cleanup.h"
#include "housekeeping/renaming.h"

#include "support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::housekeeping;
using norvix::test::readBytes;
using norvix::test::sjisPage;
using norvix::test::writeFile;

namespace {

// A generated textbook: pages in two folders and the archive, pictures, recordings, and
// references written in every form the finder reads. Pages carry an id so they can be
// recognised under new names.
class GeneratedBook
{
public:
    // Works in two passes: first the names of all pages and the pictures of both folders are
    // settled, then the pages are written. Only so can a page refer to one that comes later or
    // lies in the other folder. All choices come from the seeded generator.
    GeneratedBook(const QString &works, unsigned seed) : m_works(works), m_random(seed)
    {
        struct Target
        {
            QString folder;
            QString name;
            bool page;
        };
        QList<Target> targets;
        // Runs on through both folders, pages and pictures alike, so a name with a number in it is
        // not given twice.
        int n = 0;
        for (const QString &folder : {QString(), u"Sub"_s}) {
            for (int i = pick(2, 5); i > 0; --i, ++n) {
                // Both places take the same number: with 3 the forms give p3.html, 03_p3.html,
                // 13_P3.htm and a_p3.html. Some have an order prefix to strip and some do not.
                const QString names[] = {u"p%1.html"_s, u"0%1_p%1.html"_s, u"1%1_P%1.htm"_s,
                                         u"a_p%1.html"_s};
                targets.append({folder, names[pick(0, 3)].arg(n), true});
                if (pick(0, 1))
                    m_recordings.append(recordingsOf(path(folder, targets.last().name)).last());
            }
            for (int i = pick(2, 4); i > 0; --i, ++n) {
                const QString names[] = {u"img%1.jpg"_s, u"Pic %1.png"_s, u"photo.jpg"_s,
                                         u"myphoto%1.gif"_s};
                const QString form = names[pick(0, 3)];
                const QString name = form.contains(u'%') ? form.arg(n) : form;
                // photo.jpg has no number and can come up twice in a folder; the first picture is
                // then kept. The number in the content gives each picture bytes of its own, by
                // which identity tells them apart.
                if (!QFileInfo::exists(path(folder, name)))
                    writeFile(m_works, relative(folder, name), "picture " + QByteArray::number(n));
            }
            for (const QString &name : QDir(m_works + u'/' + folder).entryList(QDir::Files))
                if (!isPageName(name))
                    targets.append({folder, name, false});
        }
        // Written only after both folders were listed, so that recordings do not become targets of
        // the written links. Each holds its own path, which makes its bytes unique.
        for (const QString &recording : std::as_const(m_recordings))
            writeFile(recording, {}, "RIFF " + recording.toUtf8());
        int id = 0;
        for (const Target &page : std::as_const(targets)) {
            if (!page.page)
                continue;
            QString body = u"<!--id:%1-->\n"_s.arg(id++);
            for (int r = pick(2, 6); r > 0; --r) {
                const Target &t = targets.at(pick(0, int(targets.size()) - 1));
                // A page name for $GO carries no folder, so this form is used only for a page in
                // the same folder, in about one of four such cases. The others get a written path
                // below.
                if (t.page && t.folder == page.folder && pick(0, 3) == 0) {
                    QString base = t.name.left(t.name.lastIndexOf(u'.'));
                    body += u"<a href=\"$GO %1\">go</a>\n"_s.arg(base);
                    continue;
                }
                // The path is taken from the page's own folder: a page in Sub reaches one in the
                // works folder as ../p0.html.
                QString written =
                    QDir(m_works + u'/' + page.folder).relativeFilePath(path(t.folder, t.name));
                // Only the file name is put in capitals, so Sub/img5.jpg becomes Sub/IMG5.JPG.
                // Without a slash the search gives -1, and the whole text counts as the name. This
                // has to come before the backslashes, which would hide where the name starts.
                if (pick(0, 2) == 0)
                    written = written.left(written.lastIndexOf(u'/') + 1) +
                              written.mid(written.lastIndexOf(u'/') + 1).toUpper();
                if (pick(0, 2) == 0)
                    written.replace(u'/', u'\\');
                // One of the forms below has no quotes, and a bare space would end its value
                // there.
                written.replace(u' ', u"%20"_s);
                const QString forms[] = {u"<img src=\"%1\">"_s, u"<A HREF='%1'>x</A>"_s,
                                         u"<td background=%1>"_s, u"<a href=\"$WAV %1\">s</a>"_s};
                body += forms[pick(0, 3)].arg(written) + u'\n';
            }
            writeFile(m_works, relative(page.folder, page.name), sjisPage(u"t"_s, body));
        }
    }

    // Both ends are included, and low must not be above high. Each call moves the one generator
    // on, so adding or reordering calls changes the book and the operations that follow for the
    // same seed.
    int pick(int low, int high) { return std::uniform_int_distribution(low, high)(m_random); }

    // What every page of the book refers to: page key → for each reference, what it finds
    // (a page's id, a file's bytes) or nothing.
    QMap<QString, QStringList> identities() const
    {
        QMap<QString, QStringList> map;
        const Usage usage = findUsage(m_works);
        for (auto it = usage.references.constBegin(); it != usage.references.constEnd(); ++it) {
            QStringList &refs = map[key(it.key())];
            // A reference that finds nothing leaves an empty string instead of being left out, so
            // that the lists before and after a change can be compared position by position.
            for (const Reference &ref : *it)
                refs.append(ref.found() ? identity(ref.resolved) : QString());
        }
        return map;
    }

    QStringList usedFiles() const
    {
        QStringList files;
        const Usage usage = findUsage(m_works);
        // Usage can also hold paths where no file lies, so those are left out. Identities are kept
        // in place of paths because a rename changes the path of a file that is still there.
        for (auto it = usage.users.constBegin(); it != usage.users.constEnd(); ++it)
            if (QFileInfo(it.key()).isFile())
                files.append(identity(it.key()));
        files.sort();
        return files;
    }

    QStringList allFiles() const
    {
        QStringList files;
        // A page can be listed here and again by its folder below. That does no harm, as the list
        // is only asked whether it contains a file.
        for (const QString &page : worksFolderPages(m_works).pages)
            files.append(identity(page));
        QDir::Filters filter = QDir::Files;
        for (const QString &folder : {m_works, m_works + u"/Sub"_s, archiveFolder(m_works)})
            for (const QString &name : QDir(folder).entryList(filter))
                files.append(identity(folder + u'/' + name));
        files.sort();
        return files;
    }

    QStringList pagesOf(const QString &folder) const
    {
        return QDir(m_works + u'/' + folder)
            .entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)
            .filter(QRegularExpression(u"\\.htm"_s, QRegularExpression::CaseInsensitiveOption));
    }

    const QString &works() const { return m_works; }

private:
    QString path(const QString &folder, const QString &name) const
    {
        return QDir::cleanPath(m_works + u'/' + relative(folder, name));
    }
    static QString relative(const QString &folder, const QString &name)
    {
        return folder.isEmpty() ? name : folder + u'/' + name;
    }
    // Archived pages keep their ids, so they are known by their archive path as well.
    QString key(const QString &page) const
    {
        const QString id = identity(page);
        // An archive copy has the same id comment as its original, and the bare id would run the
        // references of both together under one key.
        return page.startsWith(archiveFolder(m_works)) ? id + page : id;
    }
    // A change may rewrite a page's references, so a page is known by its id comment and not by
    // its bytes. Any other file is known by its whole content in hex. The id is plain ASCII, so
    // reading the Shift_JIS bytes as Latin-1 still finds it.
    static QString identity(const QString &file)
    {
        const QByteArray bytes = readBytes(file);
        static const QRegularExpression id(u"<!--id:[0-9]+-->"_s);
        const QRegularExpressionMatch m = id.match(QString::fromLatin1(bytes));
        return m.hasMatch() ? m.captured() : QString::fromLatin1(bytes.toHex());
    }

    QString m_works;
    std::mt19937 m_random;
    QStringList m_recordings;
};

TEST(HousekeepingProperty, ReferencesKeepResolvingAndUsedFilesStay)
{
    // The seeds are fixed and traced, so a failing book can be made again.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        QTemporaryDir dir;
        GeneratedBook book(dir.path(), seed);
        // The journal of the last change that succeeded. An undo puts its own journal here, so a
        // second undo in a row works on the first one.
        ChangeJournal last;
        for (int round = 0; round < 6; ++round) {
            const QMap<QString, QStringList> before = book.identities();
            const QStringList used = book.usedFiles();
            const QString folder = book.pick(0, 1) ? QString() : u"Sub"_s;
            const QString folderPath = QDir::cleanPath(book.works() + u'/' + folder);
            // 0 reorders pages, 1 strips prefixes, 2 renames pictures, 3 copies to the archive, 4
            // trashes unused files and 5 undoes the last change.
            const int operation = book.pick(0, 5);
            ChangePlan plan;
            if (operation == 0) {
                QStringList order = book.pagesOf(folder);
                // Shuffled by a generator of its own, so the shuffle draws nothing from the book's
                // sequence.
                std::shuffle(order.begin(), order.end(), std::mt19937(seed * 31 + round));
                plan = planRenames(tagOrderRenames(folderPath, order), findUsage(book.works()));
            } else if (operation == 1) {
                plan = planRenames(prefixStripRenames(folderPath, book.pagesOf(folder)),
                                   findUsage(book.works()));
            } else if (operation == 2) {
                QStringList pictures;
                for (const QString &name : QDir(folderPath).entryList(QDir::Files))
                    if (isPicture(name) && book.pick(0, 1))
                        pictures.append(folderPath + u'/' + name);
                QString error;
                plan = planRenames(pictureRenames(pictures, pictures, u"pic"_s, &error),
                                   findUsage(book.works()));
            } else if (operation == 3) {
                const QStringList pages = book.pagesOf(folder);
                plan = planArchiveCopy(book.works(),
                                       collectPageFiles(folderPath + u'/' + pages.first()));
            } else if (operation == 4) {
                plan = planTrash(findOrphans(folderPath, findUsage(book.works())).files);
            }
            ChangeResult result;
            if (operation == 5)
                result = undo(last);
            else if (plan.ok())
                result = carryOut(plan);
            if (result.ok)
                last = result.journal;
            const QMap<QString, QStringList> after = book.identities();
            for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
                SCOPED_TRACE(QString(it.key() + u" operation "_s + QString::number(operation))
                                 .toStdString());
                // Undoing an archive copy takes its pages away again.
                if (operation == 5 && it.key().contains(archiveFolder(book.works())))
                    continue;
                ASSERT_TRUE(after.contains(it.key()));
                const QStringList now = after.value(it.key());
                ASSERT_EQ(now.size(), it->size());
                for (qsizetype i = 0; i < now.size(); ++i) {
                    // Only a reference that found something before is held to it. One that found
                    // nothing may come to resolve, for instance when a rename gives a file the
                    // name it asks for.
                    if (!it->at(i).isEmpty()) {
                        EXPECT_EQ(now.at(i), it->at(i)) << "reference " << i;
                    }
                }
            }
            const QStringList present = book.allFiles();
            // The list was taken before the operation. An undo is let off, since taking back an
            // archive copy removes files that were in use.
            for (const QString &file : used)
                EXPECT_TRUE(operation == 5 || present.contains(file));
        }
    }
}

} // namespace
