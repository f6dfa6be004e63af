// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/learnernamedialog.h"

#include "ui_learnernamedialog.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace norvix::commands {

LearnerNameDialog::LearnerNameDialog(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::LearnerNameDialog>())
{
    m_ui->setupUi(this);
    QFont font = m_ui->Edit1->font();
    font.setPixelSize(15);
    m_ui->Edit1->setFont(font);
    // The name becomes the learner's record file name: the note below the field says it
    // in few words, the hint in plain ones.
    m_ui->Edit1->setToolTip(
        m_ui->Edit1->toolTip() +
        QCoreApplication::translate(
            "norvix::commands",
            "\n名前は学習記録のファイル名になります。"
            "ファイル名に使えない ' * ? \" | / \\ < > は「_」に置き換えられます。\n"
            "スペースを入れると、最初のスペースの前までが名前になります。"
            "空のときは「Norvix」になります。"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(394, 65);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &LearnerNameDialog::onRegisterClicked);
    connect(m_ui->BitBtn2, &QPushButton::clicked, this, &LearnerNameDialog::onCloseClicked);
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the header only
// declares that class.
LearnerNameDialog::~LearnerNameDialog() = default;

QLineEdit *LearnerNameDialog::nameEdit() const
{
    return m_ui->Edit1;
}

void LearnerNameDialog::onRegisterClicked()
{
    accept();
}

void LearnerNameDialog::onCloseClicked()
{
    reject();
}

} // namespace norvix::commands
