// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// The INI text of a settings file and the keys it holds, read and written by Qt's own INI
// code (QSettings) on a private copy: QSettings hides write errors and reads a file it
// keeps in a cache, so the file that matters is read and written by the program itself.
namespace norvix::platform::ini {

// A line that is not INI text: neither blank, a comment, "[section]" nor "key=value", or
// not UTF-8 text. number counts from 1.
struct BadLine
{
    int number = 0;
    QString text;
};

QList<BadLine> badLines(const QByteArray &bytes);

// Every key ("group/name") the INI text holds and its value, the bad lines left out.
// Nothing, with the reason in error, when no private copy can be made.
std::optional<QVariantMap> read(const QByteArray &bytes, QString *error = nullptr);

// INI text holding exactly values. Nothing, with the reason in error, when it cannot be made.
std::optional<QByteArray> write(const QVariantMap &values, QString *error = nullptr);

} // namespace norvix::platform::ini
