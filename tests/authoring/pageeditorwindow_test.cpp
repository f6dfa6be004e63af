// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/editortags.h"
#include "authoring/pageeditorwindow.h"
#include "authoring/pagetext.h"
#include "pagecorpus.h"
#include "platform/textcodec.h"
#include "support/exifjpeg.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::authoring;

namespace {

// Drives one real editor window through its child widgets, found by object name, and checks the
// tags and files that result. The fixture swaps the message, file-chooser and unsaved-changes
// hooks for lambdas that record the call and answer from its own members, so a test first sets
// `chosen` or `answers` and then clicks. Pictures and projects to insert are made in one temporary
// directory, while `folder` points at another, so a copy made by the window can be told from its
// source. Later tests use the same helpers to check previews, project headers and the ways of
// closing.
class PageEditorWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The slash at the end matters: the tests build paths as `folder` + file name, with
        // nothing between them.
        folder = book.path() + u'/';
        form.setCurrentFolder(folder);
        form.setMessageSink([this](const QString &text) { messages.append(text); });
        // Returns whatever `chosen` holds at the moment of the click, so a test can change it
        // between two clicks. An empty string stands for a cancelled dialog.
        form.setFileChooser([this](PageEditorWindow::FileDialog dialog, const QString &) {
            dialogs.append(dialog);
            return chosen;
        });
        form.setUnsavedQuestion([this] {
            ++questions;
            // Answers are used up from the front. A question beyond the planned ones is still
            // counted and gets Cancel, so it shows up as a wrong count in `questions`.
            return answers.isEmpty() ? PageEditorWindow::UnsavedAnswer::Cancel
                                     : answers.takeFirst();
        });
    }

    // A wrong name or type is reported but does not stop the test: null is returned, and callers
    // that dereference the result need a control that exists.
    template <typename T> T *control(const char *name)
    {
        T *widget = form.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit *edit(const char *name) { return control<QLineEdit>(name); }
    // Makes no check of its own, unlike control(); WindowAndControls checks that numbers 1 to 18
    // exist.
    QToolButton *button(int n) { return form.findChild<QToolButton *>(u"SpeedButton%1"_s.arg(n)); }
    // Reads three neighbouring buttons as a string of digits, "1" for a checked one. raisedOf(10)
    // gives "010" when only button 11 is checked, so one comparison also proves that the other two
    // are down.
    QString raisedOf(int first)
    {
        QString raised;
        for (int i = 0; i < 3; ++i)
            raised += button(first + i)->isChecked() ? u'1' : u'0';
        return raised;
    }
    // A mouse press and release on a picture or project button.
    void pressRelease(int n, Qt::MouseButton mouse)
    {
        QTest::mousePress(button(n), mouse);
        QTest::mouseRelease(button(n), mouse);
    }
    // QImage picks the file format from the suffix of the name, so "half.bmp" is written as a BMP.
    // A second call with the same name overwrites the first file.
    QString picture(const QString &name, int w, int h)
    {
        const QString path = pictures.filePath(name);
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::green);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // Both directories are declared before the window, so they are destroyed after it and their
    // files exist for as long as it does.
    QTemporaryDir book;
    QTemporaryDir pictures;
    QString folder;
    PageEditorWindow form;
    QString chosen;
    QStringList messages;
    // The kind of each file dialog asked for, in order. Its size also shows whether an action
    // opened a dialog at all.
    QList<PageEditorWindow::FileDialog> dialogs;
    int questions = 0;
    QList<PageEditorWindow::UnsavedAnswer> answers;
};

TEST_F(PageEditorWindowTest, WindowAndControls)
{
    EXPECT_EQ(form.windowTitle(), u"Norvixエディター"_s);
    EXPECT_EQ(form.size(), QSize(850, 697));
    EXPECT_EQ(control<QPushButton>("BitBtn1")->text(), u"保存"_s);
    EXPECT_EQ(control<QPushButton>("BitBtn3")->text(), u"ボタン保存"_s);
    EXPECT_EQ(control<QPushButton>("BitBtn2")->text(), u"閉じる"_s);
    EXPECT_EQ(control<QLabel>("Label1")->text(), u"タイトル上"_s);
    EXPECT_EQ(control<QLabel>("Label11")->text(), u"タイトル下"_s);
    EXPECT_EQ(control<QLabel>("Label7")->text(), u"タイトルのヘルプ"_s);
    EXPECT_EQ(control<QLabel>("Label12")->text(), u"(LOOKでチェック)"_s);
    EXPECT_EQ(control<QLabel>("Label2")->toolTip(), u"DblClickで起動"_s);
    EXPECT_EQ(edit("Edit5")->toolTip(), u"#2行目（LOOKで検索されない）"_s);
    // These fields hold page markup. The other tests still reach them by name to read what the
    // buttons wrote.
    for (const char *hidden : {"ETAGH1", "ETAGH2", "ETAGSRC1", "ETAGSRC2", "ETAGSRC3", "Edit7",
                               "Edit8", "Edit9", "Edit2", "Edit3"})
        EXPECT_TRUE(edit(hidden)->isHidden()) << hidden;
    for (int n = 1; n <= 18; ++n)
        EXPECT_NE(button(n), nullptr) << n;
}

// Where the form's controls stand, relative to the window.
QRect placeOf(const QWidget *widget, const QWidget *window)
{
    // mapTo() adds up the offsets of all parents in between, so a control nested in a panel is
    // measured from the window's corner too. The widget must be a descendant of the window.
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

TEST_F(PageEditorWindowTest, TheFormKeepsItsPlacesAtItsSizeAndGivesTheTextMoreRoomWhenLarger)
{
    form.show();
    // The positions are only meaningful once the window has been shown and laid out, so the test
    // stops here if that fails.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    struct Place
    {
        const char *name;
        QRect atDesignSize;
    };
    // As the form was drawn: a field, the page's first text and its picture, an alignment
    // button inside a picture panel, the notes and the buttons at the bottom.
    const Place places[] = {
        {"Edit5", {290, 24, 270, 24}},         {"Memo4", {25, 70, 614, 34}},
        {"Memo1", {25, 148, 614, 160}},        {"Image1", {647, 152, 169, 113}},
        {"SpeedButton12", {779, 276, 26, 26}}, {"Memo3", {25, 488, 614, 160}},
        {"Label5", {290, 660, 305, 16}},       {"BitBtn2", {756, 660, 68, 32}},
    };
    for (const Place &p : places)
        EXPECT_EQ(placeOf(control<QWidget>(p.name), &form), p.atDesignSize) << p.name;

    form.resize(1200, 900);
    // Lets pending events run, so that the layout work caused by the resize is done before
    // anything is measured.
    QTest::qWait(0);
    const auto memo = control<QPlainTextEdit>("Memo2");
    // The window grew by 350 in width and 203 in height. The width may go almost whole to each
    // text field, but the height is shared among them, hence the much lower bound for it.
    EXPECT_GT(memo->width(), 614 + 300);
    EXPECT_GT(memo->height(), 160 + 50);
    // The picture column and the buttons keep their size and move with the right edge.
    EXPECT_EQ(control<QWidget>("Image2")->size(), QSize(169, 113));
    // At the design size the button ends at 756 + 68 = 824, which is 26 short of 850, and starts
    // at 660, which is 37 above 697. The same distances must hold at 1200 by 900. The further -1
    // is there because QRect::topRight() names the last pixel inside the rectangle.
    EXPECT_EQ(placeOf(control<QWidget>("BitBtn2"), &form).topRight(),
              QPoint(1200 - 26 - 1, 900 - 37));
    // The fields of the page's texts never overlap.
    EXPECT_LE(placeOf(control<QWidget>("Memo1"), &form).bottom(),
              placeOf(control<QWidget>("Memo2"), &form).top());
}

TEST(PageEditorWindowInEnglish, NoLabelOrButtonIsCut)
{
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(NORVIX_BUILD_DIR "/src/app/norvix_en.qm")));
    // Has to come before the window is built, so that its texts are looked up in English from the
    // start. The inner block then destroys the window before the translator is removed.
    QCoreApplication::installTranslator(&english);
    {
        PageEditorWindow form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_EQ(form.windowTitle(), u"Norvix editor"_s);
        // A lower bound, not the exact 850 of the Japanese form: the window may widen to fit
        // longer English texts.
        EXPECT_GE(form.width(), 850);
        for (const QLabel *label : form.findChildren<QLabel *>()) {
            if (label->text().isEmpty())
                continue;
            // contentsRect() leaves out frame and margins, so this compares the room really left
            // for the text with the width of the whole text on one line.
            EXPECT_GE(label->contentsRect().width(),
                      label->fontMetrics().horizontalAdvance(label->text()))
                << label->objectName().toStdString() << ": " << label->text().toStdString();
        }
        // A button's text with a little room for its frame.
        for (const QAbstractButton *button : form.findChildren<QAbstractButton *>())
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()) + 8)
                << button->objectName().toStdString() << ": " << button->text().toStdString();
    }
    QCoreApplication::removeTranslator(&english);
}

// Gives every kind of field something that a Qt edit control could alter: line ends inside a tag,
// empty lines, a line end at the end, trailing blanks.
TEST_F(PageEditorWindowTest, FieldsComeBackAsTheyWereGiven)
{
    EditorFields f;
    f.Edit1 = u"題名"_s;
    f.Edit5 = u"二行目"_s;
    f.Edit6 = u"ヒント "_s;
    f.Edit4 = u"コメント"_s;
    f.ETAGH1 = u"<H1\r\nalign=\"left\">"_s;
    f.Memo4 = u"見出し\r\n続き"_s;
    f.ETAGH2 = u"<H2>"_s;
    f.Memo5 = u"小見出し"_s;
    f.ETAGSRC1 = u"<P>"_s;
    f.Edit7 = u"<IMG src=\"a.jpg\">説明\r\n二行"_s;
    f.Memo1 = u"一行目\r\n\r\n三行目\r\n"_s;
    f.ETAGSRC2 = u"<P align=\"center\">"_s;
    f.Edit8 = u"<IMG src=\"b.jpg\">"_s;
    // QPlainTextEdit::toPlainText() turns U+00A0 into an ordinary space, so this value comes back
    // equal only if the window reads its text fields in a way that keeps it.
    f.Memo2 = u"\u00a0空白\t"_s;
    f.ETAGSRC3 = u"<DIV>"_s;
    f.Edit9 = u"<OBJECT>"_s;
    f.Edit2 = u"<PARAM>"_s;
    f.Edit3 = u"<EMBED src=\"p.mwx\"></EMBED></OBJECT>"_s;
    f.Memo3 = u"作品"_s;
    f.Label2 = u"p.mwx"_s;
    form.setFields(f);
    EXPECT_EQ(form.fields(), f);
}

// One window takes all the pages in turn, so the comparison also fails if something of the
// previous page stays behind.
TEST_F(PageEditorWindowTest, CorpusFieldsSurviveTheWindow)
{
    QTemporaryDir corpus;
    for (const QString &name : norvix::test::writePageCorpus(corpus.path())) {
        const auto page = norvix::platform::readTextFile(corpus.filePath(name));
        ASSERT_TRUE(page);
        // The page reader works on CR LF text, so the line ends are made uniform first.
        EditorFields fields =
            readPageLayout(normalizeLineEnds(page->text), corpus.path() + u'/').fields;
        fields.preview1.clear(); // the pictures these pages name do not exist
        fields.preview2.clear();
        form.setFields(fields);
        EXPECT_EQ(form.fields(), fields) << qPrintable(name);
    }
}

TEST_F(PageEditorWindowTest, ShowingRaisesTheAlignmentOfEachGroup)
{
    EditorFields f;
    f.ETAGH1 = u"<H1 align=\"center\">"_s;
    // Attribute name and value are in capitals here: the direction must be found whatever its
    // case.
    f.ETAGH2 = u"<H2 ALIGN=\"RIGHT\">"_s;
    f.ETAGSRC1 = u"<P>"_s;
    f.Edit7 = u"<IMG src=\"left.jpg\" align=\"right\">"_s; // the name counts too
    f.ETAGSRC2 = u"<P align=\"center\">"_s;
    f.Edit8 = u"<IMG src=\"b.jpg\">"_s;
    f.ETAGSRC3 = u"<DIV>"_s;
    f.Edit9 = u"<OBJECT align=\"left\">"_s;
    form.setFields(f);
    form.raiseAlignmentButtons();
    EXPECT_EQ(raisedOf(4), u"010"_s);
    EXPECT_EQ(raisedOf(7), u"001"_s);
    // Two buttons are up: "left" is found in the file name left.jpg and "right" in the align
    // attribute. For a picture paragraph, the paragraph tag and the picture tag both count, which
    // is why the next group shows "010" from its paragraph tag alone.
    EXPECT_EQ(raisedOf(10), u"101"_s);
    EXPECT_EQ(raisedOf(13), u"010"_s);
    EXPECT_EQ(raisedOf(16), u"100"_s);
}

TEST_F(PageEditorWindowTest, AlignmentButtons)
{
    EditorFields f;
    f.ETAGSRC1 = u"<P>"_s;
    f.Edit7 =
        u"<IMG src=\"a.jpg\" width=\"1\" height=\"1\" vspace=\"4\" hspace=\"4\" align=\"right\">"_s;
    f.ETAGSRC2 = u"<P>"_s;
    f.Edit8 = u"<IMG src=\"b.jpg\" align=\"left\" border=\"0\">"_s;
    f.ETAGSRC3 = u"<DIV align=\"center\">"_s;
    f.Edit9 = u"<OBJECT classid=\"x\">"_s;
    f.Edit3 = u"<EMBED src=\"p.mwx\"></EMBED></OBJECT>"_s;
    form.setFields(f);

    // Centring belongs to the paragraph tag and left or right to the picture tag. So the centre
    // button writes align into ETAGSRC1 and takes it out of Edit7, and the right button after it
    // does the reverse, which brings back the exact starting text.
    button(11)->click();
    EXPECT_EQ(edit("ETAGSRC1")->text(), u"<P align=\"center\">"_s);
    EXPECT_EQ(edit("Edit7")->text(),
              u"<IMG src=\"a.jpg\" width=\"1\" height=\"1\" vspace=\"4\" hspace=\"4\">"_s);
    EXPECT_EQ(raisedOf(10), u"010"_s);
    button(12)->click();
    EXPECT_EQ(edit("ETAGSRC1")->text(), u"<P>"_s);
    EXPECT_EQ(edit("Edit7")->text(), f.Edit7);
    EXPECT_EQ(raisedOf(10), u"001"_s);

    // Attributes after the align attribute go with it.
    button(15)->click();
    // The old tag ended in align="left" border="0". Everything from align up to the ">" is cut and
    // the new attribute put there, so the border is gone as well.
    EXPECT_EQ(edit("Edit8")->text(), u"<IMG src=\"b.jpg\" align=\"right\">"_s);

    button(16)->click();
    EXPECT_EQ(edit("ETAGSRC3")->text(), u"<DIV>"_s);
    EXPECT_EQ(edit("Edit9")->text(), u"<OBJECT classid=\"x\" align=\"left\">"_s);
    // Edit3 holds three tags in a row, and the attribute goes in before the first ">", that of
    // EMBED. The object and its EMBED are aligned together.
    EXPECT_EQ(edit("Edit3")->text(), u"<EMBED src=\"p.mwx\" align=\"left\"></EMBED></OBJECT>"_s);
    button(17)->click();
    EXPECT_EQ(edit("ETAGSRC3")->text(), u"<DIV align=\"center\">"_s);
    EXPECT_EQ(edit("Edit9")->text(), u"<OBJECT classid=\"x\">"_s);

    button(6)->click();
    EXPECT_EQ(edit("ETAGH1")->text(), u"<H1 align=\"right\">"_s);
    // The direction is also set on the text field's document, so the heading is seen aligned while
    // it is typed.
    EXPECT_EQ(control<QPlainTextEdit>("Memo4")->document()->defaultTextOption().alignment(),
              Qt::AlignRight);
    button(8)->click();
    EXPECT_EQ(edit("ETAGH2")->text(), u"<H2 align=\"center\">"_s);
    EXPECT_EQ(raisedOf(7), u"010"_s);

    // Empty fields stay empty; a field without ">" becomes empty.
    EXPECT_EQ(PageEditorWindow::SetAlignAttribute(QString(), u"align=\"left\""_s), QString());
    EXPECT_EQ(PageEditorWindow::SetAlignAttribute(u"<P"_s, u"align=\"left\""_s), QString());
}

TEST_F(PageEditorWindowTest, PictureInsertionSizesAndFreeNames)
{
    struct Case
    {
        int w, h;
        QString width, height;
    };
    // Widths above 400 are brought down to 400 and the height follows: 600 * 400 / 800 = 300, and
    // 333 * 400 / 1000 = 133.2, written as 133. A picture 300 wide keeps its size.
    const Case cases[] = {{800, 600, u"400"_s, u"300"_s},
                          {300, 200, u"300"_s, u"200"_s},
                          {1000, 333, u"400"_s, u"133"_s}};
    // Takes the plain name beforehand, so the very first copy must already be numbered: the three
    // rounds give photo_002, photo_003 and photo_004. The bytes are compared later to prove that
    // this file was not overwritten.
    norvix::test::writeFile(book.path(), u"photo.jpg"_s, "taken");
    for (int i = 0; i < 3; ++i) {
        const Case &c = cases[i];
        chosen = picture(u"photo.jpg"_s, c.w, c.h);
        form.setFields({});
        pressRelease(1, Qt::LeftButton);
        // The free-name rule of every copy: numbered in the order the copies were made.
        const QString name = u"photo_00%1.jpg"_s.arg(i + 2);
        EXPECT_EQ(edit("Edit7")->text(),
                  u"<IMG src=\"%1\" width=\"%2\" height=\"%3\" vspace=\"4\" hspace=\"4\" "
                  u"align=\"right\">"_s.arg(name, c.width, c.height));
        EXPECT_TRUE(QFile::exists(folder + name));
        EXPECT_FALSE(control<QLabel>("Image1")->pixmap().isNull());
        EXPECT_EQ(raisedOf(10), u"001"_s);
    }
    EXPECT_EQ(norvix::test::readBytes(folder + u"photo.jpg"_s), QByteArray("taken"));
    EXPECT_EQ(dialogs.first(), PageEditorWindow::FileDialog::OpenPictureDialog1);

    // A phone's portrait photo, stored turned a quarter (its left half is the top): sized
    // and previewed upright.
    QImage stored(800, 600, QImage::Format_RGB32);
    stored.fill(Qt::blue);
    // The painter is a temporary that ends with this statement, so the drawing is finished before
    // the image is encoded.
    QPainter(&stored).fillRect(0, 0, 400, 600, Qt::red);
    const QByteArray jpeg = norvix::test::photoJpeg(stored, 6, "2026:07:05 14:03:09");
    ASSERT_FALSE(jpeg.isEmpty());
    chosen = norvix::test::writeFile(pictures.path(), u"phone.jpg"_s, jpeg);
    form.setFields({});
    pressRelease(1, Qt::LeftButton);
    // Upright the photo is 600 by 800, so the height is 800 * 400 / 600 = 533.3, written as 533.
    // Sized as stored it would have been 300.
    EXPECT_EQ(edit("Edit7")->text(),
              u"<IMG src=\"phone.jpg\" width=\"400\" height=\"533\" vspace=\"4\" hspace=\"4\" "
              u"align=\"right\">"_s);
    const QImage preview = control<QLabel>("Image1")->pixmap().toImage();
    // The preview keeps all the photo's pixels; the 400 limit applies to the size written in the
    // tag.
    ASSERT_EQ(preview.size(), QSize(600, 800));
    // One sample near the top and one near the bottom tell the right turn from the opposite one.
    // They are bounds, not exact colours, because JPEG is lossy.
    EXPECT_GT(preview.pixelColor(300, 100).red(), 200);
    EXPECT_GT(preview.pixelColor(300, 700).blue(), 200);

    // Slot 3 uses its own fields; halves round to even.
    chosen = picture(u"half.bmp"_s, 800, 601);
    pressRelease(2, Qt::LeftButton);
    // 601 * 400 / 800 is 300.5 and goes down to the even 300, while 603 gives 301.5 and goes up to
    // 302. Rounding halves up would give 301 for the first.
    EXPECT_EQ(edit("Edit8")->text(),
              u"<IMG src=\"half.bmp\" width=\"400\" height=\"300\" vspace=\"4\" hspace=\"4\" "
              u"align=\"right\">"_s);
    EXPECT_EQ(editorPictureSize(QSize(800, 603)), QSize(400, 302));
}

TEST_F(PageEditorWindowTest, PictureRemovalAndFailures)
{
    chosen = picture(u"a.jpg"_s, 10, 10);
    pressRelease(1, Qt::LeftButton);
    ASSERT_FALSE(edit("Edit7")->text().isEmpty());

    pressRelease(1, Qt::RightButton);
    EXPECT_TRUE(edit("ETAGSRC1")->text().isEmpty());
    EXPECT_TRUE(edit("Edit7")->text().isEmpty());
    EXPECT_TRUE(control<QLabel>("Image1")->pixmap().isNull());
    // Still the one dialog of the insertion: removing by right click asks for no file.
    EXPECT_EQ(dialogs.size(), 1);

    // A picture inserted after a removal gets a paragraph tag again.
    pressRelease(1, Qt::LeftButton);
    EXPECT_EQ(edit("ETAGSRC1")->text(), u"<P>"_s);

    // Cancelled dialog and unreadable picture change nothing.
    const QString before = edit("Edit8")->text();
    chosen.clear();
    pressRelease(2, Qt::LeftButton);
    chosen = norvix::test::writeFile(pictures.path(), u"broken.jpg"_s, "not a picture");
    pressRelease(2, Qt::LeftButton);
    EXPECT_EQ(edit("Edit8")->text(), before);
    // A file that cannot be read as a picture must be refused before it is copied, or it would be
    // left behind in the book.
    EXPECT_FALSE(QFile::exists(folder + u"broken.jpg"_s));
    // The single message comes from the broken picture. Cancelling the dialog is silent.
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(PageEditorWindowTest, ProjectInsertionRemovalAndStart)
{
    // The size text is expected from byte 35 on, so the header starts with 35 filler bytes.
    QByteArray header(35, 'x');
    header += "[640 480]  extra";
    chosen = norvix::test::writeFile(pictures.path(), u"game.mwx"_s, header);
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QDateTime stamp(QDate(2017, 1, 12), QTime(15, 34, 34));
    // The copy is named after the project's modification time, so the time is fixed: 2017-01-12
    // 15:34:34 becomes 2017-01-12-15343401. That name is then taken in the book, which forces the
    // _002 ending.
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    file.close();
    norvix::test::writeFile(book.path(), u"2017-01-12-15343401.mwx"_s, "taken");

    control<QPlainTextEdit>("Memo3")->setPlainText(u"説明"_s);
    pressRelease(3, Qt::LeftButton);
    EXPECT_EQ(dialogs.value(0), PageEditorWindow::FileDialog::OpenDialog1);
    const QString name = u"2017-01-12-15343401_002.mwx"_s;
    EXPECT_TRUE(QFile::exists(folder + name));
    // The BR with clear="all" puts the object below pictures that float at the side, such as those
    // inserted with align="right". Removing the project takes it out again and keeps the DIV,
    // since the note in Memo3 still needs an enclosing tag.
    EXPECT_EQ(edit("ETAGSRC3")->text(), u"<BR clear=\"all\"><DIV>"_s);
    EXPECT_EQ(edit("Edit9")->text(),
              u"<OBJECT classid=\"CLSID:D467AA06-E4F1-454C-B08C-916996C09579\" width=\"640\""
              u"height=\"480\">"_s);
    EXPECT_EQ(edit("Edit2")->text(), u"<PARAM name=\"URL\" value=\"%1\">"_s.arg(name));
    EXPECT_TRUE(edit("Edit3")->text().startsWith(
        u"<EMBED src=\"%1\" type=\"application/x-mw2-plugin\" pluginspage=\""_s.arg(name)));
    EXPECT_TRUE(
        edit("Edit3")->text().endsWith(u"\" width=\"640\" height=\"480\"></EMBED></OBJECT>"_s));
    EXPECT_EQ(control<QLabel>("Label2")->text(), name);

    QStringList opened;
    // Records the path in place of starting a program. The lambda holds a reference to `opened`,
    // which therefore has to be declared before it and outlive the double clicks.
    form.setFileOpener([&](const QString &path) { opened.append(path); });
    QTest::mouseDClick(control<QLabel>("Label2"), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{folder + name});

    pressRelease(3, Qt::RightButton);
    EXPECT_EQ(edit("ETAGSRC3")->text(), u"<DIV>"_s);
    EXPECT_TRUE(edit("Edit9")->text().isEmpty());
    EXPECT_TRUE(edit("Edit3")->text().isEmpty());
    EXPECT_TRUE(control<QLabel>("Label2")->text().isEmpty());
    EXPECT_EQ(control<QPlainTextEdit>("Memo3")->toPlainText(), u"説明"_s);
    QTest::mouseDClick(control<QLabel>("Label2"), Qt::LeftButton);
    // With no project in the label, a double click must not call the opener, so the count stays at
    // one.
    EXPECT_EQ(opened.size(), 1);

    // A file too short for a project header is refused, nothing copied.
    const int files = QDir(book.path()).count();
    chosen = norvix::test::writeFile(pictures.path(), u"short.mwx"_s, "[1 2]");
    pressRelease(3, Qt::LeftButton);
    EXPECT_EQ(QDir(book.path()).count(), files);
    EXPECT_EQ(messages.size(), 1);
}

TEST(ProjectHeader, SizeFromHeader)
{
    const auto size = [](const QByteArray &tail) {
        return projectSizeFromHeader(QByteArray(35, ' ') + tail);
    };
    // 35 + 5 = 40 bytes are too few and give no value at all, while the 46 bytes of the next case
    // are enough. A header that is long enough but has no brackets gives a value with an empty
    // width, so callers have to tell the two apart.
    EXPECT_FALSE(size("[1 2]").has_value());
    EXPECT_EQ(size("[640 480]ab")->width, u"640"_s);
    EXPECT_EQ(size("[640 480]ab")->height, u"480"_s);
    // The height is read by its own digits, not by the width's length.
    EXPECT_EQ(size("[1000 80] x")->height, u"80"_s);
    EXPECT_EQ(size("[80 1000] x")->height, u"1000"_s);
    EXPECT_TRUE(size("no size here")->width.isEmpty());
    EXPECT_EQ(projectStamp(QDateTime(QDate(2017, 1, 12), QTime(15, 34, 34))),
              u"2017-01-12-15343401"_s);
}

// A picture of any kind the page shows is previewed beside its paragraph: the sample's own
// leaf.png, and red pictures in the other kinds a browser shows.
TEST_F(PageEditorWindowTest, PreviewsShowEveryPictureKindThePageShows)
{
    const auto page =
        norvix::platform::readTextFile(norvix::test::sourceDir() + u"/examples/Sample/02_葉.htm"_s);
    ASSERT_TRUE(page);
    // Previews are looked up in the folder passed to readPageLayout(), so the sample's picture has
    // to be copied there.
    ASSERT_TRUE(QFile::copy(norvix::test::sourceDir() + u"/examples/Sample/leaf.png"_s,
                            folder + u"leaf.png"_s));
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    for (const char *kind : {"png", "jpg", "bmp", "webp"})
        ASSERT_TRUE(red.save(folder + u"red."_s + QLatin1String(kind), kind)) << kind;
    // A GIF of one red pixel (Qt reads GIF but does not write it).
    norvix::test::writeFile(folder, u"red.gif"_s,
                            QByteArray::fromHex("474946383961010001008000"
                                                "00ff000000000021f90400000000002c00000000"
                                                "010001000002014400"
                                                "3b"));
    norvix::test::writeFile(folder, u"red.svg"_s,
                            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" "
                            "height=\"30\"><rect width=\"40\" height=\"30\" fill=\"#f00\"/></svg>");
    // RED.PNG has no file of its own in that spelling. Where file names are case-sensitive, it is
    // previewed only if red.png is found regardless of case.
    for (const QString &name : {u"leaf.png"_s, u"red.png"_s, u"RED.PNG"_s, u"red.jpg"_s,
                                u"red.bmp"_s, u"red.webp"_s, u"red.gif"_s, u"red.svg"_s}) {
        SCOPED_TRACE(name.toStdString());
        QString text = page->text;
        text.replace(u"leaf.png"_s, name);
        form.setFields(readPageLayout(text, folder).fields);
        QLabel *preview = control<QLabel>("Image1");
        // Grabs the label as it is drawn, not its stored pixmap, so the check is on what the user
        // would see. grab() also works though the window is never shown here.
        const QImage shown = preview->grab().toImage();
        const QColor centre = shown.pixelColor(shown.width() / 2, shown.height() / 2);
        if (name == u"leaf.png"_s) {
            EXPECT_GT(centre.green(), centre.red()) << centre.name().toStdString();
        } else {
            // Loose bounds, because JPEG and WebP may shift the colours a little.
            EXPECT_GT(centre.red(), 200) << centre.name().toStdString();
            EXPECT_LT(centre.green(), 60) << centre.name().toStdString();
        }
    }
}

// Every way of leaving: the save buttons save; "閉じる", Esc and the close box leave at once
// when nothing was changed, and otherwise ask first: save, leave without saving, or stay.
TEST_F(PageEditorWindowTest, ClosingButtonsAndEsc)
{
    using Answer = PageEditorWindow::UnsavedAnswer;
    // The cases below pick a way by its index in this list, so a new entry belongs at the end.
    const std::vector<std::pair<const char *, std::function<void()>>> ways = {
        {"保存", [&] { control<QPushButton>("BitBtn1")->click(); }},
        {"ボタン保存", [&] { control<QPushButton>("BitBtn3")->click(); }},
        {"閉じる", [&] { control<QPushButton>("BitBtn2")->click(); }},
        {"Esc",
         [&] {
             // Sends the key where a real key press would go, to the control with the focus, so a
             // text field that swallowed Esc would be noticed. The window itself is the fallback
             // when nothing has the focus.
             QWidget *focus = QApplication::focusWidget();
             QTest::keyClick(focus ? focus : &form, Qt::Key_Escape);
         }},
        {"close box", [&] { form.close(); }},
    };
    struct Case
    {
        size_t way;
        bool change;
        QList<Answer> answers; // to the question, in turn
        // What edit() must return: 0 when left without saving, 1 for a plain save, whether by
        // button or by answering Save, and 2 for the second save button.
        int saveMode;
        int questions;
    };
    const std::vector<Case> cases = {
        {0, true, {}, 1, 0},
        {1, true, {}, 2, 0},
        {2, false, {}, 0, 0},
        {3, false, {}, 0, 0},
        {4, false, {}, 0, 0},
        {2, true, {Answer::Discard}, 0, 1},
        {3, true, {Answer::Save}, 1, 1},
        // "キャンセル" keeps the window open with the edit; the second close leaves.
        {4, true, {Answer::Cancel, Answer::Discard}, 0, 2},
        {2, true, {Answer::Cancel, Answer::Save}, 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(ways[c.way].first) + (c.change ? " changed" : ""));
        EditorFields fields;
        fields.Edit1 = u"前"_s;
        questions = 0;
        answers = c.answers;
        bool stillOpen = true;
        // edit() does not return until the window is closed, so the actions are queued beforehand
        // and run from the event loop while it is showing. The locals captured by reference are
        // still alive then.
        QTimer::singleShot(0, &form, [&] {
            // Done while the window is open, because the change has to be made after edit() has
            // loaded the fields.
            if (c.change)
                edit("Edit1")->setText(u"後"_s);
            // Tries to close once per planned answer, and once when there is none. For Cancel
            // followed by Discard, the window must survive the first try with the edited title
            // still in it, and the second try ends the loop.
            for (qsizetype i = 0; i < c.answers.size() || i == 0; ++i) {
                ways[c.way].second();
                if (i + 1 < c.answers.size())
                    stillOpen = stillOpen && form.isVisible() && edit("Edit1")->text() == u"後"_s;
            }
        });
        // A save before leaves SaveMode 1 behind; each showing starts afresh.
        EXPECT_EQ(form.edit(fields, folder), c.saveMode);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(questions, c.questions);
        // The caller's fields take over the new title only when something was saved. Leaving
        // without saving must hand them back untouched.
        EXPECT_EQ(fields.Edit1, c.saveMode ? u"後"_s : u"前"_s);
        EXPECT_TRUE(form.isHidden());
    }
}

} // namespace
