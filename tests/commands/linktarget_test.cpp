// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/linktarget.h"
#include "support/testsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::commands;

// Checks how a followed link is sorted before the browser may open it. SortNavigationTarget takes
// the address and the works folder and returns a kind, plus a chain for commands or a local path
// and name for media; cancel() holds for every kind except an ordinary page. SenderOf is checked
// apart from it and decides whether a page counts as local. Only the project cases depend on files
// on disk, so they build a temporary folder, while the /book addresses need none.
TEST(LinkTarget, TargetsSortIntoTheFiveKinds)
{
    QTemporaryDir dir;
    // MWEX/mwex.exe inside the works folder is what lets turtle.mwx sort as MicroWorlds;
    // missing.mwx stays ordinary because the project file itself must exist too.
    const QString works = dir.path() + u"/book"_s;
    norvix::test::writeFile(works, u"MWEX/mwex.exe"_s, "MZ");
    norvix::test::writeFile(works, u"turtle.mwx"_s, "x");
    const QString file = u"file://"_s + works;

    // An .avi ending wins even over a "$" command, while .wav and .mp4 endings after a "$" leave
    // the target a chain. Endings match in either case and before a "?" or "#", so a.m4a?x=1 is
    // sound but a.mp3.html is a page.
    const struct
    {
        QString target;
        TargetKind kind;
        // The chain is the percent-decoded text after the first "$" with a comma appended, so a
        // bare "$" gives ",". In "$A$B" the second "$" makes it a command, yet the text still
        // starts after the first one.
        QString chain;
    } cases[] = {
        {u"file:///book/a.html/$NEXT"_s, TargetKind::Chain, u"NEXT,"_s},
        {u"file:///book/$NEXT"_s, TargetKind::Chain, u"NEXT,"_s},
        {u"file:///book/$HISJS%20sDAT[1]=+1"_s, TargetKind::Chain, u"HISJS sDAT[1]=+1,"_s},
        {u"file:///book/$"_s, TargetKind::Chain, u","_s},
        {u"file:///book/b.html"_s, TargetKind::Ordinary, QString()},
        {u"$NEXT"_s, TargetKind::Ordinary, QString()}, // a "$" only in front is no command
        {u"$A$B"_s, TargetKind::Chain, u"A$B,"_s},
        {u"file:///book/voice.wav"_s, TargetKind::Sound, QString()},
        {u"file:///book/VOICE.WAV"_s, TargetKind::Sound, QString()},
        {u"file:///book/$WAV%20voice.wav"_s, TargetKind::Chain, u"WAV voice.wav,"_s},
        {u".wav"_s, TargetKind::Ordinary, QString()}, // only after the first character
        {u"file:///book/movie.avi"_s, TargetKind::Video, QString()},
        {u"file:///book/$tool.exe%20clip.AVI"_s, TargetKind::Video, QString()},
        {u"file:///book/song.MP3"_s, TargetKind::Sound, QString()},
        {u"file:///book/a.m4a?x=1"_s, TargetKind::Sound, QString()},
        {u"file:///book/clip.webm"_s, TargetKind::Video, QString()},
        {u"file:///book/clip.MP4#t=1"_s, TargetKind::Video, QString()},
        {u"file:///book/mp4.html"_s, TargetKind::Ordinary, QString()},
        {u"file:///book/a.mp3.html"_s, TargetKind::Ordinary, QString()},
        {u"file:///book/$COPY%20a.mp4"_s, TargetKind::Chain, u"COPY a.mp4,"_s},
        {file + u"/turtle.mwx"_s, TargetKind::MicroWorlds, QString()},
        {file + u"/missing.mwx"_s, TargetKind::Ordinary, QString()},
        {file + u"/$run.mwa"_s, TargetKind::Chain, u"run.mwa,"_s},
    };
    for (const auto &c : cases) {
        const SortedTarget sorted = SortNavigationTarget(c.target, works);
        EXPECT_EQ(sorted.kind, c.kind) << c.target.toStdString();
        EXPECT_EQ(sorted.chain, c.chain) << c.target.toStdString();
        EXPECT_EQ(sorted.cancel(), c.kind != TargetKind::Ordinary);
    }
}

TEST(LinkTarget, MediaTargetsNameTheirLocalFile)
{
    // The %20 must be decoded in both path and name, since they name a file on disk and not an
    // address.
    const SortedTarget video = SortNavigationTarget(u"file:///book/my%20movie.avi"_s, u"/book"_s);
    EXPECT_EQ(video.path, u"/book/my movie.avi"_s);
    EXPECT_EQ(video.name, u"my movie.avi"_s);
    EXPECT_EQ(SortNavigationTarget(u"file:///book/v.wav"_s, u"/book"_s).path, u"/book/v.wav"_s);
}

TEST(LinkTarget, ProjectsNeedMicroWorldsInstalled)
{
    QTemporaryDir dir;
    // The project exists but its folder has no MWEX/mwex.exe, so the link is left to the browser.
    const QString project = norvix::test::writeFile(dir.path(), u"t.mwx"_s, "x");
    EXPECT_EQ(SortNavigationTarget(u"file://"_s + project, dir.path()).kind, TargetKind::Ordinary);
}

TEST(LinkTarget, OnlyFilePagesAreLocalSenders)
{
    EXPECT_EQ(SenderOf(u"file:///book/a.html"_s), Sender::Local);
    EXPECT_EQ(SenderOf(u"FILE:///book/a.html"_s), Sender::Local);
    EXPECT_EQ(SenderOf(u"http://127.0.0.1/a.html"_s), Sender::Web);
    EXPECT_EQ(SenderOf(u"https://example.org/a.html"_s), Sender::Web);
    EXPECT_EQ(SenderOf(u"about:blank"_s), Sender::Web);
    EXPECT_EQ(SenderOf(QString()), Sender::Web);
    // A web address named by a local page is no more local than a web page.
    EXPECT_EQ(SenderOf(u"file:///book/a.html"_s, u"file:///book/$JS%20a%20b"_s), Sender::Local);
    // Both the page and the address it names must be file: addresses; either one from the web
    // makes the sender Web.
    EXPECT_EQ(SenderOf(u"file:///book/a.html"_s, u"http://127.0.0.1/$JS%20a%20b"_s), Sender::Web);
    EXPECT_EQ(SenderOf(u"http://127.0.0.1/a.html"_s, u"file:///book/$JS%20a%20b"_s), Sender::Web);
}
