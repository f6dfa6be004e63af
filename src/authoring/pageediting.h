// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "authoring/authoringhost.h"
#include "navigation/levelstack.h"

// The tag menu's page commands on the current page of the top level.
namespace norvix::authoring {

// "[ ]  ページの修正": reads the page into the editor layout, shows the editor and writes
// the page back as the editor was closed (plainly or with the quiz script).
void EditPage(navigation::LevelStack &levels, AuthoringHost &host);

// "！  タグチェックのオン，オフ": sets or clears the check mark of the page's title.
void ToggleTagCheck(navigation::LevelStack &levels, AuthoringHost &host);

} // namespace norvix::authoring
