// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>

// One pupil's walk through the book on the classroom server: the level stack, the page
// score, the command chains and the pupil's own record, with what the browser must show
// after each step. The server's only door to the link commands.
namespace norvix::serve {

// What the pupil's browser shows after a step.
struct PupilView
{
    QString page; // address of the page (under /book/)
    bool pageChanged = false;
    QString lower;         // address of the lower pane's page; empty: the pane is closed
    QString lowerFind;     // the feedback the lower pane is scrolled to
    QString lowerFallback; // looked for when lowerFind is missing
    int lowerPerMille = 0; // the lower pane's height in thousandths of the centre
    bool pageToTop = false;
    QString notice;       // a refusal or an error, shown in the page
    QStringList tags;     // the captions of the level's tags (the page titles' first lines)
    QStringList tagHints; // line for line with tags
    int currentTag = -1;
    bool canGoUp = false; // a level above to return to

    QJsonObject toJson() const;
};

class PupilSession final
{
public:
    // bookRoot: the works folder; learner: the name the pupil joined with.
    PupilSession(const QString &bookRoot, const QString &learner);
    ~PupilSession();
    PupilSession(const PupilSession &) = delete;
    PupilSession &operator=(const PupilSession &) = delete;

    // The first page of the book.
    PupilView start();
    // A chain as a served page sent it: the text after its first "$".
    PupilView runChain(const QString &chain);
    PupilView showTag(int index);
    // Back to the level above (the "はじめ" button).
    PupilView up();
    PupilView current();

    QString learner() const;
    // The pupil's record file (history/<learner>.txt).
    QString recordPath() const;
    // The address under /book/ for a file of the book, and the reverse.
    static QString addressFor(const QString &bookRoot, const QString &path);

private:
    class Host;
    std::unique_ptr<Host> m_host;
};

} // namespace norvix::serve
