// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settingswindow.h"
#include "support/fulldisk.h"
#include "support/modalsteps.h"
#include "support/printers.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using norvix::app::SettingsWindow;
using norvix::platform::settings::Key;

namespace {

// Drives the settings window against a real norvix.conf in a temporary folder: a test writes the
// file's bytes, opens a window on the path, works its fields and buttons, then reads the file
// back. SetUp puts a paint program in the environment, so that one setting has a variable to
// report. The full-disk test keeps its file on a disk of its own instead of in the fixture's
// folder.
class SettingsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(u"norvix/norvix.conf"_s);
        qputenv("NORVIX_PAINT", "kolourpaint");
    }
    // The environment belongs to the whole process, so a variable left set would reach the tests
    // that run afterwards.
    void TearDown() override { qunsetenv("NORVIX_PAINT"); }
    void write(const QByteArray &bytes)
    {
        // The relative path must stay the same as in SetUp, or the window would open a different
        // file from the one written here.
        norvix::test::writeFile(m_dir.path(), u"norvix/norvix.conf"_s, bytes);
    }
    // Reads the file anew on each call, so it shows what the latest save left on disk.
    QString stored() const { return QString::fromUtf8(norvix::test::readBytes(m_path)); }

    QTemporaryDir m_dir;
    QString m_path;
};

TEST_F(SettingsWindowTest, ShowsTheFileAndSavesItKeepingUnknownKeys)
{
    // Two kinds of unknown content: a key in a section the window knows (future) and a whole
    // foreign section (school). Both must survive the save.
    write("[programs]\neditor=gedit\nfuture=kept\n[school]\nroom=3-B\n");
    SettingsWindow window(m_path);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(window.windowTitle(), u"設定"_s);
    EXPECT_EQ(window.saveButton()->text(), u"保存"_s);
    EXPECT_EQ(window.defaultsButton()->text(), u"既定に戻す"_s);
    EXPECT_FALSE(window.problemLabel()->isVisible());
    EXPECT_EQ(window.field(Key::Editor)->text(), u"gedit"_s);
    // Defaults show greyed in the empty fields; the help has none, and says what that means.
    EXPECT_EQ(window.field(Key::WebSearch)->placeholderText(),
              u"https://www.google.com/search?q=%1"_s);
    EXPECT_TRUE(window.field(Key::HelpAddress)->placeholderText().contains(u"ヘルプボタン"_s));
    // A hint wider than its field would be cut off, so the text's width in pixels is measured
    // against the shown field.
    for (const Key key : {Key::HelpAddress, Key::PluginAddress, Key::WebSearch}) {
        const QLineEdit *edit = window.field(key);
        EXPECT_GT(edit->width(), edit->fontMetrics().horizontalAdvance(edit->placeholderText()))
            << edit->placeholderText().toStdString();
    }
    ASSERT_TRUE(window.environmentNote(Key::Paint));
    EXPECT_TRUE(window.environmentNote(Key::Paint)->isVisible());
    EXPECT_TRUE(window.environmentNote(Key::Paint)->text().contains(u"NORVIX_PAINT"_s));
    // A null pointer stands for "no note here"; the same goes for the chooser of an address, which
    // has no program to pick.
    EXPECT_FALSE(window.environmentNote(Key::Editor));
    EXPECT_TRUE(window.chooser(Key::Recorder)->isVisible());
    EXPECT_FALSE(window.chooser(Key::HelpAddress));

    window.field(Key::Recorder)->setText(u"arecord -f cd"_s);
    // Typed key by key because setText can put in text that a field's input check would refuse.
    // "1.5x" has to end up as scale=1.5 in the file.
    QTest::keyClicks(window.field(Key::WindowScale), u"1.5x"_s); // the x is refused
    // A spy records only what is emitted after it is made, so it comes before the click.
    QSignalSpy accepted(&window, &QDialog::accepted);
    QTest::mouseClick(window.saveButton(), Qt::LeftButton);
    EXPECT_EQ(accepted.count(), 1);
    const QString text = stored();
    for (const QString &line : {u"editor=gedit"_s, u"recorder=arecord -f cd"_s, u"scale=1.5"_s,
                                u"future=kept"_s, u"room=3-B"_s})
        EXPECT_TRUE(text.contains(line)) << text.toStdString();
}

TEST_F(SettingsWindowTest, DefaultsEmptyEveryFieldAndSavingRemovesTheKeys)
{
    write("[programs]\neditor=gedit\n[addresses]\nhelp=https://school.example/"
          "\n[school]\nroom=3-B\n");
    SettingsWindow window(m_path);
    QTest::mouseClick(window.defaultsButton(), Qt::LeftButton);
    EXPECT_TRUE(window.field(Key::Editor)->text().isEmpty());
    EXPECT_TRUE(window.field(Key::HelpAddress)->text().isEmpty());
    // An emptied field is saved by dropping its key, not by writing an empty value: gedit and the
    // help address go, while room=3-B, which has no field, stays.
    QTest::mouseClick(window.saveButton(), Qt::LeftButton);
    const QString text = stored();
    EXPECT_FALSE(text.contains(u"gedit"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"school.example"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"room=3-B"_s)) << text.toStdString();
}

TEST_F(SettingsWindowTest, TheLanguageIsAChoiceSavedForTheNextStart)
{
    write("[window]\nlanguage=en\nscale=1.5\n");
    // Opens a fresh window each time, so every choice starts from what the file holds at that
    // moment, and returns the text after the save.
    const auto saveChoosing = [this](int index) {
        SettingsWindow window(m_path);
        QComboBox *choice = window.languageChoice();
        choice->setCurrentIndex(index);
        QTest::mouseClick(window.saveButton(), Qt::LeftButton);
        return stored();
    };
    {
        SettingsWindow window(m_path);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(window.languageChoice());
        EXPECT_EQ(window.languageChoice()->currentText(), u"English"_s);
        EXPECT_TRUE(window.environmentNote(Key::Language)->text().contains(u"次に起動"_s));
        // The language has a combo box in place of a line edit, so field() gives null for it.
        EXPECT_FALSE(window.field(Key::Language));
    }
    // Entry 2 is stored as "system", entry 0 is the default.
    EXPECT_TRUE(saveChoosing(2).contains(u"language=system"_s)) << stored().toStdString();
    // Japanese is the default: choosing it leaves the key out, as "既定に戻す" does.
    const QString text = saveChoosing(0);
    EXPECT_FALSE(text.contains(u"language"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"scale=1.5"_s)) << text.toStdString();
    // Puts English back first: with the key already gone the box would stand at 0 anyway, and the
    // check below would prove nothing about the button.
    write("[window]\nlanguage=en\n");
    SettingsWindow window(m_path);
    QTest::mouseClick(window.defaultsButton(), Qt::LeftButton);
    EXPECT_EQ(window.languageChoice()->currentIndex(), 0);
}

TEST_F(SettingsWindowTest, ADamagedFileShowsItsReadableValuesAndIsRewrittenWhenTheUserAgrees)
{
    // The last line has no "=", which makes it unreadable as a key; it is the fifth line, the
    // number the messages must give.
    const QByteArray damaged = "[programs]\neditor=gedit\n[school]\nroom=3-B\npaint gimp\n";
    write(damaged);
    // With the name .damaged taken, the copy made by this save has to go to .damaged-2.
    QFile::copy(m_path, m_path + u".damaged"_s); // from an earlier damage: kept
    SettingsWindow window(m_path);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(window.problemLabel()->isVisible());
    EXPECT_TRUE(window.problemLabel()->text().contains(u"5 行目「paint gimp」"_s))
        << window.problemLabel()->text().toStdString();
    EXPECT_EQ(window.field(Key::Editor)->text(), u"gedit"_s);
    window.field(Key::Recorder)->setText(u"arecord"_s);

    QString question;
    const auto answer = [&](QMessageBox::StandardButton button) {
        // The step is set up before the click, because a modal box holds up the click until it is
        // answered.
        norvix::test::whenShown<QMessageBox>([&, button](QMessageBox *box) {
            question = box->text();
            box->button(button)->click();
        });
        QTest::mouseClick(window.saveButton(), Qt::LeftButton);
    };
    // Refusing must change nothing: the window stays open and the file keeps its bytes, so the
    // second click below meets the same damage and asks again.
    answer(QMessageBox::No);
    EXPECT_TRUE(question.contains(u"5 行目「paint gimp」"_s)) << question.toStdString();
    EXPECT_TRUE(question.contains(m_path + u".damaged-2"_s)) << question.toStdString();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(norvix::test::readBytes(m_path), damaged);

    answer(QMessageBox::Yes);
    EXPECT_FALSE(window.isVisible());
    // The earlier copy is not overwritten, and the new one holds the damaged bytes exactly. The
    // rewritten file then has the readable keys, the new recorder and no trace of the fifth line.
    EXPECT_EQ(norvix::test::readBytes(m_path + u".damaged"_s), damaged);
    EXPECT_EQ(norvix::test::readBytes(m_path + u".damaged-2"_s), damaged);
    const QString text = stored();
    for (const QString &line : {u"editor=gedit"_s, u"recorder=arecord"_s, u"room=3-B"_s})
        EXPECT_TRUE(text.contains(line)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"gimp"_s)) << text.toStdString();
}

// "保存" once said nothing while a full disk cut the file.
TEST_F(SettingsWindowTest, ASaveOnAFullDiskSaysWhyAndKeepsTheFile)
{
    norvix::test::FullDisk disk;
    const QByteArray old = "[programs]\neditor=gedit\n[school]\nroom=3-B\n";
    const QString path = norvix::test::writeFile(disk.path(), u"norvix/norvix.conf"_s, old);
    SettingsWindow window(path);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.field(Key::Editor)->setText(u"mousepad"_s);
    // Filled only now, since the old file must be written and the window opened while there is
    // still room. The edit to mousepad is then the one thing left to save.
    disk.fill();
    QString warning;
    norvix::test::whenShown<QMessageBox>([&](QMessageBox *box) {
        warning = box->text();
        box->accept();
    });
    QTest::mouseClick(window.saveButton(), Qt::LeftButton);
    disk.release();
    EXPECT_TRUE(warning.contains(u"設定を保存できません"_s)) << warning.toStdString();
    EXPECT_TRUE(warning.contains(path)) << warning.toStdString();
    // The system's own reason is compared only on a tmpfs; elsewhere the general message and the
    // path are enough.
    if (disk.isTmpfs()) {
        EXPECT_TRUE(warning.contains(disk.reason())) << warning.toStdString();
    }
    // The window stays open after the failure, so the typed value is not lost, and the file still
    // says gedit, byte for byte.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(norvix::test::readBytes(path), old);
}

} // namespace
