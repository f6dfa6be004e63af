// SPDX-License-Identifier: GPL-3.0-or-later
#include "navigation/tagtitle.h"

#include "navigation/textconversions.h"
#include "platform/sjistext.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace norvix::navigation {

// Turns a page title into what its tag shows, and works out how far apart the tags stand. A title
// is unescaped, then loses its quoted picture name, then its hint, and is split at "#" last; each
// caption line is then fitted to the tag's width. Nothing is kept between calls.
QString FitTagText(const QString &s, int tagTextWidth)
{
    QString text = s;
    const int width = platform::sjisWidth(text);
    if (width < 16)
        text += QString(16 - width, u' ');
    // Take every character that starts within the first tagTextWidth bytes.
    int used = 0;
    qsizetype i = 0;
    while (i < text.size() && used < tagTextWidth) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
        const char32_t c = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        used += platform::sjisCharWidth(c);
        i += pair ? 2 : 1;
    }
    text.truncate(i);
    return text;
}

// The order matters: in "3#Sum?why #2" the second "#" belongs to the hint. A lone quote stays in
// the caption, while text before a quoted name is dropped.
TagFace tagFaceFromTitle(const QString &title, int tagTextWidth)
{
    TagFace face;
    QString text = UnescapeTitle(title);
    const qsizetype q1 = text.indexOf(u'"');
    if (q1 >= 0) {
        const qsizetype q2 = text.indexOf(u'"', q1 + 1);
        if (q2 >= 0) {
            face.pictureName = text.mid(q1 + 1, q2 - q1 - 1);
            text = text.mid(q2 + 1);
        }
    }
    const qsizetype question = text.indexOf(u'?');
    if (question >= 0) {
        face.hint = text.mid(question + 1);
        face.hasHint = true;
        text.truncate(question);
    }
    const qsizetype hash = text.indexOf(u'#');
    if (hash >= 0)
        face.caption = FitTagText(text.left(hash), tagTextWidth) + u"\r\n"_s +
                       FitTagText(text.mid(hash + 1), tagTextWidth);
    else
        face.caption = FitTagText(text, tagTextWidth);
    return face;
}

TagPicture tagPictureFor(const QString &pictureName, bool fileExists)
{
    if (pictureName.isEmpty())
        return TagPicture::None;
    if (fileExists)
        return TagPicture::File;
    return pictureName.size() == 1 ? TagPicture::SingleCheck : TagPicture::DoubleCheck;
}

// Ten tags in 600 px at 28 leave 292 px, shared among eleven gaps: pitch 54. Thirty tags leave
// nothing and stay at 28. The extra one also keeps the divisor above zero for no pages.
int tagPitch(int pageCount, int paneHeight, int smallest)
{
    smallest = std::max(28, smallest);
    const int space = paneHeight - (pageCount + 1) * smallest;
    return space > 0 ? smallest + space / (pageCount + 1) : smallest;
}

} // namespace norvix::navigation
