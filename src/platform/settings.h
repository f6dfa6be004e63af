// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// Values the program takes from its settings file (~/.config/norvix/norvix.conf, INI form)
// or its environment. Each has a built-in default; the file overrides the default and an
// environment variable of the same purpose, where set, overrides the file.
namespace norvix::platform::settings {

enum class Key {
    Editor,
    Paint,
    Recorder,
    WindowsRunner,
    HelpAddress,
    NewFolderHelp,
    PluginAddress,
    DownloadAgent,
    WebSearch,
    WindowScale,
    Language,
    JapaneseVoice,
};

struct KeyInfo
{
    Key key;
    QString fileKey;             // "group/name" in the settings file
    const char *environmentName; // wins over the file where set
    QString defaultValue;        // empty: nothing set (programs: look for common ones)
    bool isProgram = false;      // a command line whose first word is a program file
};

// Every setting, in the order the settings window shows them.
const QList<KeyInfo> &allKeys();
const KeyInfo &keyInfo(Key key);

// The user's settings file (XDG config folder).
QString filePath();

// The value in force: the environment, else the file, else the default.
QString value(Key key);
// The environment's value, empty when it does not set this key.
QString environmentValue(Key key);

// The settings file as a teacher edits it: values read, written back with every key the
// program does not know kept as it was. A damaged file (lines that are no settings) still
// gives every key its readable lines hold.
class SettingsFile final
{
public:
    enum class State { Missing, Ok, Damaged };

    explicit SettingsFile(const QString &path = filePath());

    State state() const { return m_state; }
    // What is wrong with a damaged file, for the user: the lines that are no settings
    // ("4 行目「paint gimp」"), or why it cannot be read.
    QString problem() const { return m_problem; }
    QString path() const { return m_path; }
    // The stored value, empty when the file does not hold it.
    QString value(Key key) const { return m_values.value(key); }
    // Any stored key ("group/name") as text.
    QString text(const QString &fileKey) const;

    // Stores values (an empty one removes its key), keeping every other readable key and
    // group, through writeFileAtomically. A damaged file is kept untouched unless
    // replaceDamaged; then it is first kept as damagedCopyPath() and its bad lines are left
    // out. Returns false with a message for the user in error when nothing was written.
    bool save(const QHash<Key, QString> &values, bool replaceDamaged, QString *error);
    bool store(const QHash<QString, QString> &values, bool replaceDamaged, QString *error);
    // Where a damaged file is kept when it is replaced: "<path>.damaged", else the first free
    // "<path>.damaged-2", "-3", …: an earlier copy is never written over.
    QString damagedCopyPath() const;
    // Where the last save kept the damaged file, empty when it kept none.
    QString keptAside() const { return m_keptAside; }

private:
    void read();

    QString m_path;
    State m_state = State::Missing;
    QString m_problem;
    QHash<Key, QString> m_values;
    QVariantMap m_stored;
    QString m_keptAside;
};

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
// The language the windows speak: "ja" (also when unset), "en", or "system" (the desktop's
// language). Read once at start.
QString language();
// The scale of the main window (1.0 is the design's size), when one is set.
std::optional<double> windowScale();

} // namespace norvix::platform::settings
