// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

namespace norvix::test {

// A control of a window, found as a user tells it apart: by its role name.
template <class T> T *control(const QObject &window, const char *name)
{
    return window.findChild<T *>(QString::fromLatin1(name));
}

} // namespace norvix::test
