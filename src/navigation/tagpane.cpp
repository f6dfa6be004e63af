// SPDX-License-Identifier: GPL-3.0-or-later
#include "navigation/tagpane.h"

#include "navigation/tagbutton.h"
#include "navigation/tagtitle.h"

#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace norvix::navigation {

namespace {

// Wide enough for any caption line: nothing cut off.
constexpr int kWholeCaption = 100000;

// setCaptionScale starts from a fresh copy of this font, so percentages always refer to 9 points:
// 150 gives 13.5, and 100 afterwards gives 9 again.
QFont tagFont()
{
    // The tags' fixed-width Japanese font.
    QFont font(u"Noto Sans Mono CJK JP"_s);
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(9);
    return font;
}

// The name is appended to folder as it stands, so folder has to end with its own separator.
QPixmap pictureFor(const QString &name, const QString &folder)
{
    const QString path = folder + name;
    const TagPicture kind = tagPictureFor(name, !name.isEmpty() && QFileInfo(path).isFile());
    switch (kind) {
    case TagPicture::None:
        return {};
    case TagPicture::File: {
        // A picture that cannot be read leaves the tag without one.
        QImageReader reader(path);
        return QPixmap::fromImage(reader.read());
    }
    case TagPicture::SingleCheck:
        return TagPane::checkPicture(false);
    case TagPicture::DoubleCheck:
        return TagPane::checkPicture(true);
    }
    return {};
}

int captionLines(const QString &title)
{
    // Only a title with "#" can have a second line: the others need no parsing.
    if (!title.contains(u'#'))
        return 1;
    // A "#" inside the picture name or the hint makes no second line, so the parsed caption is
    // counted: "A?b#c" has one line. The width 20 is arbitrary here, as the lines are joined after
    // cutting.
    return int(tagFaceFromTitle(title, 20).caption.count(u"\r\n"_s)) + 1;
}

} // namespace

// The content widget is sized by hand in placeTags, hence no automatic resizing. Both it and the
// viewport are filtered, because a press beside or below the tags can land on either. Scrolling
// makes the tags that come near the view.
TagPane::TagPane(QWidget *parent) : QScrollArea(parent), m_content(new QWidget), m_font(tagFont())
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    m_content->installEventFilter(this);
    viewport()->installEventFilter(this);
    setWidget(m_content);
    m_content->resize(0, 0);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TagPane::makeTagsInView);
}

QPixmap TagPane::checkPicture(bool doubleMark)
{
    return QPixmap(doubleMark ? u":/tags/check2.png"_s : u":/tags/check1.png"_s);
}

void TagPane::clearTags()
{
    // Hiding a focused tag hands the focus on to the next one, which must not move the
    // current page.
    for (TagButton *b : m_buttons) {
        if (!b)
            continue;
        disconnect(b, nullptr, this, nullptr);
        b->removeEventFilter(this);
    }
    // This pass may start only when every tag is disconnected. In a single loop, hiding one tag
    // could focus the next while that one still reported to the pane.
    for (TagButton *b : m_buttons) {
        if (!b)
            continue;
        b->hide();
        b->setParent(nullptr);
        b->deleteLater();
    }
    m_buttons.clear();
    m_titles.clear();
}

// Titles, folder, width and line count are set before placeTags, which already makes the first
// buttons from them. No tag is current until highlight is called.
void TagPane::CreateTagButtons(const QStringList &titles, const QString &folder, int tagTextWidth,
                               int tagMargin)
{
    clearTags();
    m_tagMargin = tagMargin;
    m_current = -1;
    m_titles = titles;
    m_folder = folder;
    m_tagTextWidth = tagTextWidth;
    m_captionLines = 1;
    for (const QString &title : titles)
        m_captionLines = std::max(m_captionLines, captionLines(title));
    // The empty slots give count() and the layout their full size before any button exists;
    // makeButton fills them one by one.
    m_buttons.assign(size_t(titles.size()), nullptr);
    placeTags();
}

// The index must be in range and its slot still null, which the callers check. It is const so that
// button() and buttons() can make tags on demand; only the mutable m_buttons changes.
TagButton *TagPane::makeButton(int index) const
{
    auto *b = new TagButton(index, m_content);
    b->setFont(m_font);
    if (m_colours.face.isValid()) {
        QPalette p = b->palette();
        p.setColor(QPalette::Button, m_colours.face);
        b->setPalette(p);
    }
    auto *self = const_cast<TagPane *>(this);
    b->installEventFilter(self);
    connect(b, &TagButton::tagPressed, self, &TagPane::tagPressed);
    connect(b, &TagButton::tagKeyPressed, self, &TagPane::tagKeyPressed);
    connect(b, &TagButton::tagEntered, self, &TagPane::tagEntered);
    m_buttons[size_t(index)] = b;
    applyTitle(b);
    place(b);
    // Tab order follows page order: after the nearest tag before it, else before the
    // nearest one after it.
    for (int i = index - 1; i >= 0; --i) {
        if (TagButton *before = m_buttons[size_t(i)]) {
            setTabOrder(before, b);
            break;
        }
    }
    for (int i = index + 1; i < count(); ++i) {
        if (TagButton *after = m_buttons[size_t(i)]) {
            setTabOrder(b, after);
            break;
        }
    }
    // A child added to a parent that is already visible stays hidden until it is shown.
    b->show();
    return b;
}

void TagPane::makeTagsInView()
{
    if (m_buttons.empty())
        return;
    // With pitch 28, a viewport of 560 and the bar at 2800, tags 80 to 140 are made, though only
    // about 100 to 120 show. Made tags stay until clearTags.
    const int top = verticalScrollBar()->value();
    const int screen = std::max(1, viewport()->height());
    const int first = std::max(0, (top - screen) / m_pitch);
    const int last = std::min(count() - 1, (top + 2 * screen) / m_pitch);
    for (int i = first; i <= last; ++i)
        if (!m_buttons[size_t(i)])
            makeButton(i);
}

// The result is m_buttons itself, so a later clearTags or CreateTagButtons changes it for a caller
// that keeps the reference.
const std::vector<TagButton *> &TagPane::buttons() const
{
    for (int i = 0; i < count(); ++i)
        if (!m_buttons[size_t(i)])
            makeButton(i);
    return m_buttons;
}

void TagPane::applyTitle(TagButton *b) const
{
    applyFace(b, m_titles.at(b->index()), m_folder, m_tagTextWidth);
}

void TagPane::applyFace(TagButton *b, const QString &title, const QString &folder, int tagTextWidth)
{
    const TagFace face = tagFaceFromTitle(title, tagTextWidth);
    b->setText(face.caption);
    b->setToolTip(face.hasHint ? face.hint : QString());
    b->setPicture(pictureFor(face.pictureName, folder));
    // A screen reader says the whole caption, not what fits the tag.
    const QString whole = tagFaceFromTitle(title, kWholeCaption).caption;
    // FitTagText pads short lines with blanks, so each line is trimmed and blank ones are dropped:
    // "3#Sum" is read as "3 Sum", and "A#" as "A".
    QStringList lines;
    for (const QString &line : whole.split(u"\r\n"_s))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    b->setAccessibleName(lines.join(u' '));
    b->setAccessibleDescription(face.hasHint ? face.hint : QString());
}

void TagPane::setColours(const TagColours &colours)
{
    // Stored first, because place() takes the caption colours from here and makeButton the face
    // for tags made later.
    m_colours = colours;
    for (TagButton *b : m_buttons) {
        if (!b)
            continue;
        if (colours.face.isValid()) {
            QPalette p = b->palette();
            p.setColor(QPalette::Button, colours.face);
            b->setPalette(p);
        } else {
            b->setPalette(QPalette()); // the pane's own again
        }
        place(b);
    }
}

void TagPane::setCaptionScale(int percent)
{
    QFont font = tagFont();
    font.setPointSizeF(font.pointSizeF() * percent / 100.0);
    if (font == m_font)
        return;
    m_font = font;
    for (TagButton *b : m_buttons)
        if (b)
            b->setFont(m_font);
    // The font height decides the smallest pitch, so the tags have to be spread again.
    placeTags();
}

void TagPane::RefreshTagButton(int index, const QString &title, const QString &folder,
                               int tagTextWidth)
{
    TagButton *b = button(index);
    if (!b)
        return;
    m_titles[index] = title;
    applyFace(b, title, folder, tagTextWidth);
    // The line count only grows here: a title going from two lines to one keeps the wider pitch
    // until the next CreateTagButtons.
    if (captionLines(title) > m_captionLines) {
        m_captionLines = captionLines(title);
        placeTags();
    }
}

// All made tags are placed again, so the former current one moves back; -1 leaves none standing
// out.
void TagPane::highlight(int current, bool fullShow, int tagMargin)
{
    m_current = current;
    m_fullShow = fullShow;
    m_tagMargin = tagMargin;
    placeTags();
}

// With margin 2 and a content width of 200, a tag lies at x 2 and is 196 wide, while the current
// one lies at x -2 and is 194 wide. The height is one less than the pitch, which leaves a free
// row.
void TagPane::place(TagButton *b) const
{
    const int top = b->index() * m_pitch;
    const int full = m_content->width() - 2 * m_tagMargin;
    if (b->index() == m_current && m_fullShow) {
        b->setGeometry(m_tagMargin - 4, top, full - 2, m_pitch - 1);
        b->setTextColor(m_colours.current);
    } else {
        b->setGeometry(m_tagMargin, top, full, m_pitch - 1);
        b->setTextColor(m_colours.text);
    }
}

void TagPane::placeTags()
{
    const int n = count();
    m_pitch = tagPitch(n, height(), smallestPitch());
    // Beside the scroll bar when there is one, not under it.
    const bool scrolls = n * m_pitch > height();
    const int bar =
        scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar())
                : 0;
    // The width must be set before the loop, since place() reads it. makeTagsInView comes last, as
    // a new pitch brings other tags into view.
    m_content->resize(std::max(0, width() - bar), n * m_pitch);
    for (TagButton *b : m_buttons)
        if (b)
            place(b);
    makeTagsInView();
}

int TagPane::smallestPitch() const
{
    // One row between two tags.
    return TagButton::heightFor(m_font, m_captionLines) + 1;
}

void TagPane::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // A taller or shorter window spreads the tags anew.
    if (!m_buttons.empty())
        placeTags();
}

TagButton *TagPane::button(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    TagButton *b = m_buttons[size_t(index)];
    return b ? b : makeButton(index);
}

int TagPane::focusedIndex() const
{
    for (TagButton *b : m_buttons)
        if (b && b->hasFocus())
            return b->index();
    return -1;
}

// An index out of range does nothing, so focusNeighbour stops at the first and last tag instead of
// wrapping round.
void TagPane::focusTag(int index)
{
    if (TagButton *b = button(index)) {
        b->setFocus(Qt::TabFocusReason);
        ensureWidgetVisible(b, 0, 0);
    }
}

void TagPane::focusNeighbour(int step)
{
    const int from = focusedIndex();
    if (from >= 0)
        focusTag(from + step);
}

// Serves the content widget, the viewport and every tag made. Tab and the arrows are consumed, so
// Qt does not move the focus itself and the receiver of DialogKey decides. Enter is reported too
// but still reaches the tag.
bool TagPane::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_content || watched == viewport()) &&
        event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        auto *w = static_cast<QWidget *>(watched);
        emit emptyAreaPressed(me->button(), w->mapTo(this, me->position().toPoint()));
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        switch (key) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            emit DialogKey(key);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit DialogKey(key);
            return false;
        default:
            break;
        }
    }
    // QScrollArea follows its content's resizing through this filter to update the scroll bars, so
    // other events must go on to it.
    return QScrollArea::eventFilter(watched, event);
}

} // namespace norvix::navigation
