// SPDX-License-Identifier: GPL-3.0-or-later
#include "housekeeping/tagmovewindow.h"

#include "ui_tagmovewindow.h"

#include <QtGlobal>

namespace norvix::housekeeping {

// Lets the user pick a tag's new place by scroll bar or typed number; the caller sets the position
// first and reads chosenIndex afterwards, with the text box holding the answer.
TagMoveWindow::TagMoveWindow(QWidget *parent)
    : QDialog(parent, Qt::Tool), m_ui(new Ui::TagMoveWindow)
{
    m_ui->setupUi(this);
    connect(m_ui->ScrollBar1, &QScrollBar::valueChanged, this, &TagMoveWindow::onScrollBarChanged);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->BitBtn2, &QPushButton::clicked, this, &TagMoveWindow::onCloseClicked);
}

TagMoveWindow::~TagMoveWindow() = default;

void TagMoveWindow::setPosition(int index, int count)
{
    // The range comes first, as setValue clamps to it.
    m_ui->ScrollBar1->setRange(0, qMax(0, count - 1));
    m_ui->ScrollBar1->setValue(index);
    // Set directly too, because the bar sends no valueChanged when its value stays the same.
    m_ui->Memo1->setText(QString::number(index + 1));
}

std::optional<int> TagMoveWindow::chosenIndex(int count) const
{
    bool ok = false;
    const int n = m_ui->Memo1->text().trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    // With 3 tags, a typed 5 gives index 2 and a typed 0 gives 0.
    return qBound(0, n - 1, qMax(0, count - 1));
}

QScrollBar *TagMoveWindow::positionBar() const
{
    return m_ui->ScrollBar1;
}
QLineEdit *TagMoveWindow::positionEdit() const
{
    return m_ui->Memo1;
}
QPushButton *TagMoveWindow::moveButton() const
{
    return m_ui->BitBtn1;
}
QPushButton *TagMoveWindow::closeButton() const
{
    return m_ui->BitBtn2;
}

void TagMoveWindow::onScrollBarChanged(int value)
{
    m_ui->Memo1->setText(QString::number(value + 1));
}

void TagMoveWindow::onCloseClicked()
{
    // An empty box makes chosenIndex return nothing after closing.
    m_ui->Memo1->clear();
    reject();
}

} // namespace norvix::housekeeping
