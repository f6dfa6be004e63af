// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/pageeditorwindow.h"

#include "authoring/editortags.h"
#include "authoring/pagetext.h"
#include "importing/photofacts.h"
#include "platform/copynames.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "ui_pageeditorwindow.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTextDocument>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace norvix::authoring {

namespace {

// Memo texts come and go with CR LF line ends; the text widgets use paragraphs.
QString memoText(const QPlainTextEdit *memo)
{
    // The raw text keeps no-break spaces, which toPlainText() would turn into ordinary ones, so an
    // unedited memo does not come back changed.
    QString text = memo->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u"\r\n"_s);
    return text;
}

// The inverse of memoText(): "a", CR LF, "b" becomes two paragraphs here and is read back with the
// same CR LF between them.
void setMemoText(QPlainTextEdit *memo, const QString &text)
{
    QString plain = text;
    plain.replace(u"\r\n"_s, u"\n"_s);
    memo->setPlainText(plain);
}

// Changes how the memo is drawn, not its text. The alignment reaches the page through the
// heading's opening tag, which alignClicked() sets beside this.
void setMemoAlignment(QPlainTextEdit *memo, Qt::Alignment alignment)
{
    QTextOption option = memo->document()->defaultTextOption();
    option.setAlignment(alignment);
    memo->document()->setDefaultTextOption(option);
}

} // namespace

// Builds the form, then wires it. The button array has to be filled before the first speedButton()
// call, and the four hooks get their dialog and desktop defaults last; the setters can replace
// them afterwards.
PageEditorWindow::PageEditorWindow(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::PageEditorWindow>())
{
    ui->setupUi(this);
    // The order matters: entry n - 1 is button n. Buttons 1 to 3 insert or remove, and 4 to 18 are
    // five groups of left, centre and right, whose numbers the alignment code calculates with.
    m_speedButtons = {ui->SpeedButton1,  ui->SpeedButton2,  ui->SpeedButton3,  ui->SpeedButton4,
                      ui->SpeedButton5,  ui->SpeedButton6,  ui->SpeedButton7,  ui->SpeedButton8,
                      ui->SpeedButton9,  ui->SpeedButton10, ui->SpeedButton11, ui->SpeedButton12,
                      ui->SpeedButton13, ui->SpeedButton14, ui->SpeedButton15, ui->SpeedButton16,
                      ui->SpeedButton17, ui->SpeedButton18};
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    QFont font(u"Noto Sans CJK JP"_s);
    font.setPixelSize(12);
    setFont(font);
    QFont large = font;
    large.setPixelSize(16);
    ui->Memo4->setFont(large);
    ui->Memo5->setFont(large);
    // The notes beside the comment keep the form's width, and grow where a translation is
    // longer rather than being cut.
    for (QLabel *note : {ui->Label5, ui->Label6})
        note->setMinimumWidth(std::max(note->minimumWidth(), note->sizeHint().width()));
    ui->Memo4->setStyleSheet(u"QPlainTextEdit { color: white; background-color: teal; }"_s);

    static const char *const kAlignIcons[] = {"format-justify-left", "format-justify-center",
                                              "format-justify-right"};
    // The remainder picks the side within a group: button 4 gives 0 (left), 5 gives 1 (centre), 9
    // gives 5 % 3 = 2 (right).
    for (int n = 4; n <= 18; ++n) {
        QToolButton *button = speedButton(n);
        const QIcon icon = QIcon::fromTheme(QString::fromLatin1(kAlignIcons[(n - 4) % 3]));
        // Without a matching theme icon the button keeps the look the form gave it.
        if (!icon.isNull()) {
            button->setIcon(icon);
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
        connect(button, &QToolButton::clicked, this, [this, n] { alignClicked(n); });
    }
    // Like speed buttons, they never take the focus from the field being edited.
    for (int n = 1; n <= 18; ++n)
        speedButton(n)->setFocusPolicy(Qt::NoFocus);
    for (int n = 1; n <= 3; ++n) {
        const QIcon icon =
            QIcon::fromTheme(n == 3 ? u"application-x-executable"_s : u"insert-image"_s);
        if (!icon.isNull()) {
            speedButton(n)->setIcon(icon);
            speedButton(n)->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
        // These three have no clicked() connection: insertion and removal both start from the
        // mouse release that eventFilter() sees, for the left and the right button alike.
        speedButton(n)->installEventFilter(this);
    }
    // A label has no double-click signal, so the filter catches the event for it.
    ui->Label2->installEventFilter(this);
    ui->Memo4->installEventFilter(this);
    ui->Memo5->installEventFilter(this);

    connect(ui->BitBtn1, &QPushButton::clicked, this, &PageEditorWindow::onSaveClicked);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &PageEditorWindow::onCloseClicked);
    connect(ui->BitBtn3, &QPushButton::clicked, this, &PageEditorWindow::onSaveWithScriptClicked);

    m_chooser = [this](FileDialog dialog, const QString &folder) {
        if (dialog == FileDialog::OpenPictureDialog1)
            return QFileDialog::getOpenFileName(
                this, QCoreApplication::translate("norvix::authoring", "画像の読み込み"), folder,
                QCoreApplication::translate(
                    "norvix::authoring",
                    "画像ファイル (*.jpg *.jpeg *.bmp);;JPEG画像ファイル (*.jpg *.jpeg);;"
                    "BMP画像ファイル (*.bmp)"));
        return QFileDialog::getOpenFileName(
            this, QCoreApplication::translate("norvix::authoring", "MW作品の読み込み"), folder,
            QCoreApplication::translate(
                "norvix::authoring",
                "マイクロワールド作品 (*.mwx *.mw2);;マイクロワールドEX (*.mwx);;"
                "マイクロワールドPro (*.mw2)"));
    };
    m_opener = [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    m_message = [this](const QString &text) { QMessageBox::warning(this, windowTitle(), text); };
    m_unsaved = [this] {
        QMessageBox box(QMessageBox::Question, windowTitle(),
                        QCoreApplication::translate("norvix::authoring", "変更を保存しますか？"),
                        QMessageBox::NoButton, this);
        QPushButton *save = box.addButton(QCoreApplication::translate("norvix::authoring", "保存"),
                                          QMessageBox::AcceptRole);
        QPushButton *discard =
            box.addButton(QCoreApplication::translate("norvix::authoring", "保存しない"),
                          QMessageBox::DestructiveRole);
        QPushButton *cancel =
            box.addButton(QCoreApplication::translate("norvix::authoring", "キャンセル"),
                          QMessageBox::RejectRole);
        box.setDefaultButton(save);
        // Esc and the close box of the question count as cancel, which leaves the editor open with
        // its changes.
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == save)
            return UnsavedAnswer::Save;
        if (box.clickedButton() == discard)
            return UnsavedAnswer::Discard;
        return UnsavedAnswer::Cancel;
    };
}

// Defined here because destroying the form through unique_ptr needs its complete type, which the
// header only declares.
PageEditorWindow::~PageEditorWindow() = default;

void PageEditorWindow::setCurrentFolder(const QString &folder)
{
    m_folder = folder;
    // Paths are made by plain joining, m_folder + name, so the slash has to be there. An empty
    // folder stays empty, as adding a slash would make it the root.
    if (!m_folder.isEmpty() && !m_folder.endsWith(u'/'))
        m_folder += u'/';
}

// n runs from 1 to 18; the array access does not check it.
QToolButton *PageEditorWindow::speedButton(int n) const
{
    return m_speedButtons[n - 1];
}

void PageEditorWindow::setFields(const EditorFields &f)
{
    ui->Edit1->setText(f.Edit1);
    ui->Edit5->setText(f.Edit5);
    ui->Edit6->setText(f.Edit6);
    ui->Edit4->setText(f.Edit4);
    ui->ETAGH1->setText(f.ETAGH1);
    setMemoText(ui->Memo4, f.Memo4);
    ui->ETAGH2->setText(f.ETAGH2);
    setMemoText(ui->Memo5, f.Memo5);
    ui->ETAGSRC1->setText(f.ETAGSRC1);
    ui->Edit7->setText(f.Edit7);
    setMemoText(ui->Memo1, f.Memo1);
    ui->ETAGSRC2->setText(f.ETAGSRC2);
    ui->Edit8->setText(f.Edit8);
    setMemoText(ui->Memo2, f.Memo2);
    ui->ETAGSRC3->setText(f.ETAGSRC3);
    ui->Edit9->setText(f.Edit9);
    ui->Edit2->setText(f.Edit2);
    ui->Edit3->setText(f.Edit3);
    setMemoText(ui->Memo3, f.Memo3);
    setPreview(ui->Image1, f.preview1);
    setPreview(ui->Image2, f.preview2);
    ui->Label2->setText(f.Label2);
    // The starting point for hasChanges() is read back from the widgets rather than copied from f,
    // because a widget may hold a value differently. The path of an unreadable preview, for
    // example, is stored as empty and would look like an edit if compared with f.
    m_given = fields();
}

EditorFields PageEditorWindow::fields() const
{
    EditorFields f;
    f.Edit1 = ui->Edit1->text();
    f.Edit5 = ui->Edit5->text();
    f.Edit6 = ui->Edit6->text();
    f.Edit4 = ui->Edit4->text();
    f.ETAGH1 = ui->ETAGH1->text();
    f.Memo4 = memoText(ui->Memo4);
    f.ETAGH2 = ui->ETAGH2->text();
    f.Memo5 = memoText(ui->Memo5);
    f.ETAGSRC1 = ui->ETAGSRC1->text();
    f.Edit7 = ui->Edit7->text();
    f.Memo1 = memoText(ui->Memo1);
    f.ETAGSRC2 = ui->ETAGSRC2->text();
    f.Edit8 = ui->Edit8->text();
    f.Memo2 = memoText(ui->Memo2);
    f.ETAGSRC3 = ui->ETAGSRC3->text();
    f.Edit9 = ui->Edit9->text();
    f.Edit2 = ui->Edit2->text();
    f.Edit3 = ui->Edit3->text();
    f.Memo3 = memoText(ui->Memo3);
    // The label holds only pixels; setPreview() leaves the path in this property.
    f.preview1 = ui->Image1->property("previewPath").toString();
    f.preview2 = ui->Image2->property("previewPath").toString();
    f.Label2 = ui->Label2->text();
    return f;
}

int PageEditorWindow::edit(EditorFields &f, const QString &folder)
{
    setCurrentFolder(folder);
    setFields(f);
    // Cleared on each run, so that a mode left from an earlier save is not taken for this one's
    // answer.
    m_saveMode = 0;
    exec();
    // After closing without saving, the caller's fields stay as they were passed in.
    if (m_saveMode != 0)
        f = fields();
    return m_saveMode;
}

QString PageEditorWindow::SetAlignAttribute(const QString &tag, const QString &align)
{
    // The namespace has to be named: unqualified, the call would find this member again and
    // recurse without end.
    return authoring::SetAlignAttribute(tag, align);
}

void PageEditorWindow::setPreview(QLabel *image, const QString &path)
{
    // A file that is missing or no picture leaves the preview empty.
    // Upright, as the page shows it: a phone's portrait photo is stored turned.
    QPixmap picture;
    if (!path.isEmpty()) {
        QImageReader reader(platform::resolveIgnoringCase(path));
        reader.setAutoTransform(true);
        picture = QPixmap::fromImage(reader.read());
    }
    image->setPixmap(picture);
    // The path is kept as it was given, not as resolved for reading, and only while a picture is
    // shown. A failed read gives a null pixmap, which clears both the label and the path.
    image->setProperty("previewPath", picture.isNull() ? QString() : path);
}

// edit() fills the fields before exec() shows the window, so the tags are already there for the
// buttons to be read from.
void PageEditorWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    raiseAlignmentButtons();
}

// Derives the button states from the tag texts, which are the only record of the alignment. The
// insert and remove handlers call it too, so it also brings the focus back to Edit1 after them.
void PageEditorWindow::raiseAlignmentButtons()
{
    for (int n = 4; n <= 18; ++n)
        speedButton(n)->setChecked(false);
    ui->Edit1->setFocus();
    // Each entry gives a group's first button, the tag searched for left and right, and the tag
    // searched for center. Headings have one tag for both. For the first picture, "left" in Edit7
    // presses button 10, and "center" in ETAGSRC1 presses button 11.
    const struct
    {
        int first;
        const QLineEdit *sides;
        const QLineEdit *centre;
    } groups[] = {
        {4, ui->ETAGH1, ui->ETAGH1},   {7, ui->ETAGH2, ui->ETAGH2},   {10, ui->Edit7, ui->ETAGSRC1},
        {13, ui->Edit8, ui->ETAGSRC2}, {16, ui->Edit9, ui->ETAGSRC3},
    };
    for (const auto &g : groups) {
        const QString sides = g.sides->text().toLower();
        if (sides.contains(u"left"_s))
            speedButton(g.first)->setChecked(true);
        if (g.centre->text().toLower().contains(u"center"_s))
            speedButton(g.first + 1)->setChecked(true);
        if (sides.contains(u"right"_s))
            speedButton(g.first + 2)->setChecked(true);
    }
}

// Sets all three states, not just the new one: a checkable button has already toggled itself when
// clicked() arrives, so clicking the one that is down would otherwise leave the group with none
// pressed.
void PageEditorWindow::raiseOne(int first, int raised)
{
    for (int n = first; n < first + 3; ++n)
        speedButton(n)->setChecked(n == raised);
}

void PageEditorWindow::alignClicked(int button)
{
    // Integer division finds the group: for button 12, (12 - 4) / 3 is 2, so the group starts at 4
    // + 6 = 10 and the side is 2, right.
    const int first = 4 + (button - 4) / 3 * 3;
    const int side = button - first; // 0 left, 1 centre, 2 right
    raiseOne(first, button);
    static const QString words[] = {u"left"_s, u"center"_s, u"right"_s};
    static const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    const QString attribute = u"align=\"%1\""_s.arg(words[side]);
    // A heading has a single tag for all three sides, so it is built anew from its name and the
    // attribute, and the memo is aligned to match.
    if (first == 4 || first == 7) {
        setMemoAlignment(first == 4 ? ui->Memo4 : ui->Memo5, alignments[side]);
        (first == 4 ? ui->ETAGH1 : ui->ETAGH2)
            ->setText(u"<%1 %2>"_s.arg(first == 4 ? u"H1"_s : u"H2"_s, attribute));
        return;
    }
    // Left and right float the picture or project beside the text (the attribute is on its
    // own tags); the centre centres its paragraph or DIV.
    QLineEdit *opening = first == 10 ? ui->ETAGSRC1 : first == 13 ? ui->ETAGSRC2 : ui->ETAGSRC3;
    // A project is described by two tags, OBJECT in Edit9 and EMBED in Edit3, and both get the
    // same alignment.
    QList<QLineEdit *> tags;
    if (first == 10)
        tags = {ui->Edit7};
    else if (first == 13)
        tags = {ui->Edit8};
    else
        tags = {ui->Edit9, ui->Edit3};
    const bool centre = side == 1;
    // One side gets the attribute and the other an empty one. Button 14 puts center on ETAGSRC2
    // and passes nothing for Edit8; button 18 passes nothing for ETAGSRC3 and puts right on Edit9
    // and Edit3.
    opening->setText(SetAlignAttribute(opening->text(), centre ? attribute : QString()));
    for (QLineEdit *tag : tags)
        tag->setText(SetAlignAttribute(tag->text(), centre ? QString() : attribute));
}

// Tag 1 works on the first picture slot, any other value on the second. A right press empties the
// slot; otherwise a picture is chosen, checked, copied into the folder and named in the slot's
// tag, in that order.
void PageEditorWindow::onPictureButtonReleased(int tag)
{
    QLineEdit *opening = tag == 1 ? ui->ETAGSRC1 : ui->ETAGSRC2;
    QLineEdit *img = tag == 1 ? ui->Edit7 : ui->Edit8;
    QLabel *preview = tag == 1 ? ui->Image1 : ui->Image2;
    // Removal touches only the fields; the picture file stays in the folder. With the image field
    // empty, writePageLayout() leaves the whole paragraph out.
    if (RightButtonPressed) {
        opening->clear();
        img->clear();
        setPreview(preview, QString());
        raiseAlignmentButtons();
        return;
    }
    const QString source = m_chooser(FileDialog::OpenPictureDialog1, m_folder);
    if (!source.isEmpty()) {
        QImageReader reader(source);
        // Stays invalid, and so counts as empty below, when the file cannot be read as a picture;
        // such a file is refused before anything is copied.
        QSize size;
        if (reader.canRead())
            size = importing::shownPictureSize(reader);
        const QFileInfo info(source);
        if (size.isEmpty()) {
            m_message(QCoreApplication::translate("norvix::authoring", "画像を読み込めません: %1")
                          .arg(source));
        } else {
            const QString target = platform::freeCopyPath(m_folder, info.fileName());
            QString copyError;
            if (!platform::copyFile(source, target, &copyError)) {
                m_message(QCoreApplication::translate("norvix::authoring",
                                                      "画像をコピーできません: %1\n%2")
                              .arg(target, copyError));
            } else {
                // Set only after the copy has succeeded, so a failure leaves the old picture in
                // the slot. The name comes from the copy, not from the source, since the copy is
                // what the page shows.
                img->setText(pictureTag(QFileInfo(target).fileName(), editorPictureSize(size)));
                // After a removal the slot has no opening tag; the paragraph needs one.
                if (opening->text().isEmpty())
                    opening->setText(u"<P>"_s);
                setPreview(preview, target);
            }
        }
    }
    // Reached after a cancelled choice or a failure as well, and sets the buttons by whatever tags
    // the slot now has.
    raiseAlignmentButtons();
}

void PageEditorWindow::onProjectButtonReleased()
{
    if (RightButtonPressed) {
        // Not cleared like the others: writePageLayout() still writes this DIV around the text of
        // Memo3 when the project is gone, and that text needs its opening tag.
        ui->ETAGSRC3->setText(u"<DIV>"_s);
        ui->Edit9->clear();
        ui->Edit2->clear();
        ui->Edit3->clear();
        ui->Label2->clear();
        raiseAlignmentButtons();
        return;
    }
    const QString source = m_chooser(FileDialog::OpenDialog1, m_folder);
    if (!source.isEmpty()) {
        QString error;
        const auto project =
            insertProject(source, m_folder, platform::settings::pluginAddress(), &error);
        if (!project) {
            m_message(error);
        } else {
            // The five values describe one project and are replaced together; when the insertion
            // fails, none of them is touched.
            ui->ETAGSRC3->setText(project->ETAGSRC3);
            ui->Edit9->setText(project->Edit9);
            ui->Edit2->setText(project->Edit2);
            ui->Edit3->setText(project->Edit3);
            ui->Label2->setText(project->Label2);
        }
    }
    raiseAlignmentButtons();
}

void PageEditorWindow::openProjectFile()
{
    // An empty label means no project, and joining it would open the folder itself.
    if (!ui->Label2->text().isEmpty())
        m_opener(m_folder + ui->Label2->text());
}

// Returning true swallows the event, false lets the widget handle it. The memos, the project label
// and the three insert buttons each have their own branch.
bool PageEditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->Memo4 || watched == ui->Memo5) {
        // The heading fields take no line breaks.
        if (event->type() == QEvent::KeyPress) {
            // Qt reports the main key and the keypad key as different codes, so both are tested.
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
        }
        return false;
    }
    if (watched == ui->Label2) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            openProjectFile();
            return true;
        }
        return false;
    }
    for (int n = 1; n <= 3; ++n) {
        if (watched != speedButton(n))
            continue;
        if (event->type() == QEvent::MouseButtonPress) {
            // Remembered at the press because at the release buttons() no longer contains the
            // button that was let go. The press itself is passed on, so the button still sinks.
            RightButtonPressed =
                static_cast<QMouseEvent *>(event)->buttons().testFlag(Qt::RightButton);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // The release of a right press never reaches a clicked() handler.
            if (n == 3)
                onProjectButtonReleased();
            else
                onPictureButtonReleased(n);
            // The release is swallowed below, so the button never learns of it and would stay
            // drawn as pressed.
            speedButton(n)->setDown(false);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PageEditorWindow::onSaveClicked()
{
    // Set before accept(), which ends the exec() in edit(); the mode is read right after that.
    // Saving does not pass through reject(), so no question is asked.
    m_saveMode = 1;
    accept();
}

void PageEditorWindow::onSaveWithScriptClicked()
{
    // Mode 2 makes EditPage() add the quiz script to the page it writes.
    m_saveMode = 2;
    accept();
}

void PageEditorWindow::onCloseClicked()
{
    // Goes through the override below, so the button asks about unsaved changes just as Esc does.
    reject();
}

void PageEditorWindow::reject()
{
    // Esc, the close box and "閉じる" all leave without saving, after asking when
    // something was changed.
    if (isVisible() && hasChanges()) {
        switch (m_unsaved()) {
        case UnsavedAnswer::Save:
            // Saves plainly, as mode 1, and has already ended the dialog through accept(); going
            // on to the lines below would reset the mode and lose the edits.
            onSaveClicked();
            return;
        case UnsavedAnswer::Cancel:
            // Leaving before the base class is called keeps the dialog running with its fields
            // untouched.
            return;
        case UnsavedAnswer::Discard:
            break;
        }
    }
    // With mode 0 edit() does not hand the fields back and EditPage() writes nothing.
    m_saveMode = 0;
    QDialog::reject();
}

} // namespace norvix::authoring
