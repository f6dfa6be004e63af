// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/processes.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace norvix::commands {

// What the file and program commands need of the main window. Every method runs on the
// user-interface thread.
class FileCommandHost
{
public:
    virtual ~FileCommandHost() = default;

    virtual QString worksFolder() const = 0;   // without trailing "/"
    virtual QString programFolder() const = 0; // with trailing "/"
    virtual QString currentFolder() const = 0; // the top level's folder, with trailing "/"
    virtual QString desktopPath() const = 0;   // without trailing "/"
    // The local file of the current page of the top level; empty when it has none.
    virtual QString currentPageFile() const = 0;
    // LocationURL of WebBrowser1.
    virtual QString pageAddress() const = 0;

    virtual void setCaption(const QString &caption) = 0;
    // ShowNotice: text on the wait panel for the time given.
    virtual void showNotice(const QString &text, int milliseconds) = 0;
    // A yes/no question whose answer is No unless the user says otherwise.
    virtual bool confirm(const QString &question) = 0;

    // The desktop's opener (file manager, browser, default application).
    virtual bool openUrl(const QUrl &url) = 0;
    virtual bool startDetached(const platform::Command &command, const QString &folder) = 0;
    // Runs the program and returns when it has ended; the window is disabled meanwhile,
    // keeps painting, and drops the clicks made on it. False when it could not start.
    virtual bool runWithWindowDisabled(const platform::Command &command, const QString &folder) = 0;
    // The current level read again from its folder, its tags and the page shown.
    virtual bool reloadLevel(QString *error) = 0;

    // Told the bytes done so far (from any thread); false once the user has stopped the work.
    using WorkProgress = std::function<bool(qint64 bytes)>;
    // Runs work (a download, a copy) off the window thread and returns its result. Meanwhile
    // the window takes no input and a progress dialog shows label, the bytes done and "中止";
    // the caption shows caption(bytes done), set on the window thread.
    virtual bool runFileWork(const QString &label, const std::function<QString(qint64)> &caption,
                             const std::function<bool(const WorkProgress &)> &work) = 0;
};

// The words that leave the book: WAV, PAINT, dir, SAVE, COPY and program starts, and the
// starts of MicroWorlds EX and of the web browser. A failure comes back as a message for
// the user, and the chain stops there.
class FileCommands final
{
public:
    explicit FileCommands(FileCommandHost &host);

    // RecordSound: records into the file, waiting for the end. Unset until a recorder
    // is connected; WAV then says so.
    std::function<bool(const QString &path, QString *error)> recordSound;

    // The words of one command, as split, DESKTOP replaced.
    bool run(const QStringList &words, QString *error);

    // hMWEXMouseDown: MicroWorlds EX on the project named in the current page.
    bool startMicroWorldsOnPage(QString *error);
    // MicroWorlds EX on project (empty: none), after its galleries were rebuilt.
    bool startMicroWorlds(const QString &project, QString *error);
    // P0MouseDown: the page shown, in the desktop's web browser.
    bool openPageInWebBrowser(QString *error);

    // MicroWorlds EX below the works folder.
    QString microWorldsProgram() const;

private:
    bool recordInto(const QStringList &words, QString *error);
    bool paint(const QStringList &words, QString *error);
    bool openFolder(const QStringList &words, QString *error);
    bool save(const QStringList &words, QString *error);
    bool copy(const QStringList &words, QString *error);
    bool startProgram(const QStringList &words, QString *error);
    // Whether the page may write to target: without asking inside the works folder and on
    // the desktop, otherwise only when the user agrees.
    bool mayWrite(const QString &target, const QString &source, QString *error);
    // The file of the command's word at position, as the shared argument list finds it.
    QString resolve(const QStringList &words, qsizetype position) const;

    FileCommandHost &m_host;
    QSet<QString> m_allowedTargets;
};

// The bytes of a blank white picture of 640 by 480 pixels, 24 bits a pixel (a whole BMP).
QByteArray BlankPicture();

// The paint programs looked for when none is set, in order.
const QStringList &PaintPrograms();

// The project a page names: the text before its first ".mwx" (any case) from the last
// double quote on, with ".mwx"; empty when the page names none.
QString ProjectInPage(const QString &pageText);

} // namespace norvix::commands
