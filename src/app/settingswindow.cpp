// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settingswindow.h"

#include "ui_settingswindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app {

using platform::settings::Key;
using platform::settings::KeyInfo;
using platform::settings::SettingsFile;

namespace {

// Shows the settings as a grid of rows, one per key, and writes them back to the settings file.
// The constructor opens the file, builds the rows and connects the buttons. Each row goes into
// m_rows under its key with either a text field or, for the language, a combo box; the getters,
// the file chooser, the reset and the save all work through that map. Edits stay in the widgets
// until save() collects them, and the dialog is accepted only after the file has been written.
QString labelFor(Key key)
{
    switch (key) {
    case Key::Editor:
        return QCoreApplication::translate("norvix::app", "テキストエディター");
    case Key::Paint:
        return QCoreApplication::translate("norvix::app", "お絵かきソフト");
    case Key::Recorder:
        return QCoreApplication::translate("norvix::app", "録音ソフト");
    case Key::WindowsRunner:
        return QCoreApplication::translate("norvix::app", "Windows プログラムの実行");
    case Key::HelpAddress:
        return QCoreApplication::translate("norvix::app", "ヘルプのアドレス");
    case Key::NewFolderHelp:
        return QCoreApplication::translate("norvix::app", "新しいフォルダのヘルプ");
    case Key::PluginAddress:
        return QCoreApplication::translate("norvix::app", "プラグインのページ");
    case Key::WebSearch:
        // No arg() is applied to this label, so the user sees "%1" itself as the place of the
        // search word.
        return QCoreApplication::translate("norvix::app", "ウェブ検索（%1 が検索語）");
    case Key::DownloadAgent:
        return QCoreApplication::translate("norvix::app", "ダウンロードの名乗り");
    case Key::WindowScale:
        return QCoreApplication::translate("norvix::app", "窓の倍率");
    case Key::Language:
        return QCoreApplication::translate("norvix::app", "言語");
    case Key::JapaneseVoice:
        return QCoreApplication::translate("norvix::app",
                                           "読み上げの声（Open JTalk の .htsvoice）");
    }
    // The switch has no default, so a compiler can warn when a new key lacks a label; until it has
    // one, its label is empty.
    return {};
}

// Programs are recognised by their flag, while the other settings that name a file have to be
// listed here to get a chooser button.
bool choosesFile(const KeyInfo &info)
{
    return info.isProgram || info.key == Key::NewFolderHelp || info.key == Key::JapaneseVoice;
}

// A chosen program path as the first word of a command line.
QString commandWord(const QString &path)
{
    // A path such as /usr/bin/gedit is already one word and stays as it is, while /opt/my app/run
    // has to be put in double quotes or it would split at the space.
    if (!path.contains(u' ') && !path.contains(u'"') && !path.contains(u'\''))
        return path;
    QString quoted = path;
    // QProcess::splitCommand() reads three double quotes in a row as one literal quote, so the
    // file name a"b becomes "a"""b" and is read back as a"b.
    quoted.replace(u'"', u"\"\"\""_s);
    return u'"' + quoted + u'"';
}

} // namespace

SettingsWindow::SettingsWindow(const QString &filePath, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::SettingsWindow>()), m_file(filePath)
{
    m_ui->setupUi(this);
    m_ui->fileLabel->setText(m_file.path());
    saveButton()->setText(QCoreApplication::translate("norvix::app", "保存"));
    m_ui->buttonBox->button(QDialogButtonBox::Cancel)
        ->setText(QCoreApplication::translate("norvix::app", "キャンセル"));
    for (const KeyInfo &info : platform::settings::allKeys())
        addRow(info);
    // The fields take the width, so the defaults shown in them stay readable.
    m_ui->fieldGrid->setColumnStretch(1, 1);
    if (m_file.state() == SettingsFile::State::Damaged) {
        m_ui->problemLabel->setText(
            QCoreApplication::translate(
                "norvix::app", "設定ファイルの一部が壊れているため、その行を使わずにいます（%1）。")
                .arg(m_file.problem()));
    } else {
        m_ui->problemLabel->hide();
    }
    // The default question, which setReplaceQuestion() can exchange. "No" is the preselected
    // button, so pressing Enter leaves the damaged file alone.
    m_replaceQuestion = [this](const QString &problem) {
        return QMessageBox::question(
                   this, windowTitle(),
                   QCoreApplication::translate(
                       "norvix::app",
                       "設定ファイルの一部が壊れています（%1）。\n読める設定とこの画面の設定で"
                       "書き直しますか？（元のファイルは %2 として残します）")
                       .arg(problem, m_file.damagedCopyPath()),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };
    connect(m_ui->defaultsButton, &QPushButton::clicked, this, &SettingsWindow::resetToDefaults);
    // The Save button leads to save() rather than straight to accept(), so a refused question or a
    // failed write can keep the dialog open.
    connect(saveButton(), &QPushButton::clicked, this, &SettingsWindow::save);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Defined here because the header only forward-declares Ui::SettingsWindow, and the unique_ptr
// needs the complete type to delete it.
SettingsWindow::~SettingsWindow() = default;

void SettingsWindow::addRow(const KeyInfo &info)
{
    // The row count is the index just past the last row, so rows appear in the order of allKeys().
    const int row = m_ui->fieldGrid->rowCount();
    Row r;
    m_ui->fieldGrid->addWidget(new QLabel(labelFor(info.key), this), row, 0);
    // addLanguageRow() fills and stores a Row of its own, so the one made here is dropped.
    if (info.key == Key::Language) {
        addLanguageRow(row);
        return;
    }
    // The field holds the file's own value even when the environment overrides it; the override
    // appears only in the note beside it.
    r.field = new QLineEdit(m_file.value(info.key), this);
    r.field->setPlaceholderText(
        !info.defaultValue.isEmpty() ? info.defaultValue
        : info.key == Key::HelpAddress
            ? QCoreApplication::translate("norvix::app", "（なし：ヘルプボタンは案内だけ）")
            : QCoreApplication::translate("norvix::app", "（自動）"));
    r.field->setMinimumWidth(r.field->fontMetrics().horizontalAdvance(r.field->placeholderText()) +
                             16);
    r.field->setToolTip(u"%1 — %2"_s.arg(info.fileKey, QString::fromLatin1(info.environmentName)));
    // Every part of the pattern may be empty, so "", "1", "1.5" and ".5" can be typed, but no
    // sign, comma or second dot. It checks the form only, not the range.
    if (info.key == Key::WindowScale)
        r.field->setValidator(
            new QRegularExpressionValidator(QRegularExpression(u"[0-9]*([.][0-9]*)?"_s), r.field));
    m_ui->fieldGrid->addWidget(r.field, row, 1);
    if (choosesFile(info)) {
        r.chooser = new QToolButton(this);
        r.chooser->setText(u"…"_s);
        r.chooser->setToolTip(QCoreApplication::translate("norvix::app", "ファイルを選ぶ"));
        // The key is captured by value because the reference info need not outlive this call,
        // while the click comes later.
        connect(r.chooser, &QToolButton::clicked, this,
                [this, key = info.key] { chooseFile(key); });
        m_ui->fieldGrid->addWidget(r.chooser, row, 2);
    }
    // Without an override no note is made, and environmentNote() returns null for this key.
    const QString fromEnvironment = platform::settings::environmentValue(info.key);
    if (!fromEnvironment.isEmpty()) {
        r.environmentNote =
            new QLabel(QCoreApplication::translate("norvix::app", "環境変数 %1 が優先: %2")
                           .arg(QString::fromLatin1(info.environmentName), fromEnvironment),
                       this);
        m_ui->fieldGrid->addWidget(r.environmentNote, row, 3);
    }
    m_rows.insert(info.key, r);
}

void SettingsWindow::addLanguageRow(int row)
{
    Row r;
    r.choice = new QComboBox(this);
    r.choice->setObjectName(u"languageChoice"_s);
    // Each language under its own name.
    r.choice->addItem(u"日本語"_s, QString()); // notr: a language's own name
    r.choice->addItem(u"English"_s, u"en"_s);
    r.choice->addItem(QCoreApplication::translate("norvix::app", "デスクトップの言語に合わせる"),
                      u"system"_s);
    // findData() returns -1 for a value that no item carries; "fr", for example, becomes index 0.
    r.choice->setCurrentIndex(std::max(0, r.choice->findData(m_file.value(Key::Language))));
    m_ui->fieldGrid->addWidget(r.choice, row, 1);
    const QString fromEnvironment = platform::settings::environmentValue(Key::Language);
    // Unlike the other rows, this one always has a note: the override if there is one, else that
    // the change waits for the next start.
    r.environmentNote = new QLabel(
        fromEnvironment.isEmpty()
            ? QCoreApplication::translate("norvix::app", "次に起動したときから変わります")
            : QCoreApplication::translate("norvix::app", "環境変数 %1 が優先: %2")
                  .arg(QString::fromLatin1(
                           platform::settings::keyInfo(Key::Language).environmentName),
                       fromEnvironment),
        this);
    m_ui->fieldGrid->addWidget(r.environmentNote, row, 3);
    m_rows.insert(Key::Language, r);
}

QComboBox *SettingsWindow::languageChoice() const
{
    return m_rows.value(Key::Language).choice;
}

QLineEdit *SettingsWindow::field(Key key) const
{
    // value() returns a default Row for a key that has no row, so the result is null and nothing
    // is added to the map.
    return m_rows.value(key).field;
}

QLabel *SettingsWindow::environmentNote(Key key) const
{
    return m_rows.value(key).environmentNote;
}

QToolButton *SettingsWindow::chooser(Key key) const
{
    return m_rows.value(key).chooser;
}

QLabel *SettingsWindow::problemLabel() const
{
    return m_ui->problemLabel;
}

QPushButton *SettingsWindow::defaultsButton() const
{
    return m_ui->defaultsButton;
}

QPushButton *SettingsWindow::saveButton() const
{
    return m_ui->buttonBox->button(QDialogButtonBox::Save);
}

void SettingsWindow::chooseFile(Key key)
{
    const KeyInfo &info = platform::settings::keyInfo(key);
    QLineEdit *edit = field(key);
    // A program field may hold a whole command line, so only its first word gives the folder:
    // "/usr/bin/gedit --wait" opens the dialog in /usr/bin.
    const QString start = QFileInfo(QProcess::splitCommand(edit->text()).value(0)).absolutePath();
    const QString chosen = QFileDialog::getOpenFileName(
        this, labelFor(key), edit->text().isEmpty() ? QString() : start,
        info.isProgram ? QString() : u"HTML (*.html *.htm)"_s);
    // A cancelled dialog returns an empty string and the field keeps its text. Program paths are
    // quoted because they are read as command lines again; other paths are stored plain.
    if (!chosen.isEmpty())
        edit->setText(info.isProgram ? commandWord(chosen) : chosen);
}

void SettingsWindow::resetToDefaults()
{
    // A row without a text field is the language row, so its combo box is set. Only the widgets
    // change here; the file keeps its values until save().
    for (const Row &r : std::as_const(m_rows)) {
        if (r.field)
            r.field->clear();
        else
            r.choice->setCurrentIndex(0);
    }
}

void SettingsWindow::save()
{
    QHash<Key, QString> values;
    // Text is trimmed, so a field of spaces counts as empty. The combo box gives its item data,
    // such as "en", not the caption shown.
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        values.insert(it.key(), it.value().field ? it.value().field->text().trimmed()
                                                 : it.value().choice->currentData().toString());
    bool replace = false;
    // The question comes before anything is written; answering no returns to the open dialog with
    // the entries intact.
    if (m_file.state() == SettingsFile::State::Damaged) {
        if (!m_replaceQuestion(m_file.problem()))
            return;
        replace = true;
    }
    QString error;
    // After a failed write the dialog also stays open, so the user can try again without typing
    // everything anew.
    if (!m_file.save(values, replace, &error)) {
        QMessageBox::warning(
            this, windowTitle(),
            QCoreApplication::translate("norvix::app", "設定を保存できません。\n%1").arg(error));
        return;
    }
    accept();
}

} // namespace norvix::app
