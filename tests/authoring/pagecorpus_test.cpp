// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/pageediting.h"
#include "authoring/pagelayout.h"
#include "authoring/pagetext.h"
#include "authoring/quizmarkup.h"
#include "fakehost.h"
#include "navigation/levelstack.h"
#include "pagecorpus.h"
#include "platform/textcodec.h"
#include "support/testsupport.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::authoring;
using norvix::test::readBytes;

namespace {

// The characters of a text outside its tags, blanks left out, in sorted order: what a
// reader of the page sees, wherever it stands.
QString visibleCharacters(const QString &text)
{
    static const QRegularExpression tags(u"<[^>]*>"_s);
    static const QRegularExpression blanks(u"\\s"_s);
    QString visible = text;
    visible.remove(tags);
    visible.remove(blanks);
    std::sort(visible.begin(), visible.end());
    return visible;
}

QString withoutTitle(const QString &text)
{
    const PageStart start = cutHeadAndTitle(text);
    return start.head + start.remaining;
}

// The pieces of a page that the editor keeps without showing them, in page order.
QStringList keptPieces(const PageLayout &layout)
{
    QStringList pieces = {layout.head, layout.bodyStart, layout.beforeComment, layout.beforeH1,
                          layout.beforeH2};
    for (int k = 0; k < 4; ++k) {
        pieces.append(layout.slotBefore[k]);
        if (k == 1 && !layout.fields.Memo1.isEmpty())
            pieces.append(layout.textTag2);
        if (k == 3 && !layout.fields.Memo2.isEmpty())
            pieces.append(layout.textTag4);
    }
    pieces.append(layout.beforeObject);
    pieces.append(layout.rest);
    return pieces;
}

// What the editor writes for a page saved without changes, with "保存" or with "ボタン保存".
QString savedUnchanged(const QString &page, bool buttons)
{
    const QString text = normalizeLineEnds(RemovePageScript(normalizeLineEnds(page), QString()));
    const QString written = RemovePageScript(writePageLayout(readPageLayout(text)), QString());
    return normalizeLineEnds(buttons ? AddPageScript(written) : written);
}

// Pages of random pieces of markup, most of them no page at all.
QStringList markupSoup(int count)
{
    static const QStringList pieces = {
        u"<"_s,           u">"_s,      u"/"_s,      u"P"_s,
        u"p"_s,           u"H1"_s,     u"H2"_s,     u"DIV"_s,
        u"BODY"_s,        u"TITLE"_s,  u"HEAD"_s,   u"!--"_s,
        u"--"_s,          u"-"_s,      u"\r"_s,     u"\n"_s,
        u"\r\n"_s,        u"\""_s,     u"'"_s,      u" "_s,
        u"x"_s,           u"語"_s,     u"BR"_s,     u"OBJECT"_s,
        u"PARAM"_s,       u"EMBED"_s,  u"src="_s,   u"beginNorvix//"_s,
        u"endNorvix//"_s, u"（"_s,     u"｜"_s,     u"）"_s,
        u"<P>"_s,         u"</P>"_s,   u"<BODY>"_s, u"D467AA06-E4F1-454C-B08C-916996C09579"_s,
        u"</OBJECT>"_s,   u"</DIV>"_s, u"?"_s,      u"#"_s};
    QRandomGenerator random(4242);
    QStringList pages;
    for (int n = 0; n < count; ++n) {
        QString page;
        const int length = random.bounded(60);
        for (int i = 0; i < length; ++i)
            page += pieces.at(random.bounded(int(pieces.size())));
        pages.append(page);
    }
    return pages;
}

// Many more generated pages than the files below, kept in memory.
const QStringList &generatedPages()
{
    static const QStringList pages = norvix::test::generatedPages(20000, 1221);
    return pages;
}

// Those and the markup soup.
const QStringList &manyPages()
{
    static const QStringList pages = generatedPages() + markupSoup(50000);
    return pages;
}

TEST(PageProperties, SecondSaveWithoutChangesEqualsTheFirst)
{
    for (const bool buttons : {false, true}) {
        for (const QString &page : manyPages()) {
            const QString first = savedUnchanged(page, buttons);
            ASSERT_EQ(savedUnchanged(first, buttons).toStdString(), first.toStdString())
                << (buttons ? "ボタン保存" : "保存") << " of:\n"
                << page.toStdString();
        }
    }
}

TEST(PageProperties, RemovePageScriptUndoesAddPageScript)
{
    // A page with a generated block or question is outside the promise.
    int checked = 0;
    for (const QString &generated : manyPages()) {
        const QString page = normalizeLineEnds(generated);
        if (RemovePageScript(page, QString()) != page)
            continue;
        ++checked;
        ASSERT_EQ(RemovePageScript(AddPageScript(page), QString()).toStdString(),
                  page.toStdString());
    }
    EXPECT_GT(checked, 10000); // the filter must not empty the property
}

// The soup is left out here: where a closing tag the writer adds ends a "<" left open, the
// tag-blind count below would see text vanish that the browser never showed.
TEST(PageProperties, SaveKeepsEveryTextOutsideTheFields)
{
    for (const QString &page : generatedPages()) {
        const QString before =
            normalizeLineEnds(RemovePageScript(normalizeLineEnds(page), QString()));
        const QString saved = savedUnchanged(page, false);
        qsizetype at = 0;
        for (const QString &piece : keptPieces(readPageLayout(before))) {
            const qsizetype found = saved.indexOf(piece, at);
            ASSERT_GE(found, 0) << "missing: " << piece.toStdString() << "\nin:\n"
                                << saved.toStdString();
            at = found + piece.size();
        }
        ASSERT_EQ(visibleCharacters(withoutTitle(saved)), visibleCharacters(withoutTitle(before)))
            << before.toStdString() << "\n----\n"
            << saved.toStdString();
    }
}

class PageCorpus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        norvix::test::writePageCorpus(dir.path());
        ASSERT_TRUE(levels.LoadLevel(dir.path(), 0, true));
        ASSERT_GT(levels.PageCount(), 300);
    }
    QString pathOf(int index) const { return levels.entryPath(levels.top().pages.at(index)); }

    QTemporaryDir dir;
    norvix::navigation::LevelStack levels;
    norvix::test::FakeHost host;
};

TEST_F(PageCorpus, SecondSaveWithoutChangesIsIdentical)
{
    for (int i = 0; i < levels.PageCount(); ++i) {
        SCOPED_TRACE(qPrintable(levels.top().pages.at(i)));
        levels.SetCurrentIndex(i);
        EditPage(levels, host);
        const QByteArray first = readBytes(pathOf(i));
        EditPage(levels, host);
        ASSERT_EQ(readBytes(pathOf(i)).toStdString(), first.toStdString());
    }
    EXPECT_TRUE(host.errors.isEmpty()) << qPrintable(host.errors.join(u'\n'));
}

TEST_F(PageCorpus, SavedPageKeepsEveryTextOutsideTheFields)
{
    for (int i = 0; i < levels.PageCount(); ++i) {
        SCOPED_TRACE(qPrintable(levels.top().pages.at(i)));
        const auto original = norvix::platform::readTextFile(pathOf(i));
        ASSERT_TRUE(original);
        // Generated quiz blocks are the one thing the editor drops on purpose.
        const QString before =
            normalizeLineEnds(RemovePageScript(normalizeLineEnds(original->text), QString()));
        levels.SetCurrentIndex(i);
        EditPage(levels, host);
        const auto saved = norvix::platform::readTextFile(pathOf(i));
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->encoding, original->encoding);

        qsizetype at = 0;
        for (const QString &piece : keptPieces(readPageLayout(before))) {
            const qsizetype found = saved->text.indexOf(piece, at);
            ASSERT_GE(found, 0) << "missing: " << qPrintable(piece) << "\nin:\n"
                                << qPrintable(saved->text);
            at = found + piece.size();
        }
        EXPECT_EQ(visibleCharacters(withoutTitle(saved->text)),
                  visibleCharacters(withoutTitle(before)))
            << qPrintable(before) << "\n----\n"
            << qPrintable(saved->text);
    }
    EXPECT_TRUE(host.errors.isEmpty()) << qPrintable(host.errors.join(u'\n'));
}

} // namespace
