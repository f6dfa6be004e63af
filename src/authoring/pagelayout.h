// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <array>

// The editor page layout: a page cut into the pieces the page editor shows and the pieces
// it keeps, and put together again.
namespace norvix::authoring {

// The fields of the page editor, by the names of its controls. Multi-line texts use CR LF.
struct EditorFields
{
    QString Edit1;    // main title
    QString Edit5;    // title second line
    QString Edit6;    // title help
    QString Edit4;    // comment
    QString ETAGH1;   // H1 opening tag
    QString Memo4;    // H1 text
    QString ETAGH2;   // H2 opening tag
    QString Memo5;    // H2 text
    QString ETAGSRC1; // opening tag of picture slot 1
    QString Edit7;    // content of picture slot 1 (the IMG tag)
    QString Memo1;    // text slot 2
    QString ETAGSRC2; // opening tag of picture slot 3
    QString Edit8;    // content of picture slot 3
    QString Memo2;    // text slot 4
    QString ETAGSRC3; // object block DIV tag
    QString Edit9;    // OBJECT start tag
    QString Edit2;    // PARAM tag
    QString Edit3;    // EMBED element through "</OBJECT>"
    QString Memo3;    // object block text

    // What the editor shows beside the fields: the pictures of the two picture slots (full
    // paths, empty for none) and the project file name.
    QString preview1;
    QString preview2;
    QString Label2;

    bool operator==(const EditorFields &) const = default;
};

// The page text up to its title, the title text and the text after it.
struct PageStart
{
    QString head;
    QString title;
    QString remaining;
};
PageStart cutHeadAndTitle(const QString &text);
// head + the title element + remaining.
QString joinHeadAndTitle(const QString &head, const QString &title, const QString &remaining);

// A title cut into the kept prefix (a picture name or check mark in double quotes, with any
// text before it) and the three parts the editor shows, still escaped.
struct TitleParts
{
    QString prefix;
    QString main;
    QString second;
    QString help;
};
TitleParts splitTitle(const QString &title);
// The title from the prefix and the editor's three fields (unescaped texts).
QString buildTitle(const QString &prefix, const QString &main, const QString &second,
                   const QString &help);

// The title after the tag menu's check command: a ".bmp" title stays, a title with a
// quoted prefix loses it, any other gets the check mark (an empty title first becomes the
// title shown on the tag, titleListEntry).
QString toggledCheckTitle(const QString &title, const QString &titleListEntry);

// The check mark the tag menu puts in front of a title.
inline constexpr QStringView kCheckMark = u"\"!\"";

struct PageLayout
{
    QString head;
    QString titlePrefix;
    QString bodyStart;
    QString beforeComment;
    QString beforeH1;
    QString beforeH2;
    std::array<QString, 4> slotBefore;
    // Opening tags of the text slots 2 and 4 (the picture slots' tags are fields).
    QString textTag2 = QStringLiteral("<P>");
    QString textTag4 = QStringLiteral("<P>");
    QString beforeObject;
    QString rest;
    EditorFields fields;
};

// Cuts a page (its line ends as normalizeLineEnds gives them) into the layout. folder,
// ending with "/", is where the pictures of the previews are looked for.
PageLayout readPageLayout(const QString &text, const QString &folder = QString());
// The page from the kept pieces and the fields.
QString writePageLayout(const PageLayout &layout);

} // namespace norvix::authoring
