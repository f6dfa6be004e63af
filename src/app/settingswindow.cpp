// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settingswindow.h"

#include "ui_settingswindow.h"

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

QString labelFor(Key key)
{
    switch (key) {
    case Key::Editor:
        return u"テキストエディター"_s;
    case Key::Paint:
        return u"お絵かきソフト"_s;
    case Key::Recorder:
        return u"録音ソフト"_s;
    case Key::WindowsRunner:
        return u"Windows プログラムの実行"_s;
    case Key::HelpAddress:
        return u"ヘルプのアドレス"_s;
    case Key::NewFolderHelp:
        return u"新しいフォルダのヘルプ"_s;
    case Key::PluginAddress:
        return u"プラグインのページ"_s;
    case Key::WebSearch:
        return u"ウェブ検索（%1 が検索語）"_s;
    case Key::DownloadAgent:
        return u"ダウンロードの名乗り"_s;
    case Key::WindowScale:
        return u"窓の倍率"_s;
    case Key::JapaneseVoice:
        return u"読み上げの声（Open JTalk の .htsvoice）"_s;
    }
    return {};
}

bool choosesFile(const KeyInfo &info)
{
    return info.isProgram || info.key == Key::NewFolderHelp || info.key == Key::JapaneseVoice;
}

// A chosen program path as the first word of a command line.
QString commandWord(const QString &path)
{
    if (!path.contains(u' ') && !path.contains(u'"') && !path.contains(u'\''))
        return path;
    QString quoted = path;
    quoted.replace(u'"', u"\"\"\""_s);
    return u'"' + quoted + u'"';
}

} // namespace

SettingsWindow::SettingsWindow(const QString &filePath, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::SettingsWindow>()), m_file(filePath)
{
    m_ui->setupUi(this);
    m_ui->fileLabel->setText(m_file.path());
    saveButton()->setText(u"保存"_s);
    m_ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(u"キャンセル"_s);
    for (const KeyInfo &info : platform::settings::allKeys())
        addRow(info);
    // The fields take the width, so the defaults shown in them stay readable.
    m_ui->fieldGrid->setColumnStretch(1, 1);
    if (m_file.state() == SettingsFile::State::Damaged) {
        m_ui->problemLabel->setText(
            u"設定ファイルの一部が壊れているため、その行を使わずにいます（%1）。"_s.arg(
                m_file.problem()));
    } else {
        m_ui->problemLabel->hide();
    }
    m_replaceQuestion = [this](const QString &problem) {
        return QMessageBox::question(
                   this, windowTitle(),
                   u"設定ファイルの一部が壊れています（%1）。\n読める設定とこの画面の設定で"
                   "書き直しますか？（元のファイルは %2 として残します）"_s.arg(
                       problem, m_file.damagedCopyPath()),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };
    connect(m_ui->defaultsButton, &QPushButton::clicked, this, &SettingsWindow::resetToDefaults);
    connect(saveButton(), &QPushButton::clicked, this, &SettingsWindow::save);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

SettingsWindow::~SettingsWindow() = default;

void SettingsWindow::addRow(const KeyInfo &info)
{
    const int row = m_ui->fieldGrid->rowCount();
    Row r;
    m_ui->fieldGrid->addWidget(new QLabel(labelFor(info.key), this), row, 0);
    r.field = new QLineEdit(m_file.value(info.key), this);
    r.field->setPlaceholderText(!info.defaultValue.isEmpty() ? info.defaultValue
                                : info.key == Key::HelpAddress
                                    ? u"（なし：ヘルプボタンは案内だけ）"_s
                                    : u"（自動）"_s);
    r.field->setMinimumWidth(r.field->fontMetrics().horizontalAdvance(r.field->placeholderText()) +
                             16);
    r.field->setToolTip(u"%1 — %2"_s.arg(info.fileKey, QString::fromLatin1(info.environmentName)));
    if (info.key == Key::WindowScale)
        r.field->setValidator(
            new QRegularExpressionValidator(QRegularExpression(u"[0-9]*([.][0-9]*)?"_s), r.field));
    m_ui->fieldGrid->addWidget(r.field, row, 1);
    if (choosesFile(info)) {
        r.chooser = new QToolButton(this);
        r.chooser->setText(u"…"_s);
        r.chooser->setToolTip(u"ファイルを選ぶ"_s);
        connect(r.chooser, &QToolButton::clicked, this,
                [this, key = info.key] { chooseFile(key); });
        m_ui->fieldGrid->addWidget(r.chooser, row, 2);
    }
    const QString fromEnvironment = platform::settings::environmentValue(info.key);
    if (!fromEnvironment.isEmpty()) {
        r.environmentNote =
            new QLabel(u"環境変数 %1 が優先: %2"_s.arg(QString::fromLatin1(info.environmentName),
                                                       fromEnvironment),
                       this);
        m_ui->fieldGrid->addWidget(r.environmentNote, row, 3);
    }
    m_rows.insert(info.key, r);
}

QLineEdit *SettingsWindow::field(Key key) const
{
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
    const QString start = QFileInfo(QProcess::splitCommand(edit->text()).value(0)).absolutePath();
    const QString chosen = QFileDialog::getOpenFileName(
        this, labelFor(key), edit->text().isEmpty() ? QString() : start,
        info.isProgram ? QString() : u"HTML (*.html *.htm)"_s);
    if (!chosen.isEmpty())
        edit->setText(info.isProgram ? commandWord(chosen) : chosen);
}

void SettingsWindow::resetToDefaults()
{
    for (const Row &r : std::as_const(m_rows))
        r.field->clear();
}

void SettingsWindow::save()
{
    QHash<Key, QString> values;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        values.insert(it.key(), it.value().field->text().trimmed());
    bool replace = false;
    if (m_file.state() == SettingsFile::State::Damaged) {
        if (!m_replaceQuestion(m_file.problem()))
            return;
        replace = true;
    }
    QString error;
    if (!m_file.save(values, replace, &error)) {
        QMessageBox::warning(this, windowTitle(), u"設定を保存できません。\n%1"_s.arg(error));
        return;
    }
    accept();
}

} // namespace norvix::app
