/*
 * Sets up a small always-on-top dialog with one text field, whose two buttons end it as accepted
 * or rejected.
 */
#include "commands/form7.h"

#include "ui_form7.h"

namespace norvix::commands {

TForm7::TForm7(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::TForm7>())
{
    m_ui->setupUi(this);
    QFont font = m_ui->Edit1->font();
    font.setPixelSize(15);
    m_ui->Edit1->setFont(font);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(394, 65);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &TForm7::BitBtn1Click);
    connect(m_ui->BitBtn2, &QPushButton::clicked, this, &TForm7::BitBtn2Click);
}

// Defined here because unique_ptr needs the complete Ui::TForm7 to delete it, and the header only
// declares that class.
TForm7::~TForm7() = default;

QLineEdit *TForm7::Edit1() const
{
    return m_ui->Edit1;
}

void TForm7::BitBtn1Click()
{
    accept();
}

void TForm7::BitBtn2Click()
{
    reject();
}

} // namespace norvix::commands
