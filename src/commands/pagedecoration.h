// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/commandtypes.h"

#include <QString>
#include <QStringList>

namespace norvix::navigation {
class LevelStack;
}

// What a loaded page's body HTML (as the engine serialises it: small-letter attribute
// names, double-quoted values) tells the main window.
namespace norvix::commands {

// A page with a link command mentioning a feedback mark: an href value holding both
// "$" and "【".
bool IsQuizPage(const QString &bodyHtml);
// A quiz page keeps its scroll bars when its body holds "SCROLL".
bool KeepsScrollBars(const QString &bodyHtml);
// Only the first "&amp;" becomes "&"; later ones stay.
QString ReplaceFirstAmp(const QString &bodyHtml);

// The links of a link page ("【リンク】" without "NOTLINK").
struct LinkPage
{
    bool isLinkPage = false;
    // First pass (href= in any case): the number of links and the last one, its target
    // made absolute against the page's folder.
    int count = 0;
    QString lastTarget;
    QString lastText;
    // Second pass (href= in small letters): the entries of the new level; relative
    // targets of a web page are made absolute against its folder.
    QStringList targets;
    QStringList texts;
};
LinkPage ParseLinkPage(const QString &bodyHtml, const QString &address);
// Whether the single link of a link page is a command ("/$" or "\$").
bool IsCommandTarget(const QString &target);

// The "はじめ" button for the level stack: the way back to the level above.
BackButton BackButtonLabel(const navigation::LevelStack &levels);

// The voice note of the page whose address is pageAddress, in the level folder: the page's
// file name (escapes such as "%20" decoded) with ".wav" and without its order prefix.
QString RecordingPath(const QString &pageAddress, const QString &levelFolder);
// Every name the page's voice note may have: books made by the original rule took the name
// from the address, its blanks as "%20" ("my%20page.wav"), so that name comes first where
// it differs; RecordingPath, where new recordings go, is last.
QStringList RecordingPaths(const QString &pageAddress, const QString &levelFolder);

// The other pages of folder whose voice note is the same file as that of the page named
// pageFile (03_intro.html and 05_intro.html both use intro.wav).
QStringList PagesSharingRecording(const QString &folder, const QString &pageFile);

} // namespace norvix::commands
