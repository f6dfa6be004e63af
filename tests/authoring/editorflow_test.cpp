// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/newpagedialog.h"
#include "authoring/newpages.h"
#include "authoring/pageediting.h"
#include "authoring/pageeditorwindow.h"
#include "navigation/levelstack.h"
#include "platform/textcodec.h"
#include "support/modalsteps.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::authoring;

namespace {

// The main window's side of the page commands, with the real editor and save dialog.
class WindowHost final : public AuthoringHost
{
public:
    PageEditorWindow form;
    // Questions, messages and refresh requests share one list, so a test can compare their order
    // as well as their number.
    QStringList calls;

    int showEditor(EditorFields &fields, const QString &folder) override
    {
        return form.edit(fields, folder);
    }
    QString askSaveFileName(const QString &folder, const QString &proposed) override
    {
        return askNewPageFileName(nullptr, folder, proposed);
    }
    // The answer is fixed to no, so a page changed on disk meanwhile has to survive the save.
    bool askOverwriteChangedPage(const QString &question) override
    {
        calls.append(question);
        return false;
    }
    void showInformation(const QString &text) override { calls.append(text); }
    void showError(const QString &text) override { calls.append(text); }
    // The index is dropped: the log tells that a tag was refreshed, not which one.
    void RefreshTagButton(int) override { calls.append(u"RefreshTagButton"_s); }
    void RebuildTags() override { calls.append(u"RebuildTags"_s); }
    void ShowCurrentPage() override { calls.append(u"ShowCurrentPage"_s); }
    // Not logged, so the exact lists of calls compared below do not include it.
    void invalidateSearchListing() override {}
};

using norvix::test::whenShown;

// Works on a copy of one sample page in a temporary folder, so that saving leaves the sample
// itself alone. The copy has to be there before LoadLevel reads the folder; the page is then the
// current one, at index 0, for EditPage.
class EditorFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString sample = norvix::test::sourceDir() + u"/examples/Sample/02_葉.htm"_s;
        QFile::copy(sample, dir.filePath(u"02_葉.htm"_s));
        ASSERT_TRUE(levels.LoadLevel(dir.path(), 0, true));
    }
    // Reads the page from disk on each call, so it shows what was really saved. The result is
    // dereferenced unchecked, so the file must exist.
    QString page() const
    {
        return norvix::platform::readTextFile(dir.filePath(u"02_葉.htm"_s))->text;
    }

    QTemporaryDir dir;
    norvix::navigation::LevelStack levels;
    WindowHost host;
};

// The steps are handed to whenShown before EditPage, which does not return until the editor is
// closed. The checks after it therefore see the finished save.
TEST_F(EditorFlowTest, EditAndSaveInTheWindow)
{
    whenShown<PageEditorWindow>([](PageEditorWindow *form) {
        EXPECT_EQ(form->findChild<QLineEdit *>(u"Edit1"_s)->text(), u"葉のつくり"_s);
        // The line break in the field must come out as a BR inside one paragraph, not as a second
        // paragraph.
        form->findChild<QPlainTextEdit *>(u"Memo2"_s)->setPlainText(u"書き足した\n二行"_s);
        form->findChild<QToolButton *>(u"SpeedButton5"_s)->click();
        form->findChild<QPushButton *>(u"BitBtn1"_s)->click();
    });
    EditPage(levels, host);
    const QString text = page();
    EXPECT_TRUE(text.contains(u"<H1 align=\"center\">葉のつくり</H1>"_s)) << qPrintable(text);
    EXPECT_TRUE(text.contains(u"<P>書き足した<BR>二行</P>"_s));
    EXPECT_TRUE(text.contains(u"<TITLE>\"leaf.png\"葉のつくり#葉脈と気孔?葉を光にすかして見よう"
                              u"</TITLE>"_s));
    // The comparison is exact: an ordinary save asks nothing and refreshes one tag without
    // rebuilding them all.
    EXPECT_EQ(host.calls, QStringList({u"RefreshTagButton"_s, u"ShowCurrentPage"_s}));
}

// Another machine saves the page while it is open in the editor: "保存" asks before
// replacing that change, and the answer "no" keeps it.
TEST_F(EditorFlowTest, SaveAsksBeforeReplacingAChangeMadeMeanwhile)
{
    const QString path = dir.filePath(u"02_葉.htm"_s);
    const QByteArray otherEdit = norvix::test::readBytes(path) + "<!-- teacher -->\r\n";
    whenShown<PageEditorWindow>([&](PageEditorWindow *form) {
        // Written from inside the shown editor, which has already read its fields from the older
        // page.
        norvix::test::writeFile(dir.path(), u"02_葉.htm"_s, otherEdit);
        form->findChild<QPlainTextEdit *>(u"Memo2"_s)->setPlainText(u"書き足した"_s);
        form->findChild<QPushButton *>(u"BitBtn1"_s)->click();
    });
    EditPage(levels, host);
    // The question comes first, and two more calls follow it although the answer was no. The size
    // is asserted because at(0) needs an entry.
    ASSERT_EQ(host.calls.size(), 3) << qPrintable(host.calls.join(u'|'));
    EXPECT_TRUE(host.calls.at(0).contains(u"ほかの場所で変更されました"_s));
    EXPECT_TRUE(host.calls.at(0).endsWith(u"上書きして保存しますか？"_s));
    EXPECT_EQ(norvix::test::readBytes(path), otherEdit);
}

// Typed changes are not thrown away unasked: "閉じる", the close box and Esc ask whether to
// save them, in the window's own words; "キャンセル" goes back to the edit.
TEST_F(EditorFlowTest, ClosingWithChangesAsksFirst)
{
    const QString path = dir.filePath(u"02_葉.htm"_s);
    const QByteArray before = norvix::test::readBytes(path);
    struct Case
    {
        const char *name;
        std::function<void(PageEditorWindow *)> close;
        const char *answer; // the button clicked in the question
        // Whether the new title is expected on disk after the second closing.
        bool saved;
    };
    const auto closeButton = [](PageEditorWindow *form) {
        form->findChild<QPushButton *>(u"BitBtn2"_s)->click();
    };
    // The saving case stands last because the two before it compare the file with the bytes read
    // at the start, which a save replaces.
    const std::vector<Case> cases = {
        {"閉じる", closeButton, "保存しない", false},
        {"Esc", [](PageEditorWindow *form) { QTest::keyClick(form, Qt::Key_Escape); }, "保存しない",
         false},
        {"close box", [](PageEditorWindow *form) { form->close(); }, "保存", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList asked;
        bool keptOpen = false;
        whenShown<PageEditorWindow>([&](PageEditorWindow *form) {
            // Without a change in a field there would be no question to answer, as the last part
            // of this test shows.
            form->findChild<QLineEdit *>(u"Edit1"_s)->setText(u"変更"_s);
            // First "キャンセル": the editor stays with the change; then the answer.
            whenShown<QMessageBox>([&](QMessageBox *box) {
                // Entry 0 is the question's text and the button labels follow, which the checks
                // after EditPage rely on.
                asked.append(box->text());
                for (QAbstractButton *b : box->buttons())
                    asked.append(b->text());
                for (QAbstractButton *b : box->buttons())
                    if (b->text() == u"キャンセル"_s)
                        b->click();
            });
            // Does not return until the question is answered, so the handler that clicks "キャンセル"
            // has to be set up before it.
            c.close(form);
            keptOpen =
                form->isVisible() && form->findChild<QLineEdit *>(u"Edit1"_s)->text() == u"変更"_s;
            // Set up only when the first question is over, so that this answer goes to the second
            // one.
            whenShown<QMessageBox>([&](QMessageBox *box) {
                for (QAbstractButton *b : box->buttons())
                    if (b->text() == QString::fromUtf8(c.answer))
                        b->click();
            });
            c.close(form);
        });
        EditPage(levels, host);
        EXPECT_TRUE(keptOpen);
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_EQ(asked.at(0), u"変更を保存しますか？"_s);
        // The labels are compared whole, so Qt's standard texts, such as "はい(&Y)" with its
        // shortcut letter, would not pass.
        EXPECT_TRUE(asked.contains(u"保存"_s) && asked.contains(u"保存しない"_s) &&
                    asked.contains(u"キャンセル"_s))
            << qPrintable(asked.join(u'|'));
        // The title text stands between the quoted picture name and the "#". The same check serves
        // both outcomes: the text must be there if saved is true and absent if it is false.
        EXPECT_EQ(page().contains(u"<TITLE>\"leaf.png\"変更#"_s), c.saved) << qPrintable(page());
        if (!c.saved) {
            EXPECT_EQ(norvix::test::readBytes(path), before);
        }
    }

    // Nothing changed: "閉じる" closes without a question and writes nothing.
    norvix::test::writeFile(dir.path(), u"02_葉.htm"_s, before);
    bool asked = false;
    whenShown<PageEditorWindow>([&](PageEditorWindow *form) {
        // Runs inside a question's event loop if one comes up, else after the editor closed.
        QTimer::singleShot(0, form, [&asked] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                asked = true;
                // Answering a question that should not have come lets the test end with a failure
                // instead of hanging in the dialog.
                for (QAbstractButton *b : box->buttons())
                    if (b->text() == u"保存しない"_s)
                        b->click();
            }
        });
        closeButton(form);
    });
    EditPage(levels, host);
    EXPECT_FALSE(asked);
    EXPECT_EQ(norvix::test::readBytes(path), before);
}

TEST_F(EditorFlowTest, BlankPageThroughTheSaveDialog)
{
    // Return accepts the name the dialog proposes. The folder has no TXT page yet, so that is
    // TXT1.html.
    whenShown<QFileDialog>([](QFileDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
    NewBlankPage(levels, host);
    EXPECT_TRUE(QFile::exists(dir.filePath(u"TXT1.html"_s)));
    EXPECT_EQ(levels.top().pages, QStringList({u"02_葉.htm"_s, u"TXT1.html"_s}));
}

} // namespace
