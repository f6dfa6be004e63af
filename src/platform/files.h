#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace norvix::platform {

// Writes data to path through a temporary file renamed over it: the old file stays as it
// was if anything fails. error gets a message for the user.
bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error = nullptr);

// The path of an existing file or folder that matches path with letter case ignored,
// component by component, when path itself does not exist. Returns path unchanged when it
// exists or when nothing matches.
QString resolveIgnoringCase(const QString &path);

// The name of an entry of folder equal to name ignoring case (the exact name first);
// empty when there is none.
QString findEntryIgnoringCase(const QString &folder, const QString &name);

// The extension of a file name: the text from its last "." on, empty when it has none.
QString fileExtension(const QString &name);

// Whether a name matches the page mask: "*.htm" matches every extension that begins with
// ".htm" in any case; in album mode the mask is "*.html" (that extension only, any case).
bool matchesPageMask(const QString &name, bool albumMode);

// The names of the files of folder accepted by the filter, sorted by name ignoring case.
QStringList listFiles(const QString &folder, const std::function<bool(const QString &)> &accept);

// Folder path in the form levels keep: absolute, clean, ending with "/".
QString withTrailingSeparator(const QString &folder);

// Moves a file to the desktop trash. Never deletes outright.
bool moveToTrash(const QString &path, QString *error = nullptr);

} // namespace norvix::platform
