// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QScrollArea>
#include <QStringList>

#include <vector>

namespace norvix::navigation {

class TagButton;

// The tags' colours: the face (the style's own when invalid), the caption and the current
// page's caption.
struct TagColours
{
    QColor face;
    QColor text = Qt::black;
    QColor current = QColor(0x00, 0x00, 0xFF);
};

// The column of tags of the top level (ScrollBox1): one button per page, placed by the
// pitch, captions and pictures from the titles. A tag's button is made when it first comes
// into view or is asked for, so that a level of thousands of tags opens at once and a
// window of many widgets never has to repaint them all.
class TagPane final : public QScrollArea
{
    Q_OBJECT
public:
    explicit TagPane(QWidget *parent = nullptr);

    // Replaces the tags by one per title; pictures are looked up in folder.
    void CreateTagButtons(const QStringList &titles, const QString &folder, int tagTextWidth,
                          int tagMargin);
    // Applies a title to the tag at index (caption, hint, picture).
    void RefreshTagButton(int index, const QString &title, const QString &folder, int tagTextWidth);
    // Removes every tag (they are deleted from the event loop: one of them may be the
    // sender of the event being handled).
    void clearTags();
    // The current tag stands out: shifted left, narrower, blue; the others in place.
    void highlight(int current, bool fullShow, int tagMargin);

    int count() const { return int(m_buttons.size()); }
    // The tag's button, made now if it was not yet.
    TagButton *button(int index) const;
    // Every tag's button (all of them made).
    const std::vector<TagButton *> &buttons() const;
    int pitch() const { return m_pitch; }
    // The smallest pitch at which every caption of the level shows whole.
    int smallestPitch() const;
    // Gives the focus to the tag index positions after the focused one.
    void focusNeighbour(int step);
    void focusTag(int index);
    int focusedIndex() const;

    static QPixmap checkPicture(bool doubleMark);

    void setColours(const TagColours &colours);
    // The captions' size, percent of the standard one; the pitch follows.
    void setCaptionScale(int percent);

signals:
    void tagPressed(int index, Qt::MouseButton button, const QPoint &globalPos); // TagMouseDown
    void tagKeyPressed(int index, int key);                                      // TagKeyPress
    void tagEntered(int index);                                                  // TagEnter
    // Enter, Tab, Backtab and the arrows on a tag; handled by the window.
    void DialogKey(int key);
    // A press on the empty part of the pane, position in the pane.
    void emptyAreaPressed(Qt::MouseButton button, const QPoint &pos); // ScrollBox1MouseDown

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Spreads the tags by the pitch for the pane's height, the current one standing out.
    void placeTags();
    void place(TagButton *b) const;
    void applyTitle(TagButton *b) const;
    static void applyFace(TagButton *b, const QString &title, const QString &folder,
                          int tagTextWidth);
    TagButton *makeButton(int index) const;
    // Makes the buttons of the tags in view and a screenful either side.
    void makeTagsInView();

    QWidget *m_content;
    mutable std::vector<TagButton *> m_buttons; // null where not made yet
    QStringList m_titles;
    QString m_folder;
    int m_tagTextWidth = 20;
    int m_captionLines = 1; // the most lines a caption of the level has
    QFont m_font;
    TagColours m_colours;
    int m_pitch = 28;
    int m_tagMargin = 2;
    int m_current = -1;
    bool m_fullShow = true;
};

} // namespace norvix::navigation
