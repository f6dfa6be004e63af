// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QMimeData;
class QToolButton;

namespace norvix::navigation {
class TagPane;
struct TagColours;
} // namespace norvix::navigation

namespace norvix::app {

class BarPanel;

// The right pane (kabeRight): a header (Panel3) with the button back to the level before
// and the switch of the pane's width, over the column of tags. The tags are
// navigation::TagPane; the header lives here because its panels are the window's own.
class TagColumn final : public QWidget
{
    Q_OBJECT
public:
    explicit TagColumn(QWidget *parent = nullptr);

    void createTags(const QStringList &titles, const QString &folder, int tagTextWidth,
                    int tagMargin);
    void refreshTag(int index, const QString &title, const QString &folder, int tagTextWidth);
    void clearTags();
    void highlight(int current, bool fullShow, int tagMargin);
    int tagCount() const;
    void setTagCaption(int index, const QString &caption);
    void focusTag(int index);
    int focusedIndex() const;
    // The focus moves step tags on, once the event being handled is over.
    void focusNeighbourLater(int step);
    // The back button: its picture (an arrow up, else a return arrow), caption and hint.
    void setBackButton(bool upArrow, const QString &caption, const QString &hint);
    // The switch shows "□" while the pane is narrow, "｜" while it is wide.
    void setNarrow(bool narrow);
    bool isNarrow() const;
    // The pane in a reading scheme's colours (pane invalid: the design's teal), the
    // captions at percent of their size.
    void setColours(const QColor &pane, const navigation::TagColours &tags);
    void setCaptionScale(int percent);

signals:
    void levelBackPressed(); // SpeedButton1
    // The right button on the back button, at globalPos on the screen: the pane's own menu.
    void levelBackMenuRequested(const QPoint &globalPos);
    void widthSwitchPressed(); // taghaba
    void tagPressed(int index, Qt::MouseButton button, const QPoint &globalPos);
    void tagKeyPressed(int index, int key);
    void tagEntered(int index);
    // Enter, Tab, Backtab and the arrows on a tag.
    void tagDialogKey(int key);
    // A press on the empty part of the tags, position in the tag pane.
    void emptyAreaPressed(Qt::MouseButton button, const QPoint &pos);
    // Files (or anything else) dropped on the tags.
    void filesDropped(const QMimeData &data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_header;              // Panel3
    QToolButton *m_levelBackButton; // SpeedButton1
    BarPanel *m_widthSwitch;        // taghaba
    navigation::TagPane *m_tags;    // ScrollBox1
};

} // namespace norvix::app
