// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/classrecords.h"

#include "platform/textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace norvix::commands {

namespace pf = norvix::platform;

namespace {

// Digit runs compare by their number, so that sDAT[2] stands before sDAT[10].
bool naturalLess(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            const QStringView na = QStringView(a).sliced(i, ei - i);
            const QStringView nb = QStringView(b).sliced(j, ej - j);
            const qsizetype la = na.size();
            const qsizetype lb = nb.size();
            // Leading zeros do not make a number larger.
            qsizetype sa = 0;
            qsizetype sb = 0;
            while (la - sa > 1 && na[sa] == u'0')
                ++sa;
            while (lb - sb > 1 && nb[sb] == u'0')
                ++sb;
            // With zeros skipped, the number with fewer digits is the smaller: 2 comes before 10
            // because 1 digit is less than 2. Nothing is converted to an integer, so long runs
            // cannot overflow.
            if (la - sa != lb - sb)
                return la - sa < lb - sb;
            const int c = na.sliced(sa).compare(nb.sliced(sb));
            if (c != 0)
                return c < 0;
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    // One text is used up here, and the one with characters left comes later: sDAT before sDAT2.
    if (a.size() - i != b.size() - j)
        return a.size() - i < b.size() - j;
    // Only texts equal but for leading zeros, such as a01 and a1, or identical ones get here. The
    // plain comparison keeps different keys from counting as equal in the sort.
    return a < b;
}

// Takes off one outer pair of quotes and leaves inner ones; a single quote character alone stays,
// as it cannot be both ends.
QString unquoted(const QString &value)
{
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        return value.mid(1, value.size() - 2);
    return value;
}

// Quotes a CSV field where needed. A text that a spreadsheet would take for a formula
// (=, +, -, @ first) gets an apostrophe first: learner names and record values are typed
// by pupils.
QString csvField(const QString &text)
{
    QString field = text;
    // Numbers are exempt, so -5 stays a number in the spreadsheet while -5a becomes '-5a.
    if (!field.isEmpty() && !recordNumber(field) &&
        (field[0] == u'=' || field[0] == u'+' || field[0] == u'-' || field[0] == u'@'))
        field.prepend(u'\'');
    if (field.contains(u',') || field.contains(u'"') || field.contains(u'\n') ||
        field.contains(u'\r')) {
        // Inner quotes are doubled before the outer pair is added, which must stay single: a,"b"
        // becomes "a,""b""".
        field.replace(u"\""_s, u"\"\""_s);
        field = u'"' + field + u'"';
    }
    return field;
}

} // namespace

// Reads with the C locale, so the decimal point does not depend on the user's settings. Empty
// text, words and non-finite values give none, which keeps one such entry from spoiling a whole
// column's sum.
std::optional<double> recordNumber(const QString &value)
{
    bool ok = false;
    const double number = QLocale::c().toDouble(value.trimmed(), &ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// None, not 0, when no row holds a number in the column: the sum starts to exist with the first
// number found.
std::optional<double> ClassRecords::total(qsizetype column) const
{
    std::optional<double> sum;
    for (const LearnerRow &row : rows) {
        if (const auto n = recordNumber(row.values.value(column)))
            sum = sum.value_or(0) + *n;
    }
    return sum;
}

// Divides by the count of numbers, not of rows: 3, an empty value and 5 give 4.
std::optional<double> ClassRecords::average(qsizetype column) const
{
    double sum = 0;
    int count = 0;
    for (const LearnerRow &row : rows) {
        if (const auto n = recordNumber(row.values.value(column))) {
            sum += *n;
            ++count;
        }
    }
    if (count == 0)
        return std::nullopt;
    return sum / count;
}

// Works in two passes, because the columns are known only once every file has been read. The first
// collects keys and each file's values, the second lays the values out in the sorted key order.
ClassRecords readClassRecords(const QString &historyFolder)
{
    ClassRecords records;
    std::vector<QHash<QString, QString>> entries;
    QDir folder(historyFolder);
    QFileInfoList files = folder.entryInfoList({u"*.txt"_s}, QDir::Files);
    // In the order of the names' characters, the same whatever the locale.
    std::sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.fileName().compare(b.fileName(), Qt::CaseInsensitive) < 0;
    });
    for (const QFileInfo &info : files) {
        LearnerRow row;
        row.learner = info.completeBaseName();
        row.path = info.filePath();
        QHash<QString, QString> values;
        QFile file(row.path);
        if (!file.open(QIODevice::ReadOnly)) {
            // A file that cannot be opened still gets its row, with the reason and empty values.
            row.error = file.errorString();
        } else {
            QString text = pf::decodeTextFile(file.readAll()).text;
            text.replace(u"\r\n"_s, u"\n"_s);
            // A carriage return left at a line's end would become part of the value and hide its
            // closing quote from unquoted.
            text.replace(u'\r', u'\n');
            for (const QString &line : text.split(u'\n')) {
                // The first "=" divides the line, so a=b=c gives key a and value b=c. Lines
                // without one, or with nothing before it, are skipped.
                const qsizetype at = line.indexOf(u'=');
                if (at < 1)
                    continue;
                const QString key = line.left(at);
                if (!values.contains(key) && !records.keys.contains(key))
                    records.keys.append(key);
                // A key repeated within a file keeps its last value but adds no second column.
                values.insert(key, unquoted(line.mid(at + 1)));
            }
        }
        records.rows.push_back(row);
        // Pushed together with the row, even after a failed open, since the second pass pairs both
        // lists by index.
        entries.push_back(values);
    }
    // Must come before the values are filled in, as their positions follow this order.
    std::sort(records.keys.begin(), records.keys.end(), naturalLess);
    for (size_t r = 0; r < records.rows.size(); ++r) {
        // A key the learner's file lacks yields an empty text, so every row is as wide as keys.
        for (const QString &key : std::as_const(records.keys))
            records.rows[r].values.append(entries[r].value(key));
    }
    return records;
}

QString formatRecordNumber(double value)
{
    double rounded = std::round(value * 100) / 100;
    if (rounded == 0)
        rounded = 0; // no "-0"
    // Two decimals are always written first, so the zeros cut are only those after the point:
    // 10.00 becomes 10, and 2.50 becomes 2.5.
    return QString::number(rounded, 'f', 2).remove(QRegularExpression(u"\\.?0+$"_s));
}

// One header line, one line per learner, then totals and averages, with the first column for names
// and labels.
QByteArray classRecordsCsv(const ClassRecords &records)
{
    QStringList lines;
    QStringList header{csvField(u"学習者"_s)}; // notr: the CSV file
    for (const QString &key : records.keys)
        header.append(csvField(key));
    lines.append(header.join(u','));
    for (const LearnerRow &row : records.rows) {
        QStringList fields{csvField(row.learner)};
        for (const QString &value : row.values)
            fields.append(csvField(value));
        lines.append(fields.join(u','));
    }
    QStringList totals{u"合計"_s};   // notr: the CSV file
    QStringList averages{u"平均"_s}; // notr: the CSV file
    for (qsizetype c = 0; c < records.keys.size(); ++c) {
        const auto t = records.total(c);
        const auto a = records.average(c);
        // A column without numbers gets an empty cell, which keeps later cells in their columns.
        // The formatted numbers hold no comma or quote and need no csvField.
        totals.append(t ? formatRecordNumber(*t) : QString());
        averages.append(a ? formatRecordNumber(*a) : QString());
    }
    lines.append(totals.join(u','));
    lines.append(averages.join(u','));
    // The leading bytes are the UTF-8 byte order mark, by which spreadsheets recognise the
    // encoding of the Japanese text.
    return "\xEF\xBB\xBF" + (lines.join(u"\r\n"_s) + u"\r\n"_s).toUtf8();
}

} // namespace norvix::commands
