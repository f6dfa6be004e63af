// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace norvix::search {

// How the hit list shows a page title: as its tag shows it, on one line. The second line
// and the hint stay out, "&lt;" reads "<"; the picture name is shown as a picture beside
// the text, if at all.
struct HitFace
{
    QString text;
    QString pictureName; // empty when the title names no picture
};
HitFace hitFace(const QString &title);

} // namespace norvix::search
