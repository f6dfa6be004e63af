// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandbar.h"

#include "app/barpanel.h"
#include "app/panecolours.h"
#include "navigation/pagedisplay.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app {

using namespace colours;

// Builds a row of panels, turns mouse presses on them into signals, and draws their state through
// caption colour and bevel. It carries out none of the commands itself: whoever connects to the
// signals acts, then reports back through the setters. Each panel's caption state is kept in
// m_captions apart from the actual colours, so a new colour scheme can be applied without asking
// anyone for the states again. Widths are worked out afresh from the bar's width at each resize.
CommandBar::CommandBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"commandBar"_s);
    fillWith(this, kTeal);

    const auto panel = [this](const QString &name, const QString &caption, const QString &hint) {
        // The bar is the panel's parent and so deletes it.
        auto *p = new BarPanel(caption, hint, this);
        p->setObjectName(name);
        fillWith(p, kFace);
        // This also enters the panel in m_captions. setColours walks that table, so a panel left
        // out of it would keep its old face and caption colours.
        setCaption(p, Caption::Plain);
        p->setFixedHeight(22);
        return p;
    };
    m_back = panel(u"backPanel"_s, u"＜"_s, // notr: an arrow
                   QCoreApplication::translate("norvix::app", "前のリンクへ戻る"));
    m_refresh =
        panel(u"refreshPanel"_s, u"∞"_s, QCoreApplication::translate("norvix::app", "更新"));
    m_forward = panel(u"forwardPanel"_s, u"＞"_s, // notr: an arrow
                      QCoreApplication::translate("norvix::app", "後のリンクへ進む"));
    m_webBrowser = panel(u"webBrowserPanel"_s, u"IE"_s,
                         QCoreApplication::translate("norvix::app", "IExplorerによる表示"));
    m_zoom = panel(u"zoomPanel"_s, u"[[]]"_s,
                   QCoreApplication::translate("norvix::app", "ページをクリックで拡大"));
    m_blankPage = panel(u"blankPagePanel"_s, QCoreApplication::translate("norvix::app", "白紙作成"),
                        QCoreApplication::translate("norvix::app", "フォルダに白紙のページを追加"));
    m_folder = panel(u"folderPanel"_s, QCoreApplication::translate("norvix::app", "フォルダ"),
                     QCoreApplication::translate("norvix::app", "作品フォルダ"));
    m_brokenImages =
        panel(u"brokenImagesPanel"_s, QCoreApplication::translate("norvix::app", "ゴミ消"),
              QCoreApplication::translate("norvix::app", "リンク切れの画像を削除"));
    m_print = panel(
        u"printPanel"_s, QCoreApplication::translate("norvix::app", "印刷"),
        QCoreApplication::translate(
            "norvix::app", "左クリックで見えてる画面だけ印刷/右クリックでクリップボードへ転送"));
    m_save = panel(u"savePanel"_s, QCoreApplication::translate("norvix::app", "保存"),
                   QCoreApplication::translate("norvix::app", "見てる画面に名前をつけて保存"));
    m_merge = panel(u"mergePanel"_s, QCoreApplication::translate("norvix::app", "合体"),
                    QCoreApplication::translate("norvix::app", "チェックのついたページを合体する"));
    m_toArchive = panel(u"toArchivePanel"_s, QCoreApplication::translate("norvix::app", "保庫"),
                        QCoreApplication::translate("norvix::app", "書庫へコピー"));
    m_archive = panel(u"archivePanel"_s, QCoreApplication::translate("norvix::app", "書庫"),
                      QCoreApplication::translate("norvix::app", "書庫に入れたページを見る"));
    m_search =
        panel(u"searchPanel"_s, QCoreApplication::translate("norvix::app", "検索"),
              QCoreApplication::translate(
                  "norvix::app", "フォルダを左クリックでページの検索/右クリックで検索のページ"));
    m_look = panel(
        u"lookPanel"_s, u"LOOK"_s,
        QCoreApplication::translate("norvix::app", "左：見出しにある語にリンク/右：リンク解除"));
    m_help = panel(u"helpPanel"_s, QCoreApplication::translate("norvix::app", "ヘルプ"),
                   QCoreApplication::translate("norvix::app", "このフォルダの解説"));

    // The history panels, "保存" and "ヘルプ" look pressed while the mouse button is down.
    const auto pressedWhileDown = [this](BarPanel *p, void (CommandBar::*pressed)(),
                                         BarPanel::Bevel released) {
        // The release bevel is a parameter because the history panels go back to Raised, the other
        // users of this helper to Space.
        connect(p, &BarPanel::MouseUp, p, [p, released] { p->setInnerBevel(released); });
        connect(p, &BarPanel::MouseDown, this, [this, p, pressed] {
            // Lowered comes before the signal, so the panel's state is already pressed while the
            // connected slots run.
            p->setInnerBevel(BarPanel::Bevel::Lowered);
            // The signal is passed as a pointer to member, which lets one helper serve several
            // panels.
            emit(this->*pressed)();
        });
    };
    const auto history = [this, pressedWhileDown](BarPanel *p, void (CommandBar::*pressed)()) {
        // Inactive is a colour, not a disabled state: a press on a grey history panel still sends
        // its signal. setHistoryActive(true) changes the colour.
        setCaption(p, Caption::Inactive);
        pressedWhileDown(p, pressed, BarPanel::Bevel::Raised);
    };
    history(m_back, &CommandBar::backPressed);
    history(m_refresh, &CommandBar::refreshPressed);
    history(m_forward, &CommandBar::forwardPressed);
    connect(m_folder, &BarPanel::MouseDown, this, [this] { emit folderPressed(); });
    connect(m_webBrowser, &BarPanel::MouseDown, this, [this] {
        // Unlike the panels above, this one does not wait for the mouse button to come up. It is
        // lowered for as long as the directly connected slots take, then set back at once.
        m_webBrowser->setInnerBevel(BarPanel::Bevel::Lowered);
        emit webBrowserPressed();
        m_webBrowser->setInnerBevel(BarPanel::Bevel::Space);
    });
    connect(m_blankPage, &BarPanel::MouseDown, this, [this] { emit blankPagePressed(); });
    connect(m_merge, &BarPanel::MouseDown, this, [this] { emit mergePressed(); });
    // Search, look and print pass the mouse button on, since their left and right clicks ask for
    // different things, as their hints say.
    connect(m_search, &BarPanel::MouseDown, this,
            [this](Qt::MouseButton button) { emit searchPressed(button); });
    connect(m_look, &BarPanel::MouseDown, this,
            [this](Qt::MouseButton button) { emit lookPressed(button); });
    connect(m_print, &BarPanel::MouseDown, this,
            [this](Qt::MouseButton button) { emit printPressed(button); });
    connect(m_zoom, &BarPanel::MouseDown, this, [this] { emit zoomPressed(); });
    pressedWhileDown(m_save, &CommandBar::savePressed, BarPanel::Bevel::Space);
    pressedWhileDown(m_help, &CommandBar::helpPressed, BarPanel::Bevel::Space);
    connect(m_brokenImages, &BarPanel::MouseDown, this, [this] { emit brokenImagesPressed(); });
    connect(m_toArchive, &BarPanel::MouseDown, this, [this] { emit toArchivePressed(); });
    connect(m_archive, &BarPanel::MouseDown, this, [this] { emit archivePressed(); });
}

void CommandBar::showArchiveCount(int count)
{
    m_archive->setText(navigation::archiveCaption(count));
    setCaption(m_archive, count == 0 ? Caption::Inactive : Caption::Active);
}

void CommandBar::setHelpHighlighted(bool on)
{
    // Off means Active, not the Plain state the panel was built with.
    setCaption(m_help, on ? Caption::Alert : Caption::Active);
}

bool CommandBar::helpHighlighted() const
{
    // The answer comes from the stored state, not from the text colour, so it holds even in a
    // scheme that gives two states the same colour.
    return m_captions.value(m_help) == Caption::Alert;
}

void CommandBar::setPrintPressed(bool pressed)
{
    m_print->setInnerBevel(pressed ? BarPanel::Bevel::Lowered : BarPanel::Bevel::Space);
}

void CommandBar::setHistoryActive(bool active)
{
    for (BarPanel *p : {m_forward, m_refresh, m_back})
        setCaption(p, active ? Caption::Active : Caption::Inactive);
}

void CommandBar::setLookActive(bool active)
{
    setCaption(m_look, active ? Caption::Active : Caption::Inactive);
}

void CommandBar::setSnapshotPressed(bool pressed)
{
    // The snapshot state is shown on the "[[]]" panel, the same one that sends zoomPressed.
    m_zoom->setInnerBevel(pressed ? BarPanel::Bevel::Lowered : BarPanel::Bevel::Space);
}

void CommandBar::setCaption(BarPanel *panel, Caption caption)
{
    // The state is recorded along with the colour, so that setColours can find the matching colour
    // in another scheme. Inserting under a known panel replaces its former state.
    m_captions.insert(panel, caption);
    switch (caption) {
    case Caption::Plain:
        panel->setTextColor(m_colours.caption);
        break;
    case Caption::Active:
        panel->setTextColor(m_colours.active);
        break;
    case Caption::Inactive:
        panel->setTextColor(m_colours.inactive);
        break;
    case Caption::Alert:
        panel->setTextColor(m_colours.alert);
        break;
    }
}

void CommandBar::setColours(const BarColours &colours)
{
    // The new colours must be stored before the loop, because setCaption takes the text colour
    // from m_colours.
    m_colours = colours;
    fillWith(this, colours.bar);
    for (auto it = m_captions.cbegin(); it != m_captions.cend(); ++it) {
        fillWith(it.key(), colours.face);
        // This puts the same state back under the same key; only the colour drawn for it changes.
        setCaption(it.key(), it.value());
    }
}

void CommandBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPanels();
}

void CommandBar::layoutPanels()
{
    const int b = width();
    // The design's widths follow the bar: 1000 px gives s = 25 and l = 76.
    int s = b / 40;
    int l = b / 13;
    // Five small and eleven large panels, 2 px apart after a 2 px margin. The small ones
    // are at least wide enough for their captions. When the design's widths make the
    // whole wider than the bar, each large panel gets what its caption needs and an equal
    // share of the rest; only a bar too narrow even for that elides the captions.
    const QList<BarPanel *> small{m_back, m_refresh, m_forward, m_webBrowser, m_zoom};
    const QList<BarPanel *> large{m_blankPage, m_folder,  m_brokenImages, m_print, m_save, m_merge,
                                  m_toArchive, m_archive, m_search,       m_look,  m_help};
    // The left margin of 2 px plus 2 px after each of the 16 panels makes 34. A panel added to
    // either list changes the 16, and also the 5 or the 11 used below.
    const int gaps = 2 + 16 * 2;
    // The widest small caption sets one width for all five small panels.
    for (const BarPanel *p : small)
        s = qMax(s, p->narrowestWidth());
    int needed = 0;
    for (const BarPanel *p : large)
        needed += p->narrowestWidth();
    // What the large panels may share: with b = 1000 and s = 25 it is 1000 - 34 - 125 = 841. The
    // design's 11 * 76 = 836 fits in that.
    const int room = b - gaps - 5 * s;
    const bool designFits = 11 * l <= room;
    const bool captionsFit = needed <= room;
    // If s had to grow to 30, room is 816 and the design's 836 no longer fits. With 700 needed for
    // the captions, each large panel gets (816 - 700) / 11 = 10 px more than its own need; the 6
    // px left over stay empty at the right.
    const int share = captionsFit ? (room - needed) / 11 : 0;
    int left = 2;
    for (BarPanel *p : small) {
        p->setGeometry(left, 1, s, 22);
        left += s + 2;
    }
    for (BarPanel *p : large) {
        // On a very narrow bar room turns negative (b = 100 and s = 20 give -34), and qMax keeps
        // the width at 0.
        const int w = designFits    ? l
                      : captionsFit ? p->narrowestWidth() + share
                                    : qMax(0, room / 11);
        p->setGeometry(left, 1, w, 22);
        left += w + 2;
    }
}

} // namespace norvix::app
