// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace norvix::navigation {

// A caption line cut to the tag's width in Shift_JIS bytes: padded with blanks to 16
// bytes, then its first width bytes, one more when a double-byte character starts at
// the last of them.
QString FitTagText(const QString &s, int tagTextWidth);

// What a page title makes of its tag: "picture"line 1#line 2?hint, each part optional.
struct TagFace
{
    QString caption; // one line, or two joined by "\r\n"
    QString hint;
    bool hasHint = false;
    QString pictureName; // empty when the title names no picture
};
TagFace tagFaceFromTitle(const QString &title, int tagTextWidth);

// Which picture a tag shows for its picture name.
enum class TagPicture { None, File, SingleCheck, DoubleCheck };
TagPicture tagPictureFor(const QString &pictureName, bool fileExists);

// Distance between the tops of two tags: few tags fill the pane, leaving one pitch free
// below; many stand smallest (at least 28) px apart and the pane scrolls. smallest is
// what the captions' font needs, so that a caption is never cut.
int tagPitch(int pageCount, int paneHeight, int smallest = 28);

} // namespace norvix::navigation
