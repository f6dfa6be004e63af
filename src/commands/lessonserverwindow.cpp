// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/lessonserverwindow.h"

#include "commands/qrcode.h"

#include "ui_lessonserverwindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QNetworkInterface>
#include <QPixmap>

using namespace Qt::Literals::StringLiterals;

namespace norvix::commands {

namespace {

// The side of the QR code on screen; big enough to be read from the back of a classroom
// by a tablet's camera held up to a projected screen.
constexpr int QrSide = 300;

} // namespace

// Connects all signals before starting the server, so that no early result is missed. The server
// is a child object of the window and is reused for each restart, with the same book and port.
LessonServerWindow::LessonServerWindow(const QString &book, const QString &program, int port,
                                       QWidget *parent)
    : QWidget(parent, Qt::Window), m_ui(std::make_unique<Ui::LessonServerWindow>()),
      m_server(new LessonServer(program, serverArguments(book, port), this))
{
    m_ui->setupUi(this);
    QFont large = m_ui->classCodeLabel->font();
    large.setPointSize(48);
    large.setBold(true);
    large.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    m_ui->classCodeLabel->setFont(large);
    QFont address = m_ui->addressList->font();
    address.setPointSize(address.pointSize() + 4);
    m_ui->addressList->setFont(address);
    m_ui->bookLabel->setText(QDir::toNativeSeparators(book));
    // The stop button stays off until the server has announced itself, and the start button
    // appears only after a failure or an end.
    m_ui->stopButton->setEnabled(false);
    m_ui->startButton->hide();

    connect(m_server, &LessonServer::started, this, &LessonServerWindow::onStarted);
    connect(m_server, &LessonServer::failed, this, &LessonServerWindow::onFailed);
    connect(m_server, &LessonServer::stopped, this, &LessonServerWindow::onStopped);
    // Choosing another address redraws the code; the row number is dropped, as showQrCode() reads
    // the current item itself.
    connect(m_ui->addressList, &QListWidget::currentRowChanged, this,
            &LessonServerWindow::showQrCode);
    connect(m_ui->stopButton, &QPushButton::clicked, this, [this] {
        // Disabled at once, as the server may take seconds to end; onStopped() then offers the
        // start button.
        m_ui->stopButton->setEnabled(false);
        showStatus(tr("配信を終えています…"), false);
        m_server->stop();
    });
    connect(m_ui->startButton, &QPushButton::clicked, this, [this] {
        m_ui->startButton->hide();
        showStatus(tr("授業配信を始めています…"), false);
        m_server->start();
    });
    connect(m_ui->closeButton, &QPushButton::clicked, this, &QWidget::close);
    m_server->start();
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the header only
// declares that class.
LessonServerWindow::~LessonServerWindow() = default;

// Only asks the server to end and does not hold up the closing; if the window is destroyed before
// that, the LessonServer destructor waits for the process.
void LessonServerWindow::closeEvent(QCloseEvent *event)
{
    if (m_server->isRunning())
        m_server->stop();
    event->accept();
}

void LessonServerWindow::onStarted(const ServerAnnouncement &announcement)
{
    m_ui->addressList->clear();
    m_ui->addressList->addItems(
        pupilAddresses(announcement.address, QNetworkInterface::allAddresses()));
    m_ui->classCodeLabel->setText(announcement.classCode);
    m_ui->stopButton->setEnabled(true);
    m_ui->startButton->hide();
    showStatus(tr("生徒の端末のブラウザーでアドレスを開くか、QRコードを読み取って、"
                  "クラスコードと名前を入力してもらいます。"),
               false);
    // Selecting the first row, which is the announced address, draws its QR code through
    // currentRowChanged, so this comes after the list is filled.
    m_ui->addressList->setCurrentRow(0);
}

// Takes away the addresses and the class code, which are of no use without a server, and offers a
// new start.
void LessonServerWindow::onFailed(const QString &reason)
{
    m_ui->addressList->clear();
    m_ui->classCodeLabel->clear();
    m_ui->stopButton->setEnabled(false);
    m_ui->startButton->show();
    // With the list empty there is no current item, so this call clears the QR code and its
    // description.
    showQrCode();
    showStatus(tr("授業配信ができません。\n%1").arg(reason), true);
}

void LessonServerWindow::onStopped()
{
    m_ui->addressList->clear();
    m_ui->classCodeLabel->clear();
    m_ui->stopButton->setEnabled(false);
    m_ui->startButton->show();
    showQrCode();
    showStatus(tr("配信を終えました。"), false);
}

// Draws the code for the selected address, or clears it when none is selected, and keeps m_qrImage
// equal to what the label shows.
void LessonServerWindow::showQrCode()
{
    const QListWidgetItem *item = m_ui->addressList->currentItem();
    m_qrImage = item ? qrCodeImage(item->text(), 1) : QImage();
    // A screen reader says what the code holds.
    m_ui->qrLabel->setAccessibleDescription(item ? item->text() : QString());
    // Must come before the division below, since a null image has width 0.
    if (m_qrImage.isNull()) {
        m_ui->qrLabel->clear();
        return;
    }
    // Whole pixels per module: a scaled code with blurred edges reads badly.
    const int factor = std::max(1, QrSide / m_qrImage.width());
    // An image 33 pixels wide gets factor 300 / 33 = 9 and becomes 297 wide; one wider than 300
    // keeps its size through the minimum of 1. FastTransformation repeats pixels without
    // smoothing.
    m_qrImage =
        m_qrImage.scaled(m_qrImage.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    m_ui->qrLabel->setPixmap(QPixmap::fromImage(m_qrImage));
}

void LessonServerWindow::showStatus(const QString &text, bool problem)
{
    m_ui->statusLabel->setText(text);
    // The empty style sheet removes the red of an earlier problem.
    m_ui->statusLabel->setStyleSheet(problem ? u"color: #b00020; font-weight: bold;"_s : QString());
}

} // namespace norvix::commands
