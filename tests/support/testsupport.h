// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace norvix::test {

// Writes bytes to dir/relative, creating folders; returns the full path.
QString writeFile(const QString &dir, const QString &relative, const QByteArray &bytes);
// The same in Shift_JIS (CP932) or UTF-8, lone LF written as CR LF.
QString writeSjis(const QString &dir, const QString &relative, const QString &text);
QString writeUtf8(const QString &dir, const QString &relative, const QString &text);
QByteArray readBytes(const QString &path);
// A page with the given title element content and body, in Shift_JIS.
QByteArray sjisPage(const QString &title, const QString &body = QString());
// The folder of the source tree (for the sample textbook and resources).
QString sourceDir();
// Copies the files of folder from, with its subfolders, into folder to.
void copyFolder(const QString &from, const QString &to);

// Points XDG folders (data, config, cache, state) at a private temporary folder for the
// whole test run, and the new-folder help at the source tree's copy.
void isolateUserFolders(QTemporaryDir &home);

// The environment of a terminal without a display, in the given locale (LANG).
QProcessEnvironment terminalEnvironment(const QString &locale);

} // namespace norvix::test
