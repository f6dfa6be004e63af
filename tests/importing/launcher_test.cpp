// SPDX-License-Identifier: GPL-3.0-or-later
#include "importing/launcher.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::importing;

namespace {

// What desktop-file-validate says of an entry; empty when it finds nothing wrong.
QString validate(const QString &entry)
{
    QProcess check;
    // The arguments go to the tool as a list, with no shell between, so the spaces and the dollar
    // sign in the tests' file names arrive unchanged.
    check.start(u"desktop-file-validate"_s, {entry});
    // False also when the tool cannot be started. The text returned is not empty, so a comparison
    // with QString() fails instead of passing unchecked.
    if (!check.waitForFinished(30000))
        return u"desktop-file-validate did not run"_s;
    const QString said =
        QString::fromUtf8(check.readAllStandardOutput() + check.readAllStandardError());
    // Output counts even at exit code 0, so a mere warning about an entry fails the test.
    return check.exitCode() == 0 && said.trimmed().isEmpty() ? QString() : said;
}

// Gives each test its own temporary folder holding a program file to point launchers at and a
// books folder to make them in.
class LauncherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_program = norvix::test::writeFile(m_dir.path(), u"bin/norvix"_s, "#!/bin/sh\n");
        m_books = m_dir.filePath(u"books"_s);
        QDir().mkpath(m_books);
    }
    QString picture(const QString &name, QSize size, const char *format)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::red);
        const QString path = m_dir.filePath(name);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
        // method returns a path.
        EXPECT_TRUE(image.save(path, format));
        return path;
    }

    QTemporaryDir m_dir;
    QString m_program;
    QString m_books;
};

TEST_F(LauncherTest, BitmapMakesLauncherFolderIconAndValidEntry)
{
    // A launcher of another book counts as the program it points at.
    const QString other = m_dir.filePath(u"Other.norvix"_s);
    ASSERT_TRUE(QFile::link(m_program, other));
    // The name joins Japanese letters, a space and a dollar sign, so the link, the folder and the
    // quoting in the entry are all tried at once.
    const Launcher made =
        MakeLauncher(picture(u"理科 $1.bmp"_s, QSize(48, 48), "BMP"), other, m_books);
    ASSERT_TRUE(made.error.isEmpty()) << made.error.toStdString();

    EXPECT_EQ(QFileInfo(made.launcher).fileName(), u"理科 $1.norvix"_s);
    EXPECT_EQ(QFileInfo(made.launcher).symLinkTarget(), m_program);
    EXPECT_TRUE(QFileInfo(m_books + u"/理科 $1"_s).isDir());
    // Read explicitly as PNG: the icon has to be converted from the BMP, not just copied.
    const QImage icon(made.icon, "PNG");
    EXPECT_EQ(icon.size(), QSize(48, 48));
    EXPECT_EQ(icon.pixelColor(0, 0), QColor(Qt::red));

    EXPECT_EQ(validate(made.desktopEntry), QString());
    const QString entry = QString::fromUtf8(norvix::test::readBytes(made.desktopEntry));
    EXPECT_TRUE(entry.contains(u"\nName=理科 $1\n"_s));
    // The literal stands for two backslashes before $1 in the file. The desktop entry format
    // undoes escapes twice: the string rule makes \\$1 into \$1, then the quoting rule makes that
    // $1.
    EXPECT_TRUE(entry.contains(u"\nExec=\"%1/理科 \\\\$1.norvix\"\n"_s.arg(m_books)))
        << entry.toStdString();
    EXPECT_TRUE(entry.contains(u"\nIcon=%1\n"_s.arg(made.icon)));

    // Into the applications folder as well, under a name of the program's own.
    QString error;
    const QString installed = installDesktopEntry(made, m_dir.filePath(u"apps"_s), &error);
    EXPECT_EQ(QFileInfo(installed).fileName(), u"norvix-理科 $1.desktop"_s);
    EXPECT_EQ(validate(installed), QString());

    // A second launcher of that name replaces nothing.
    const Launcher again =
        MakeLauncher(picture(u"理科 $1.ico"_s, QSize(32, 32), "ICO"), m_program, m_books);
    // The .ico differs in type but has the same base name, so it collides with the first launcher.
    // Its 32 px size would show below if the 48 px icon had been overwritten.
    EXPECT_FALSE(again.error.isEmpty());
    EXPECT_EQ(QImage(made.icon, "PNG").size(), QSize(48, 48));
}

TEST_F(LauncherTest, WhichPicturesAreMeantAsIcons)
{
    // No file exists at this path, so the answer has to come from the name; the next line shows
    // that its case does not matter.
    EXPECT_TRUE(isLauncherPicture(u"/x/apple.bmp"_s));
    EXPECT_TRUE(isLauncherPicture(u"/x/APPLE.ICO"_s));
    // Only the two kinds of the old icon files, at any size; a square PNG is a picture.
    EXPECT_TRUE(isLauncherPicture(picture(u"big.bmp"_s, QSize(512, 300), "BMP")));
    EXPECT_FALSE(isLauncherPicture(u"/x/apple.svg"_s));
    EXPECT_FALSE(isLauncherPicture(picture(u"qr.png"_s, QSize(128, 128), "PNG")));
    EXPECT_FALSE(isLauncherPicture(picture(u"icon.png"_s, QSize(32, 32), "PNG")));
    EXPECT_FALSE(isLauncherPicture(u"/x/apple.jpg"_s));
}

} // namespace
