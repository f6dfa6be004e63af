// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// A change of many files killed part-way, for the kill bench and the tests: a generated
// book, the child program that changes it (and is killed), and what the book is afterwards
// as seen by a plain scan of its own (not the program's reference finder).
namespace norvix::changekill {

// pages pages "NN_pK.html" in folder, each linking three others and showing a picture, a
// sub-folder "sub" with pages of its own; every reference resolves.
void makeBook(const QString &folder, int pages);

// Every file under folder (hidden ones too) with a digest of its bytes, and every folder,
// sorted. Temporaries of an atomic save that a kill cut off (a name and "." and six letters,
// or ".NAME.norvix-" and six) are left out and go to saveTemporaries: they are no page.
QStringList fileState(const QString &folder, QStringList *saveTemporaries = nullptr);

struct Scan
{
    QStringList references; // "page -> target", relative to the book, sorted
    int broken = 0;         // references whose target is not there
    bool operator==(const Scan &) const = default;
};
// Every href and src of every page under folder.
Scan scanReferences(const QString &folder);

// What a run of the child does.
enum class Mode { Renumber, Archive, Trash, Recover };
QString modeName(Mode mode);

// The child's work, in its own process: the change (or the start's recovery) on folder,
// the process killing itself before step killAt (never when killAt < 0). Prints
// "steps N" once planned and "done" at the end. Returns the exit code.
int runChild(const QString &mode, const QString &folder, int killAt);

struct ChildRun
{
    int steps = -1;          // the plan's steps (-1: a recovery, or no plan)
    bool finished = false;   // it got to its end (not killed)
    qint64 microseconds = 0; // from the plan made (a recovery: from its start) to the end
    QString output;
};
// Starts program (whose "child" arguments call runChild) on folder, killing itself before
// step killAt, and kills it with SIGKILL delayMicroseconds after its plan is made (neither
// when negative).
ChildRun runChildProcess(const QString &program, Mode mode, const QString &folder, int killAt,
                         qint64 delayMicroseconds = -1);

} // namespace norvix::changekill
