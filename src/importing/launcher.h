// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// MakeLauncher: a textbook's own way to start. Beside the program's folder it makes the
// launcher NAME.norvix (a link to the program, a copy where links cannot be made), the
// works folder NAME, the icon NAME.norvix.png (the picture as PNG) and a desktop entry
// NAME.desktop that starts the launcher with that icon.
namespace norvix::importing {

// Whether a handed file is a picture meant as a launcher's icon: ".bmp" or ".ico", whatever
// its size. Every other picture (a small square PNG such as a QR code too) is a page's.
bool isLauncherPicture(const QString &path);

struct Launcher
{
    QString name;
    QString launcher;     // folder/NAME.norvix
    QString worksFolder;  // folder/NAME
    QString icon;         // folder/NAME.norvix.png
    QString desktopEntry; // folder/NAME.desktop
    QString error;        // empty when everything was made
};

// picture names the launcher and gives its icon; programPath is the program as started
// (a launcher of another book is followed to the program itself); folder is where the
// launcher goes. Nothing that exists is replaced: an existing launcher or entry of that
// name is an error, and nothing is made.
Launcher MakeLauncher(const QString &picture, const QString &programPath, const QString &folder);

// The desktop entry's text: the name shown, the command (the launcher, quoted as the entry
// format asks) and the icon.
QString desktopEntryText(const QString &name, const QString &launcher, const QString &icon);

// The entry copied into the user's applications folder as "norvix-NAME.desktop", so the
// desktop's menu lists the book. Returns the path written, empty on failure.
QString installDesktopEntry(const Launcher &launcher, const QString &applicationsFolder,
                            QString *error);

} // namespace norvix::importing
