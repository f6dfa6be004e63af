// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace norvix::test {

// While it lives, the process reads files as an unprivileged user ("nobody") when it runs
// as root, so that folder permissions bind it as they bind a teacher; otherwise it stays
// itself. Every thread changes with it. The files it must read need to be open to others
// (openToOthers).
class AsUnprivilegedUser final
{
public:
    AsUnprivilegedUser();
    ~AsUnprivilegedUser();
    AsUnprivilegedUser(const AsUnprivilegedUser &) = delete;
    AsUnprivilegedUser &operator=(const AsUnprivilegedUser &) = delete;

    // False when it could not change user (then it runs as before).
    bool ok() const { return m_ok; }

private:
    bool m_dropped = false;
    bool m_ok = true;
};

// Lets others read path and pass through the folders above it, up to the temporary folder.
void openToOthers(const QString &path);

// Whether a folder made unreadable (mode 0) really cannot be listed now.
bool cannotList(const QString &folder);

} // namespace norvix::test
