// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace norvix::platform {

// The encodings pages come in. Pages written on Windows are Shift_JIS (in practice its
// Windows form, CP932); newer pages are UTF-8, some with a byte order mark.
enum class TextEncoding { ShiftJis, Utf8, Utf8Bom };

// A text file as read, with the encoding it is written back in.
struct TextFile
{
    QString text;
    TextEncoding encoding = TextEncoding::ShiftJis;
    // True when some bytes did not decode in the chosen encoding (they became U+FFFD).
    bool hadDecodeErrors = false;
};

// The charset named by a <meta ... charset=...> in the first part of the bytes, if any
// that this program knows.
std::optional<TextEncoding> declaredEncoding(QByteArrayView bytes);
bool isValidUtf8(QByteArrayView bytes);

// BOM, else a declared charset, else valid UTF-8, else Shift_JIS.
TextEncoding detectEncoding(QByteArrayView bytes);

// Decodes bytes in the given encoding; a UTF-8 BOM is not part of the text.
QString decodeText(QByteArrayView bytes, TextEncoding encoding, bool *hadErrors = nullptr);
TextFile decodeTextFile(QByteArrayView bytes);

// Encodes text; a character the encoding cannot hold becomes a numeric character reference.
// Line ends are written as CR LF. Utf8Bom adds the byte order mark.
QByteArray encodeText(QStringView text, TextEncoding encoding);

// Only the CR LF conversion: lone LF becomes CR LF, existing CR LF stays.
QString withCrLf(QStringView text);
// The text as lines: every line end (CR LF, a lone CR or LF) as CR LF, the last line ended
// too; and those lines encoded.
QString asLines(QStringView text);
QByteArray encodeLines(QStringView text, TextEncoding encoding);

// Reads a whole file and decodes it. On failure returns nothing and sets error to a
// message for the user.
std::optional<TextFile> readTextFile(const QString &path, QString *error = nullptr);

// Writes text atomically (temporary file renamed over the old one) in the encoding.
bool writeTextFile(const QString &path, QStringView text, TextEncoding encoding,
                   QString *error = nullptr);

} // namespace norvix::platform
