// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tagcolumn.h"

#include "app/barpanel.h"
#include "app/panecolours.h"
#include "navigation/tagbutton.h"
#include "navigation/tagpane.h"
#include "navigation/tagtitle.h"

#include <QCoreApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app {

using namespace colours;

// Builds the tag pane with its header and passes calls and signals between the main window and the
// inner TagPane. Most methods hand straight on to that pane, and its signals are re-emitted as the
// column's own. The header has no layout: eventFilter() places its button and width switch
// whenever the header is resized. The same filter takes over drags and drops on the tags and
// reports them as filesDropped(). Whether the pane is narrow is kept only in the switch's glyph.
TagColumn::TagColumn(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"tagColumn"_s);
    fillWith(this, kTeal);
    setMinimumWidth(1);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_header = colouredPanel(kTeal, this, u"tagHeader"_s);
    m_header->setFixedHeight(23);
    m_levelBackButton = new FittedToolButton(m_header);
    m_levelBackButton->setObjectName(u"levelBackButton"_s);
    m_levelBackButton->setText(QCoreApplication::translate("norvix::app", "はじめ"));
    m_levelBackButton->setToolTip(
        QCoreApplication::translate("norvix::app", "一番上のボタンに戻る"));
    m_levelBackButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Only the width is provisional: the event filter changes it with the header's and keeps this
    // height.
    m_levelBackButton->setGeometry(0, 0, 104, 24);
    // A click on the button leaves the keyboard focus where it is, for example on a tag.
    m_levelBackButton->setFocusPolicy(Qt::NoFocus);
    m_levelBackButton->setAutoRaise(false);
    connect(m_levelBackButton, &QToolButton::pressed, this, &TagColumn::levelBackPressed);
    // Always on screen, with no page or no free space among the tags.
    m_levelBackButton->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_levelBackButton, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) {
                // The position arrives in the button's coordinates, while a menu is opened at a
                // screen position.
                emit levelBackMenuRequested(m_levelBackButton->mapToGlobal(pos));
            });
    // Starting with this glyph makes isNarrow() false until setNarrow() is first called.
    m_widthSwitch = new BarPanel(u"｜"_s, QString(), m_header); // notr: a glyph
    m_widthSwitch->setObjectName(u"tagWidthSwitch"_s);
    m_widthSwitch->setAccessibleName(tr("タグの幅の切り替え"));
    QPalette tp = m_widthSwitch->palette();
    tp.setColor(QPalette::Window, kFace);
    m_widthSwitch->setPalette(tp);
    m_widthSwitch->setTextColor(Qt::black);
    // The filter must be installed before the header gets its size, as the switch is given its
    // place only in a resize event.
    m_header->installEventFilter(this);
    connect(m_widthSwitch, &BarPanel::MouseDown, this, [this] { emit widthSwitchPressed(); });
    v->addWidget(m_header);

    m_tags = new navigation::TagPane(this);
    m_tags->setObjectName(u"tagPane"_s);
    QPalette sp = m_tags->palette();
    sp.setColor(QPalette::Window, kTeal);
    m_tags->setPalette(sp);
    // The scroll area, its viewport and the content widget each have a palette, so all three are
    // set to keep one colour from showing through another.
    m_tags->viewport()->setAutoFillBackground(true);
    m_tags->viewport()->setPalette(sp);
    m_tags->widget()->setPalette(sp);
    v->addWidget(m_tags, 1);
    connect(m_tags, &navigation::TagPane::tagPressed, this, &TagColumn::tagPressed);
    connect(m_tags, &navigation::TagPane::tagKeyPressed, this, &TagColumn::tagKeyPressed);
    connect(m_tags, &navigation::TagPane::tagEntered, this, &TagColumn::tagEntered);
    connect(m_tags, &navigation::TagPane::DialogKey, this, &TagColumn::tagDialogKey);
    connect(m_tags, &navigation::TagPane::emptyAreaPressed, this, &TagColumn::emptyAreaPressed);
    // Files dropped on the tags become pages; what is no file is refused aloud there.
    m_tags->setAcceptDrops(true);
    // The filter sees the drag and drop events before the pane does and answers them itself.
    m_tags->installEventFilter(this);
}

void TagColumn::createTags(const QStringList &titles, const QString &folder, int tagTextWidth,
                           int tagMargin)
{
    m_tags->CreateTagButtons(titles, folder, tagTextWidth, tagMargin);
}

void TagColumn::refreshTag(int index, const QString &title, const QString &folder, int tagTextWidth)
{
    m_tags->RefreshTagButton(index, title, folder, tagTextWidth);
}

void TagColumn::clearTags()
{
    m_tags->clearTags();
}

void TagColumn::highlight(int current, bool fullShow, int tagMargin)
{
    m_tags->highlight(current, fullShow, tagMargin);
}

int TagColumn::tagCount() const
{
    return m_tags->count();
}

void TagColumn::setTagCaption(int index, const QString &caption)
{
    // An index with no button is ignored.
    if (navigation::TagButton *tag = m_tags->button(index))
        tag->setText(navigation::FitTagText(caption, 16));
}

void TagColumn::focusTag(int index)
{
    m_tags->focusTag(index);
}

int TagColumn::focusedIndex() const
{
    return m_tags->focusedIndex();
}

void TagColumn::focusNeighbourLater(int step)
{
    // The pane is the timer's context object, so the call is dropped if the pane is destroyed
    // first.
    QTimer::singleShot(0, m_tags, [pane = m_tags, step] { pane->focusNeighbour(step); });
}

void TagColumn::setBackButton(bool upArrow, const QString &caption, const QString &hint)
{
    m_levelBackButton->setIcon(QIcon(upArrow ? u":/tags/up.png"_s : u":/tags/return.png"_s));
    m_levelBackButton->setText(caption);
    m_levelBackButton->setToolTip(hint);
}

void TagColumn::setNarrow(bool narrow)
{
    // isNarrow() reads this glyph back, so the glyphs here, there and in the constructor must be
    // changed together.
    m_widthSwitch->setText(narrow ? u"□"_s : u"｜"_s); // notr: a glyph
    m_widthSwitch->setToolTip(narrow ? QCoreApplication::translate("norvix::app", "タグを大きく")
                                     : QCoreApplication::translate("norvix::app", "タグを小さく"));
}

bool TagColumn::isNarrow() const
{
    return m_widthSwitch->text() != u"｜"_s; // notr: a glyph
}

void TagColumn::setColours(const QColor &pane, const navigation::TagColours &tags)
{
    // An invalid colour selects the built-in teal, so a scheme can be undone by passing QColor().
    const QColor background = pane.isValid() ? pane : kTeal;
    fillWith(this, background);
    fillWith(m_header, background);
    QPalette sp = m_tags->palette();
    sp.setColor(QPalette::Window, background);
    m_tags->setPalette(sp);
    m_tags->viewport()->setPalette(sp);
    m_tags->widget()->setPalette(sp);
    m_tags->setColours(tags);
}

void TagColumn::setCaptionScale(int percent)
{
    m_tags->setCaptionScale(percent);
}

bool TagColumn::eventFilter(QObject *watched, QEvent *event)
{
    // The switch takes the rightmost 17 pixels and the button gets the rest, from 1 to 104: a
    // header 200 wide gives 104, one of 90 gives 73, and one of 10 gives 1 rather than a negative
    // width. The event is not consumed, so the header still handles its own resize.
    if (watched == m_header && event->type() == QEvent::Resize) {
        m_widthSwitch->setGeometry(m_header->width() - 17, 0, 17, m_header->height());
        // The back button gives way to the switch in a narrow pane.
        m_levelBackButton->resize(qBound(1, m_header->width() - 17, 104),
                                  m_levelBackButton->height());
    } else if (watched == m_tags &&
               (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
        // QDragEnterEvent derives from QDragMoveEvent, so this cast holds for both event types.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (drag->mimeData()->hasUrls() || drag->mimeData()->hasText())
            drag->acceptProposedAction();
        // Consumed even when the data was not accepted, so the pane's own handlers do not decide
        // about it.
        return true;
    } else if (watched == m_tags && event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        drop->acceptProposedAction();
        // The data belongs to the drop and is passed by reference, so a receiver must read or copy
        // it during this call and not keep the reference.
        emit filesDropped(*drop->mimeData());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace norvix::app
