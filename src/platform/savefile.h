// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace norvix::platform {

// The temporary a save writes before it takes the place of the file it saves: hidden, beside
// the file, named ".NAME.norvix-" and six letters or digits, a name no user gives a file, so
// that the start's clean-up can tell it from the teacher's own files.
class SaveFile final
{
public:
    enum class Error { None, Open, Rename };

    // Links on the way to path are followed: the file they lead to is replaced.
    explicit SaveFile(const QString &path);
    // A temporary not committed is removed.
    ~SaveFile();
    SaveFile(const SaveFile &) = delete;
    SaveFile &operator=(const SaveFile &) = delete;

    // Makes the temporary (mode of the file it replaces, else as a new file gets it).
    bool open();
    int handle() const { return m_fd; }
    // Renames the temporary over the file; the file stays as it was when this fails.
    bool commit();
    void cancelWriting();

    Error error() const { return m_error; }
    // The system's reason for the failure.
    QString errorString() const { return m_errorString; }
    QString temporaryPath() const { return m_temporary; }

private:
    void fail(Error error, int code);

    QString m_target;
    QString m_temporary;
    int m_fd = -1;
    Error m_error = Error::None;
    QString m_errorString;
};

// Whether name is one SaveFile gives its temporaries.
bool isSaveTemporaryName(const QString &name);

} // namespace norvix::platform
