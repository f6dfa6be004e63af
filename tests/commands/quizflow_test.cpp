// SPDX-License-Identifier: GPL-3.0-or-later
// The whole road of a quiz answer in the program: the sample's quiz page in the main
// window, answers given by script, the command chain run by the program, the page score,
// the feedback in the lower pane and the learner's record; then a learner's name typed
// into Form7 and the history page showing that learner's record.

#include "app/barpanel.h"
#include "app/mainwindow.h"
#include "app/pagepane.h"
#include "app/startup.h"
#include "authoring/quizmarkup.h"
#include "browser/browser.h"
#include "commands/learnernamedialog.h"
#include "session/booksession.h"
#include "support/browserscript.h"
#include "support/eventwait.h"
#include "support/mainwindowstart.h"
#include "support/testsupport.h"
#include "support/windowcontrols.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using norvix::app::BarPanel;
using norvix::app::PagePane;
using norvix::test::control;

using namespace Qt::Literals::StringLiterals;
using norvix::app::MainWindow;
using norvix::browser::Browser;
using norvix::test::readBytes;
using norvix::test::waitFor;

namespace {

class QuizFlow : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString works;
    Browser *pageBrowser() const { return control<Browser>(*form, "pageBrowser"); }
    Browser *lowerBrowser() const { return control<PagePane>(*form, "pagePane")->lowerBrowser(); }
    std::unique_ptr<MainWindow> form;

    void SetUp() override
    {
        works = dir.path() + u"/Sample"_s;
        norvix::test::copyFolder(norvix::test::sourceDir() + u"/examples/Sample"_s, works);
        // A quiz page as the editor writes it, the tenth page of the book.
        norvix::test::writeSjis(
            works, u"10_追加テスト.htm"_s,
            norvix::authoring::AddPageScript(
                u"<HTML><HEAD><TITLE>追加テスト</TITLE></HEAD><BODY>"
                u"<P>葉の通り道は（葉脈｜気孔｜葉脈）です。</P></BODY></HTML>"_s));
        form = std::make_unique<MainWindow>(
            norvix::test::launcherStart(dir.path(), u"Sample.norvix"_s));
        ASSERT_TRUE(norvix::test::startAndWaitForFirstPage(*form));
    }

    void TearDown() override { norvix::test::closeMainWindow(form); }

    QVariant script(Browser *browser, const QString &code)
    {
        QVariant result;
        norvix::test::runScriptAndWait(browser, code, form.get(), &result);
        return result;
    }

    // Shows page index of the works folder and waits for it (and, for the quiz page, for
    // the copy the lower pane gets).
    bool show(int index, bool quiz)
    {
        QSignalSpy lower(lowerBrowser(), &Browser::DocumentComplete);
        QSignalSpy page(pageBrowser(), &Browser::DocumentComplete);
        form->session().levels().SetCurrentIndex(index);
        form->session().ShowCurrentPage(true);
        if (!page.wait(20000))
            return false;
        return !quiz || lower.count() > 0 || lower.wait(20000);
    }

    QString record(const QString &learner = u"Norvix"_s)
    {
        return QString::fromLatin1(readBytes(works + u"/history/"_s + learner + u".txt"_s));
    }

    // Clicks "決定" and waits until the chain has written the record.
    bool decide(const QString &learner = u"Norvix"_s)
    {
        const QString before = record(learner);
        script(pageBrowser(), u"document.getElementsByName('決定')[0].click();"_s);
        return waitFor([&] { return record(learner) != before; });
    }

    // The text selected in the lower pane, when the pane shows it: the pane is open and
    // the selected words lie inside its viewport. (Selection.toString() is empty while the
    // engine's view has no focus; the range holds the text all the same.)
    QString feedbackShown()
    {
        const QString shown =
            script(
                lowerBrowser(),
                u"(function () { var s = window.getSelection();"
                u" if (!s.rangeCount) return '';"
                u" var r = s.getRangeAt(0).getBoundingClientRect();"
                u" if (innerHeight < 50 || r.height === 0 || r.top < 0 || r.bottom > innerHeight)"
                u"   return 'outside the pane: ' + r.top + '..' + r.bottom + ' of ' + innerHeight;"
                u" return s.getRangeAt(0).toString(); })()"_s)
                .toString();
        return lowerBrowser()->height() > 50 ? shown : u"pane closed"_s;
    }
};

TEST_F(QuizFlow, AnswersMoveTheScoreShowFeedbackAndKeepTheRecord)
{
    ASSERT_TRUE(show(7, true));
    ASSERT_TRUE(pageBrowser()->LocationURL().endsWith(u"/08_確認テスト.htm"_s));

    // Right: "解答" selects the answers, "決定" checks them.
    script(pageBrowser(), u"document.getElementsByName('解答')[0].click();"_s);
    ASSERT_TRUE(decide());
    EXPECT_EQ(record(), u"sDAT[1]=+1\r\n"_s); // a new entry is stored as the page sent it
    EXPECT_EQ(form->session().counters().pageScore, 1);
    EXPECT_GT(lowerBrowser()->height(), 0);
    EXPECT_TRUE(waitFor([&] { return feedbackShown() == u"【○】"_s; }));

    // Three wrong answers on a fresh page: 【△】, 【△】, then 【×】 once the score is below -2.
    ASSERT_TRUE(show(7, true));
    EXPECT_EQ(form->session().counters().pageScore, 0);
    ASSERT_TRUE(decide());
    EXPECT_EQ(record(), u"sDAT[1]=0\r\n"_s);
    EXPECT_TRUE(waitFor([&] { return feedbackShown() == u"【△】"_s; }));
    ASSERT_TRUE(decide());
    ASSERT_TRUE(decide());
    EXPECT_EQ(form->session().counters().pageScore, -3);
    EXPECT_TRUE(waitFor([&] { return feedbackShown() == u"【×】"_s; }));
    EXPECT_EQ(record(), u"sDAT[1]=-2\r\n"_s);

    // The history page shows the balance.
    ASSERT_TRUE(show(8, false));
    EXPECT_EQ(script(pageBrowser(), u"document.getElementById('score').innerText"_s), u"-2"_s);
}

TEST_F(QuizFlow, APageWrittenByTheEditorShowsItsFeedback)
{
    ASSERT_TRUE(show(9, true));
    ASSERT_TRUE(decide());
    EXPECT_TRUE(waitFor([&] { return feedbackShown() == u"【△】"_s; }))
        << feedbackShown().toStdString();
    ASSERT_TRUE(decide());
    ASSERT_TRUE(decide());
    EXPECT_TRUE(waitFor([&] { return feedbackShown() == u"【×】"_s; }))
        << feedbackShown().toStdString();

    ASSERT_TRUE(show(9, true));
    script(pageBrowser(), u"document.getElementsByName('解答')[0].click();"_s);
    ASSERT_TRUE(decide());
    EXPECT_TRUE(waitFor([&] { return feedbackShown() == u"【○】"_s; }))
        << feedbackShown().toStdString();
}

TEST_F(QuizFlow, ANameTypedIntoForm7GetsItsOwnRecord)
{
    // The dialog is made by the press: answer it once it is open.
    const auto answer =
        [this](const std::function<void(norvix::commands::LearnerNameDialog &)> &with) {
            QTimer::singleShot(0, form.get(), [this, with] {
                auto *dialog = form->findChild<norvix::commands::LearnerNameDialog *>();
                ASSERT_TRUE(dialog && dialog->isVisible());
                with(*dialog);
            });
            QTest::mouseClick(control<BarPanel>(*form, "learnerName"), Qt::LeftButton);
        };
    answer([](norvix::commands::LearnerNameDialog &dialog) {
        dialog.nameEdit()->setText(u"花子"_s);
        dialog.findChild<QPushButton *>(u"BitBtn1"_s)->click();
    });
    EXPECT_EQ(control<BarPanel>(*form, "learnerName")->text(), u"花子"_s);
    EXPECT_EQ(form->session().learner().historyFolderName, u"history/花子"_s);

    ASSERT_TRUE(show(7, true));
    script(pageBrowser(), u"document.getElementsByName('解答')[0].click();"_s);
    const QString path = works + u"/history/花子.txt"_s;
    script(pageBrowser(), u"document.getElementsByName('決定')[0].click();"_s);
    ASSERT_TRUE(waitFor([&] { return QFile::exists(path); }));
    EXPECT_EQ(readBytes(path), "sDAT[1]=+1\r\n");
    EXPECT_FALSE(QFile::exists(works + u"/history/Norvix.txt"_s));

    ASSERT_TRUE(show(8, false));
    EXPECT_EQ(script(pageBrowser(), u"document.getElementById('score').innerText"_s), u"1"_s);

    // Cancelling the dialog changes nothing.
    answer([](norvix::commands::LearnerNameDialog &dialog) {
        dialog.nameEdit()->setText(u"太郎"_s);
        dialog.reject();
    });
    EXPECT_EQ(form->session().learner().historyFolderName, u"history/花子"_s);
    EXPECT_EQ(control<BarPanel>(*form, "learnerName")->text(), u"花子"_s);
}

// The next pupil: たろう answers, the program is closed and started again on the same book.
// The new run's learner is Norvix again, and so is the record its history page shows.
TEST_F(QuizFlow, AfterARestartTheHistoryPageShowsTheNewRunsLearner)
{
    QTimer::singleShot(0, form.get(), [this] {
        auto *dialog = form->findChild<norvix::commands::LearnerNameDialog *>();
        ASSERT_TRUE(dialog && dialog->isVisible());
        dialog->nameEdit()->setText(u"たろう"_s);
        dialog->findChild<QPushButton *>(u"BitBtn1"_s)->click();
    });
    QTest::mouseClick(control<BarPanel>(*form, "learnerName"), Qt::LeftButton);
    ASSERT_TRUE(show(7, true));
    script(pageBrowser(), u"document.getElementsByName('解答')[0].click();"_s);
    script(pageBrowser(), u"document.getElementsByName('決定')[0].click();"_s);
    ASSERT_TRUE(waitFor([&] { return QFile::exists(works + u"/history/たろう.txt"_s); }));
    ASSERT_TRUE(show(8, false));
    EXPECT_EQ(script(pageBrowser(), u"document.getElementById('score').innerText"_s).toString(),
              u"1"_s);

    norvix::test::closeMainWindow(form);
    form =
        std::make_unique<MainWindow>(norvix::test::launcherStart(dir.path(), u"Sample.norvix"_s));
    ASSERT_TRUE(norvix::test::startAndWaitForFirstPage(*form));
    EXPECT_EQ(control<BarPanel>(*form, "learnerName")->text(), u"Norvix"_s);
    ASSERT_TRUE(show(8, false));
    EXPECT_EQ(script(pageBrowser(), u"document.getElementById('score').innerText"_s).toString(),
              u"まだ記録がありません"_s);

    // The Norvix record is the one shown once there is one.
    ASSERT_TRUE(show(7, true));
    ASSERT_TRUE(decide());
    ASSERT_TRUE(show(8, false));
    EXPECT_EQ(script(pageBrowser(), u"document.getElementById('score').innerText"_s).toString(),
              u"-1"_s);
}

} // namespace
