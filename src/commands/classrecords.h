// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The class's results in one table: every learner record of a history folder read side by
// side, with totals and averages per key. Read-only: nothing here writes a record.
namespace norvix::commands {

// One learner's record file.
struct LearnerRow
{
    QString learner; // the file's name without ".txt"
    QString path;
    // One value per key of the table (empty where the record has no such key), string
    // values without their double quotes.
    QStringList values;
    QString error; // non-empty when the file could not be read
};

// A value as a number, when it is one (a leading sign allowed).
std::optional<double> recordNumber(const QString &value);

// The table of a history folder.
struct ClassRecords
{
    QStringList keys; // every key of any record, in natural order (sDAT[2] before sDAT[10])
    std::vector<LearnerRow> rows; // in order of learner name

    // The sum of the numeric values of column key, none when no learner has a number there.
    std::optional<double> total(qsizetype column) const;
    std::optional<double> average(qsizetype column) const;
};

// Reads every "*.txt" of historyFolder, each in its own encoding (a byte order mark, else
// valid UTF-8, else Shift_JIS). Lines are read as the record merge reads them: key=value
// split at the first "=", other lines left out; of a key written twice the last value
// counts, as in the page script that includes the file.
ClassRecords readClassRecords(const QString &historyFolder);

// A number as the table shows it: up to two decimals, no trailing zeros.
QString formatRecordNumber(double value);

// The table as CSV for spreadsheet programs: UTF-8 with a byte order mark, CR LF line ends,
// a header row, one row per learner, then the totals ("合計") and averages ("平均").
QByteArray classRecordsCsv(const ClassRecords &records);

} // namespace norvix::commands
