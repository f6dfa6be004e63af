// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings.h"
#include "platform/logfile.h"

#include "platform/files.h"
#include "platform/inifile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <unistd.h>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace norvix::platform::settings {

// Finds the value of a setting in the environment, the settings file or the built-in defaults, and
// edits that file. The table here ties each Key to its names and default, and both value() and
// SettingsFile go by it. SettingsFile keeps everything it could read in m_stored, including keys
// the program does not know, and the non-empty known ones in m_values. store() reads the file
// again, merges the changes into m_stored, writes the result and reads once more, so the object
// shows what is on disk.
const QList<KeyInfo> &allKeys()
{
    static const QList<KeyInfo> keys = {
        {Key::Editor, u"programs/editor"_s, "NORVIX_EDITOR", {}, true},
        {Key::Paint, u"programs/paint"_s, "NORVIX_PAINT", {}, true},
        {Key::Recorder, u"programs/recorder"_s, "NORVIX_RECORDER", {}, true},
        {Key::WindowsRunner, u"programs/windowsRunner"_s, "NORVIX_WINDOWS_RUNNER", {}, true},
        // No help address until the school sets one: the help button then only says so.
        {Key::HelpAddress, u"addresses/help"_s, "NORVIX_HELP_ADDRESS", {}},
        {Key::NewFolderHelp, u"addresses/newFolderHelp"_s, "NORVIX_NEW_FOLDER_HELP", {}},
        {Key::PluginAddress, u"addresses/plugin"_s, "NORVIX_PLUGIN_ADDRESS",
         u"https://norvix.example.org/microworlds-plugin/"_s},
        {Key::WebSearch, u"addresses/webSearch"_s, "NORVIX_WEB_SEARCH",
         u"https://www.google.com/search?q=%1"_s},
        {Key::DownloadAgent, u"network/downloadAgent"_s, "NORVIX_DOWNLOAD_AGENT", u"Norvix"_s},
        {Key::WindowScale, u"window/scale"_s, "NORVIX_SCALE", {}},
        {Key::Language, u"window/language"_s, "NORVIX_LANGUAGE", {}},
        // An Open JTalk voice file (.htsvoice) that reads Japanese in place of espeak-ng.
        {Key::JapaneseVoice, u"reading/japaneseVoice"_s, "NORVIX_JTALK_VOICE", {}},
    };
    return keys;
}

// Searches the table from the start. A Key without a row there runs into Q_UNREACHABLE, which is
// undefined behaviour, so a new Key needs its row at the same time.
const KeyInfo &keyInfo(Key key)
{
    for (const KeyInfo &info : allKeys()) {
        if (info.key == key)
            return info;
    }
    Q_UNREACHABLE();
}

QString filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           u"/norvix/norvix.conf"_s;
}

QString environmentValue(Key key)
{
    return qEnvironmentVariable(keyInfo(key).environmentName);
}

// Unless the environment answers, the file is read anew at each call, so a change saved meanwhile
// is seen without a restart. An empty variable or an empty stored text counts as not set and falls
// through to the next source.
QString value(Key key)
{
    if (QString fromEnvironment = environmentValue(key); !fromEnvironment.isEmpty())
        return fromEnvironment;
    const SettingsFile file;
    if (file.state() == SettingsFile::State::Damaged) {
        // Kept for the life of the process: the many lookups of a running program give one warning
        // between them, not one each.
        static bool reported = false;
        if (!reported) {
            reported = true;
            qCWarning(norvix::platform::logfile::programLog).noquote()
                << QCoreApplication::translate(
                       "norvix::platform",
                       "設定ファイル %1 の一部が壊れています（%2）。読める設定だけを使います。")
                       .arg(file.path(), file.problem());
        }
    }
    if (QString stored = file.value(key); !stored.isEmpty())
        return stored;
    return keyInfo(key).defaultValue;
}

SettingsFile::SettingsFile(const QString &path) : m_path(path)
{
    read();
}

namespace {

QString textOf(const QVariant &stored)
{
    // An unquoted value holding commas comes back as a list.
    if (stored.typeId() == QMetaType::QStringList)
        return stored.toStringList().join(u',');
    return stored.toString();
}

// Names at most three lines and counts the rest: five bad lines give three entries and "ほか 2 行".
// No bad lines give an empty text, which read() takes to mean that the file is in order.
QString describe(const QList<ini::BadLine> &lines)
{
    QStringList parts;
    for (const ini::BadLine &line : lines) {
        if (parts.size() == 3) {
            parts << QCoreApplication::translate("norvix::platform", "ほか %1 行")
                         .arg(lines.size() - 3);
            break;
        }
        // The line's own text is filled in last, so that a "%1" inside it is not taken for a place
        // marker. It is cut at 60 characters to keep the message short.
        parts << (line.text.isEmpty()
                      ? QCoreApplication::translate("norvix::platform",
                                                    "%1 行目（文字として読めません）")
                            .arg(line.number)
                      : QCoreApplication::translate("norvix::platform", "%1 行目「%2」")
                            .arg(line.number)
                            .arg(line.text.left(60)));
    }
    return parts.join(QCoreApplication::translate("norvix::platform", "、"));
}

} // namespace

// Rebuilds state, problem and values from the file. m_keptAside is left alone, because store()
// sets it just before its last call here.
void SettingsFile::read()
{
    m_values.clear();
    m_stored.clear();
    m_problem.clear();
    QFile file(m_path);
    if (!file.exists()) {
        m_state = State::Missing;
        return;
    }
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // A file that exists but cannot be read counts as damaged with nothing stored, not as missing,
    // so store() will not replace it unless told to.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        m_state = State::Damaged;
        m_problem = QCoreApplication::translate("norvix::platform", "読み込めません: %1")
                        .arg(file.errorString());
        return;
    }
    if (std::optional<QVariantMap> stored = ini::read(bytes)) {
        m_stored = std::move(*stored);
    } else {
        // No private copy to be had: the file itself, through QSettings and its cache.
        const QSettings direct(m_path, QSettings::IniFormat);
        for (const QString &key : direct.allKeys())
            m_stored.insert(key, direct.value(key));
    }
    // Judged from the raw bytes, apart from the parsing above: a file can be Damaged and still
    // fill m_stored with what was readable.
    m_problem = describe(ini::badLines(bytes));
    m_state = m_problem.isEmpty() ? State::Ok : State::Damaged;
    for (const KeyInfo &info : allKeys()) {
        // Empty texts are left out, so a key written with no value looks the same as one that is
        // absent, and value() goes on to the default.
        if (QString text = textOf(m_stored.value(info.fileKey)); !text.isEmpty())
            m_values.insert(info.key, text);
    }
}

QString SettingsFile::text(const QString &fileKey) const
{
    return textOf(m_stored.value(fileKey));
}

QString SettingsFile::damagedCopyPath() const
{
    QString aside = m_path + u".damaged"_s;
    // exists() follows links and says no for one whose target is gone; isSymLink() catches that
    // case, so the name is free in both senses. With ".damaged" taken the next try is
    // ".damaged-2".
    for (int n = 2; QFileInfo(aside).exists() || QFileInfo(aside).isSymLink(); ++n)
        aside = m_path + u".damaged-%1"_s.arg(n);
    return aside;
}

namespace {

// A copy of the file under a name nothing has yet: a second link to it where the file
// system allows (nothing to write, so also on a full disk), else a copy; never over an
// earlier copy.
bool keepAside(const QString &path, const QString &aside, QString *error)
{
    // Both names now lead to the same content. This holds the old text only because the file is
    // then replaced as a whole; writing into it in place would change the kept copy too.
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0)
        return true;
    const int code = errno;
    // EEXIST means the name was taken since it was chosen, and a copy must not go there either.
    // The code is saved first because QFile::copy may change errno; the message gives the reason
    // the link failed.
    if (code != EEXIST && QFile::copy(path, aside))
        return true;
    if (error)
        *error = QCoreApplication::translate("norvix::platform",
                                             "壊れた設定ファイルを %1 として残せません: %2")
                     .arg(aside, qt_error_string(code));
    return false;
}

} // namespace

bool SettingsFile::save(const QHash<Key, QString> &values, bool replaceDamaged, QString *error)
{
    QHash<QString, QString> byFileKey;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        byFileKey.insert(keyInfo(it.key()).fileKey, it.value());
    return store(byFileKey, replaceDamaged, error);
}

// Nothing is written until every check and the new content are ready: read again, refuse a damaged
// file, merge, encode, make the folder, keep the damaged file, then replace it.
bool SettingsFile::store(const QHash<QString, QString> &values, bool replaceDamaged, QString *error)
{
    // Each failure ends here, with the object reread so that it shows the file and not the values
    // that were not saved.
    const auto failed = [this, error](const QString &reason) {
        if (error)
            *error = reason;
        read();
        return false;
    };
    m_keptAside.clear();
    // Picks up what was changed in the file since this object was made, such as by a text editor;
    // merging into the older m_stored would undo it.
    read();
    if (m_state == State::Damaged && !replaceDamaged)
        return failed(QCoreApplication::translate("norvix::platform",
                                                  "設定ファイルの一部が壊れています（%1）。")
                          .arg(m_problem));
    QVariantMap stored = m_stored;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // Removing the key, not storing an empty text, lets the default apply again; a key that
        // was not there makes no difference.
        if (it.value().isEmpty())
            stored.remove(it.key());
        else
            stored.insert(it.key(), it.value());
    }
    QString reason;
    // Encoded in memory first, so values that cannot be written fail before the folder or the file
    // is touched.
    const std::optional<QByteArray> bytes = ini::write(stored, &reason);
    if (!bytes)
        return failed(
            QCoreApplication::translate("norvix::platform", "設定ファイルに書き込めません: %1\n%2")
                .arg(m_path, reason));
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return failed(QCoreApplication::translate("norvix::platform",
                                                  "設定ファイルのフォルダを作れません: %1")
                          .arg(m_path));
    QString aside;
    // The bad lines are not in m_stored and so vanish from the new file; without a kept copy the
    // save is given up.
    if (m_state == State::Damaged) {
        aside = damagedCopyPath();
        if (!keepAside(m_path, aside, &reason))
            return failed(reason);
    }
    if (!writeFileAtomically(m_path, *bytes, &reason)) {
        if (!aside.isEmpty())
            QFile::remove(aside); // the file it copies is still there, as it was
        return failed(reason);
    }
    // Set only after the write went through, so keptAside() does not name a copy that was removed
    // again.
    m_keptAside = aside;
    read();
    return true;
}

QString helpAddress()
{
    return value(Key::HelpAddress);
}

QString newFolderHelpPath()
{
    // A path from the settings is returned as it is, without a look at whether it exists; the
    // search below is for the shipped page and gives an empty string when it finds none.
    if (QString set = value(Key::NewFolderHelp); !set.isEmpty())
        return set;
    // Installed: share/norvix beside the program's bin folder; a launcher copied elsewhere
    // finds it in the XDG data folders (/usr/share, /usr/local/share); a build tree keeps a
    // copy in resources/ beside the program.
    const QString appDir = QCoreApplication::applicationDirPath();
    const QString name = u"newfolder.html"_s;
    QStringList candidates{appDir + u"/../share/norvix/"_s + name};
    const QString located =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, u"norvix/"_s + name);
    if (!located.isEmpty())
        candidates << located;
    candidates << appDir + u"/resources/"_s + name;
    for (const QString &candidate : candidates) {
        // The first candidate that exists wins. cleanPath takes out the "..":
        // "/opt/n/bin/../share/norvix/newfolder.html" becomes
        // "/opt/n/share/norvix/newfolder.html".
        if (QFileInfo::exists(candidate))
            return QDir::cleanPath(candidate);
    }
    return {};
}

QString pluginAddress()
{
    return value(Key::PluginAddress);
}

QString downloadAgentName()
{
    return value(Key::DownloadAgent);
}

QString webSearchAddress()
{
    return value(Key::WebSearch);
}

QString editorCommand()
{
    return value(Key::Editor);
}
QString paintCommand()
{
    return value(Key::Paint);
}
QString recorderCommand()
{
    return value(Key::Recorder);
}
QString windowsRunnerCommand()
{
    return value(Key::WindowsRunner);
}

QString language()
{
    return value(Key::Language).trimmed();
}

std::optional<double> windowScale()
{
    bool ok = false;
    const double scale = value(Key::WindowScale).toDouble(&ok);
    if (!ok || scale <= 0)
        return std::nullopt;
    return scale;
}

} // namespace norvix::platform::settings
