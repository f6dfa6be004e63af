// SPDX-License-Identifier: GPL-3.0-or-later
#include "changekill.h"

#include "housekeeping/cleanup.h"
#include "housekeeping/journalfile.h"
#include "housekeeping/renaming.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <csignal>

using namespace Qt::StringLiterals;

namespace norvix::changekill {

namespace {

namespace hk = norvix::housekeeping;

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// With k 7 and width 3 this gives "007_p7.html". The zeros make order by name equal order by
// number, which runChild relies on when it lists and reverses the pages.
QString pageName(int k, int width)
{
    return u"%1_p%2.html"_s.arg(k, width, 10, QChar(u'0')).arg(k);
}

// SIGKILL cannot be caught, so no destructor or buffer flush runs and the folder stays just as the
// earlier steps left it. Returning true lets the change go on to the step.
hk::StepGate killingGate(int killAt)
{
    return [killAt](int step) {
        if (step == killAt)
            std::raise(SIGKILL);
        return true;
    };
}

} // namespace

void makeBook(const QString &folder, int pages)
{
    const int width = int(QString::number(pages).size());
    for (int k = 1; k <= pages; ++k) {
        QByteArray body = "<html><head><title>p" + QByteArray::number(k) + "</title></head><body>";
        // Each formula ends in "% pages + 1", so links wrap round and stay within 1 to pages. With
        // 200 pages, page 3 links to 4, 10 and 22, and page 200 to 1, 7 and 1.
        for (const int other : {k % pages + 1, (k + 6) % pages + 1, (k * 7) % pages + 1})
            body += "<a href=\"" + pageName(other, width).toUtf8() + "\">p" +
                    QByteArray::number(other) + "</a>\r\n";
        body += "<img src=\"pic" + QByteArray::number(k % 5) + ".png\"></body></html>\r\n";
        write(folder + u'/' + pageName(k, width), body);
    }
    // Each picture has its own length and letter, so their digests differ and fileState notices if
    // two trade places.
    for (int k = 0; k < 5; ++k)
        write(folder + u"/pic%1.png"_s.arg(k), "PNG" + QByteArray(200 * (k + 1), char('a' + k)));
    // These link up to pages 1 to 3, so the book needs at least three pages for every reference to
    // resolve.
    for (int k = 1; k <= 3; ++k)
        write(folder + u"/sub/0%1_s.html"_s.arg(k),
              "<html><body><a href=\"../" + pageName(k, width).toUtf8() +
                  "\">up</a><img src=\"s.png\"></body></html>\r\n");
    write(folder + u"/sub/s.png"_s, "PNG sub");
}

QStringList fileState(const QString &folder, QStringList *saveTemporaries)
{
    // Matches "001_p1.html.AbCdEf" or ".001_p1.html.norvix-a1B2c3". Ordinary names pass, since
    // ".html" has four letters after the dot and ".png" three.
    static const QRegularExpression temporary(
        u"^.+\\.[A-Za-z]{6}$|^\\..+\\.norvix-[A-Za-z0-9]{6}$"_s);
    QStringList state;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // (The generated book has no such names of its own.)
        if (temporary.match(it.fileName()).hasMatch()) {
            if (saveTemporaries)
                saveTemporaries->append(QDir(folder).relativeFilePath(path));
            continue;
        }
        QFile file(path);
        QCryptographicHash hash(QCryptographicHash::Sha1);
        if (file.open(QIODevice::ReadOnly))
            hash.addData(&file);
        state.append(QDir(folder).relativeFilePath(path) + u' ' +
                     QString::fromLatin1(hash.result().toHex()));
    }
    // Folders too: an empty folder left behind is part of what a change leaves.
    QDirIterator folders(folder, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (folders.hasNext())
        state.append(QDir(folder).relativeFilePath(folders.next()) + u'/');
    // Directory iteration has no fixed order, and callers compare two states as whole lists.
    state.sort();
    return state;
}

Scan scanReferences(const QString &folder)
{
    // The closing quote must follow the captured text directly, so a value containing "#" or "?"
    // is not matched at all. The generated pages have none.
    static const QRegularExpression attribute(u"(?:href|src)\\s*=\\s*\"([^\"#?]+)\""_s,
                                              QRegularExpression::CaseInsensitiveOption);
    Scan scan;
    QDirIterator it(folder, {u"*.html"_s, u"*.htm"_s}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString page = it.next();
        QFile file(page);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch &m : attribute.globalMatch(text)) {
            // Resolved from the page's own folder, with ".." folded away: "../001_p1.html" in
            // sub/01_s.html is recorded as "sub/01_s.html -> 001_p1.html". A broken reference is
            // counted and still listed.
            const QString target =
                QDir::cleanPath(QFileInfo(page).absolutePath() + u'/' + m.captured(1));
            if (!QFileInfo(target).isFile())
                ++scan.broken;
            scan.references.append(QDir(folder).relativeFilePath(page) + u" -> "_s +
                                   QDir(folder).relativeFilePath(target));
        }
    }
    scan.references.sort();
    return scan;
}

// These words go on the child's command line and runChild compares against them, so both sides
// must take them from here.
QString modeName(Mode mode)
{
    switch (mode) {
    case Mode::Renumber:
        return u"renumber"_s;
    case Mode::Archive:
        return u"archive"_s;
    case Mode::Trash:
        return u"trash"_s;
    case Mode::Recover:
        return u"recover"_s;
    }
    return {};
}

ChildRun runChildProcess(const QString &program, Mode mode, const QString &folder, int killAt,
                         qint64 delayMicroseconds)
{
    ChildRun run;
    QProcess child;
    child.setProgram(program);
    child.setArguments({u"child"_s, modeName(mode), folder, QString::number(killAt)});
    child.start();
    child.waitForStarted(10000);
    QByteArray out;
    // A recovery plans nothing: its clock starts at once.
    while (mode != Mode::Recover && !out.contains("steps ") && child.state() == QProcess::Running) {
        child.waitForReadyRead(10000);
        out += child.readAllStandardOutput();
    }
    QElapsedTimer clock;
    clock.start();
    if (delayMicroseconds >= 0) {
        QThread::usleep(quint64(delayMicroseconds));
        child.kill();
    }
    child.waitForFinished(60000);
    run.microseconds = clock.nsecsElapsed() / 1000;
    out += child.readAllStandardOutput();
    run.output = QString::fromUtf8(out);
    // A killed child has a crash exit, and one whose plan failed never prints "done". A change
    // that reports an error does print it, so finished means only that the end was reached.
    run.finished = child.exitStatus() == QProcess::NormalExit && out.contains("\ndone");
    static const QRegularExpression steps(u"steps (\\d+)"_s);
    if (const QRegularExpressionMatch m = steps.match(run.output); m.hasMatch())
        run.steps = m.captured(1).toInt();
    return run;
}

// Returns 0 when the change or recovery succeeded, 1 when it failed, and 2 for an unknown mode or
// a folder with fewer than two pages to reorder.
int runChild(const QString &mode, const QString &folder, int killAt)
{
    QTextStream out(stdout);
    if (mode == modeName(Mode::Recover)) {
        const hk::Recovery recovery = hk::recoverUnfinishedChange(folder, killingGate(killAt));
        out << recovery.message << Qt::endl << "done" << Qt::endl;
        return recovery.complete ? 0 : 1;
    }
    hk::ChangePlan plan;
    if (mode == modeName(Mode::Renumber)) {
        // Only the top folder is listed, so the pages in "sub" are not part of the new order.
        QStringList order = QDir(folder).entryList({u"*.html"_s}, QDir::Files, QDir::Name);
        if (order.size() < 2)
            return 2;
        std::reverse(order.begin(), order.end()); // every page changes place
        plan = hk::planRenames(hk::tagOrderRenames(folder, order), hk::findUsage(folder));
    } else if (mode == modeName(Mode::Archive)) {
        QStringList files;
        QDirIterator it(folder + u"/sub"_s, QDir::Files);
        while (it.hasNext())
            files.append(it.next());
        files.append({folder + u"/pic0.png"_s, folder + u"/pic1.png"_s});
        // Sorted because the iterator's order is not fixed: a given killAt should hit the same
        // file in every run. For a generated book the list is four files from "sub" and two
        // pictures.
        files.sort();
        plan = hk::planArchiveCopy(folder, files);
    } else if (mode == modeName(Mode::Trash)) {
        QStringList pictures;
        for (int k = 0; k < 5; ++k)
            pictures.append(folder + u"/pic%1.png"_s.arg(k));
        plan = hk::planTrash(pictures);
    } else {
        return 2;
    }
    if (!plan.ok()) {
        out << plan.error << Qt::endl;
        return 1;
    }
    // The journal has to lie in the folder that recoverUnfinishedChange is later given, or the
    // next start would not find the cut-off change there.
    plan.journalFolder = folder;
    // Must be flushed before carryOut begins, since the parent starts its clock and its kill delay
    // on seeing this line.
    out << "steps " << plan.steps.size() << Qt::endl;
    const hk::ChangeResult result = hk::carryOut(plan, killingGate(killAt));
    out << (result.ok ? plan.summary : result.error) << Qt::endl << "done" << Qt::endl;
    return result.ok ? 0 : 1;
}

} // namespace norvix::changekill
