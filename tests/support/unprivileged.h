// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <functional>

namespace norvix::test {

// Runs check where file permissions bind, and returns what it returned. As root, check runs
// on a thread of its own without the capabilities that override file permissions (its
// files stay root's, so the owner's bits decide); the thread pool is emptied before and
// after, so that the pool threads it uses are started from that thread and lack them too.
// Otherwise check runs here.
QStringList whereFilePermissionsBind(const std::function<QStringList()> &check);

} // namespace norvix::test
