// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fileprogress.h"
#include "support/modalsteps.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using norvix::app::FileJob;

namespace {

// Escape and the close button stop a stoppable job as "中止" does, and the dialog stays up
// while the job undoes its work (the window stays blocked); a job that cannot be stopped
// keeps its dialog whatever is pressed.
TEST(FileProgress, EscapeStopsAStoppableJobAndTheDialogStaysUntilItEnds)
{
    for (const bool stoppable : {true, false}) {
        SCOPED_TRACE(stoppable);
        QWidget window;
        window.resize(400, 300);
        window.show();
        bool upAfterEscape = false;
        QString label;
        QString button;
        norvix::test::whenShown<QProgressDialog>([&](QProgressDialog *dialog) {
            auto *stop = dialog->findChild<QPushButton *>();
            button = stop && stop->isVisible() ? stop->text() : QString();
            QTest::keyClick(dialog, Qt::Key_Escape);
            QTimer::singleShot(150, dialog, [&, dialog] {
                upAfterEscape = dialog->isVisible();
                label = dialog->findChild<QLabel *>()->text();
            });
        });
        const bool stopped = norvix::app::runFileJob(
            window, u"ファイルを変えています…"_s, stoppable, [](FileJob &job) {
                job.setTotal(2, 0);
                job.beginFile(0, u"video.avi"_s, 0);
                for (QDeadlineTimer wait(1500); !job.stopped() && !wait.hasExpired();)
                    QThread::msleep(10);
                if (job.stopped())
                    QThread::msleep(400); // undoing what was done
                return job.stopped();
            });
        EXPECT_EQ(stopped, stoppable);
        EXPECT_TRUE(upAfterEscape);
        EXPECT_EQ(button, stoppable ? u"中止"_s : QString());
        EXPECT_EQ(label.contains(u"中止しています"_s), stoppable) << label.toStdString();
    }
}

} // namespace
