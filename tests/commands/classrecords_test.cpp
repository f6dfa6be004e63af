// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/classrecords.h"
#include "commands/classrecordswindow.h"

#include "platform/textcodec.h"
#include "support/testsupport.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::commands;
using norvix::test::readBytes;
using norvix::test::writeFile;
using norvix::test::writeSjis;

namespace {

// Three pupils' records as the record merge writes them (Shift_JIS, CR LF), with keys in
// different orders, a key only one of them has, a string value and a stray line.
class ClassRecordsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        writeSjis(history(), u"山田花子.txt"_s, u"sDAT[1]=3\r\nsDAT[10]=2\r\nsNAME=\"はい\"\r\n"_s);
        writeSjis(history(), u"佐藤太郎.txt"_s, u"sDAT[2]=-1\r\nsDAT[1]=1.5\r\nhello\r\n"_s);
        writeSjis(history(), u"鈴木一郎.txt"_s, u"sDAT[1]=-2\r\nsNAME=\"いいえ\"\r\n"_s);
        // Not a record: the lock file of a merge and a page.
        writeFile(history(), u".鈴木一郎.txt.lock"_s, "1");
        writeSjis(history(), u"view.html"_s, u"<html></html>"_s);
    }
    QString history() const { return dir.path() + u"/Book/history"_s; }

    QTemporaryDir dir;
};

// The cells as the table shows them, row by row, in the order on screen.
QList<QStringList> shownCells(const QTableView &view)
{
    const QAbstractItemModel *model = view.model();
    QList<QStringList> rows;
    QStringList header;
    for (int c = 0; c < model->columnCount(); ++c)
        header.append(model->headerData(c, Qt::Horizontal).toString());
    rows.append(header);
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model->columnCount(); ++c)
            row.append(model->index(r, c).data().toString());
        rows.append(row);
    }
    return rows;
}

TEST_F(ClassRecordsFixture, TableHasOneRowPerLearnerWithTotalsAndAverages)
{
    ClassRecordsWindow window(history());
    EXPECT_EQ(window.windowTitle(), u"クラスの記録"_s);
    // Learners in name order (Unicode order of the file names), keys in natural order.
    const QList<QStringList> expected{
        {u"学習者"_s, u"sDAT[1]"_s, u"sDAT[2]"_s, u"sDAT[10]"_s, u"sNAME"_s},
        {u"佐藤太郎"_s, u"1.5"_s, u"-1"_s, u""_s, u""_s},
        {u"山田花子"_s, u"3"_s, u""_s, u"2"_s, u"はい"_s},
        {u"鈴木一郎"_s, u"-2"_s, u""_s, u""_s, u"いいえ"_s},
        {u"合計"_s, u"2.5"_s, u"-1"_s, u"2"_s, u""_s},
        {u"平均"_s, u"0.83"_s, u"-1"_s, u"2"_s, u""_s},
    };
    EXPECT_EQ(shownCells(*window.table()), expected);

    // Sorting by a column in either order moves learners only: the totals and averages stay
    // at the bottom, and empty cells go last.
    QTableView &view = *window.table();
    view.sortByColumn(1, Qt::DescendingOrder);
    QList<QStringList> cells = shownCells(view);
    EXPECT_EQ(cells[1][0], u"山田花子"_s);
    EXPECT_EQ(cells[3][0], u"鈴木一郎"_s);
    EXPECT_EQ(cells[4][0], u"合計"_s);
    EXPECT_EQ(cells[5][0], u"平均"_s);
    view.sortByColumn(3, Qt::AscendingOrder);
    cells = shownCells(view);
    EXPECT_EQ(cells[1][0], u"山田花子"_s);
    EXPECT_EQ(cells[4][0], u"合計"_s);
    view.sortByColumn(3, Qt::DescendingOrder);
    cells = shownCells(view);
    EXPECT_EQ(cells[1][0], u"山田花子"_s);
    EXPECT_EQ(cells[5][0], u"平均"_s);
}

TEST_F(ClassRecordsFixture, CsvIsUtf8WithBomAndCrLf)
{
    ClassRecordsWindow window(history());
    const QString csv = dir.path() + u"/class.csv"_s;
    ASSERT_TRUE(window.exportCsv(csv));
    const QByteArray expected = "\xEF\xBB\xBF" + u"学習者,sDAT[1],sDAT[2],sDAT[10],sNAME\r\n"
                                                 "佐藤太郎,1.5,-1,,\r\n"
                                                 "山田花子,3,,2,はい\r\n"
                                                 "鈴木一郎,-2,,,いいえ\r\n"
                                                 "合計,2.5,-1,2,\r\n"
                                                 "平均,0.83,-1,2,\r\n"_s.toUtf8();
    EXPECT_EQ(readBytes(csv), expected);
    // Reading never touched the records.
    EXPECT_EQ(readBytes(history() + u"/山田花子.txt"_s),
              norvix::platform::encodeText(u"sDAT[1]=3\r\nsDAT[10]=2\r\nsNAME=\"はい\"\r\n"_s,
                                           norvix::platform::TextEncoding::ShiftJis));
}

// "印刷…" prints the table as sorted on screen, as text: a PDF printer stands in for the
// printer the dialog would choose.
TEST_F(ClassRecordsFixture, PrintsTheTableAsShown)
{
    ClassRecordsWindow window(history());
    window.table()->sortByColumn(1, Qt::DescendingOrder);
    const QString pdf = dir.path() + u"/class.pdf"_s;
    norvix::output::PrintDialogs dialogs;
    dialogs.printer = [pdf] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    };
    dialogs.choosePrinter = [](QPrinter &, QWidget *) { return true; };
    dialogs.choosePdfFile = [](QWidget *, const QString &) { return QString(); };
    window.setPrintDialogs(dialogs);
    window.findChild<QPushButton *>(u"printButton"_s)->click();

    QProcess text;
    text.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QStringList lines =
        QString::fromUtf8(text.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QStringList rows;
    // NFKC: the font's glyph names map some kanji to their radicals' code points.
    for (const QString &line : lines)
        rows.append(line.simplified().normalized(QString::NormalizationForm_KC));
    const auto at = [&rows](const QString &start) {
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (rows[i].startsWith(start))
                return i;
        return qsizetype(-1);
    };
    EXPECT_GE(at(u"学習者 sDAT[1] sDAT[2] sDAT[10] sNAME"_s), 0) << rows.join(u'\n').toStdString();
    // Learners in the order on screen, the totals and averages below them.
    EXPECT_LT(at(u"山田花子 3 2 はい"_s), at(u"佐藤太郎 1.5 -1"_s));
    EXPECT_LT(at(u"佐藤太郎 1.5 -1"_s), at(u"鈴木一郎 -2 いいえ"_s));
    EXPECT_LT(at(u"鈴木一郎 -2 いいえ"_s), at(u"合計 2.5 -1 2"_s));
    EXPECT_LT(at(u"合計 2.5 -1 2"_s), at(u"平均 0.83 -1 2"_s));
    EXPECT_GE(at(u"山田花子 3 2 はい"_s), 0) << rows.join(u'\n').toStdString();
}

TEST(ClassRecordsCsv, QuotesFieldsAndDefusesFormulas)
{
    ClassRecords records;
    records.keys = {u"a,b"_s};
    records.rows.push_back({u"=HYPERLINK(1)"_s, {}, {u"say \"hi\""_s}, {}});
    records.rows.push_back({u"-x"_s, {}, {u"-3"_s}, {}});
    EXPECT_EQ(classRecordsCsv(records), "\xEF\xBB\xBF" + u"学習者,\"a,b\"\r\n"
                                                         "'=HYPERLINK(1),\"say \"\"hi\"\"\"\r\n"
                                                         "'-x,-3\r\n"
                                                         "合計,-3\r\n"
                                                         "平均,-3\r\n"_s.toUtf8());
}

TEST(ClassRecords, ReadsEachFileInItsEncodingAndTheLastOfARepeatedKey)
{
    QTemporaryDir dir;
    writeFile(dir.path(), u"bom.txt"_s, "\xEF\xBB\xBFk=\xE6\x97\xA5\r\n");
    writeFile(dir.path(), u"utf8.txt"_s, "k=1\nk=2\n=3\n");
    const ClassRecords records = readClassRecords(dir.path());
    ASSERT_EQ(records.keys, QStringList{u"k"_s});
    ASSERT_EQ(records.rows.size(), 2u);
    EXPECT_EQ(records.rows[0].values, QStringList{u"日"_s});
    EXPECT_EQ(records.rows[1].values, QStringList{u"2"_s});
    EXPECT_TRUE(readClassRecords(dir.path() + u"/missing"_s).rows.empty());
}

TEST_F(ClassRecordsFixture, FollowsRecordsWrittenWhileOpen)
{
    ClassRecordsWindow window(history());
    QSignalSpy reloaded(&window, &ClassRecordsWindow::recordsReloaded);
    // An atomic rewrite of a record, as the merge does it, and a new learner.
    QString error;
    ASSERT_TRUE(norvix::platform::writeTextFile(history() + u"/佐藤太郎.txt"_s, u"sDAT[1]=4\r\n"_s,
                                                norvix::platform::TextEncoding::ShiftJis, &error));
    ASSERT_TRUE(reloaded.wait(5000));
    EXPECT_EQ(shownCells(*window.table())[1], (QStringList{u"佐藤太郎"_s, u"4"_s, u""_s, u""_s}));
    writeSjis(history(), u"高橋.txt"_s, u"sDAT[1]=1\r\n"_s);
    while (window.records().rows.size() < 4)
        ASSERT_TRUE(reloaded.wait(5000));
    EXPECT_EQ(shownCells(*window.table())[5], (QStringList{u"合計"_s, u"6"_s, u"2"_s, u""_s}));
}

TEST(ClassRecordsWindow, WatchesForTheFirstRecordOfABookWithoutHistory)
{
    QTemporaryDir dir;
    const QString history = dir.path() + u"/history"_s;
    ClassRecordsWindow window(history);
    EXPECT_EQ(window.table()->model()->rowCount(), 2); // the totals and averages alone
    QSignalSpy reloaded(&window, &ClassRecordsWindow::recordsReloaded);
    writeSjis(history, u"Norvix.txt"_s, u"sDAT[1]=1\r\n"_s);
    while (window.records().rows.empty())
        ASSERT_TRUE(reloaded.wait(5000));
    EXPECT_EQ(window.table()->model()->index(0, 0).data().toString(), u"Norvix"_s);
}

// A class of forty: the teacher has scrolled down to a pupil and selected two rows. A
// pupil's answer arrives through the server, as a new record sorted in above them and as a
// rewrite of a selected pupil's record: the selection, the current cell and the pupil at the
// top of the view stay as they were.
TEST(ClassRecordsWindow, KeepsTheTeachersPlaceWhenARecordArrives)
{
    QTemporaryDir dir;
    const QString history = dir.path() + u"/history"_s;
    const auto pupil = [](int n) { return u"生徒%1"_s.arg(n, 2, 10, QChar(u'0')); };
    for (int n = 1; n <= 40; ++n)
        writeSjis(history, pupil(n) + u".txt"_s, u"sDAT[1]=%1\r\n"_s.arg(n));
    ClassRecordsWindow window(history);
    window.resize(500, 300);
    window.show();
    QTableView &view = *window.table();
    const auto rowOf = [&view](const QString &learner) {
        for (int r = 0; r < view.model()->rowCount(); ++r)
            if (view.model()->index(r, 0).data() == learner)
                return r;
        return -1;
    };
    const auto selectedLearners = [&view] {
        QStringList names;
        for (const QModelIndex &index : view.selectionModel()->selectedRows())
            names.append(index.data().toString());
        names.sort();
        return names;
    };
    view.selectRow(rowOf(pupil(25)));
    view.selectionModel()->select(view.model()->index(rowOf(pupil(27)), 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view.selectionModel()->setCurrentIndex(view.model()->index(rowOf(pupil(27)), 1),
                                           QItemSelectionModel::NoUpdate);
    view.scrollTo(view.model()->index(rowOf(pupil(20)), 0), QAbstractItemView::PositionAtTop);
    ASSERT_EQ(view.indexAt(QPoint(0, 0)).data().toString(), pupil(20));
    ASSERT_EQ(selectedLearners(), (QStringList{pupil(25), pupil(27)}));

    QSignalSpy reloaded(&window, &ClassRecordsWindow::recordsReloaded);
    writeSjis(history, u"生徒00.txt"_s, u"sDAT[1]=0\r\n"_s);
    QString error;
    ASSERT_TRUE(norvix::platform::writeTextFile(history + u"/"_s + pupil(25) + u".txt"_s,
                                                u"sDAT[1]=99\r\n"_s,
                                                norvix::platform::TextEncoding::ShiftJis, &error));
    while (window.records().rows.size() < 41 ||
           view.model()->index(rowOf(pupil(25)), 1).data().toString() != u"99"_s)
        ASSERT_TRUE(reloaded.wait(5000));

    EXPECT_EQ(view.model()->index(0, 0).data().toString(), u"生徒00"_s);
    EXPECT_EQ(selectedLearners(), (QStringList{pupil(25), pupil(27)}));
    EXPECT_EQ(view.currentIndex().row(), rowOf(pupil(27)));
    EXPECT_EQ(view.currentIndex().column(), 1);
    EXPECT_EQ(view.indexAt(QPoint(0, 0)).data().toString(), pupil(20));
}

// On a network share no change notification arrives: the window looks at the folder
// now and then, and reads it again only when a record changed.
TEST(ClassRecordsWindow, FollowsAShareWithoutNotifications)
{
    QTemporaryDir dir;
    const QString history = dir.path() + u"/history"_s;
    writeSjis(history, u"生徒01.txt"_s, u"sDAT[1]=1\r\n"_s);
    ClassRecordsWindow window(history, nullptr,
                              {.gatherMs = 0, .lookMs = 50, .notifications = false});
    QSignalSpy reloaded(&window, &ClassRecordsWindow::recordsReloaded);
    EXPECT_FALSE(reloaded.wait(300)) << "read again with nothing changed";
    writeSjis(history, u"生徒02.txt"_s, u"sDAT[1]=2\r\n"_s);
    ASSERT_TRUE(reloaded.wait(5000));
    EXPECT_EQ(window.records().rows.size(), 2u);
    EXPECT_EQ(window.table()->model()->index(1, 0).data().toString(), u"生徒02"_s);
}

} // namespace
