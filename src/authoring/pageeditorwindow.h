// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "authoring/pagelayout.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QToolButton;

namespace Ui {
class PageEditorWindow;
}

namespace norvix::authoring {

// The page editor window (the design's TForm2). The page reader fills its fields, shows it modally
// and reads the fields back by SaveMode; the window itself never reads or writes the page file.
// Pictures and projects it inserts are copied into the current folder.
class PageEditorWindow final : public QDialog
{
    Q_OBJECT

public:
    enum class FileDialog { OpenPictureDialog1, OpenDialog1 };
    // Asks for a file to insert; empty when cancelled.
    using FileChooser = std::function<QString(FileDialog dialog, const QString &folder)>;
    using FileOpener = std::function<void(const QString &path)>;
    using MessageSink = std::function<void(const QString &text)>;
    // Asked when the window is closed with changes not saved.
    enum class UnsavedAnswer { Save, Discard, Cancel };
    using UnsavedQuestion = std::function<UnsavedAnswer()>;

    explicit PageEditorWindow(QWidget *parent = nullptr);
    ~PageEditorWindow() override;

    // The folder of the current level, ending with "/": where pictures and projects are
    // copied and the project is started from.
    void setCurrentFolder(const QString &folder);
    QString currentFolder() const { return m_folder; }

    // Fills every field; the previews and the project label are cleared first.
    void setFields(const EditorFields &fields);
    EditorFields fields() const;

    // Fills the fields, shows the window modally and returns how it was closed; fields
    // gets the edited values unless the window was closed without saving.
    int edit(EditorFields &fields, const QString &folder);

    // 0 closed without saving, 1 save, 2 save with the quiz script.
    int SaveMode() const { return m_saveMode; }

    static QString SetAlignAttribute(const QString &tag, const QString &align);

    // Replaceable for tests: the file dialogs, the shell's "open", and message boxes.
    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    void setFileOpener(FileOpener opener) { m_opener = std::move(opener); }
    void setMessageSink(MessageSink sink) { m_message = std::move(sink); }
    void setUnsavedQuestion(UnsavedQuestion question) { m_unsaved = std::move(question); }
    // Whether a field, picture or project differs from what the window was given.
    bool hasChanges() const { return fields() != m_given; }

    // Handlers, the design's names beside them.
    void raiseAlignmentButtons();          // FormShow: each group's buttons as its tags align
    void openProjectFile();                // Label2DblClick
    void onPictureButtonReleased(int tag); // SpeedButton1MouseUp (and SpeedButton2's)
    void onProjectButtonReleased();        // SpeedButton3MouseUp
    void onSaveClicked();                  // BitBtn1Click, "保存"
    void onCloseClicked();                 // BitBtn2Click, "閉じる"
    void onSaveWithScriptClicked();        // BitBtn3Click, "ボタン保存"

    // The rest of a mouse press on a picture or project button: whether the right button
    // was down (remove instead of insert).
    bool RightButtonPressed = false;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void alignClicked(int button);
    void raiseOne(int first, int raised);
    void setPreview(QLabel *image, const QString &path);
    QToolButton *speedButton(int n) const;

    std::unique_ptr<Ui::PageEditorWindow> ui;
    std::array<QToolButton *, 18> m_speedButtons{}; // SpeedButton1..18
    QString m_folder;
    int m_saveMode = 0;
    FileChooser m_chooser;
    FileOpener m_opener;
    MessageSink m_message;
    UnsavedQuestion m_unsaved;
    EditorFields m_given; // as shown, to tell edits from the page as it was
};

} // namespace norvix::authoring
