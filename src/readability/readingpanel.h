// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "readability/readingchoice.h"

#include <QDialog>

#include <memory>

namespace Ui {
class ReadingPanel;
}

namespace norvix::readability {

// The "読みやすく" panel: colours, text size, line spacing and font take effect as they are
// chosen (choiceChanged); read-aloud and furigana are asked of whatever engines the window
// connects to the requests, which report back through setReadAloudState and
// setFuriganaAvailable.
class ReadingPanel final : public QDialog
{
    Q_OBJECT
public:
    enum class ReadAloud { Unavailable, Stopped, Speaking, Paused };

    // The font list offers those of installedFamilies the panel knows.
    explicit ReadingPanel(const QStringList &installedFamilies, QWidget *parent = nullptr);
    ~ReadingPanel() override;

    // Shows choice without announcing it.
    void setChoice(const Choice &choice);
    Choice choice() const;
    // Whose choice the panel shows.
    void setLearner(const QString &name, bool machineDefault);
    // Which read-aloud buttons apply; why is shown when it is unavailable (the missing
    // package, for example).
    void setReadAloudState(ReadAloud state, const QString &why = QString());
    void setFuriganaAvailable(bool available, const QString &why = QString());

signals:
    void choiceChanged(const norvix::readability::Choice &choice);
    void readAloudStartRequested();
    void readAloudPauseRequested();
    void readAloudResumeRequested();
    void readAloudStopRequested();
    void readAloudSpeedChanged(int percent);
    void furiganaChanged(bool on, int grade);

private:
    void fillLists(const QStringList &installedFamilies);
    void announce();

    std::unique_ptr<Ui::ReadingPanel> m_ui;
    bool m_showing = false; // setChoice at work: nothing to announce
};

} // namespace norvix::readability
