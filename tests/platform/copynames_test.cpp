// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/copynames.h"
#include "platform/files.h"
#include "support/testsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::platform;

namespace {

QSet<QString> keys(const QStringList &names)
{
    QSet<QString> set;
    for (const QString &name : names)
        set.insert(takenKey(name));
    return set;
}

TEST(CopyNames, TheNextNumberComesAfterEveryNumberTaken)
{
    const struct
    {
        QString wanted;
        QStringList taken;
        QString free;
    } cases[] = {
        {u"メモ.html"_s, {}, u"メモ.html"_s},
        {u"メモ.html"_s, {u"メモ.html"_s}, u"メモ_002.html"_s},
        {u"メモ.html"_s, {u"メモ.html"_s, u"メモ_002.html"_s}, u"メモ_003.html"_s},
        // Past the highest number, never into a gap a deleted copy left.
        {u"a.html"_s, {u"a.html"_s, u"a_007.html"_s}, u"a_008.html"_s},
        {u"a.html"_s, {u"a_002.html"_s}, u"a_003.html"_s},
        // Letter case does not make a name free.
        {u"a.html"_s, {u"A.HTML"_s}, u"a_002.html"_s},
        // Names of earlier versions and names the rule does not make are other names.
        {u"a.html"_s, {u"a-2.html"_s, u"a1.html"_s, u"a12.html"_s, u"a_02.html"_s}, u"a.html"_s},
        {u"a.html"_s, {u"a.html"_s, u"a.txt"_s, u"a_005.txt"_s}, u"a_002.html"_s},
        {u"a.html"_s, {u"a.html"_s, u"a_999.html"_s}, u"a_999_1000.html"_s},
        {u"a.html"_s, {u"a.html"_s, u"a_999_9999.html"_s}, u"a_999_9999_10000.html"_s},
        {u"pictures"_s, {u"pictures"_s, u"pictures.txt"_s}, u"pictures_002"_s},
        {u"v1.2.txt"_s, {u"v1.2.txt"_s}, u"v1.2_002.txt"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(freeCopyName(c.wanted, keys(c.taken)), c.free) << c.wanted.toStdString();

    // A file and its page take one stem free for both.
    EXPECT_EQ(freeCopyStem(u"s"_s, {u".jpg"_s, u".html"_s}, keys({u"s.html"_s})), u"s_002"_s);
    EXPECT_EQ(freeCopyStem(u"s"_s, {u".jpg"_s, u".html"_s}, keys({u"s_004.jpg"_s, u"s.html"_s})),
              u"s_005"_s);
}

TEST(CopyNames, CopiesSortAsTagsInTheOrderTheyWereMade)
{
    // Made one after another in a real folder, across the widths where the numbers grow.
    QTemporaryDir dir;
    QStringList made;
    for (int n = 1; n <= 1005; ++n) {
        const QString name = freeCopyName(u"Memo.html"_s, takenNamesIn(dir.path()));
        norvix::test::writeFile(dir.path(), name, {});
        made << name;
    }
    EXPECT_EQ(made.at(1), u"Memo_002.html"_s);
    EXPECT_EQ(made.at(1000), u"Memo_999_1001.html"_s);
    EXPECT_EQ(listFiles(dir.path(), [](const QString &) { return true; }), made);

    // Beside copies named by earlier versions a new copy still comes last.
    QTemporaryDir older;
    for (const QString &name : {u"a.html"_s, u"a-2.html"_s, u"a1.html"_s, u"a12.html"_s})
        norvix::test::writeFile(older.path(), name, {});
    const QString next = freeCopyName(u"a.html"_s, takenNamesIn(older.path()));
    EXPECT_EQ(next, u"a_002.html"_s);
    norvix::test::writeFile(older.path(), next, {});
    EXPECT_EQ(listFiles(older.path(), [](const QString &) { return true; }).last(), next);

    EXPECT_EQ(copySuffix(9999), u"_999_9999"_s);
    EXPECT_LT(u"m_999_9999.html"_s.compare(u"M_999_9999_10000.html"_s, Qt::CaseInsensitive), 0);
}

} // namespace
