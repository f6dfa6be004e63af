// SPDX-License-Identifier: GPL-3.0-or-later
// Uses as the browser sees them: only markup refers to files, folder links inside the book
// lead to the real file, records the program writes are not missing, and the check names
// a reference as the page writes it.
#include "housekeeping/bookcheck.h"
#include "housekeeping/cleanup.h"
#include "housekeeping/references.h"
#include "housekeeping/renaming.h"

#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::housekeeping;
using norvix::test::readBytes;
using norvix::test::writeFile;
using norvix::test::writeUtf8;

namespace {

// Holds small pieces of markup, pages and stylesheets against the file names that the finder, the
// usage scan, the orphan search and the check are expected to give. The finder tests pass text
// straight to the finder and cut the names back out of it; the others write a book into a
// temporary folder and scan it from disk. Book pages go through utf8Page, which declares the
// charset they are written in. Everything is on disk before the first scan, and a scan made before
// a rename is not used to judge the book after it.
QString utf8Page(const QString &body)
{
    return u"<html><head><meta charset=\"utf-8\"><title>t</title></head><body>\n"_s + body +
           u"\n</body></html>"_s;
}

// Cuts each name out of the text by the reference's own offset and length, so a wrong span fails
// as a wrong name does. It needs the very string that was searched, and keeps the finder's order.
QStringList namesOf(const QList<Reference> &refs, const QString &text)
{
    QStringList names;
    for (const Reference &ref : refs)
        names.append(text.mid(ref.nameOffset, ref.nameLength));
    return names;
}

// An empty list of names means that the markup gives no reference at all, not even a missing one.
struct MarkupCase
{
    const char16_t *markup;
    QStringList names; // the file names it refers to, in order
};

TEST(OnlyMarkup, EscapedMarkupAndCommentsReferToNothing)
{
    QTemporaryDir dir;
    // Only the name inside the script's string has a file here. The other expected names have
    // none, since namesOf also takes references that resolve to nothing.
    writeFile(dir.path(), u"dw.png"_s, "x");
    const MarkupCase cases[] = {
        {u"<pre>&lt;img src=\"slice_1_1.png\"&gt;</pre>", {}},
        {u"<p>&lt;div style=\"background: url(esc.png)\"&gt;</p>", {}},
        {u"<p>write src=\"text.png\" in the tag</p>", {}},
        {u"<p>body { background: url(plain.png) }</p>", {}},
        {u"<!-- <img src=\"old.png\"> -->", {}},
        {u"<!--\n<a href=\"old.html\">\n<p style=\"background:url(old.gif)\">\n-->", {}},
        {u"<!-- <a href=\"$WAV old\"> -->", {}},
        // Real markup around them still counts.
        {u"<!-- c --><img src=\"after.png\"><!---->", {u"after.png"_s}},
        {u"<img alt=\"a > b\" src=\"gt.png\">", {u"gt.png"_s}},
        {u"<p title='x'>a &lt; b</p><a href=\"l.html\">", {u"l.html"_s}},
        {u"<style>p { background: url(st.png) }</style>", {u"st.png"_s}},
        {u"<style>/* p { background: url(c.png) } */ a { background: url(k.png) }</style>",
         {u"k.png"_s}},
        {u"<p style=\"background:url('sa.png')\">", {u"sa.png"_s}},
        {u"<script>if (a < b) x = 1; document.write('<img src=\"dw.png\">');</script>",
         {u"dw.png"_s}},
        {u"<a href=\"$WAV a1\" onclick=\"location.href='$PAINT a2'\">", {u"a1"_s, u"a2"_s}},
    };
    for (const MarkupCase &c : cases) {
        const QString text = QString::fromUtf16(c.markup);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(namesOf(findReferences(text, dir.path()), text), c.names);
    }
}

// A stylesheet is CSS throughout: its comments and selectors name no file.
TEST(OnlyMarkup, AStylesheetsCommentsAndSelectorsReferToNothing)
{
    QTemporaryDir dir;
    // The run of stars is a complete comment, so the import right after it counts, while the one
    // inside the next comment does not. The quoted x.html is a selector's value, though it looks
    // like an attribute of a tag.
    const QString css = u"/* body { background: url(\"old.jpg\") } */\n"
                        u"a[href=\"x.html\"] { background: url(dot.png) }\n"
                        u"/*****/ @import \"more.css\";\n/* @import \"gone.css\"; */"_s;
    EXPECT_EQ(namesOf(findStylesheetReferences(css, dir.path()), css),
              (QStringList{u"dot.png"_s, u"more.css"_s}));
}

TEST(OnlyMarkup, TheCheckFindsNothingMissingInEscapedMarkup)
{
    QTemporaryDir dir;
    const QString works = dir.path();
    // None of the three pictures exists, so exactly one missing file shows that the escaped tag
    // and the comment were passed over and the real tag was read.
    writeUtf8(works, u"01_doc.html"_s,
              utf8Page(u"<pre>&lt;img src=\"slice_1_1.png\"&gt;</pre>\n"
                       u"<!-- <img src=\"old.png\"> -->\n<img src=\"gone.png\">"_s));
    const auto check = checkBook(works);
    ASSERT_TRUE(check);
    QStringList missing;
    for (const Problem &p : check->problems)
        if (p.kind == ProblemKind::MissingFile)
            missing.append(p.subject);
    EXPECT_EQ(missing, QStringList{u"gone.png"_s});
}

// The target is stored as given, so a relative one is followed from the folder the link lies in. A
// failed ASSERT leaves only this function, not the test that called it.
void link(const QString &target, const QString &path)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()),
              0)
        << path.toStdString();
}

// A folder link that stays in the book leads to its folder's files; one out of it is never
// followed and nothing behind it is offered.
class FolderLinksTest : public ::testing::Test
{
protected:
    // Files are written before the links, as a symlink can only be made in a folder that exists
    // and the first files bring the Book folder into being.
    void SetUp() override
    {
        writeFile(works, u"pics/a36.png"_s, "a36");
        writeFile(works, u"pics/unused.png"_s, "u");
        writeFile(outside, u"x.png"_s, "x");
        writeFile(outside, u"secret.png"_s, "s");
        writeUtf8(outside, u"page.html"_s, utf8Page(u"<img src=\"secret.png\">"_s));
        // This link is relative and stays in the book, so alias/a36.png is pics/a36.png. The next
        // one is absolute and leads to the sibling folder outside.
        link(u"pics"_s, works + u"/alias"_s);
        link(outside, works + u"/out"_s);
        writeUtf8(works, u"01_a.html"_s,
                  utf8Page(u"<img src=\"alias/a36.png\">\n<img src=\"out/x.png\">\n"
                           u"<a href=\"out/page.html\">o</a>"_s));
    }

    // Must stay the first member: works and outside are initialised from its path, in the order of
    // declaration.
    QTemporaryDir dir;
    QString works = dir.path() + u"/Book"_s;
    QString outside = dir.path() + u"/Elsewhere"_s;
};

TEST_F(FolderLinksTest, ALinkInsideTheBookUsesTheRealFile)
{
    const Usage usage = findUsage(works);
    // The page names the picture only through alias, so this holds only if uses are kept under the
    // real path.
    EXPECT_TRUE(usage.isUsed(works + u"/pics/a36.png"_s));
    const Orphans orphans = findOrphans({works, works + u"/pics"_s}, usage);
    EXPECT_EQ(orphans.files, QStringList{works + u"/pics/unused.png"_s});

    const auto check = checkBook(works);
    ASSERT_TRUE(check);
    // The unused picture is the one problem allowed, so the references through the outward link
    // must not be reported as missing either.
    for (const Problem &p : check->problems)
        EXPECT_TRUE(p.kind == ProblemKind::OrphanFile && p.page == works + u"/pics/unused.png"_s)
            << kindName(p.kind).toStdString() << ' ' << p.page.toStdString();

    // Renamed, the page keeps its route through the link.
    const ChangePlan plan =
        planRenames({{works + u"/pics/a36.png"_s, works + u"/pics/b36.png"_s}}, usage);
    ASSERT_TRUE(plan.ok()) << plan.error.toStdString();
    ASSERT_TRUE(carryOut(plan).ok);
    EXPECT_TRUE(QString::fromUtf8(readBytes(works + u"/01_a.html"_s))
                    .contains(u"<img src=\"alias/b36.png\">"_s));
    // Scanned again, because the earlier usage still describes the book under the old name.
    EXPECT_TRUE(findUsage(works).isUsed(works + u"/pics/b36.png"_s));
}

TEST_F(FolderLinksTest, ALinkOutOfTheBookIsNeverFollowed)
{
    // secret.png is named only by the page behind the outward link, so it could get into the list
    // only if that page were read for its own references.
    const QStringList copied = collectCopiedPageFiles(works + u"/01_a.html"_s, works);
    for (const QString &file : copied)
        EXPECT_FALSE(file.endsWith(u"secret.png"_s)) << file.toStdString();
    const Usage usage = findUsage(works);
    for (auto it = usage.users.cbegin(); it != usage.users.cend(); ++it)
        EXPECT_FALSE(it.key().startsWith(works + u"/out/"_s)) << it.key().toStdString();
    EXPECT_TRUE(findOrphans({works, works + u"/pics"_s}, usage).files.size() == 1);
}

struct NamedCase
{
    const char16_t *page;
    const char16_t *markup;
    const char16_t *subject; // as the page writes it
    const char16_t *detail;  // where it was looked for, from the works folder
};

TEST(CheckMessages, NameTheReferenceAsWrittenAndWhereItWasLookedFor)
{
    QTemporaryDir dir;
    const QString works = dir.path();
    // In the second case the page in Sub writes ../docs/a%20b.pdf#p2. The subject drops the
    // fragment but keeps %20 and the dots, while the detail is decoded and resolved to docs/a
    // b.pdf.
    const NamedCase cases[] = {
        {u"Sub/01_tools.html", u"<img src=\"images/tool-options/rotate-affect-layer.png\">",
         u"images/tool-options/rotate-affect-layer.png",
         u"Sub/images/tool-options/rotate-affect-layer.png"},
        {u"Sub/02_up.html", u"<a href=\"../docs/a%20b.pdf#p2\">", u"../docs/a%20b.pdf",
         u"docs/a b.pdf"},
        {u"Sub/03_copy.html", u"<a href=\"$COPY parts\\gone.txt out.txt\">", u"parts\\gone.txt",
         u"Sub/parts/gone.txt"},
        {u"04_sheet.html", u"<link rel=\"stylesheet\" href=\"css/look.css\">", u"../img/gone.png",
         u"img/gone.png"},
    };
    for (const NamedCase &c : cases)
        writeUtf8(works, QString::fromUtf16(c.page), utf8Page(QString::fromUtf16(c.markup)));
    // The sheet itself exists, so the last case's missing file is the one the sheet names. It is
    // looked for from the css folder, which makes ../img/gone.png into img/gone.png.
    writeFile(works, u"css/look.css"_s, "p { background: url(../img/gone.png) }");
    const auto check = checkBook(works);
    ASSERT_TRUE(check);
    const QString text = textReport(*check, true);
    const QJsonArray problems =
        QJsonDocument::fromJson(jsonReport(*check, true)).object()[u"problems"_s].toArray();
    for (const NamedCase &c : cases) {
        const QString subject = QString::fromUtf16(c.subject);
        const QString detail = QString::fromUtf16(c.detail);
        SCOPED_TRACE(subject.toStdString());
        // Matched by the subject's exact spelling, so a reference reported in decoded or resolved
        // form is not found.
        const auto it = std::find_if(problems.begin(), problems.end(), [&](const QJsonValue &v) {
            return v[u"kind"_s].toString() == u"missing-file"_s &&
                   v[u"subject"_s].toString() == subject;
        });
        ASSERT_NE(it, problems.end()) << jsonReport(*check, false).toStdString();
        EXPECT_EQ((*it)[u"detail"_s].toString(), detail);
        EXPECT_TRUE((*it)[u"message"_s].toString().contains(detail));
        EXPECT_TRUE(text.contains(u"「%1」"_s.arg(subject)) && text.contains(detail))
            << text.toStdString();
    }
}

} // namespace
