// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/learnernamedialog.h"
#include "commands/learnerpanel.h"
#include "commands/learnerrecord.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::commands;

namespace {

// Runs action on the dialog once it is shown modally.
void whenShown(LearnerNameDialog &form, std::function<void()> action)
{
    // The zero-delay timer fires only when an event loop runs, so this must be called before
    // askLearnerName, whose modal loop then runs the action. The action has to end the dialog
    // itself, or askLearnerName does not return. With &form as context, a pending timer dies with
    // the form.
    QTimer::singleShot(0, &form, [&form, action] {
        if (form.isVisible())
            action();
        else
            form.reject();
    });
}

void pressKey(QWidget *target, int key)
{
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    // A key the target leaves unaccepted goes on to its parents, which is how Return reaches the
    // dialog.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

TEST(LearnerNameDialog, HoldsTheDesignedControls)
{
    LearnerNameDialog form;
    EXPECT_EQ(form.windowTitle(), u"名前の入力"_s);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    // The hint starts with the designed "名前" and names every character the record's
    // file name cannot hold, exactly those the learner's name loses.
    const QString hint = form.nameEdit()->toolTip();
    EXPECT_TRUE(hint.startsWith(u"名前\n"_s)) << hint.toStdString();
    // Printable ASCII without the space. The underscore is skipped because SafeName would return
    // "_" for it whether or not it counts as replaced.
    for (char16_t c = 0x21; c < 0x7F; ++c) {
        const QString ch(QChar{c});
        if (c == u'_' || QChar(c).isLetterOrNumber())
            continue;
        // Comparing two booleans fails both for a replaced character the hint omits and for a kept
        // one it names: "/" becomes "_" and must be listed, ":" stays and must not.
        EXPECT_EQ(hint.contains(u' ' + ch + u' ') || hint.contains(u' ' + ch + u" は"_s),
                  SafeName(ch) == u"_"_s)
            << ch.toStdString();
    }
    EXPECT_EQ(form.nameEdit()->font().pixelSize(), 15);
    EXPECT_EQ(form.findChild<QLabel *>(u"Label1"_s)->text(),
              u"全角文字かアルファベット≪ /\\*<>スペースは除く ≫"_s);
    auto *ok = form.findChild<QPushButton *>(u"BitBtn1"_s);
    auto *close = form.findChild<QPushButton *>(u"BitBtn2"_s);
    ASSERT_TRUE(ok && close);
    EXPECT_EQ(ok->text(), u"名前登録"_s);
    EXPECT_EQ(ok->toolTip(), u"名前.txtを記憶"_s);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(close->text(), u"閉じる"_s);
    EXPECT_EQ(close->toolTip(), u"記憶しないで終える"_s);
}

TEST(LearnerNameDialog, NameIsRunAsHisUnlessCancelled)
{
    LearnerNameDialog form;
    QStringList commands;
    const auto run = [&commands](const QString &c) { commands << c; };

    // Enter in the name box takes the default button.
    whenShown(form, [&form] {
        form.nameEdit()->setText(u"田中 花子"_s);
        pressKey(form.nameEdit(), Qt::Key_Return);
    });
    askLearnerName(form, run);
    EXPECT_EQ(commands, QStringList({u"HIS 田中 花子"_s}));

    // The dialog keeps the name typed last; Escape and "閉じる" change nothing.
    whenShown(form, [&form] { pressKey(form.nameEdit(), Qt::Key_Escape); });
    askLearnerName(form, run);
    whenShown(form, [&form] { form.findChild<QPushButton *>(u"BitBtn2"_s)->click(); });
    askLearnerName(form, run);
    EXPECT_EQ(commands.size(), 1);
    EXPECT_EQ(form.nameEdit()->text(), u"田中 花子"_s);

    // Confirming without retyping runs the kept name again, so the count goes from 1 to 2.
    whenShown(form, [&form] { form.findChild<QPushButton *>(u"BitBtn1"_s)->click(); });
    askLearnerName(form, run);
    EXPECT_EQ(commands.size(), 2);
}

TEST(LearnerPanel, RightButtonPopsUpThePasteMenuLeftOfThePointer)
{
    QMenu menu;
    menu.addAction(u"貼り付け"_s);
    popUpPasteMenu(Qt::LeftButton, QPoint(200, 100), &menu);
    EXPECT_FALSE(menu.isVisible());
    popUpPasteMenu(Qt::RightButton, QPoint(200, 100), &menu);
    EXPECT_TRUE(menu.isVisible());
    // The menu opens 10 pixels left of the pointer: 200 - 10 = 190.
    EXPECT_EQ(menu.pos().x(), 190);
    menu.hide();
}

} // namespace
