// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>
#include <vector>

namespace norvix::platform {

// The system's CP932 converter (the Windows form of Shift_JIS that pages written on
// Windows hold) taken once into tables, so that converting a page costs a table look-up
// per character instead of a converter call. Bad bytes read as they read through the
// converter: one replacement character for a byte that starts no character, and the
// next byte read afresh.
class ShiftJisTables final
{
public:
    static constexpr int kInvalid = -1;

    // The tables of this process, made on first use.
    static const ShiftJisTables &get();

    // False when the system has no CP932 converter (the tables are then empty).
    bool isLoaded() const { return !pair.empty(); }

    // The UTF-16 unit of each byte standing alone, and of each lead and trail byte pair
    // whose lead stands for nothing alone; kInvalid where there is none.
    std::array<int, 256> single{};
    std::vector<int> pair;
    // The Shift_JIS bytes of each BMP character, length in the top byte; 0 for none (all
    // 0 when not loaded). Made on first use: reading pages needs only the tables above,
    // and asking the converter for every character takes longer than the rest together.
    const std::vector<quint32> &encoded() const;
    // The UTF-8 bytes of each character, length in the top byte; 0 for none.
    std::array<quint32, 256> singleUtf8{};
    std::array<quint32, 256> singleFoldedUtf8{}; // ASCII letters upper-cased
    std::vector<quint32> pairUtf8;
    quint32 replacementUtf8 = 0;
    // A byte that is a character of its own wherever it stands: the next byte starts one.
    std::array<bool, 256> resync{};
    struct Token
    {
        char16_t ch;
        uchar length;
        uchar bytes[2];
    };
    std::vector<Token> byChar; // every decodable byte sequence, by the character it gives

    // The length of the character that starts at p (1 for a bad byte).
    qsizetype charLength(const uchar *p, const uchar *end) const
    {
        if (singleUtf8[*p] != 0 || p + 1 >= end || pairUtf8[size_t(*p) * 256 + p[1]] == 0)
            return 1;
        return 2;
    }

private:
    ShiftJisTables();
};

// Shift_JIS bytes as text; hadErrors tells whether some bytes became U+FFFD.
QString shiftJisToText(QByteArrayView bytes, bool *hadErrors = nullptr);

// Shift_JIS bytes as UTF-8; foldAscii upper-cases ASCII letters on the way.
QByteArray shiftJisToUtf8(QByteArrayView bytes, bool foldAscii = false);

// Text as Shift_JIS bytes; a character Shift_JIS cannot hold, a lone surrogate included,
// becomes a numeric character reference. AsWritten keeps the line ends as they stand; CrLf
// writes every one (CR LF, a lone CR or LF) as CR LF and ends the last line too.
enum class LineEnds { AsWritten, CrLf };
QByteArray textToShiftJis(QStringView text, LineEnds lineEnds = LineEnds::AsWritten);

// Appends the Shift_JIS bytes of one character, or its numeric character reference.
void appendShiftJis(QByteArray &out, char32_t c);

} // namespace norvix::platform
