// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "app/pagepane.h"
#include "browser/browser.h"
#include "navigation/tagbutton.h"
#include "navigation/tagpane.h"
#include "session/booksession.h"
#include "support/browserscript.h"
#include "support/eventwait.h"
#include "support/mainwindowstart.h"
#include "support/testsupport.h"
#include "support/windowcontrols.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using norvix::app::MainWindow;
using norvix::browser::Browser;
using norvix::test::control;
using norvix::test::waitFor;
using norvix::test::writeFile;

namespace {

// The first bytes of each kind as the programs that make them write them.
const QByteArray kCompound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
const QByteArray kAsf("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
const QByteArray kPdf("%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n"
                      "%%EOF\n");

struct Kind
{
    QString name;
    QByteArray bytes;
};

// A book whose document pages are made by dropping the files on the tags, as a teacher
// makes them; the desktop records what it is asked to open.
class LinkedFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid() && m_files.isValid());
        writeFile(works(), u"x1.htm"_s, norvix::test::sjisPage(u"one"_s));
    }
    void TearDown() override { norvix::test::closeMainWindow(m_form); }

    QString works() const { return m_dir.path() + u"/Biology"_s; }
    void start()
    {
        m_form = std::make_unique<MainWindow>(
            norvix::test::launcherStart(m_dir.path(), u"Biology.norvix"_s));
        m_form->setDesktop(norvix::test::recordingDesktop(m_opened, m_openerWorks));
        ASSERT_TRUE(norvix::test::startAndWaitForFirstPage(*m_form));
    }
    // Drops the files on the tags, each last written a second after the one before, so
    // that each gets a page of its own; returns the names of the copies.
    QStringList dropFiles(const QList<Kind> &kinds)
    {
        QMimeData data;
        QList<QUrl> urls;
        QStringList copies;
        for (qsizetype i = 0; i < kinds.size(); ++i) {
            const QString path = writeFile(m_files.path(), kinds[i].name, kinds[i].bytes);
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadWrite));
            const QDateTime when(QDate(2009, 7, 5), QTime(14, 3, int(i)));
            EXPECT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
            urls << QUrl::fromLocalFile(path);
            copies << when.toString(u"yyyy-MM-dd-hhmmssMM"_s) + u'.' +
                          QFileInfo(path).suffix().toLower();
        }
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tags(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tags(), &dropped);
        return copies;
    }
    // Shows the page made for copy with its tag and clicks its link with the mouse.
    void clickLinkOfPageFor(const QString &copy)
    {
        const QString pageName = QFileInfo(copy).completeBaseName() + u".html"_s;
        const qsizetype index = m_form->session().levels().top().pages.indexOf(pageName);
        ASSERT_GE(index, 0) << pageName.toStdString();
        QTest::mousePress(tags()->button(int(index)), Qt::LeftButton);
        ASSERT_TRUE(shows(pageName));
        QVariant at;
        ASSERT_TRUE(norvix::test::runScriptAndWait(
            pageBrowser(),
            u"(function () { var r = document.links[0].getBoundingClientRect();"
            u" return [r.left + r.width / 2, r.top + r.height / 2, document.links[0].textContent];"
            u" })()"_s,
            m_form.get(), &at));
        const QVariantList point = at.toList();
        ASSERT_EQ(point.size(), 3);
        EXPECT_EQ(point[2].toString(), copy);
        QTest::mouseClick(pageBrowser()->view()->focusProxy(), Qt::LeftButton, {},
                          QPoint(point[0].toInt(), point[1].toInt()));
    }
    bool shows(const QString &ending) const
    {
        return waitFor([&] {
            return !pageBrowser()->isLoading() && pageBrowser()->LocationURL().endsWith(ending);
        });
    }
    // The text of the message the window shows next: a message box or the message bar over
    // the page (either closed here).
    QString nextMessage()
    {
        QString text;
        waitFor([&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                text = box->text();
                box->close();
            } else if (!norvix::test::shownMessage(*m_form).isEmpty()) {
                text = norvix::test::shownMessage(*m_form);
                QTest::mouseClick(control<QWidget>(*m_form, "messageBar"), Qt::LeftButton, {},
                                  QPoint(4, 4));
            }
            return !text.isEmpty();
        });
        return text;
    }
    Browser *pageBrowser() const { return control<Browser>(*m_form, "pageBrowser"); }
    norvix::navigation::TagPane *tags() const
    {
        return control<norvix::navigation::TagPane>(*m_form, "tagPane");
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_files; // the file manager's folder
    std::unique_ptr<MainWindow> m_form;
    QList<QUrl> m_opened;
    bool m_openerWorks = true;
};

} // namespace

// The link of a document page hands the copy beside the page to the desktop, which
// opens it with the program for its kind; the page stays and nothing is downloaded.
TEST_F(LinkedFileTest, ADocumentPageLinkOpensItsFileInPlace)
{
    start();
    const QStringList copies = dropFiles({{u"report.pdf"_s, kPdf},
                                          {u"notes.doc"_s, kCompound + QByteArray(500, '\0')},
                                          {u"sums.xls"_s, kCompound + QByteArray(500, '\1')},
                                          {u"essay.jtd"_s, kCompound + QByteArray(500, '\2')},
                                          {u"clip.wmv"_s, kAsf + QByteArray(500, '\0')}});
    for (const QString &copy : copies) {
        SCOPED_TRACE(copy.toStdString());
        m_opened.clear();
        clickLinkOfPageFor(copy);
        ASSERT_TRUE(waitFor([&] { return !m_opened.isEmpty(); }));
        EXPECT_EQ(m_opened, QList<QUrl>{QUrl::fromLocalFile(works() + u'/' + copy)});
        QTest::qWait(200);
        EXPECT_EQ(m_opened.size(), 1);
        EXPECT_TRUE(
            pageBrowser()->LocationURL().endsWith(QFileInfo(copy).completeBaseName() + u".html"_s));
    }
}

TEST_F(LinkedFileTest, AFileNothingCanOpenIsNamedInAMessage)
{
    m_openerWorks = false;
    start();
    const QStringList copies = dropFiles({{u"sums.xls"_s, kCompound + QByteArray(500, '\1')}});
    clickLinkOfPageFor(copies[0]);
    const QString message = nextMessage();
    EXPECT_TRUE(message.contains(copies[0]) && message.contains(u"開けません"_s))
        << message.toStdString();
    EXPECT_EQ(m_opened.size(), 1);
}

// A program or a desktop entry beside a page does not start from a plain link.
TEST_F(LinkedFileTest, AProgramLinkedFromAPageIsNotStarted)
{
    const QString tool = writeFile(works(), u"tool"_s,
                                   "\x7f"
                                   "ELF\2\1\1");
    ASSERT_TRUE(QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner));
    writeFile(works(), u"run.desktop"_s, "[Desktop Entry]\nType=Application\nExec=tool\n");
    writeFile(works(), u"x1.htm"_s,
              norvix::test::sjisPage(
                  u"one"_s, u"<a href=\"tool\">tool</a> <a href=\"run.desktop\">run</a>"_s));
    start();
    for (const QString &name : {u"tool"_s, u"run.desktop"_s}) {
        SCOPED_TRACE(name.toStdString());
        QVariant at;
        ASSERT_TRUE(norvix::test::runScriptAndWait(
            pageBrowser(),
            u"(function () { var r = document.querySelector('a[href=\"%1\"]')"
            u".getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()"_s
                .arg(name),
            m_form.get(), &at));
        const QVariantList point = at.toList();
        ASSERT_EQ(point.size(), 2);
        QTest::mouseClick(pageBrowser()->view()->focusProxy(), Qt::LeftButton, {},
                          QPoint(point[0].toInt(), point[1].toInt()));
        const QString message = nextMessage();
        EXPECT_TRUE(message.contains(u"「%1」はプログラム"_s.arg(name))) << message.toStdString();
        EXPECT_TRUE(m_opened.isEmpty());
        control<norvix::app::PagePane>(*m_form, "pagePane")->endNotice();
    }
}
