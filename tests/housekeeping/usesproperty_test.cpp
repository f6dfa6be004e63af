// SPDX-License-Identifier: GPL-3.0-or-later
// Over many books made from the grammar of uses: the clean-up never offers a used file,
// a rename or renumbering leaves every use naming what it named, as a reader that knows
// only how the book was written finds it, and undoing restores every byte.
#include "bookgrammar.h"

#include "housekeeping/cleanup.h"
#include "housekeeping/renaming.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::housekeeping;
using norvix::test::GrammarBook;
using norvix::test::ReadUse;

namespace {

// NORVIX_PROPERTY_BOOKS sets how many books; the test command's run makes 300, a few
// seconds.
int booksToMake()
{
    const char *set = std::getenv("NORVIX_PROPERTY_BOOKS");
    return set && std::atoi(set) > 0 ? std::atoi(set) : 300;
}

QString formName(norvix::test::UseForm form)
{
    static const char *const names[] = {
        "img src", "a href", "background", "srcset", "style url", "style block", "stylesheet",
        "@import", "script", "$WAV",       "$PAINT", "$COPY",     "record",      "$GO"};
    return QString::fromLatin1(names[int(form)]);
}

// The renames of one random operation: pictures, tag order or prefixes taken off.
QList<FileRename> randomRenames(GrammarBook &book, QString &what)
{
    const int operation = book.pick(0, 2);
    if (operation == 0) {
        const QStringList folders = GrammarBook::pictureFolders();
        const QString folder = folders.at(book.pick(0, int(folders.size()) - 1));
        const QString path = QDir::cleanPath(book.works() + u'/' + folder);
        QStringList pictures;
        for (const QString &name : QDir(path).entryList(QDir::Files))
            if (isPicture(name))
                pictures.append(path + u'/' + name);
        QStringList selected;
        for (const QString &picture : std::as_const(pictures))
            if (book.pick(0, 1))
                selected.append(picture);
        const QString name = book.randomName();
        what = u"pictures of \"%1\" as \"%2\""_s.arg(folder, name);
        QString error;
        return pictureRenames(pictures, selected, name, &error);
    }
    const QString folder = book.pick(0, 1) ? QString() : u"Sub"_s;
    const QString path = QDir::cleanPath(book.works() + u'/' + folder);
    QStringList pages = book.pagesOf(folder);
    if (operation == 1) {
        std::shuffle(pages.begin(), pages.end(), book.random());
        what = u"tag order of \"%1\": %2"_s.arg(folder, pages.join(u' '));
        return tagOrderRenames(path, pages);
    }
    what = u"prefixes off in \"%1\""_s.arg(folder);
    return prefixStripRenames(path, pages);
}

TEST(UsesProperty, CleanUpNeverOffersAUseAndRenamesKeepEveryUseWhereItWas)
{
    const int books = booksToMake();
    qsizetype usesChecked = 0;
    int renamed = 0;
    int refused = 0;
    for (int seed = 1; seed <= books; ++seed) {
        SCOPED_TRACE(seed);
        // In memory where there is a memory file system: thousands of small changes synced.
        QTemporaryDir dir(QFileInfo(u"/dev/shm"_s).isWritable() ? u"/dev/shm/norvix-uses-XXXXXX"_s
                                                                : QString());
        GrammarBook book(dir.path() + u"/Book"_s, unsigned(seed));
        const QHash<int, ReadUse> before = norvix::test::readUses(book);
        const QHash<QString, QString> recordings = norvix::test::recordingsByPage(book);
        QSet<QString> used;
        for (const norvix::test::Use &use : book.uses()) {
            const ReadUse &read = before.value(use.id);
            // The reader finds what the book was made with.
            ASSERT_FALSE(read.identity.isEmpty())
                << use.id << ' ' << formName(use.form).toStdString() << " in "
                << use.file.toStdString() << ": "
                << QString::fromUtf8(norvix::test::readBytes(use.file)).toStdString();
            if (!read.path.isEmpty())
                used.insert(read.path);
        }
        for (const QString &recording : recordings)
            used.insert(recording);

        const Usage usage = findUsage(book.works());
        const Orphans orphans = findOrphans(book.folders(), usage);
        ASSERT_TRUE(orphans.error.isEmpty()) << orphans.error.toStdString();
        for (const QString &file : orphans.files) {
            const QString real = QFileInfo(file).canonicalFilePath();
            EXPECT_FALSE(used.contains(real)) << "offered: " << file.toStdString();
            EXPECT_FALSE(
                recordings.values().contains(QString::fromLatin1(norvix::test::readBytes(file))))
                << "offered recording: " << file.toStdString();
        }

        QString what;
        const QList<FileRename> renames = randomRenames(book, what);
        SCOPED_TRACE(what.toStdString());
        if (renames.isEmpty())
            continue;
        const ChangePlan plan = planRenames(renames, usage);
        // A renaming that would leave a GO name no page answers, or take a recording's name
        // that is taken, is refused, saying why.
        if (!plan.ok()) {
            ASSERT_TRUE(plan.error.contains(u"GO"_s) || plan.error.contains(u"同じ名前"_s))
                << plan.error.toStdString();
            ++refused;
            continue;
        }
        const QHash<QString, QByteArray> files = norvix::test::snapshot(book.works());
        const ChangeResult result = carryOut(plan);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        ++renamed;

        const QHash<int, ReadUse> after = norvix::test::readUses(book);
        for (const norvix::test::Use &use : book.uses()) {
            EXPECT_EQ(after.value(use.id).identity, before.value(use.id).identity)
                << "use " << use.id << " (" << formName(use.form).toStdString() << ") in "
                << use.file.toStdString();
        }
        const QHash<QString, QString> recordingsAfter = norvix::test::recordingsByPage(book);
        for (auto it = recordings.cbegin(); it != recordings.cend(); ++it)
            if (recordingsAfter.contains(it.key())) {
                EXPECT_EQ(recordingsAfter.value(it.key()), it.value()) << it.key().toStdString();
            }
        usesChecked += 2 * book.uses().size();

        const ChangeResult undone = undo(result.journal);
        ASSERT_TRUE(undone.ok) << undone.error.toStdString();
        const QHash<QString, QByteArray> restored = norvix::test::snapshot(book.works());
        EXPECT_EQ(restored.keys().size(), files.keys().size());
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            EXPECT_TRUE(restored.value(it.key()) == it.value()) << it.key().toStdString();
        if (HasFailure())
            return; // one book's faults say enough
    }
    std::cout << books << " books, " << renamed << " renamed (" << refused
              << " renamings refused), " << usesChecked << " uses checked\n";
}

} // namespace
