// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The words on the command line that ask the program about itself instead of naming files
// to convert: "--help" ("-h") and "--version".
namespace norvix::app::commandline {

enum class Request { None, Help, Version };

Request requestIn(const QStringList &arguments);

// Japanese when the message locale (LC_ALL, else LC_MESSAGES, else LANG) is Japanese.
bool japaneseLocale();
QString helpText(bool japanese);
QString versionText();

// Prints the answer to standard output and returns the exit code when the command line
// asks for help or the version; nothing otherwise (start as usual).
std::optional<int> answer(int argc, char **argv);

} // namespace norvix::app::commandline
