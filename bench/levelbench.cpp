// SPDX-License-Identifier: GPL-3.0-or-later
// Times what a teacher waits for when a level opens, in one process: the level read
// (LoadLevel: the folder listed and the titles read), the tags made and placed
// (RebuildTags), one paint of the tag pane, and the address of the first page worked out
// (the ShowCurrentPage request), each level taken the median of several runs. Then a level
// of many tags without files (a link page of that many links): the tags made and painted,
// and how long the window then takes to answer a press and a scroll.
// Prints "name seconds [count]" lines; run-benches.sh puts ripgrep beside them.
//
//   norvix_level_bench LEVEL_FOLDER... [--links N...]
#include "navigation/levelstack.h"
#include "navigation/pagedisplay.h"
#include "navigation/tagbutton.h"
#include "navigation/tagpane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::navigation;

namespace {

double seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void report(const QByteArray &name, double s, qsizetype count = -1)
{
    if (count >= 0)
        std::printf("%s %.6f %lld\n", name.constData(), s, static_cast<long long>(count));
    else
        std::printf("%s %.6f\n", name.constData(), s);
    std::fflush(stdout);
}

// Until everything posted so far (layout, paint requests) has been handled.
void settle(QWidget &pane)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    pane.repaint();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList folders;
    QList<int> links;
    bool linkCounts = false;
    for (const QString &arg : app.arguments().mid(1)) {
        if (arg == u"--links"_s)
            linkCounts = true;
        else if (linkCounts)
            links.append(arg.toInt());
        else
            folders.append(arg);
    }
    // The tag column as the window has it: 150 pixels wide, most of the screen high.
    TagPane pane;
    pane.resize(150, 900);
    pane.show();
    settle(pane);

    for (const QString &folder : std::as_const(folders)) {
        std::vector<double> list, load, tags, paint, request, total;
        int pages = 0;
        for (int run = 0; run < 7; ++run) {
            LevelStack levels;
            QElapsedTimer listing;
            listing.start();
            LevelStack::listPages(folder, false); // the folder alone, for the split
            list.push_back(seconds(listing));
            QElapsedTimer all;
            all.start();
            QElapsedTimer t;
            t.start();
            if (!levels.LoadLevel(folder, 0, true))
                return 1;
            load.push_back(seconds(t));
            t.start();
            pane.clearTags();
            pane.CreateTagButtons(levels.top().titles, levels.top().folder, 20, 2);
            pane.highlight(0, true, 2);
            tags.push_back(seconds(t));
            t.start();
            settle(pane);
            paint.push_back(seconds(t));
            t.start();
            const PageAddress address =
                pageAddressFor(levels.top().pages.value(0), levels.top().folder);
            request.push_back(seconds(t));
            total.push_back(seconds(all));
            pages = levels.PageCount();
            if (address.path.isEmpty())
                return 1;
        }
        const QByteArray name = "level" + QByteArray::number(pages);
        report(name + "_list", median(list), pages);
        report(name + "_read", median(load), pages);
        report(name + "_tags", median(tags));
        report(name + "_paint", median(paint));
        report(name + "_request", median(request));
        report(name, median(total), pages);
    }

    for (const int n : std::as_const(links)) {
        QStringList titles;
        titles.reserve(n);
        for (int i = 0; i < n; ++i)
            titles.append(u"リンク %1"_s.arg(i));
        pane.clearTags();
        settle(pane);
        QElapsedTimer t;
        t.start();
        pane.CreateTagButtons(titles, u"/"_s, 20, 2);
        pane.highlight(0, true, 2);
        settle(pane);
        const QByteArray name = "links" + QByteArray::number(n);
        report(name, seconds(t), n);
        // The slowest answer to a press on a tag or a scroll step, over several of each.
        double slowest = 0;
        for (int i = 0; i < 20; ++i) {
            t.start();
            if (i % 2 == 0) {
                pane.verticalScrollBar()->setValue(pane.verticalScrollBar()->value() +
                                                   (i + 1) * pane.pitch() * 37);
            } else if (TagButton *b =
                           pane.button(pane.verticalScrollBar()->value() / pane.pitch())) {
                const QPoint at = b->rect().center();
                QMouseEvent press(QEvent::MouseButtonPress, at, b->mapToGlobal(at), Qt::LeftButton,
                                  Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(b, &press);
                QMouseEvent release(QEvent::MouseButtonRelease, at, b->mapToGlobal(at),
                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(b, &release);
            }
            settle(pane);
            slowest = std::max(slowest, seconds(t));
        }
        report(name + "_answer", slowest);
    }
    return 0;
}
