#pragma once

#include <QString>

// Values the program takes from its environment. Each has a built-in default; an
// environment variable of the same purpose overrides it.
namespace norvix::platform::settings {

// The online help page opened when a folder has no help page of its own.
QString helpAddress();
// The help page shown in an empty works folder: a local page shipped with the program.
QString newFolderHelpPath();
// The page about the MicroWorlds EX browser plug-in.
QString pluginAddress();
// The agent name sent with downloads.
QString downloadAgentName();
// Address of a web search; "%1" stands for the percent-encoded words.
QString webSearchAddress();
// Outside programs: a command for each, empty when not set.
QString editorCommand();
QString paintCommand();
QString recorderCommand();
QString windowsRunnerCommand();

} // namespace norvix::platform::settings
