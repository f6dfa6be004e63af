// SPDX-License-Identifier: GPL-3.0-or-later
// The generated quiz script in the real browser engine: answers chosen by script, "決定"
// clicked, the command chain the page navigates to, and that chain's record entry merged
// into the learner's record, which the sample's history page then shows.

#include "commands/learnerrecord.h"

#include "navigation/levelstack.h"
#include "support/eventwait.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using norvix::test::waitFor;
using namespace norvix::commands;

namespace {

// Cancels command targets and keeps them, the way the program's page does.
class QuizPage final : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;
    QStringList commandTargets;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        const QString target = QString::fromUtf8(QByteArray::fromPercentEncoding(url.toEncoded()));
        if (isMainFrame && target.indexOf(u'$') > 0) {
            commandTargets << target;
            return false;
        }
        return true;
    }
};

class QuizInBrowser : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString works;
    std::unique_ptr<QWebEngineProfile> profile;
    std::unique_ptr<QuizPage> page;

    void SetUp() override
    {
        works = dir.path() + u"/Sample"_s;
        const QString sample = norvix::test::sourceDir() + u"/examples/Sample/"_s;
        QDir().mkpath(works);
        for (const QString &name : {u"08_確認テスト.htm"_s, u"09_history.html"_s})
            ASSERT_TRUE(QFile::copy(sample + name, works + u'/' + name));
        profile = std::make_unique<QWebEngineProfile>();
        profile->settings()->setDefaultTextEncoding(u"Shift_JIS"_s);
        page = std::make_unique<QuizPage>(profile.get());
    }

    void TearDown() override
    {
        page.reset();
        profile.reset();
    }

    bool load(const QString &name)
    {
        bool finished = false, ok = false;
        auto c = QObject::connect(page.get(), &QWebEnginePage::loadFinished, [&](bool success) {
            finished = true;
            ok = success;
        });
        page->load(QUrl::fromLocalFile(works + u'/' + name));
        const bool done = waitFor([&] { return finished; });
        QObject::disconnect(c);
        return done && ok;
    }

    QVariant run(const QString &script)
    {
        QVariant result;
        bool done = false;
        page->runJavaScript(script, [&](const QVariant &v) {
            result = v;
            done = true;
        });
        waitFor([&] { return done; });
        return result;
    }

    // Clicks a button of the page and returns the command chain it navigated to.
    QString click(const QString &button)
    {
        page->commandTargets.clear();
        run(u"document.getElementsByName('%1')[0].click();"_s.arg(button));
        if (!waitFor([&] { return !page->commandTargets.isEmpty(); }))
            return u"(no navigation)"_s;
        const QString target = page->commandTargets.first();
        return target.mid(target.indexOf(u'$') + 1);
    }

    // The record command at the end of a chain, merged as the command runner does.
    void record(const QString &chain, const RecordContext &context)
    {
        const QString last = chain.mid(chain.lastIndexOf(u'$') + 1);
        const RecordOutcome outcome = RunRecordCommand(last.split(u' '), context);
        EXPECT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
    }
};

TEST_F(QuizInBrowser, AnswersNavigateToTheChainsAndTheRecordKeepsTheBalance)
{
    norvix::navigation::LevelStack levels;
    ASSERT_TRUE(levels.LoadLevel(works, 0, true));
    QString historyFolderName = u"history/Norvix"_s;
    const RecordContext context{works, &levels, &historyFolderName, nullptr};
    const QString right = u"+1,$_【○】,$HISJS sDAT[1]=+1"_s;
    const QString wrong = u"-1,$_【△】,$<-2[_【×】],$HISJS sDAT[1]=-1"_s;

    ASSERT_TRUE(load(u"08_確認テスト.htm"_s));
    // The two questions come first in the form; then the answer and feedback buttons.
    EXPECT_EQ(run(u"myForm.elements.length"_s).toInt(), 8);
    EXPECT_EQ(run(u"myForm.elements[0].tagName + myForm.elements[1].tagName"_s).toString(),
              u"SELECTSELECT"_s);
    for (const QString &mark : {u"【○】"_s, u"【△】"_s, u"【×】"_s})
        EXPECT_TRUE(run(u"document.body.innerText.indexOf('%1') >= 0"_s.arg(mark)).toBool());

    // Nothing chosen is wrong; the first entry creates the record.
    QString chain = click(u"決定"_s);
    EXPECT_EQ(chain, wrong);
    record(chain, context);
    EXPECT_EQ(norvix::test::readBytes(works + u"/history/Norvix.txt"_s), "sDAT[1]=-1\r\n");
    // "解答" selects the right answers.
    run(u"document.getElementsByName('解答')[0].click();"_s);
    EXPECT_EQ(run(u"myForm.elements[0].value + '/' + myForm.elements[1].value"_s).toString(),
              u"葉脈/根毛"_s);
    for (int i = 0; i < 2; ++i) {
        chain = click(u"決定"_s);
        EXPECT_EQ(chain, right);
        record(chain, context);
    }
    EXPECT_EQ(norvix::test::readBytes(works + u"/history/Norvix.txt"_s), "sDAT[1]=1\r\n");

    // One right, one wrong answer is wrong; three wrong answers leave the balance -2.
    run(u"myForm.elements[1].value = '葉脈';"_s);
    for (int i = 0; i < 3; ++i) {
        const QString w = click(u"決定"_s);
        EXPECT_EQ(w, wrong);
        record(w, context);
    }
    EXPECT_EQ(norvix::test::readBytes(works + u"/history/Norvix.txt"_s), "sDAT[1]=-2\r\n");

    // The reset button brings every question back to "?".
    run(u"document.forms['myForm'].reset();"_s);
    EXPECT_EQ(run(u"myForm.elements[0].value"_s).toString(), u"?"_s);

    ASSERT_TRUE(load(u"09_history.html"_s));
    EXPECT_EQ(run(u"document.getElementById('score').innerText"_s).toString(), u"-2"_s);
}

TEST_F(QuizInBrowser, AfterHisTheHistoryPageShowsTheLearnersRecord)
{
    norvix::navigation::LevelStack levels;
    ASSERT_TRUE(levels.LoadLevel(works, 0, true));
    QString historyFolderName = u"history/Norvix"_s;
    const RecordContext context{works, &levels, &historyFolderName, nullptr};

    ASSERT_TRUE(load(u"09_history.html"_s));
    EXPECT_EQ(run(u"document.getElementById('score').innerText"_s).toString(),
              u"まだ記録がありません"_s);

    QString name;
    ASSERT_TRUE(RunRecordCommand({u"HIS"_s, u"花子"_s}, context, &name).error.isEmpty());
    EXPECT_EQ(name, u"花子"_s);
    ASSERT_TRUE(load(u"08_確認テスト.htm"_s));
    run(u"document.getElementsByName('解答')[0].click();"_s);
    const QString chain = click(u"決定"_s);
    record(chain, context);
    record(chain, context);
    EXPECT_EQ(norvix::test::readBytes(works + u"/history/花子.txt"_s), "sDAT[1]=2\r\n");
    EXPECT_FALSE(QFile::exists(works + u"/history/Norvix.txt"_s));

    ASSERT_TRUE(load(u"09_history.html"_s));
    EXPECT_EQ(run(u"document.getElementById('score').innerText"_s).toString(), u"2"_s);
}

} // namespace
