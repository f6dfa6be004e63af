/*
 * Looks a setting up in the environment, the settings file and the built-in defaults, and takes
 * the first text that is not empty. The table in allKeys() ties a key to its name in each place,
 * and both lookups and saving go through it. value() reads the file afresh whenever the
 * environment gives no answer, so an edit to the file counts from the next call on. A file that
 * does not look like INI text is damaged: it yields no values, and save() replaces it only when
 * told to.
 */
#include "platform/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

namespace norvix::platform::settings {

const QList<KeyInfo> &allKeys()
{
    static const QList<KeyInfo> keys = {
        {Key::Editor, u"programs/editor"_s, "NORVIX_EDITOR", {}, true},
        {Key::Paint, u"programs/paint"_s, "NORVIX_PAINT", {}, true},
        {Key::Recorder, u"programs/recorder"_s, "NORVIX_RECORDER", {}, true},
        {Key::WindowsRunner, u"programs/windowsRunner"_s, "NORVIX_WINDOWS_RUNNER", {}, true},
        {Key::HelpAddress, u"addresses/help"_s, "NORVIX_HELP_ADDRESS",
         u"https://norvix.example.org/help/"_s},
        {Key::NewFolderHelp, u"addresses/newFolderHelp"_s, "NORVIX_NEW_FOLDER_HELP", {}},
        {Key::PluginAddress, u"addresses/plugin"_s, "NORVIX_PLUGIN_ADDRESS",
         u"https://norvix.example.org/microworlds-plugin/"_s},
        {Key::WebSearch, u"addresses/webSearch"_s, "NORVIX_WEB_SEARCH",
         u"https://www.google.com/search?q=%1"_s},
        {Key::DownloadAgent, u"network/downloadAgent"_s, "NORVIX_DOWNLOAD_AGENT", u"Norvix"_s},
        {Key::WindowScale, u"window/scale"_s, "NORVIX_SCALE", {}},
    };
    return keys;
}

const KeyInfo &keyInfo(Key key)
{
    for (const KeyInfo &info : allKeys()) {
        if (info.key == key)
            return info;
    }
    // Each Key has its entry in allKeys(), so the loop returns before this; a Key added without an
    // entry would make the call undefined behaviour.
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

QString value(Key key)
{
    // A variable set to an empty text counts as not set, so it cannot blank out a value from the
    // file.
    if (QString fromEnvironment = environmentValue(key); !fromEnvironment.isEmpty())
        return fromEnvironment;
    const SettingsFile file;
    if (file.state() == SettingsFile::State::Damaged) {
        // The file is read again at each such lookup, and without this flag the warning would come
        // every time.
        static bool reported = false;
        if (!reported) {
            reported = true;
            qWarning("Norvix: the settings file %s is damaged (%s); using the defaults",
                     qUtf8Printable(file.path()), qUtf8Printable(file.problem()));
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

// QSettings reads nearly anything as INI; a file that is not text of sections, comments
// and key=value lines was damaged (or is not ours) and must not be taken or rewritten.
QString damageIn(const QByteArray &bytes)
{
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(bytes);
    // A NUL is valid UTF-8 and passes the decoder, so it needs a test of its own.
    if (decode.hasError() || text.contains(QChar(0)))
        return u"not UTF-8 text"_s;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Trimming also removes the carriage return of CRLF line ends, without which a section
        // line would not end in its bracket.
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#') || line.contains(u'='))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']'))
            continue;
        return u"line %1: %2"_s.arg(i + 1).arg(line.left(60));
    }
    return {};
}

QString readStored(const QSettings &file, const QString &key)
{
    const QVariant stored = file.value(key);
    // An unquoted value holding commas comes back as a list.
    if (stored.typeId() == QMetaType::QStringList)
        return stored.toStringList().join(u',');
    return stored.toString();
}

} // namespace

// Starts from nothing each time, so that a file that has vanished or gone bad since the last read
// leaves no old values behind. Values are taken only when both the text check and QSettings accept
// the file.
void SettingsFile::read()
{
    m_values.clear();
    m_problem.clear();
    QFile file(m_path);
    if (!file.exists()) {
        m_state = State::Missing;
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_state = State::Damaged;
        m_problem = file.errorString();
        return;
    }
    m_problem = damageIn(file.readAll());
    const QSettings stored(m_path, QSettings::IniFormat);
    // The text check's message is kept where there is one, as it says more about what is wrong.
    if (m_problem.isEmpty() && stored.status() != QSettings::NoError)
        m_problem = u"not an INI file"_s;
    if (!m_problem.isEmpty()) {
        m_state = State::Damaged;
        return;
    }
    m_state = State::Ok;
    for (const KeyInfo &info : allKeys()) {
        if (QString text = readStored(stored, info.fileKey); !text.isEmpty())
            m_values.insert(info.key, text);
    }
}

// Reads the file again first, so that the decision rests on what is on disk now and not on what
// was there when the object was made. Keys missing from values stay as they are in the file; only
// a key given with an empty text is removed.
bool SettingsFile::save(const QHash<Key, QString> &values, bool replaceDamaged, QString *error)
{
    read();
    if (m_state == State::Damaged) {
        if (!replaceDamaged) {
            if (error)
                *error = m_problem;
            return false;
        }
        const QString aside = m_path + u".damaged"_s;
        // QFile::rename does not overwrite, so a ".damaged" file from an earlier time would make
        // the move fail.
        QFile::remove(aside);
        if (!QFile::rename(m_path, aside)) {
            if (error)
                *error = u"cannot move %1 aside"_s.arg(m_path);
            return false;
        }
    }
    // The folder may not exist before the first save; mkpath also succeeds when it is already
    // there.
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        if (error)
            *error = u"cannot create the folder of %1"_s.arg(m_path);
        return false;
    }
    {
        // QSettings keeps the groups and keys it does not know and writes through a
        // temporary file renamed over the old one.
        QSettings stored(m_path, QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            const QString &fileKey = keyInfo(it.key()).fileKey;
            if (it.value().isEmpty())
                stored.remove(fileKey);
            else
                stored.setValue(fileKey, it.value());
        }
        // setValue only changes the object in memory. Writing here, before status() is asked, is
        // what lets a failed write be reported.
        stored.sync();
        if (stored.status() != QSettings::NoError) {
            if (error)
                *error = u"cannot write %1"_s.arg(m_path);
            // Brings the state and values of this object back in line with what the file holds
            // after the failure.
            read();
            return false;
        }
    }
    read();
    return true;
}

QString helpAddress()
{
    return value(Key::HelpAddress);
}

QString newFolderHelpPath()
{
    // A path that was set is returned as it stands; only the built-in places below are tested for
    // existence.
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
    // The first existing file wins: the installed copy beside the program, then the data folders,
    // then the build tree.
    for (const QString &candidate : candidates) {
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

std::optional<double> windowScale()
{
    bool ok = false;
    const double scale = value(Key::WindowScale).toDouble(&ok);
    // An unset scale, text that does not parse as a number, zero and negative numbers all count as
    // no scale: "1.5" gives 1.5, "0" and "big" give nullopt.
    if (!ok || scale <= 0)
        return std::nullopt;
    return scale;
}

} // namespace norvix::platform::settings
