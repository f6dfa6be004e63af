// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/browserfwd.h"

#include <QUrl>
#include <QWidget>

class QToolButton;

namespace norvix::app {

class BarPanel;

// The left pane (hyoushi): the textbook's cover page framed by four strips above, the
// learner buttons and the learner's name below. Without a cover the buttons stand in a
// column.
class CoverPane final : public QWidget
{
    Q_OBJECT
public:
    explicit CoverPane(QWidget *parent = nullptr);

    // Shows the cover page (none when empty) with the buttons in a row centred in the
    // pane's current width.
    void showCover(const QString &coverPage, int currentWidth);
    // While held, the cover page waits to be loaded until release: at start the first
    // page's load goes first.
    void holdCoverLoad();
    void releaseCoverLoad();
    // After the pane took its width: the parts fill it; without a cover the buttons stand
    // in a column.
    void placeButtons();
    // The pane's width without a cover: the column of buttons.
    int columnWidth() const;
    bool hasCover() const { return m_coverPresent; }
    QString coverAddress() const;
    void setLearnerName(const QString &name);
    void setPlayback(bool enabled, const QString &hint);
    void setMicroWorldsShown(bool shown);
    // The browser goes while the event loop and the profile are still there.
    void destroyBrowser();

signals:
    void homePressed(Qt::MouseButton button);
    void recordPressed();
    // hSAISEIMouseDown: left plays, right deletes.
    void playPressed(Qt::MouseButton button);
    void microWorldsPressed(); // hMWEXMouseDown
    void learnerNamePressed();
    // A learner's name took the learner panel (HIS).
    void learnerNameChanged(const QString &name);
    // The right button on the learner's name, at globalPos on the screen.
    void learnerNameMenuRequested(const QPoint &globalPos);
    // A press on the learner buttons' panel outside the buttons.
    void learnerAreaPressed(Qt::MouseButton button, const QPoint &globalPos);
    void coverNavigationRequested(norvix::browser::NavigationRequest &request);
    void browserFailed(const QString &message);
    // A link in the cover led to a file the browser does not show.
    void fileHandedOver(const QString &path);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // hyoushiResize
    void layoutParts();
    QList<QToolButton *> buttons() const;

    QWidget *m_coverFrame;       // hyoushiup
    Browser *m_coverBrowser;     // WebBrowser4
    QWidget *m_stripLeft;        // Panel7
    QWidget *m_stripRight;       // Panel8
    QWidget *m_stripTop;         // Panel9
    QWidget *m_stripBottom;      // Panel10
    QWidget *m_learnerArea;      // hyoushidown
    QWidget *m_learnerButtons;   // gakusyusyabutton
    QToolButton *m_homeButton;   // hTOP
    QToolButton *m_recordButton; // hROKUON
    QToolButton *m_playButton;   // hSAISEI
    QToolButton *m_microWorlds;  // hMWEX
    BarPanel *m_learnerName;     // gakusyusya
    bool m_coverPresent = false;
    bool m_coverLoadHeld = false;
    QUrl m_heldCover;
};

} // namespace norvix::app
