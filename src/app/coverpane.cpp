// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/coverpane.h"

#include "app/barpanel.h"
#include "app/panecolours.h"
#include "browser/browser.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QToolButton>
#include <QUrl>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app {

using namespace colours;

namespace {

// Shows a cover page in an embedded browser above the learner's buttons, or the buttons alone in a
// column when there is no cover. m_coverPresent, set by showCover, chooses between these two
// arrangements; layoutParts then places the larger areas, while the buttons are placed by
// showCover or placeButtons. Loading the cover can be held back and released later. Presses leave
// the pane as signals, and after destroyBrowser the rest of the pane goes on without its browser.
QToolButton *learnerButton(const QString &name, const QString &picture, const QString &hint,
                           QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    // A picture only: a screen reader says the hint.
    b->setAccessibleName(hint);
    b->setIcon(QIcon(picture));
    b->setIconSize(QSize(28, 28));
    b->setToolTip(hint);
    b->resize(33, 33);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

CoverPane::CoverPane(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"coverPane"_s);
    fillWith(this, kTeal);
    setMinimumWidth(1);

    m_coverFrame = colouredPanel(kMaroon, this, u"coverFrame"_s);
    m_coverBrowser = new Browser(m_coverFrame);
    m_coverBrowser->setObjectName(u"coverBrowser"_s);
    m_stripLeft = colouredPanel(kTeal, m_coverFrame, u"coverStripLeft"_s);
    m_stripRight = colouredPanel(kTeal, m_coverFrame, u"coverStripRight"_s);
    m_stripTop = colouredPanel(kTeal, m_coverFrame, u"coverStripTop"_s);
    m_stripBottom = colouredPanel(kTeal, m_coverFrame, u"coverStripBottom"_s);
    m_learnerArea = colouredPanel(kTeal, this, u"learnerArea"_s);
    m_learnerButtons = colouredPanel(kTeal, m_learnerArea, u"learnerButtons"_s);
    m_learnerButtons->resize(185, 73);
    m_homeButton =
        learnerButton(u"homeButton"_s, u":/learner/home.png"_s,
                      QCoreApplication::translate("norvix::app", "左：HOMEから読み直し/右：再表示"),
                      m_learnerButtons);
    m_recordButton = learnerButton(u"recordButton"_s, u":/learner/record.png"_s,
                                   QCoreApplication::translate("norvix::app", "ページごとに録音"),
                                   m_learnerButtons);
    m_playButton = learnerButton(u"playButton"_s, u":/learner/play.png"_s,
                                 QCoreApplication::translate("norvix::app", "録音した音の再生"),
                                 m_learnerButtons);
    m_microWorlds =
        learnerButton(u"microWorldsButton"_s, u":/learner/mwex.png"_s,
                      QCoreApplication::translate("norvix::app", "MWEXの起動"), m_learnerButtons);
    // Hidden until setMicroWorldsShown, yet still in buttons(), so its place in the row or column
    // stays reserved.
    m_microWorlds->hide();
    m_learnerName = new BarPanel(
        u"Norvix"_s, QCoreApplication::translate("norvix::app", "名前の入力"), m_learnerButtons);
    m_learnerName->setObjectName(u"learnerName"_s);
    m_learnerName->setAccessibleName(tr("学習者 %1").arg(m_learnerName->text()));
    m_learnerName->setTextColor(kLime);
    m_learnerName->setAutoFillBackground(false);
    m_learnerName->resize(185, 20);
    // These need an event filter because QToolButton::pressed answers the left button only, and
    // here the right one has a meaning too.
    m_homeButton->installEventFilter(this);
    m_playButton->installEventFilter(this);
    m_learnerButtons->installEventFilter(this);
    connect(m_recordButton, &QToolButton::pressed, this, &CoverPane::recordPressed);
    connect(m_microWorlds, &QToolButton::pressed, this, &CoverPane::microWorldsPressed);
    // The right button opens the learner's menu (the name and the class's records).
    connect(m_learnerName, &BarPanel::MouseDown, this,
            [this](Qt::MouseButton button, const QPoint &pos) {
                if (button == Qt::RightButton)
                    emit learnerNameMenuRequested(m_learnerName->mapToGlobal(pos));
                else
                    emit learnerNamePressed();
            });

    // Set once here, and the bars are hidden again after each finished document.
    m_coverBrowser->setScrollBarsShown(false);
    connect(m_coverBrowser, &Browser::BeforeNavigate2, this, &CoverPane::coverNavigationRequested);
    connect(m_coverBrowser, &Browser::FileHandedOver, this, &CoverPane::fileHandedOver);
    // WebBrowser4DocumentComplete
    connect(m_coverBrowser, &Browser::DocumentComplete, this,
            [this] { m_coverBrowser->HideScrollBars(); });
    connect(m_coverBrowser, &Browser::RenderProcessFailed, this, &CoverPane::browserFailed);
}

QList<QToolButton *> CoverPane::buttons() const
{
    return {m_homeButton, m_recordButton, m_playButton, m_microWorlds};
}

void CoverPane::showCover(const QString &coverPage, int currentWidth)
{
    // Only the flag changes here. The cover frame and learner area take their new shape at the
    // next layoutParts, through placeButtons or a resize.
    m_coverPresent = !coverPage.isEmpty();
    // Forgets a page held earlier, so that releaseCoverLoad cannot bring up an outdated cover.
    m_heldCover.clear();
    if (!m_coverPresent) {
        m_coverBrowser->hide();
        return;
    }
    // 12 is the three gaps of 4 px between four buttons: 12 + 4 * 33 = 144.
    int width = 12;
    for (QToolButton *b : buttons())
        width += b->width();
    // Centred in the width passed in, not in width(): 200 gives a left edge of (200 - 144) / 2 =
    // 28.
    m_learnerButtons->setGeometry((currentWidth - width) / 2, 0, width, 74);
    int left = 0;
    for (QToolButton *b : buttons()) {
        b->move(left, 8);
        left += b->width() + 4;
    }
    m_learnerName->setGeometry(0, m_learnerButtons->height() - m_learnerName->height() - 2, width,
                               m_learnerName->height());
    if (m_coverLoadHeld) {
        // A shown view starts a page process of its own even before it loads.
        m_coverBrowser->hide();
        m_heldCover = QUrl::fromLocalFile(coverPage);
        return;
    }
    m_coverBrowser->show();
    m_coverBrowser->Navigate(QUrl::fromLocalFile(coverPage));
}

void CoverPane::holdCoverLoad()
{
    // Holds back later showCover calls only; a page already loading goes on.
    m_coverLoadHeld = true;
}

void CoverPane::releaseCoverLoad()
{
    // Cleared before the checks, so later covers load at once even if none was waiting.
    m_coverLoadHeld = false;
    if (!m_coverBrowser || m_heldCover.isEmpty())
        return;
    m_coverBrowser->show();
    // exchange empties m_heldCover, so a second release does not load the page again.
    m_coverBrowser->Navigate(std::exchange(m_heldCover, QUrl()));
}

int CoverPane::columnWidth() const
{
    // 33 + 12 = 45: placeButtons sets the buttons 4 px from the left, which leaves 8 px on the
    // right.
    return m_homeButton->width() + 12;
}

void CoverPane::placeButtons()
{
    // Must come first, since it gives m_learnerArea the height read below.
    layoutParts();
    // With a cover the buttons stand in a row, already placed by showCover.
    if (m_coverPresent)
        return;
    const int downHeight = m_learnerArea->height();
    m_learnerButtons->setGeometry(0, 0, width(), downHeight);
    // The buttons start at 8, 47, 86 and 125, each 33 px high with 6 px below it.
    int top = 8;
    for (QToolButton *b : buttons()) {
        b->move(4, top);
        top += b->height() + 6;
    }
    m_learnerName->setGeometry(0, downHeight - m_learnerName->height() - 2, width(),
                               m_learnerName->height());
}

QString CoverPane::coverAddress() const
{
    return m_coverBrowser ? m_coverBrowser->LocationURL() : QString();
}

void CoverPane::setLearnerName(const QString &name)
{
    m_learnerName->setText(name);
    // The spoken name does not follow the text by itself, so both are set together.
    m_learnerName->setAccessibleName(tr("学習者 %1").arg(name));
    emit learnerNameChanged(name);
}

void CoverPane::setPlayback(bool enabled, const QString &hint)
{
    m_playButton->setEnabled(enabled);
    m_playButton->setToolTip(hint);
}

void CoverPane::setMicroWorldsShown(bool shown)
{
    m_microWorlds->setVisible(shown);
}

void CoverPane::destroyBrowser()
{
    // Deleted at once rather than through the event loop. The null pointer then makes
    // coverAddress, releaseCoverLoad and layoutParts pass over the browser; showCover has no such
    // test and must be called before this.
    delete m_coverBrowser;
    m_coverBrowser = nullptr;
}

void CoverPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

bool CoverPane::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == m_homeButton) {
            emit homePressed(mouse->button());
            // Returning true keeps the press from the button itself, so it neither looks pressed
            // nor sends its own signals.
            return true;
        }
        if (watched == m_playButton) {
            emit playPressed(mouse->button());
            return true;
        }
        // Here the press is reported but not consumed, so it goes on to the panel as usual.
        if (watched == m_learnerButtons)
            emit learnerAreaPressed(mouse->button(), mouse->globalPosition().toPoint());
    }
    return QWidget::eventFilter(watched, event);
}

void CoverPane::layoutParts()
{
    const int w = width();
    const int h = height();
    if (m_coverPresent) {
        // A pane of 200 by 600 gives the learner area the bottom 74 px and the cover frame the 526
        // above it.
        m_learnerArea->setGeometry(0, h - 74, w, 74);
        m_coverFrame->setGeometry(0, 0, w, h - 74);
        m_coverFrame->show();
    } else {
        m_learnerArea->setGeometry(0, 0, w, h);
        m_coverFrame->hide();
        m_learnerButtons->resize(w, h);
        m_learnerName->move(0, h - m_learnerName->height() - 2);
    }
    // The strips frame the cover page.
    const int uh = m_coverFrame->height();
    m_stripLeft->setGeometry(0, 0, 6, uh);
    m_stripRight->setGeometry(w - 6, 0, 6, uh);
    m_stripTop->setGeometry(0, 0, w, 6);
    m_stripBottom->setGeometry(0, uh - 6, w, 6);
    // The browser fills what the 6 px strips leave: 188 by 514 in a frame of 200 by 526. The pane
    // may shrink to 1 px, so qMax keeps the sizes from going negative.
    if (m_coverBrowser)
        m_coverBrowser->setGeometry(6, 6, qMax(0, w - 12), qMax(0, uh - 12));
}

} // namespace norvix::app
