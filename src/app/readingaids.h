// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "readability/learnerchoices.h"
#include "readability/readingchoice.h"

#include <QFont>
#include <QKeySequence>
#include <QObject>
#include <QPalette>

namespace norvix::readability {
class ReadingPanel;
}
namespace norvix::reading {
class PageReading;
}

namespace norvix::app {

class WindowParts;

// The "読みやすく" panel and what its choice changes: every page the browsers show (a style
// sheet and the engine's font sizes laid over it), the command bar, the tags and the
// program's other windows. The choice is the current learner's, kept as it is made.
// F7 opens the panel, F6 takes the keyboard from pane to pane (tags, command bar, page).
class ReadingAids final : public QObject
{
    Q_OBJECT
public:
    // The panel's key, also shown in the hint of its button.
    static const QKeySequence &panelKey();

    ReadingAids(WindowParts &window, QObject *parent);
    ~ReadingAids() override;

    // The read-aloud and furigana engines connect to the panel's requests.
    readability::ReadingPanel &panel() { return *m_panel; }
    void showPanel();
    const readability::Choice &choice() const { return m_choice; }
    QString learner() const { return m_learner; }
    // The learner's own choice (the machine's default without one) takes effect.
    void setLearner(const QString &name);
    // The next pane that takes the keyboard, in the order tags, command bar, page.
    void focusNextPane();

signals:
    // The choice in force changed (a learner came, or the panel changed it).
    void choiceApplied(const norvix::readability::Choice &choice);

private:
    void apply(const readability::Choice &choice);
    void applyToWindows(const readability::Choice &choice);
    // Read-aloud and furigana of the page (the window's PageReading) through the panel.
    void connectEngines();
    void applyToEngines(const readability::Choice &choice);

    WindowParts &m_window;
    readability::ReadingPanel *m_panel = nullptr;
    reading::PageReading *m_reading = nullptr;
    readability::LearnerChoices m_store;
    readability::Choice m_choice;
    QString m_learner;
    QPalette m_plainPalette;
    QFont m_plainFont;
};

// Made once for the window; found again through its object name "readingAids".
ReadingAids *connectReadingAids(WindowParts &window);

} // namespace norvix::app
