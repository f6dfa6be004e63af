// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/settings.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace Ui {
class SettingsWindow;
}

namespace norvix::app {

// The settings window "設定": one field per setting of the settings file, a file chooser
// beside each program, "既定に戻す" to empty every field (an empty field is the default,
// shown greyed in it). A setting the environment overrides says so beside its field.
class SettingsWindow final : public QDialog
{
    Q_OBJECT

public:
    // Asked before a damaged settings file is replaced; true replaces it.
    using ReplaceQuestion = std::function<bool(const QString &problem)>;

    explicit SettingsWindow(const QString &filePath = platform::settings::filePath(),
                            QWidget *parent = nullptr);
    ~SettingsWindow() override;

    // The text field of a setting; null for the language, which is a choice.
    QLineEdit *field(platform::settings::Key key) const;
    // 日本語 / English / the desktop's language; takes effect at the next start.
    QComboBox *languageChoice() const;
    QLabel *environmentNote(platform::settings::Key key) const;
    QToolButton *chooser(platform::settings::Key key) const;
    QLabel *problemLabel() const;
    QPushButton *defaultsButton() const;
    QPushButton *saveButton() const;
    void setReplaceQuestion(ReplaceQuestion question) { m_replaceQuestion = std::move(question); }

private:
    struct Row
    {
        QLineEdit *field = nullptr;
        QLabel *environmentNote = nullptr;
        QToolButton *chooser = nullptr;
        QComboBox *choice = nullptr;
    };

    void addRow(const platform::settings::KeyInfo &info);
    void addLanguageRow(int row);
    void chooseFile(platform::settings::Key key);
    void resetToDefaults();
    void save();

    std::unique_ptr<Ui::SettingsWindow> m_ui;
    platform::settings::SettingsFile m_file;
    QHash<platform::settings::Key, Row> m_rows;
    ReplaceQuestion m_replaceQuestion;
};

} // namespace norvix::app
