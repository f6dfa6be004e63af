// SPDX-License-Identifier: GPL-3.0-or-later
#include "serve/classservewindow.h"

#include "commands/classrecordswindow.h"
#include "serve/classserver.h"
#include "serve/qrcode.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace norvix::serve {

namespace {

// The lesson a teacher starts from the window lasts the school day at most.
constexpr auto lessonLength = std::chrono::hours(8);

} // namespace

// Starts the class server when the window is built and lays out what the pupils need to join
// beside the class's records. The constructor does all the work in order: it makes the server,
// finds a port, fills the labels from the result and embeds the records view on the history
// folder. Whether the start succeeded is kept only as the filled or empty address, which the
// accessors read later. The destructor stops the server.
ClassServeWindow::ClassServeWindow(const QString &worksFolder, QWidget *parent,
                                   const QString &listen, int port)
    : QWidget(parent, Qt::Window),
      m_server(std::make_unique<ClassServer>(worksFolder, Clock::now() + lessonLength))
{
    setObjectName(u"classServeWindow"_s);
    setWindowTitle(u"授業配信"_s);
    // The class view watches the history folder from the start, before the first record.
    QDir().mkpath(worksFolder + u"/history"_s);

    QString error;
    bool started = false;
    // A port given by the caller, 0 included, is tried once and not replaced by another when it is
    // taken.
    if (port >= 0) {
        started = m_server->start(listen, port, &error);
    } else {
        // Tries 8080 to 8089 and stops at the first that starts: with 8080 and 8081 taken, the
        // pupils get 8082.
        for (int candidate = 8080; candidate < 8090 && !started; ++candidate)
            started = m_server->start(listen, candidate, &error);
        if (!started)
            started = m_server->start(listen, 0, &error);
    }

    m_addressLabel = new QLabel(this);
    m_addressLabel->setObjectName(u"addressLabel"_s);
    m_addressLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont large = font();
    large.setPointSizeF(large.pointSizeF() * 1.6);
    m_addressLabel->setFont(large);
    m_codeLabel = new QLabel(this);
    m_codeLabel->setObjectName(u"classCodeLabel"_s);
    QFont huge = font();
    huge.setPointSizeF(huge.pointSizeF() * 3);
    huge.setBold(true);
    m_codeLabel->setFont(huge);
    m_qrLabel = new QLabel(this);
    m_qrLabel->setObjectName(u"qrLabel"_s);

    if (started) {
        // Asked only after a successful start, since the port may have been chosen during it.
        // serving() relies on this staying empty on failure.
        m_address = m_server->url();
        m_addressLabel->setText(m_address);
        m_codeLabel->setText(u"クラスコード  "_s + m_server->classroom().classCode());
        m_qrLabel->setPixmap(QPixmap::fromImage(qrCodeImage(m_address, 6)));
    } else {
        m_addressLabel->setText(u"配信を始められません: "_s + error);
        m_addressLabel->setWordWrap(true);
    }
    auto *hint =
        new QLabel(u"生徒はタブレットのブラウザーでこのアドレスを開くか、QR コードを読み取り、"
                   "クラスコードと名前を入れて参加します。この窓を閉じると配信は終わります。"_s,
                   this);
    hint->setWordWrap(true);
    auto *stop = new QPushButton(u"配信を終える"_s, this);
    stop->setObjectName(u"stopButton"_s);
    connect(stop, &QPushButton::clicked, this, &QWidget::close);

    m_records = new commands::ClassRecordsWindow(worksFolder + u"/history"_s, this);
    // Made with a parent, it becomes a plain child widget here, so that the layout below can place
    // it.
    m_records->setWindowFlags(Qt::Widget);
    // Inside this window its own "閉じる" would only hide the class view.
    if (auto *close = m_records->findChild<QWidget *>(u"closeButton"_s))
        close->hide();

    auto *side = new QVBoxLayout;
    side->addWidget(m_qrLabel, 0, Qt::AlignHCenter);
    side->addWidget(m_addressLabel);
    side->addWidget(m_codeLabel);
    side->addWidget(hint);
    side->addStretch();
    side->addWidget(stop);
    auto *layout = new QHBoxLayout(this);
    // With stretch 0 against 1, extra width goes to the records.
    layout->addLayout(side, 0);
    layout->addWidget(m_records, 1);
    resize(1000, 620);
}

ClassServeWindow::~ClassServeWindow()
{
    // Runs before the members and child widgets are destroyed, so serving ends while the records
    // view still exists.
    m_server->stop();
}

bool ClassServeWindow::serving() const
{
    // True from a successful start on, as nothing clears the address afterwards.
    return !m_address.isEmpty();
}

QString ClassServeWindow::address() const
{
    return m_address;
}

QString ClassServeWindow::classCode() const
{
    return m_server->classroom().classCode();
}

} // namespace norvix::serve
