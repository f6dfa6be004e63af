// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>

class QLineEdit;

namespace Ui {
class LearnerNameDialog;
}

namespace norvix::commands {

// The learner-name dialog (the design's TForm7): "名前登録" (also Enter) accepts, "閉じる", Escape
// and the close box cancel. It is created once, so the name field (Edit1) keeps the name typed
// last.
class LearnerNameDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit LearnerNameDialog(QWidget *parent = nullptr);
    ~LearnerNameDialog() override;

    QLineEdit *nameEdit() const; // Edit1

private:
    void onRegisterClicked(); // BitBtn1Click, "名前登録"
    void onCloseClicked();    // BitBtn2Click, "閉じる"

    std::unique_ptr<Ui::LearnerNameDialog> m_ui;
};

} // namespace norvix::commands
