// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "app/settingswindow.h"
#include "app/uilanguage.h"
#include "housekeeping/bookcheckwindow.h"
#include "navigation/tagmenu.h"
#include "support/mainwindowstart.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
namespace uilanguage = norvix::app::uilanguage;

namespace {

// Checks which language is chosen and that the choice reaches the texts on screen. languageFor is
// tested alone with a table; the fixture then goes the whole way, from a settings file through
// installTranslations to real windows and message boxes. Windows are built after start(), because
// they take their texts from the translators installed by then. The translator and the default
// locale belong to the whole process, so the fixture takes both back after each test.
TEST(UiLanguage, JapaneseUnlessEnglishIsChosenOrTheDesktopIsNotJapanese)
{
    struct Case
    {
        QString setting;
        QLocale desktop;
        QString expected;
    };
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // The desktop counts only for "system", where Japanese gives "ja" and the others tried, the C
    // locale included, give "en". An empty or unknown setting such as "fr" gives "ja" even on an
    // English desktop.
    const Case cases[] = {
        {{}, english, u"ja"_s},          {u"ja"_s, english, u"ja"_s},
        {u"en"_s, japanese, u"en"_s},    {u"system"_s, japanese, u"ja"_s},
        {u"system"_s, english, u"en"_s}, {u"system"_s, german, u"en"_s},
        {u"fr"_s, english, u"ja"_s},     {u"system"_s, QLocale::c(), u"en"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(uilanguage::languageFor(c.setting, c.desktop), c.expected)
            << c.setting.toStdString() << " on " << c.desktop.name().toStdString();
}

// A start as main() makes it: the settings file says which language, the catalogues follow.
class UiLanguageStart : public ::testing::Test
{
protected:
    // Runs before start(), so that the settings are looked up in the temporary folder and not in
    // the tester's own, and a language variable inherited from the shell cannot reach the test.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
        qunsetenv("NORVIX_LANGUAGE");
    }
    // The translator is null if start() was not reached or failed. The locale is reset in either
    // case, so that the next test does not inherit it.
    void TearDown() override
    {
        if (m_translator) {
            QCoreApplication::removeTranslator(m_translator);
            delete m_translator;
        }
        QLocale::setDefault(QLocale::c());
    }
    // The file is written first because installTranslations gets only the application and must
    // find the settings itself. A failed ASSERT here leaves just this helper, not the test that
    // called it.
    void start(const QByteArray &settings)
    {
        norvix::test::writeFile(m_dir.path(), u"norvix/norvix.conf"_s, settings);
        m_translator = uilanguage::installTranslations(*qApp);
        ASSERT_TRUE(m_translator);
    }

    QTemporaryDir m_dir;
    QTranslator *m_translator = nullptr;
};

TEST_F(UiLanguageStart, EnglishChosenInTheSettingsMakesTheWindowsAndQtsDialogsSpeakEnglish)
{
    start("[window]\nlanguage=en\n");

    norvix::app::SettingsWindow settings(m_dir.filePath(u"norvix/norvix.conf"_s));
    EXPECT_EQ(settings.windowTitle(), u"Settings"_s);
    EXPECT_EQ(settings.saveButton()->text(), u"Save"_s);
    EXPECT_EQ(settings.defaultsButton()->text(), u"Restore defaults"_s);
    const auto *choice = settings.findChild<QComboBox *>(u"languageChoice"_s);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->currentText(), u"English"_s);

    // Texts made in code, not only those of the forms: the main window's command bar and
    // the tag pane's menu.
    norvix::app::MainWindow window(norvix::test::launcherStart(m_dir.path(), u"Book.norvix"_s));
    const auto *blankPage = norvix::test::control<QLabel>(window, "blankPagePanel");
    ASSERT_TRUE(blankPage);
    EXPECT_EQ(blankPage->text(), u"New"_s);
    EXPECT_EQ(blankPage->toolTip(), u"Add a blank page to the folder"_s);
    EXPECT_EQ(norvix::navigation::paneMenuItems().back().caption, u"×  Quit"_s);

    // The check's own table of kinds goes through the catalogue too.
    const QString works = m_dir.filePath(u"Book"_s);
    // The page's one picture is not written to the folder, which gives the count of 1 in the
    // heading expected below.
    norvix::test::writeFile(works, u"01_page.html"_s,
                            "<HTML><HEAD><TITLE>Page</TITLE></HEAD><BODY>"
                            "<IMG SRC=\"missing.png\"></BODY></HTML>");
    norvix::housekeeping::BookCheckWindow check(works);
    QSignalSpy checked(&check, &norvix::housekeeping::BookCheckWindow::checked);
    check.show();
    // The tree is read only after this signal, for which the check has up to ten seconds.
    ASSERT_TRUE(checked.wait(10000));
    EXPECT_EQ(check.windowTitle(), u"Check textbook"_s);
    // Stops the test on an empty tree, where topLevelItem(0) would be null and the next line would
    // dereference it.
    ASSERT_GT(check.problemTree()->topLevelItemCount(), 0);
    EXPECT_EQ(check.problemTree()->topLevelItem(0)->text(0),
              u"Error: References to missing files (1)"_s);

    // The box is not shown: its buttons exist once it is constructed, and their texts come from
    // Qt's translations, not the program's own.
    QMessageBox box(QMessageBox::Question, u"Norvix"_s, u"?"_s,
                    QMessageBox::Yes | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), u"&Yes"_s);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), u"Cancel"_s);
}

TEST_F(UiLanguageStart, WithoutAChoiceTheProgramSpeaksJapaneseWhateverTheDesktop)
{
    // The file exists and has its section but no language key, so this is the empty setting of the
    // table above, taken through a real file.
    start("[window]\nscale=1\n");
    norvix::app::SettingsWindow settings(m_dir.filePath(u"norvix/norvix.conf"_s));
    EXPECT_EQ(settings.windowTitle(), u"設定"_s);
    EXPECT_EQ(settings.saveButton()->text(), u"保存"_s);
    QMessageBox box(QMessageBox::Question, u"Norvix"_s, u"?"_s, QMessageBox::Yes);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), u"はい(&Y)"_s);
}

} // namespace
