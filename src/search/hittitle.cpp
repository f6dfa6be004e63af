// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/hittitle.h"

#include "navigation/tagtitle.h"

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace norvix::search {

HitFace hitFace(const QString &title)
{
    // The tag's own reading of the title, with room for the whole first line.
    const navigation::TagFace face =
        navigation::tagFaceFromTitle(title, std::numeric_limits<int>::max());
    HitFace hit;
    hit.pictureName = face.pictureName;
    const qsizetype lineEnd = face.caption.indexOf(u"\r\n"_s);
    const auto trimmed = [](QString line) {
        // Tags pad short captions to their width.
        while (line.endsWith(u' '))
            line.chop(1);
        return line;
    };
    hit.text = trimmed(face.caption.left(lineEnd));
    // A title with only a second line would show as an empty row.
    if (hit.text.isEmpty() && lineEnd >= 0)
        hit.text = trimmed(face.caption.mid(lineEnd + 2));
    return hit;
}

} // namespace norvix::search
