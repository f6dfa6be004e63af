// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace norvix::test {

// A quiz page's markup with two questions.
extern const QString kBothQuestions;

// A textbook with one problem of each kind the checker knows, each in a page of its own:
// 01_refs.html (references, GO, DIR, brackets), 02_quiz.html (a question typed in after its
// script was made, kBothQuestions once regenerated), 03_markup.html, 04_bytes.html,
// 05_declared.html, 05_title.html, 06_/07_voice.html, old.bmp, 08_hidden.html, lost/01_back.html (a
// RETURN no GOSUB reaches).
void makeBrokenBook(const QString &works);
// The same kinds of content, all sound: a fresh quiz, GO, GOSUB and RETURN, DIR, a
// conditional, a record.
void makeSoundBook(const QString &works);

} // namespace norvix::test
