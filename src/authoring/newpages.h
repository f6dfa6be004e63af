// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "authoring/authoringhost.h"
#include "navigation/levelstack.h"

#include <QString>

// New pages of the current folder: a blank page, and the summary of the checked tags.
namespace norvix::authoring {

// The style block every generated page carries in its head, 19 lines, each ended by CR LF.
QString StyleBlock();

// The text of a new blank page (Shift_JIS head, empty title, empty body), CR LF line ends.
QString blankPageText();

// "白紙作成" (Panel5MouseDown): asks for a name proposed as TXT<n>.html, writes a blank page
// and reloads the level.
void NewBlankPage(navigation::LevelStack &levels, AuthoringHost &host);

// "合体" (Panel6MouseDown): joins the bodies of the checked tags' pages, quiz answers
// blanked and "[]" marks numbered, into まとめ<n>.html and reloads the level.
void MergeCheckedPages(navigation::LevelStack &levels, AuthoringHost &host);

} // namespace norvix::authoring
