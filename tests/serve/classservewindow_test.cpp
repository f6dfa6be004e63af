// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's window "授業配信": the address and its QR code, the class code, and the
// class view following a pupil's answer from a browser.

#include "commands/classrecordswindow.h"
#include "httptalk.h"
#include "serve/classservewindow.h"
#include "serve/qrcode.h"
#include "support/testsupport.h"

#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using norvix::serve::ClassServeWindow;

namespace {

// Checks the QR image by its size and pixels, then runs the teacher's window with its server on a
// one-page book. The second test plays the pupil's browser with postHttp: joining returns a
// cookie, and the cookie sent with a command chain makes the server write the answer to the
// pupil's record. The table inside the window must then gain a row with the pupil's name, without
// the test asking it to reload.
TEST(QrCodeTest, AddressBecomesASquareCodeWithItsQuietZone)
{
    const QImage image = norvix::serve::qrCodeImage(u"http://192.168.10.20:8080/"_s, 4);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), image.height());
    // Modules are 4 pixels wide, so a remainder here would be cut off unseen by the division in
    // the next check.
    EXPECT_EQ(image.width() % 4, 0);
    // Version 2 (25 modules) holds this address; four white modules round it.
    EXPECT_EQ(image.width() / 4, 25 + 8);
    EXPECT_EQ(image.pixelColor(0, 0), Qt::white);
    // The finder pattern's corner right inside the quiet zone.
    EXPECT_EQ(image.pixelColor(4 * 4, 4 * 4), Qt::black);
}

TEST(ClassServeWindowTest, ShowsAddressCodeAndThePupilsAnswerLive)
{
    QTemporaryDir dir;
    const QString book = dir.path() + u"/Book"_s;
    norvix::test::writeFile(book, u"01_quiz.htm"_s,
                            norvix::test::sjisPage(u"quiz"_s, u"<P>【○】</P>"_s));
    // Port 0 lets the system choose a free port, so the real one has to be read out of the
    // window's address.
    ClassServeWindow window(book, nullptr, u"127.0.0.1"_s, 0);
    window.show();
    ASSERT_TRUE(window.serving());
    const auto address =
        QRegularExpression(u"^http://127\\.0\\.0\\.1:(\\d+)/$"_s).match(window.address());
    ASSERT_TRUE(address.hasMatch()) << window.address().toStdString();
    const quint16 port = address.captured(1).toUShort();
    EXPECT_EQ(window.findChild<QLabel *>(u"addressLabel"_s)->text(), window.address());
    EXPECT_EQ(window.findChild<QLabel *>(u"classCodeLabel"_s)->text(),
              u"クラスコード  "_s + window.classCode());
    EXPECT_FALSE(window.findChild<QLabel *>(u"qrLabel"_s)->pixmap().isNull());

    // The percent-encoded bytes are the UTF-8 form of 花子, the name looked for in the table below.
    const auto joined = norvix::test::postHttp(
        port, "/join", {}, "code=" + window.classCode().toUtf8() + "&name=%E8%8A%B1%E5%AD%90",
        "application/x-www-form-urlencoded");
    ASSERT_EQ(joined.status, 303);
    // Set-Cookie carries attributes after the first semicolon. A browser sends back just the name
    // and value, so the rest is cut off.
    const QByteArray cookie = "Cookie: " + joined.header("Set-Cookie").split(';').value(0) + "\r\n";
    QSignalSpy reloaded(window.classRecords(),
                        &norvix::commands::ClassRecordsWindow::recordsReloaded);
    const auto answered =
        norvix::test::postHttp(port, "/api/run", cookie,
                               R"({"chain":"+1,$_【○】,$HISJS sDAT[1]=+1,"})", "application/json");
    ASSERT_EQ(answered.status, 200);
    // The class view rereads the history folder by itself once the record is written.
    const QAbstractItemModel *table = window.classRecords()->table()->model();
    const auto shows = [table] {
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->index(row, 0).data().toString() == u"花子"_s)
                return true;
        return false;
    };
    // The table is checked before each wait, because wait sees only signals that arrive while it
    // runs. It also turns the event loop, which the view needs to reload. Fifty waits of 100 ms
    // give it about five seconds.
    for (int i = 0; i < 50 && !shows(); ++i)
        reloaded.wait(100);
    EXPECT_TRUE(shows());
    // Pictures are saved only when NORVIX_SHOTS names a folder.
    if (const QString shots = qEnvironmentVariable("NORVIX_SHOTS"); !shots.isEmpty()) {
        QDir().mkpath(shots);
        window.grab().save(shots + u"/teacher-window.png"_s);
    }
}

} // namespace
