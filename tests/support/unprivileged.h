#pragma once

#include <QStringList>

#include <functional>

namespace norvix::test {

// Runs check where file permissions bind, and returns what it returned. As root, that is a
// child process whose capabilities no longer override file permissions (its files stay
// root's, so the owner's bits decide); it reports back through a pipe and ends without
// running anything of the test's. Otherwise check runs here. Empty with a test failure
// when the child could not report.
QStringList whereFilePermissionsBind(const std::function<QStringList()> &check);

} // namespace norvix::test
