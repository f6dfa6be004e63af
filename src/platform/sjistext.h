// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// Width and letter-case rules that the program's texts follow: widths are those of the
// text in Shift_JIS (1 for ASCII and half-width katakana, 2 for everything else) and only
// ASCII letters change case.
namespace norvix::platform {

int sjisCharWidth(char32_t c);
int sjisWidth(QStringView text);
// The longest start of text whose width is at most maxWidth; never splits a character.
QString leftBySjisWidth(QStringView text, int maxWidth);

QString asciiUpper(QStringView text);
QString asciiLower(QStringView text);
bool asciiEqualsIgnoringCase(QStringView a, QStringView b);
// Position of needle in haystack ignoring ASCII case, from `from`; -1 when absent.
qsizetype asciiIndexOf(QStringView haystack, QStringView needle, qsizetype from = 0);

} // namespace norvix::platform
