// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/readingaids.h"

#include "app/barpanel.h"
#include "app/commandbar.h"
#include "app/coverpane.h"
#include "app/pagepane.h"
#include "app/panecolours.h"
#include "app/tagcolumn.h"
#include "app/windowparts.h"
#include "browser/browser.h"
#include "browser/pagestyle.h"
#include "navigation/tagpane.h"
#include "readability/pagestylesheet.h"
#include "readability/readingpanel.h"
#include "reading/pagereading.h"
#include "session/booksession.h"

#include <QApplication>
#include <QFontDatabase>
#include <QShortcut>
#include <QWebEngineView>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app {

namespace {

// Turns a reading choice into its effects on the web pages, the program's widgets and the
// read-aloud and furigana engine, and moves the keyboard between panes. A choice comes either from
// the panel's choiceChanged signal or from setLearner, which looks it up in m_store; both end in
// apply, which drops one that equals m_choice. apply then hands it to the page style,
// applyToWindows and applyToEngines before choiceApplied goes out. connectEngines runs once, from
// the constructor, so the window's PageReading must exist by then.
const QKeySequence kPaneKey(Qt::Key_F6);

} // namespace

const QKeySequence &ReadingAids::panelKey()
{
    // Built on the first call, so it is ready whenever another file asks for it, and the returned
    // reference stays good until the program ends.
    static const QKeySequence key(Qt::Key_F7);
    return key;
}

// The plain palette and font are taken before any choice is applied. applyToWindows starts from
// them each time, so switching schemes leaves no old colours behind and font scaling does not add
// up.
ReadingAids::ReadingAids(WindowParts &window, QObject *parent)
    : QObject(parent), m_window(window), m_plainPalette(QApplication::palette()),
      m_plainFont(QApplication::font())
{
    setObjectName(u"readingAids"_s);
    // The window is the parent, so Qt deletes the panel with the window and not with this object.
    m_panel = new readability::ReadingPanel(QFontDatabase::families(), &window.dialogParent());
    // Set before the panel is first shown, because changing window flags on a visible widget hides
    // it.
    m_panel->setWindowFlag(Qt::Tool);
    connect(m_panel, &readability::ReadingPanel::choiceChanged, this,
            [this](const readability::Choice &choice) {
                // Takes effect before it is stored: if storing fails, the choice still holds for
                // now and the user only gets a message.
                apply(choice);
                QString error;
                if (!m_store.store(m_learner, choice, &error))
                    m_window.ShowMessage(
                        tr("読みやすさの選び方を覚えられませんでした。\n%1").arg(error));
            });

    BarPanel &button = window.pagePane().readingButton();
    button.setToolTip(tr("色・文字の大きさ・読み上げ・ふりがな（%1）")
                          .arg(panelKey().toString(QKeySequence::NativeText)));
    connect(&window.pagePane(), &PagePane::readingPanelPressed, this, &ReadingAids::showPanel);
    QWidget &main = window.dialogParent();
    auto *panelShortcut = new QShortcut(panelKey(), &main);
    connect(panelShortcut, &QShortcut::activated, this, &ReadingAids::showPanel);
    auto *paneShortcut = new QShortcut(kPaneKey, &main);
    connect(paneShortcut, &QShortcut::activated, this, &ReadingAids::focusNextPane);
    connect(&window.coverPane(), &CoverPane::learnerNameChanged, this, &ReadingAids::setLearner);
    // Must come before setLearner, or the first choice would find m_reading null and not reach the
    // engine.
    connectEngines();
    setLearner(QString());
}

void ReadingAids::connectEngines()
{
    // The lookup goes by the object name that connectPageReading gives. When it finds nothing,
    // m_reading stays null, the panel's read-aloud requests go nowhere and applyToEngines does
    // nothing.
    m_reading = m_window.dialogParent().findChild<reading::PageReading *>(u"pageReading"_s);
    if (!m_reading)
        return;
    using Panel = readability::ReadingPanel;
    const auto shown = [this](reading::ReadAloud::State state) {
        switch (state) {
        case reading::ReadAloud::State::Idle:
            return Panel::ReadAloud::Stopped;
        case reading::ReadAloud::State::Speaking:
            return Panel::ReadAloud::Speaking;
        case reading::ReadAloud::State::Paused:
            return Panel::ReadAloud::Paused;
        }
        return Panel::ReadAloud::Stopped;
    };
    // A missing dictionary or voice is named in the panel, and its controls stay off.
    const QString voiceProblem = m_reading->readAloudProblem();
    if (voiceProblem.isEmpty())
        m_panel->setReadAloudState(shown(m_reading->readingState()));
    else
        m_panel->setReadAloudState(Panel::ReadAloud::Unavailable, voiceProblem);
    m_panel->setFuriganaAvailable(m_reading->furiganaProblem().isEmpty(),
                                  m_reading->furiganaProblem());
    connect(m_reading, &reading::PageReading::readingStateChanged, m_panel,
            [this, shown](reading::ReadAloud::State state) {
                m_panel->setReadAloudState(shown(state));
            });
    // The pane the pupil last worked in (the press leaves the keyboard in the panel).
    connect(m_panel, &Panel::readAloudStartRequested, m_reading,
            [this] { m_reading->startReading(m_reading->lastFocusedBrowser()); });
    connect(m_panel, &Panel::readAloudPauseRequested, m_reading,
            &reading::PageReading::pauseReading);
    connect(m_panel, &Panel::readAloudResumeRequested, m_reading,
            &reading::PageReading::resumeReading);
    connect(m_panel, &Panel::readAloudStopRequested, m_reading, &reading::PageReading::stopReading);
}

void ReadingAids::applyToEngines(const readability::Choice &choice)
{
    if (!m_reading)
        return;
    // Percent becomes a factor: 150 gives a rate of 1.5.
    m_reading->setReadingRate(choice.readAloudSpeedPercent / 100.0);
    // The grade goes in before furigana is switched on, so they appear at the right grade. Both
    // setters are skipped when nothing differs, so a change of colour alone leaves the furigana
    // untouched.
    if (m_reading->furiganaGrade() != choice.furiganaGrade)
        m_reading->setFuriganaGrade(choice.furiganaGrade);
    if (m_reading->furiganaShown() != choice.furigana)
        m_reading->setFuriganaShown(choice.furigana);
}

ReadingAids::~ReadingAids() = default;

void ReadingAids::showPanel()
{
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
}

void ReadingAids::setLearner(const QString &name)
{
    // Set first, because the choiceChanged handler stores under m_learner. An empty name is
    // accepted and is what the constructor passes.
    m_learner = name;
    m_panel->setLearner(name, readability::LearnerChoices::isMachineDefault(name));
    const readability::Choice choice = m_store.choiceFor(name);
    m_panel->setChoice(choice);
    apply(choice);
}

void ReadingAids::apply(const readability::Choice &choice)
{
    if (choice == m_choice)
        return;
    // Recorded before the effects, so a call that comes back with the same choice while they run
    // stops at the test above.
    m_choice = choice;
    const readability::FontSizes sizes = readability::fontSizes(choice);
    browser::applyPageStyle({readability::pageStyleSheet(choice), sizes.standard, sizes.fixed,
                             sizes.minimum, choice.textPercent / 100.0});
    applyToWindows(choice);
    applyToEngines(choice);
    emit choiceApplied(choice);
}

void ReadingAids::applyToWindows(const readability::Choice &choice)
{
    const readability::SchemeColours c = readability::colours(choice.scheme);
    // An empty background marks the scheme that keeps the program's own colours: bar and tags keep
    // their defaults, pane stays an invalid QColor and the palette is the plain one.
    const bool own = c.background.isEmpty();
    colours::BarColours bar;
    navigation::TagColours tags;
    QColor pane;
    QPalette palette = m_plainPalette;
    if (!own) {
        const QColor bg(c.background), text(c.text), accent(c.accent), dim(c.dimmed);
        // Filled by position, in the field order of BarColours: bar, face, caption, active,
        // inactive, alert. Reordering that struct would silently swap colours here.
        bar = {bg, bg, text, text, dim, accent};
        tags = {bg, text, accent};
        pane = bg;
        for (const auto role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase,
                                QPalette::Button, QPalette::ToolTipBase})
            palette.setColor(role, bg);
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                QPalette::ToolTipText, QPalette::BrightText})
            palette.setColor(role, text);
        palette.setColor(QPalette::Highlight, accent);
        palette.setColor(QPalette::HighlightedText, bg);
        palette.setColor(QPalette::Link, QColor(c.link));
        palette.setColor(QPalette::LinkVisited, QColor(c.visitedLink));
        palette.setColor(QPalette::PlaceholderText, dim);
        // These must follow the loops above: setColor without a group writes all groups, the
        // disabled one included, and would overwrite the dimmed text.
        palette.setColor(QPalette::Disabled, QPalette::WindowText, dim);
        palette.setColor(QPalette::Disabled, QPalette::Text, dim);
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, dim);
    }
    // In the sheet set next, an indicator is 12px plus a 2px border on both sides, 16px in all, so
    // the 8px radius makes the radio button a full circle. Change these numbers together.
    QApplication::setPalette(palette);
    // The style draws the outlines of round and square choices a shade darker than the
    // window: on a dark ground they vanish, so the schemes draw them in the text colour.
    qApp->setStyleSheet(
        own ? QString()
            : QStringLiteral( // notr: a style sheet
                  "QRadioButton::indicator, QCheckBox::indicator { width: 12px; height: 12px;"
                  " border: 2px solid %1; background: %2; }"
                  " QRadioButton::indicator { border-radius: 8px; }"
                  " QRadioButton::indicator:checked, QCheckBox::indicator:checked {"
                  " background: %1; }"
                  " QRadioButton::indicator:disabled, QCheckBox::indicator:disabled {"
                  " border-color: %3; }")
                  .arg(c.text, c.background, c.dimmed));
    QFont font = m_plainFont;
    // A font sized in pixels reports -1 here and is left unscaled. Otherwise 10 points at 125
    // percent become 12.5.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * choice.textPercent / 100.0);
    QApplication::setFont(font);
    m_window.pagePane().setBarColours(bar);
    m_window.tagColumn().setColours(pane, tags);
    m_window.tagColumn().setCaptionScale(choice.textPercent);
}

void ReadingAids::focusNextPane()
{
    // Null when no widget of the program has the keyboard; inside is then false for every pane and
    // the search goes on to the tags.
    QWidget *focused = QApplication::focusWidget();
    TagColumn &tags = m_window.tagColumn();
    CommandBar &bar = m_window.pagePane().commandBar();
    auto *page = m_window.dialogParent().findChild<browser::Browser *>(u"pageBrowser"_s);
    const auto inside = [focused](QWidget *pane) {
        return pane && focused && (focused == pane || pane->isAncestorOf(focused));
    };
    if (inside(&tags)) {
        if (auto *first = bar.findChild<BarPanel *>(u"backPanel"_s))
            first->setFocus(Qt::ShortcutFocusReason);
    } else if (inside(&bar) || inside(&m_window.pagePane().readingButton())) {
        // Without a page browser or its view the keyboard stays where it is.
        if (page && page->view())
            page->view()->setFocus(Qt::ShortcutFocusReason);
    } else if (tags.tagCount() > 0) {
        // Reached from the page or anywhere else outside the tags and the bar. The index is
        // clamped to the existing tags: with 3 tags, -1 gives 0 and 7 gives 2. The count test
        // above keeps the upper bound from falling below 0.
        tags.focusTag(qBound(0, m_window.session().levels().CurrentIndex(), tags.tagCount() - 1));
    } else if (auto *first = bar.findChild<BarPanel *>(u"backPanel"_s)) {
        first->setFocus(Qt::ShortcutFocusReason);
    }
}

ReadingAids *connectReadingAids(WindowParts &window)
{
    // A second call returns the first object. Two of them would register F6 and F7 twice on one
    // window, and Qt does not send activated for an ambiguous shortcut.
    if (auto *made = window.dialogParent().findChild<ReadingAids *>(u"readingAids"_s))
        return made;
    return new ReadingAids(window, &window.dialogParent());
}

} // namespace norvix::app
