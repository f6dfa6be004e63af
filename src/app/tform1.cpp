/*
 * Lays out a window of three panes (cover, page, tags) and turns clicks, keys and browser events
 * into moves through a stack of levels, each holding a folder with its titles and pages. The
 * constructor builds the widgets; FormShow then either ends a batch run by timer or shows the
 * window and loads the first level. Handlers change m_state, rebuild the tags when the level or
 * pane width changes, and mostly finish in ShowCurrentPage, which navigates WebBrowser1. Page
 * requests are decided by m_commands. Closing destroys the browsers before the window, so code
 * that can run late tests m_closing or a null browser pointer.
 */
#include "app/tform1.h"

#include "app/barpanel.h"
#include "app/browser/browser.h"
#include "app/learnerrecords.h"
#include "app/mainwindowcommands.h"
#include "app/pageauthoring.h"
#include "app/settingswindow.h"
#include "app/windowscale.h"
#include "commands/commandrunner.h"
#include "navigation/pagedisplay.h"
#include "navigation/tagbutton.h"
#include "navigation/tagmenu.h"
#include "navigation/tagpane.h"
#include "navigation/textconversions.h"
#include "platform/processes.h"
#include "platform/settings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app {

namespace {

const QColor kTeal(0x00, 0x80, 0x80);
const QColor kMaroon(0x80, 0x00, 0x00);
const QColor kGrey(0x80, 0x80, 0x80);
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kLime(0x00, 0xFF, 0x00);
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);
// Doubles as a flag: FormCloseQuery skips its question when the window title equals this text, so
// Timer1Timer and ExitFromMenu set it as the title before they call close().
const QString kClosing = u"終"_s;
const QString kNotAvailable = u"この機能はまだ使えません"_s;
// How long a notice stays on the wait panel.
constexpr int kNoticeMilliseconds = 1700;

// A plain child widget paints no background of its own unless autoFillBackground is set, so the
// palette colour alone would not show. The panes made with a null parent are owned by the splitter
// once buildWindow adds them.
QWidget *colouredPanel(const QColor &colour, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    return w;
}

// NoFocus keeps the keyboard focus where it was when the button is clicked. The place within the
// panel is not set here; LayoutCoverPane moves the buttons into a row or a column.
QToolButton *learnerButton(const QString &picture, const QString &hint, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setIcon(QIcon(picture));
    b->setIconSize(QSize(28, 28));
    b->setToolTip(hint);
    b->resize(33, 33);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// Members are initialised in the order of their declaration in the class, whatever this list says.
// m_commands dereferences m_commandHost, so m_commandHost has to be declared before it.
TForm1::TForm1(const StartupInfo &start, QWidget *parent)
    : QWidget(parent), m_start(start), m_commandHost(std::make_unique<MainWindowCommands>(*this)),
      m_commands(std::make_unique<commands::CommandRunner>(*m_commandHost))
{
    // FormCreate
    m_state.levels.setAlbumMode(start.albumMode);
    m_state.WorksName = start.WorksName;
    m_state.WorksFolder = start.WorksFolder;
    m_state.HelpAddress = platform::settings::helpAddress();

    // Opening addresses, starting programs and the beep go through these function objects, so the
    // handlers below never call the desktop directly and a replacement takes effect in one place.
    m_desktop.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    m_desktop.startDetached = [](const platform::Command &c) { return platform::startDetached(c); };
    m_desktop.runAndWait = [](const platform::Command &c, const QString &dir) {
        return platform::runAndWait(c, dir);
    };
    m_desktop.beep = [] { QApplication::beep(); };

    // The timer repeats, so it goes on firing until Timer1Timer stops it.
    Timer1.setSingleShot(false);
    connect(&Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    // The widgets have to exist before the steps after this one, which are given the window or add
    // to it.
    buildWindow();
    connectLearnerRecords(*this);
    m_authoring = std::make_unique<PageAuthoring>(*this);
    createSearchWindow();
}

// After a normal close the browser pointers are already null, and deleting null does nothing. A
// window that goes without being closed loses its browsers here, before the QWidget destructor
// deletes the remaining children.
TForm1::~TForm1()
{
    destroyBrowsers();
}

// ---------------------------------------------------------------------------------
// Building the panes

void TForm1::buildWindow()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kTeal);
    pal.setColor(QPalette::WindowText, kGreen);
    setPalette(pal);
    QFont font(u"Noto Sans CJK JP"_s);
    font.setPixelSize(12);
    setFont(font);
    resize(1016, 675);
    // Hints show even while another window (or none, on a bare display) is active.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // Ctrl + "+"/"-" outside the page: the size the textbook is drawn at. Each sequence
    // once: two shortcuts of one sequence would both stay silent as ambiguous.
    const auto scaleKeys = [this](std::initializer_list<QKeyCombination> keys, int steps) {
        for (const QKeyCombination key : keys) {
            auto *shortcut = new QShortcut(QKeySequence(key), this);
            connect(shortcut, &QShortcut::activated, this, [this, steps] { stepScale(steps); });
        }
    };
    // On many keyboards plus is Shift with the equals key, so Ctrl and equals enlarges too,
    // without Shift.
    scaleKeys({Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal}, 1);
    scaleKeys({Qt::CTRL | Qt::Key_Minus}, -1);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setHandleWidth(6);
    splitter->setChildrenCollapsible(false);
    splitter->setOpaqueResize(true);
    layout->addWidget(splitter);

    splitter->addWidget(buildCoverPane());
    splitter->addWidget(buildPagePane());
    splitter->addWidget(buildTagPane());
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setStretchFactor(2, 0);
    // A splitter's handle 0 is always hidden; handle 1 lies between cover and page, handle 2
    // between page and tags.
    for (int i = 1; i <= 2; ++i) {
        QSplitterHandle *h = splitter->handle(i);
        h->setAutoFillBackground(true);
        QPalette hp = h->palette();
        hp.setColor(QPalette::Window, kGrey);
        h->setPalette(hp);
    }
    // A drag changes the sizes inside the splitter only, so they are copied to m_coverWidth and
    // m_tagWidth first; otherwise the next applyPaneWidths would undo the drag. The numbers cross
    // over: handle 1, beside the cover, runs Splitter2Moved, and handle 2, beside the tags, runs
    // Splitter1Moved.
    connect(splitter, &QSplitter::splitterMoved, this, [this](int, int index) {
        const QList<int> sizes = splitter->sizes();
        m_coverWidth = sizes.value(0);
        m_tagWidth = sizes.value(2);
        if (index == 1)
            Splitter2Moved();
        else
            Splitter1Moved();
    });
    setPaneWidths(190, 120);
}

// The pane has no layout. hyoushiResize, which eventFilter runs on each resize of hyoushi, and
// LayoutCoverPane set the geometry of the children by hand, so a new child needs its place in one
// of them.
QWidget *TForm1::buildCoverPane()
{
    hyoushi = colouredPanel(kTeal, nullptr);
    hyoushi->setMinimumWidth(1);
    hyoushi->installEventFilter(this);
    hyoushiup = colouredPanel(kMaroon, hyoushi);
    WebBrowser4 = new Browser(hyoushiup);
    Panel7 = colouredPanel(kTeal, hyoushiup);
    Panel8 = colouredPanel(kTeal, hyoushiup);
    Panel9 = colouredPanel(kTeal, hyoushiup);
    Panel10 = colouredPanel(kTeal, hyoushiup);
    hyoushidown = colouredPanel(kTeal, hyoushi);
    gakusyusyabutton = colouredPanel(kTeal, hyoushidown);
    gakusyusyabutton->resize(185, 73);
    hTOP = learnerButton(u":/learner/home.png"_s, u"左：HOMEから読み直し/右：再表示"_s,
                         gakusyusyabutton);
    hROKUON = learnerButton(u":/learner/record.png"_s, u"ページごとに録音"_s, gakusyusyabutton);
    hSAISEI = learnerButton(u":/learner/play.png"_s, u"録音した音の再生"_s, gakusyusyabutton);
    hMWEX = learnerButton(u":/learner/mwex.png"_s, u"MWEXの起動"_s, gakusyusyabutton);
    // Stays hidden until FormShow finds MWEX/mwex.exe in the works folder.
    hMWEX->hide();
    gakusyusya = new BarPanel(u"Norvix"_s, u"名前の入力"_s, gakusyusyabutton);
    gakusyusya->setTextColor(kLime);
    gakusyusya->setAutoFillBackground(false);
    gakusyusya->resize(185, 20);
    // QToolButton::pressed is emitted for the left button only. The filter reads the raw mouse
    // press instead, because hTOP does different things for left and right.
    hTOP->installEventFilter(this);
    // Recording and playback come with the recorder.
    for (QToolButton *b : {hROKUON, hSAISEI})
        connect(b, &QToolButton::pressed, this, &TForm1::ShowNotAvailable);

    WebBrowser4->setScrollBarsShown(false);
    connect(WebBrowser4, &Browser::BeforeNavigate2, this, &TForm1::WebBrowser4BeforeNavigate2);
    connect(WebBrowser4, &Browser::DocumentComplete, this, &TForm1::WebBrowser4DocumentComplete);
    connect(WebBrowser4, &Browser::RenderProcessFailed, this, &TForm1::reportBrowserFailure);
    return hyoushi;
}

// Three browsers are stacked in one column. WebBrowser3 above and WebBrowser2 below start with a
// fixed height of 0, so WebBrowser1, the only one with a stretch factor, fills the pane until one
// of them is given a height.
QWidget *TForm1::buildPagePane()
{
    kabe = colouredPanel(Qt::white, nullptr);
    kabe->setMinimumWidth(1);
    auto *v = new QVBoxLayout(kabe);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    kabeBrowser = colouredPanel(kTeal, kabe);
    auto *bv = new QVBoxLayout(kabeBrowser);
    bv->setContentsMargins(0, 0, 0, 0);
    bv->setSpacing(0);
    WebBrowser3 = new Browser(kabeBrowser);
    WebBrowser3->setFixedHeight(0);
    WebBrowser1 = new Browser(kabeBrowser);
    WebBrowser2 = new Browser(kabeBrowser);
    WebBrowser2->setFixedHeight(0);
    bv->addWidget(WebBrowser3);
    bv->addWidget(WebBrowser1, 1);
    bv->addWidget(WebBrowser2);
    v->addWidget(kabeBrowser, 1);

    // Pmathub and Pmathu are in no layout and float over the browsers. Pmathub is placed 7 px
    // further right and 8 px lower, so it shows as an 8 px edge along the right and bottom of
    // Pmathu (809 against 801, 321 against 313). It has to stay underneath, which is why
    // ShowNotice raises it first.
    Pmathub = new QWidget(kabeBrowser);
    Pmathub->setAutoFillBackground(true);
    QPalette sp = Pmathub->palette();
    sp.setColor(QPalette::Window, sp.color(QPalette::Highlight));
    Pmathub->setPalette(sp);
    Pmathub->setGeometry(16, 208, 793, 113);
    Pmathu = colouredPanel(QColor(0xF0, 0xF0, 0xF0), kabeBrowser);
    Pmathu->setGeometry(9, 200, 792, 113);
    Pmathu->setCursor(Qt::WaitCursor);
    auto *pv = new QVBoxLayout(Pmathu);
    auto *wait = new QLabel(u"しばらく，お待ちください。"_s, Pmathu);
    QFont wf = wait->font();
    wf.setPixelSize(27);
    wf.setBold(true);
    wait->setFont(wf);
    QPalette wp = wait->palette();
    wp.setColor(QPalette::WindowText, kRed);
    wait->setPalette(wp);
    PmathuCaption = new QLabel(Pmathu);
    PmathuCaption->setAlignment(Qt::AlignCenter);
    QPalette cp = PmathuCaption->palette();
    cp.setColor(QPalette::WindowText, Qt::black);
    PmathuCaption->setPalette(cp);
    pv->addWidget(wait);
    pv->addWidget(PmathuCaption, 1);
    Pmathub->hide();
    Pmathu->hide();

    Image1 = new QLabel(kabe);
    Image1->hide();

    kabe2 = colouredPanel(kTeal, kabe);
    kabe2->setFixedHeight(24);
    auto *h = new QHBoxLayout(kabe2);
    h->setContentsMargins(0, 0, 0, 0);
    kabe3 = colouredPanel(kTeal, kabe2);
    // The panels of the bar are children of kabe3 without a layout; the filter calls kabe3Resize
    // to place them whenever the bar changes its width.
    kabe3->installEventFilter(this);
    footer = new QLabel(kabe2);
    footer->hide();
    h->addWidget(kabe3, 1);
    h->addWidget(footer);
    v->addWidget(kabe2);

    // Sets looks and height only. A panel made here stays unplaced until it is also entered in one
    // of the two lists in kabe3Resize, whose count of gaps and shares must then change as well.
    const auto panel = [this](const QString &caption, const QString &hint) {
        auto *p = new BarPanel(caption, hint, kabe3);
        p->setAutoFillBackground(true);
        QPalette pp = p->palette();
        pp.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
        p->setPalette(pp);
        p->setTextColor(kGreen);
        p->setFixedHeight(22);
        return p;
    };
    P1 = panel(u"＜"_s, u"前のリンクへ戻る"_s);
    P12 = panel(u"∞"_s, u"更新"_s);
    P2 = panel(u"＞"_s, u"後のリンクへ進む"_s);
    P0 = panel(u"IE"_s, u"IExplorerによる表示"_s);
    PG = panel(u"[[]]"_s, u"ページをクリックで拡大"_s);
    Panel4 = panel(u"白紙作成"_s, u"フォルダに白紙のページを追加"_s);
    Panel1 = panel(u"フォルダ"_s, u"作品フォルダ"_s);
    UNLINK = panel(u"ゴミ消"_s, u"リンク切れの画像を削除"_s);
    P5 = panel(u"印刷"_s, u"左クリックで見えてる画面だけ印刷/右クリックでクリップボードへ転送"_s);
    P6 = panel(u"保存"_s, u"見てる画面に名前をつけて保存"_s);
    Panel6 = panel(u"合体"_s, u"チェックのついたページを合体する"_s);
    P3 = panel(u"保庫"_s, u"書庫へコピー"_s);
    pack = panel(u"書庫"_s, u"書庫に入れたページを見る"_s);
    kensaku2 = panel(u"検索"_s, u"フォルダを左クリックでページの検索/右クリックで検索のページ"_s);
    PLOOK = panel(u"LOOK"_s, u"左：見出しにある語にリンク/右：リンク解除"_s);
    PHELP = panel(u"ヘルプ"_s, u"このフォルダの解説"_s);
    for (BarPanel *p : {P1, P12, P2})
        p->setTextColor(kSilver);

    // The history panels look pressed while the mouse button is down.
    for (BarPanel *p : {P1, P12, P2}) {
        // Raises the bevel again after the MouseDown handlers below have lowered it.
        connect(p, &BarPanel::MouseUp, p, [p] { p->setInnerBevel(BarPanel::Bevel::Raised); });
    }
    connect(P1, &BarPanel::MouseDown, this, [this] {
        P1->setInnerBevel(BarPanel::Bevel::Lowered);
        P1MouseDown();
    });
    connect(P2, &BarPanel::MouseDown, this, [this] {
        P2->setInnerBevel(BarPanel::Bevel::Lowered);
        P2MouseDown();
    });
    connect(P12, &BarPanel::MouseDown, this, [this] {
        P12->setInnerBevel(BarPanel::Bevel::Lowered);
        P12MouseDown();
    });
    connect(Panel1, &BarPanel::MouseDown, this, [this] { OpenFolderWindow(); });
    // Their work comes later; until then they say so instead of doing nothing.
    for (BarPanel *p : {P0, PG, UNLINK, P5, P6, P3, pack, PHELP})
        connect(p, &BarPanel::MouseDown, this, &TForm1::ShowNotAvailable);

    // Both browsers share one slot, which tells them apart by sender().
    for (Browser *b : {WebBrowser1, WebBrowser2})
        connect(b, &Browser::BeforeNavigate2, this, &TForm1::WebBrowser1BeforeNavigate2);
    connect(WebBrowser1, &Browser::DocumentComplete, this, &TForm1::WebBrowser1DocumentComplete);
    connect(WebBrowser1, &Browser::DownloadComplete, this, &TForm1::WebBrowser1DownloadComplete);
    connect(WebBrowser2, &Browser::DocumentComplete, this, &TForm1::WebBrowser2DocumentComplete);
    for (Browser *b : {WebBrowser1, WebBrowser2, WebBrowser3})
        connect(b, &Browser::RenderProcessFailed, this, &TForm1::reportBrowserFailure);
    return kabe;
}

// The header Panel3 has a fixed height and no layout; eventFilter places its two children. The tag
// pane below takes the rest of the height.
QWidget *TForm1::buildTagPane()
{
    kabeRight = colouredPanel(kTeal, nullptr);
    kabeRight->setMinimumWidth(1);
    auto *v = new QVBoxLayout(kabeRight);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    Panel3 = colouredPanel(kTeal, kabeRight);
    Panel3->setFixedHeight(23);
    SpeedButton1 = new FittedToolButton(Panel3);
    SpeedButton1->setText(u"はじめ"_s);
    SpeedButton1->setToolTip(u"一番上のボタンに戻る"_s);
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton1->setGeometry(0, 0, 104, 24);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setAutoRaise(false);
    // Acts on the press, not on the release, like the other buttons and panels of this window.
    connect(SpeedButton1, &QToolButton::pressed, this, &TForm1::SpeedButton1MouseDown);
    taghaba = new BarPanel(u"｜"_s, QString(), Panel3);
    QPalette tp = taghaba->palette();
    tp.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    taghaba->setPalette(tp);
    taghaba->setTextColor(Qt::black);
    Panel3->installEventFilter(this);
    connect(taghaba, &BarPanel::MouseDown, this, [this] { taghabaClick(); });
    v->addWidget(Panel3);

    ScrollBox1 = new navigation::TagPane(kabeRight);
    QPalette sp = ScrollBox1->palette();
    sp.setColor(QPalette::Window, kTeal);
    ScrollBox1->setPalette(sp);
    // A scroll area shows its content through a viewport and an inner widget, each with a palette
    // of its own, so the colour is set on all three.
    ScrollBox1->viewport()->setAutoFillBackground(true);
    ScrollBox1->viewport()->setPalette(sp);
    ScrollBox1->widget()->setPalette(sp);
    v->addWidget(ScrollBox1, 1);
    connect(ScrollBox1, &navigation::TagPane::TagMouseDown, this, &TForm1::TagMouseDown);
    connect(ScrollBox1, &navigation::TagPane::TagKeyPress, this, &TForm1::TagKeyPress);
    connect(ScrollBox1, &navigation::TagPane::TagEnter, this, &TForm1::TagEnter);
    connect(ScrollBox1, &navigation::TagPane::DialogKey, this, &TForm1::CMDialogKey);
    connect(ScrollBox1, &navigation::TagPane::ScrollBox1MouseDown, this,
            &TForm1::ScrollBox1MouseDown);

    PopupMenu1 = new QMenu(this);
    Paste1 = PopupMenu1->addAction(u"貼り付け"_s);
    connect(Paste1, &QAction::triggered, this, &TForm1::ShowNotAvailable);
    // Files dropped on the tags become pages once importing exists.
    ScrollBox1->setAcceptDrops(true);
    ScrollBox1->installEventFilter(this);
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
        // PopupMenu1Popup
        const QMimeData *data = QApplication::clipboard()->mimeData();
        // The clipboard can give a null pointer, so that is tested before its formats. The state
        // is worked out anew each time the menu opens.
        Paste1->setEnabled(data && !data->formats().isEmpty());
    });
    return kabeRight;
}

// Watches hyoushi, kabe3, Panel3, ScrollBox1 and hTOP. Resizes are acted on and then passed on, so
// the widgets still handle them; drags and drops on the tags and presses on hTOP return true and
// go no further.
bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == hyoushi)
            hyoushiResize();
        else if (watched == kabe3)
            kabe3Resize();
        else if (watched == Panel3) {
            // The switch keeps the last 17 px. In a pane 120 px wide it starts at x = 103 and the
            // back button is 103 px wide; in a pane of 30 px the button shrinks to 13 px. It is
            // never wider than 104 px nor narrower than 1 px.
            taghaba->setGeometry(Panel3->width() - 17, 0, 17, Panel3->height());
            // The back button gives way to the switch in a narrow pane.
            SpeedButton1->resize(qBound(1, Panel3->width() - 17, 104), SpeedButton1->height());
        }
    } else if (watched == ScrollBox1 &&
               (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
        // QDragEnterEvent derives from QDragMoveEvent, so the one cast serves both event types.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (drag->mimeData()->hasUrls())
            drag->acceptProposedAction();
        // Consumed even when the drag carries no addresses; such a drag is simply not accepted.
        return true;
    } else if (watched == ScrollBox1 && event->type() == QEvent::Drop) {
        static_cast<QDropEvent *>(event)->acceptProposedAction();
        ShowNotAvailable();
        return true;
    } else if (watched == hTOP && event->type() == QEvent::MouseButtonPress) {
        hTOPMouseDown(static_cast<QMouseEvent *>(event)->button());
        // The button itself never sees the press, so it neither looks pushed nor emits its own
        // signals.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------
// Start and end

void TForm1::setOuterSize(int width, int height)
{
    // The sizes are those of the whole window, frame included.
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    // A window not yet shown has no frame to measure, so 0 is taken and the size applies to the
    // inside. FormShow therefore calls this method again after show().
    const int dw = isVisible() ? frame.width() - inner.width() : 0;
    const int dh = isVisible() ? frame.height() - inner.height() : 0;
    // Never larger than the screen: on a small or scaled screen the bar's last panels and
    // the tags would lie beyond its edge.
    if (const QScreen *s = screen()) {
        width = qMin(width, s->availableGeometry().width());
        height = qMin(height, s->availableGeometry().height());
    }
    // resize() sets the inner size, so the frame is taken off; a frame larger than the wanted size
    // gives 0, not a negative number.
    resize(qMax(0, width - dw), qMax(0, height - dh));
}

// Takes one of two ways. With files on the command line the window stays hidden and a timer ends
// the program; otherwise the works folder is made if needed, the cover laid out, the window shown
// and the first level loaded.
void TForm1::FormShow()
{
    m_state.invalidateSearchListing();
    m_state.BatchMode = 0;
    if (!m_start.files.isEmpty()) {
        // Batch conversion: no window is shown and the program ends by itself.
        m_state.ListBox1 = m_start.files;
        // Makes Timer1Timer close the window when the notice below runs out.
        m_state.BatchMode = 1;
        // The files are made into pages here once dropped-file import exists.
        QCoreApplication::processEvents();
        m_desktop.beep();
        // ShowNotice shows its panel only above 1499 ms, so this value starts the timer alone.
        ShowNotice(kClosing, 1499);
        return;
    }
    QDir().mkpath(m_state.WorksFolder);
    hMWEX->setVisible(QFileInfo::exists(m_state.WorksFolder + u"/MWEX/mwex.exe"_s));
    // Has to run before FormShowICHI, which reads the CoverWidth and RestWidth stored there.
    LayoutCoverPane();
    show();
    setOuterSize(width(), m_state.WindowHeight);
    FormShowICHI();
}

void TForm1::FormShowICHI()
{
    // While no level is loaded this only widens a tag pane narrower than 30 px; the rebuilding of
    // tags is skipped.
    Splitter1Moved();
    m_state.FullShow = true;
    setOuterSize(m_state.CoverWidth + m_state.RestWidth, m_state.WindowHeight);
    setPaneWidths(coverPaneWidth(), tagPaneWidth());
    // The panes take their sizes before the tags are measured.
    if (layout())
        layout()->activate();
    // Layout requests are normally handled on the return to the event loop. Delivering them now
    // gives the panes their final sizes before CreateTagButtons runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QString error;
    // On failure the window stays open without tags or a page, and started() is not emitted.
    if (!m_state.levels.LoadLevel(m_state.WorksFolder, 0, true, &error)) {
        QMessageBox::critical(this, QApplication::applicationDisplayName(), error);
        return;
    }
    BuildTagMenu();
    CreateTagButtons();
    move(0, 0);
    SetSnapshotView(false);
    ShowCurrentPage(true);
    emit started();
}

// Starts Timer1, whose end hides the panel again. Up to 1499 ms only the timer runs; from 1500 ms
// the panel with the text appears too. A second call while the timer runs replaces the text and
// starts the time afresh, because start() restarts a running timer.
void TForm1::ShowNotice(const QString &text, int milliseconds)
{
    if (milliseconds > 1499) {
        PmathuCaption->setText(text);
        Pmathub->show();
        Pmathu->show();
        Pmathub->raise();
        Pmathu->raise();
        // Paints at once instead of at the next turn of the event loop, so the text is visible
        // even if the caller goes on to block.
        Pmathu->repaint();
    }
    Timer1.setInterval(milliseconds);
    Timer1.start();
}

// The 1700 ms lie above ShowNotice's limit of 1499, so the text is really shown. The call does not
// wait for the notice to end.
void TForm1::ShowFailure(const QString &text)
{
    ShowNotice(text, kNoticeMilliseconds);
}

void TForm1::ShowNotAvailable()
{
    ShowFailure(kNotAvailable);
}

void TForm1::stepScale(int steps)
{
    // Zero or less means the scale has not been read yet; it is fetched at the first step and kept
    // for the following ones.
    if (m_scale <= 0)
        m_scale = windowscale::startScale(m_state.WorksFolder);
    const double next = windowscale::steppedScale(m_scale, steps);
    m_scale = next;
    // The scale is remembered for the works folder, and the window itself does not change. A next
    // of 1.25 is announced as 125%.
    windowscale::rememberScale(m_state.WorksFolder, next);
    // Qt takes its scale once, at start.
    ShowFailure(
        u"表示の大きさを %1% にしました。次に起動したときから、この大きさになります。"_s.arg(
            qRound(next * 100)));
}

// Ends each notice: clears the text, hides both panels and stops the repeating timer. In batch
// mode it also ends the run, setting the title first so that close() asks no question.
void TForm1::Timer1Timer()
{
    Timer1.setInterval(0);
    PmathuCaption->clear();
    Pmathu->hide();
    Pmathub->hide();
    Timer1.stop();
    if (m_state.BatchMode > 0) {
        setWindowTitle(kClosing);
        m_state.ListBox1.clear();
        m_state.ListBox3.clear();
        close();
    }
}

// Choosing the menu entry counts as the answer, so the title is set to kClosing and FormCloseQuery
// goes on without asking.
void TForm1::ExitFromMenu()
{
    setWindowTitle(kClosing);
    showNormal();
    close();
}

// FormCloseQuery can still refuse, and ignoring the event then keeps the window open. Once it
// returns true the browsers are gone, so FormClose and accept() have to follow.
void TForm1::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool TForm1::FormCloseQuery()
{
    if (windowTitle() != kClosing) {
        // No is the default button, so a stray Enter does not end the program.
        const auto answer = QMessageBox::question(
            this, QApplication::applicationDisplayName(), u"Norvixを終了してもいいですか"_s,
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
    }
    // Set before the browsers are destroyed, so that ShowCurrentPage and reportBrowserFailure do
    // nothing if they are called while the browsers go.
    m_closing = true;
    if (isVisible())
        showNormal();
    destroyBrowsers();
    return true;
}

void TForm1::FormClose()
{
    ScrollBox1->clearTags();
    m_state.levels.Clear();
    m_desktop.beep();
    emit closed();
}

void TForm1::destroyBrowsers()
{
    // The pages go while the event loop and the profile are still there.
    destroySearchWindow();
    // The loop goes over the addresses of the four members so that each can be set to null after
    // its delete. ShowCurrentPage, setLowerPaneHeight, F10Click and WebBrowser1DocumentComplete
    // rely on that null.
    for (Browser **b : {&WebBrowser1, &WebBrowser2, &WebBrowser3, &WebBrowser4}) {
        delete *b;
        *b = nullptr;
    }
}

void TForm1::reportBrowserFailure(const QString &message)
{
    // All four browsers report here, and one failing engine can hit several of them, so only the
    // first report opens a box. Reports during closing are dropped.
    if (m_browserFailureShown || m_closing)
        return;
    m_browserFailureShown = true;
    // Shown from the event loop: the engine is inside its own callback here.
    QTimer::singleShot(0, this, [this, message] {
        // The window is the context object of the timer call, so the box is not opened if the
        // window is destroyed first.
        QMessageBox::critical(this, QApplication::applicationDisplayName(),
                              message + u"\nページを表示できません。"_s);
    });
}

// ---------------------------------------------------------------------------------
// Layout

void TForm1::setPaneWidths(int cover, int tags)
{
    // The widths are kept as members because they are the wanted sizes; applyPaneWidths returns to
    // them after each window resize. The lower limit of 1 matches the minimum width of the panes.
    m_coverWidth = qMax(1, cover);
    m_tagWidth = qMax(1, tags);
    applyPaneWidths();
}

void TForm1::applyPaneWidths()
{
    // The page pane takes what the cover and tag panes leave; the splitter on its own
    // would share a new window width among all three.
    const int handles = 2 * splitter->handleWidth();
    // In a splitter 1016 px wide with panes of 190 and 120 and two handles of 6 px, the page gets
    // 1016 - 190 - 120 - 12 = 694 px. In a very narrow window it is held at 1 px.
    const int centre = qMax(1, splitter->width() - m_coverWidth - m_tagWidth - handles);
    splitter->setSizes({m_coverWidth, centre, m_tagWidth});
    // hyoushiResize and other code read the width from the widget itself, so the outer panes are
    // given theirs here without waiting for the splitter.
    hyoushi->resize(m_coverWidth, hyoushi->height());
    kabeRight->resize(m_tagWidth, kabeRight->height());
}

int TForm1::coverPaneWidth() const
{
    return m_coverWidth;
}

int TForm1::tagPaneWidth() const
{
    return m_tagWidth;
}

// The layout is activated first so that splitter->width() is already the new width when
// applyPaneWidths reads it. The cover and tag panes keep their widths, and the page takes the
// whole difference.
void TForm1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (layout())
        layout()->activate();
    applyPaneWidths();
}

// Lays out the cover pane in one of two shapes. With _index.html or _index.htm in the works folder
// the page is shown above a bar with a row of buttons; without them the pane shrinks to a narrow
// column of buttons. Either way the pane's new width is stored and the window fitted to it.
void TForm1::LayoutCoverPane()
{
    const QString html = m_state.WorksFolder + u"/_index.html"_s;
    const QString htm = m_state.WorksFolder + u"/_index.htm"_s;
    const bool hasHtml = QFileInfo(html).isFile();
    const bool hasHtm = QFileInfo(htm).isFile();
    m_coverPresent = hasHtml || hasHtm;
    int cover = coverPaneWidth();
    const QList<QToolButton *> buttons{hTOP, hROKUON, hSAISEI, hMWEX};
    if (m_coverPresent) {
        // The 12 px are the three gaps of 4 px between four buttons. At 33 px each the row is 12 +
        // 4 * 33 = 144 px wide, with buttons at 0, 37, 74 and 111. hMWEX is counted even while
        // hidden, so the others do not move when it appears.
        int width = 12;
        for (QToolButton *b : buttons)
            width += b->width();
        gakusyusyabutton->setGeometry((cover - width) / 2, 0, width, 74);
        int left = 0;
        for (QToolButton *b : buttons) {
            b->move(left, 8);
            left += b->width() + 4;
        }
        // In the 74 px panel the 20 px name bar lands at y = 52, clear of the buttons, which reach
        // from 8 to 41.
        gakusyusya->setGeometry(0, gakusyusyabutton->height() - gakusyusya->height() - 2, width,
                                gakusyusya->height());
        WebBrowser4->show();
        // With both covers present the .htm one wins.
        cover = hasHtm ? 190 : 340;
        WebBrowser4->Navigate(QUrl::fromLocalFile(hasHtm ? htm : html));
    } else {
        WebBrowser4->hide();
        // A 33 px button makes a column of 45 px.
        cover = hTOP->width() + 12;
    }
    setPaneWidths(cover, tagPaneWidth());
    // Gives hyoushidown its height from the new pane size; the column layout below reads that
    // height.
    hyoushiResize();
    if (!m_coverPresent) {
        const int downHeight = hyoushidown->height();
        gakusyusyabutton->setGeometry(0, 0, cover, downHeight);
        int top = 8;
        for (QToolButton *b : buttons) {
            // With 33 px buttons the tops are 8, 47, 86 and 125.
            b->move(4, top);
            top += b->height() + 6;
        }
        gakusyusya->setGeometry(0, downHeight - gakusyusya->height() - 2, cover,
                                gakusyusya->height());
    }
    // CoverWidth and RestWidth together make the outer width of the window; FormShowICHI uses the
    // same sum at the start.
    m_state.CoverWidth = cover;
    m_state.RestWidth = tagPaneWidth() + m_state.CentreWidth;
    setOuterSize(m_state.CoverWidth + m_state.RestWidth,
                 isVisible() ? frameGeometry().height() : height());
    // Resizing the window can move the splitter, so the widths are set once more.
    setPaneWidths(m_state.CoverWidth, tagPaneWidth());
}

// With a cover page the bottom 74 px hold the buttons and the rest the page: a height of 600 gives
// 526 and 74. Without one the button panel fills the whole pane and the page part is hidden.
void TForm1::hyoushiResize()
{
    const int w = hyoushi->width();
    const int h = hyoushi->height();
    if (m_coverPresent) {
        hyoushidown->setGeometry(0, h - 74, w, 74);
        hyoushiup->setGeometry(0, 0, w, h - 74);
        hyoushiup->show();
    } else {
        hyoushidown->setGeometry(0, 0, w, h);
        hyoushiup->hide();
        gakusyusyabutton->resize(w, h);
        gakusyusya->move(0, h - gakusyusya->height() - 2);
    }
    // The strips frame the cover page.
    const int uh = hyoushiup->height();
    Panel7->setGeometry(0, 0, 6, uh);
    Panel8->setGeometry(w - 6, 0, 6, uh);
    Panel9->setGeometry(0, 0, w, 6);
    Panel10->setGeometry(0, uh - 6, w, 6);
    // The page lies inside the 6 px strips, so it loses 12 px each way; a pane smaller than that
    // gives 0 instead of a negative size.
    WebBrowser4->setGeometry(6, 6, qMax(0, w - 12), qMax(0, uh - 12));
}

void TForm1::kabe3Resize()
{
    const int b = kabe3->width();
    int s = b / 40;
    int l = b / 13;
    // Five small and eleven large panels, 2 px apart after a 2 px margin. The small ones
    // are at least wide enough for their captions. When the design's widths make the
    // whole wider than the bar, each large panel gets what its caption needs and an equal
    // share of the rest; only a bar too narrow even for that elides the captions.
    const QList<BarPanel *> small{P1, P12, P2, P0, PG};
    const QList<BarPanel *> large{Panel4, Panel1, UNLINK,   P5,    P6,   Panel6,
                                  P3,     pack,   kensaku2, PLOOK, PHELP};
    // The left margin of 2 px plus 2 px after each of the 16 panels, 34 in all. It has to follow
    // the length of the two lists, as do the 5 and the 11 below.
    const int gaps = 2 + 16 * 2;
    for (const BarPanel *p : small)
        s = qMax(s, p->narrowestWidth());
    int needed = 0;
    for (const BarPanel *p : large)
        needed += p->narrowestWidth();
    // In a bar of 694 px, s is 17 and l is 53. If no small caption needs more than 17, room is 694
    // - 34 - 85 = 575. The design wants 11 * 53 = 583, so it does not fit; with captions needing
    // 520 in all, each large panel gets its own need plus 55 / 11 = 5 px.
    const int room = b - gaps - 5 * s;
    const bool designFits = 11 * l <= room;
    const bool captionsFit = needed <= room;
    const int share = captionsFit ? (room - needed) / 11 : 0;
    int left = 2;
    for (BarPanel *p : small) {
        p->setGeometry(left, 1, s, 22);
        left += s + 2;
    }
    for (BarPanel *p : large) {
        // The room turns negative when the small panels alone overfill the bar; the large ones
        // then get width 0.
        const int w = designFits    ? l
                      : captionsFit ? p->narrowestWidth() + share
                                    : qMax(0, room / 11);
        p->setGeometry(left, 1, w, 22);
        left += w + 2;
    }
}

// Runs after a drag of the handle beside the tags, and also at the start and after a return to the
// home level. A pane under 30 px is set to exactly 30 and the switch turned to its narrow sign, so
// that the next click on it widens the pane. The tags are then rebuilt, as their text width
// depends on the pane.
void TForm1::Splitter1Moved()
{
    if (tagPaneWidth() < 30) {
        setPaneWidths(coverPaneWidth(), 30);
        taghaba->setText(u"□"_s);
        taghaba->setToolTip(u"タグを大きく"_s);
    }
    if (!m_state.levels.isEmpty() && m_state.levels.PageCount() > 0) {
        RebuildTags();
        ShowCurrentPage(true);
    }
}

void TForm1::Splitter2Moved()
{
    // A cover pane dragged below 10 px shrinks to a strip of 5 px instead of disappearing.
    if (coverPaneWidth() < 10)
        setPaneWidths(5, tagPaneWidth());
}

void TForm1::taghabaClick()
{
    // The caption of the switch is the only record of its state: the bar sign means wide, the
    // square narrow. Whatever changes the caption, as Splitter1Moved does, also decides what the
    // next click will do.
    if (taghaba->text() != u"｜"_s) {
        setPaneWidths(coverPaneWidth(), 120);
        taghaba->setText(u"｜"_s);
        taghaba->setToolTip(u"タグを小さく"_s);
    } else {
        setPaneWidths(coverPaneWidth(), 30);
        taghaba->setText(u"□"_s);
        taghaba->setToolTip(u"タグを大きく"_s);
    }
    if (!m_state.levels.isEmpty() && m_state.levels.PageCount() > 0) {
        // The new pane width has to reach the tag pane before the tags are made for it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        RebuildTags();
        ShowCurrentPage(true);
    }
}

// ---------------------------------------------------------------------------------
// Tags

void TForm1::RebuildTags()
{
    // A pane of 120 px gives a text width of 20. At exactly 30 px, the width that Splitter1Moved
    // and taghabaClick set for the narrow pane, it is 1.
    m_state.TagTextWidth = tagPaneWidth() > 30 ? 20 : 1;
    kabeBrowser->show();
    ScrollBox1->clearTags();
    CreateTagButtons();
}

void TForm1::CreateTagButtons()
{
    // With no level there is nothing to build, so after RebuildTags has cleared the pane it stays
    // empty.
    if (m_state.levels.isEmpty())
        return;
    const navigation::Level &level = m_state.levels.top();
    ScrollBox1->CreateTagButtons(level.titles, level.folder, m_state.TagTextWidth,
                                 m_state.TagMargin);
}

void TForm1::RefreshTagButton(int index)
{
    if (m_state.levels.isEmpty())
        return;
    const navigation::Level &level = m_state.levels.top();
    if (index < 0 || index >= level.titles.size())
        return;
    // The tag of the current index gets the title of index.
    const int current = m_state.levels.CurrentIndex();
    ScrollBox1->RefreshTagButton(current, level.titles.at(index), level.folder,
                                 m_state.TagTextWidth);
}

void TForm1::FreeTagMenu()
{
    // BuildTagMenu appends to this list, so it is emptied together with the menu. Old entries left
    // in front would shift the tool numbers that F10Click looks up.
    m_state.ListBox3.clear();
    if (TagMenu) {
        // Deleted from the event loop, since the menu may still be handling an event when this is
        // called.
        TagMenu->deleteLater();
        TagMenu = nullptr;
    }
}

// Fills TagMenu for the current page and the tools of its folder. It frees nothing, so when a menu
// exists FreeTagMenu has to run first, as in TagMouseDown. With no level or no pages TagMenu is
// left as it was.
void TForm1::BuildTagMenu()
{
    if (m_state.levels.isEmpty() || m_state.levels.PageCount() == 0)
        return;
    const navigation::Level &level = m_state.levels.top();
    // Keeps the index within the list, because pages.at() may not be called outside it.
    const int current = qBound(0, m_state.levels.CurrentIndex(), int(level.pages.size()) - 1);
    const QStringList tools = navigation::toolsOfFolder(level.folder);
    m_state.ListBox3 += tools;
    TagMenu = new QMenu(this);
    for (const navigation::TagMenuItem &item :
         navigation::tagMenuItems(level.pages.at(current), tools)) {
        if (item.action == navigation::TagMenuAction::Separator) {
            TagMenu->addSeparator();
            continue;
        }
        QAction *a = TagMenu->addAction(item.caption);
        // Action and tool number are copied into the lambda, because item lives only for this turn
        // of the loop.
        const int action = int(item.action);
        const int tool = item.tool;
        connect(a, &QAction::triggered, this,
                [this, action, tool] { runMenuAction(action, tool); });
    }
}

void TForm1::runMenuAction(int action, int tool)
{
    using A = navigation::TagMenuAction;
    switch (A(action)) {
    case A::PageSource:
        F2Click();
        break;
    case A::Tool:
        F10Click(tool);
        break;
    case A::Exit:
        ExitFromMenu();
        break;
    case A::Settings:
        // exec() returns when the dialog is closed; the help address is read again afterwards
        // because the settings may have changed.
        SettingsWindow(platform::settings::filePath(), this).exec();
        m_state.HelpAddress = platform::settings::helpAddress();
        break;
    case A::ToggleTagCheck:
        m_authoring->ToggleTagCheck();
        break;
    case A::EditPage:
        m_authoring->EditPage();
        break;
    case A::TagOrder:
    case A::FileNameOrder:
    case A::FileTool:
        // The tag order and file tool windows take these over.
        ShowNotAvailable();
        break;
    case A::Separator:
        break;
    }
}

// Makes the pressed tag current and shows its page. A right press also opens the tag menu, built
// afresh for that page; the other buttons show the page in full and renew the tag's title.
void TForm1::TagMouseDown(int index, Qt::MouseButton button, const QPoint &globalPos)
{
    Image1->setScaledContents(false);
    m_state.levels.SetCurrentIndex(index);
    // OpenFolderWindow and F2Click mark titles stale because the user may edit pages outside the
    // program. The title is read again at the next press, before the tag or menu is drawn from it.
    if (m_state.levels.titleStale()) {
        m_state.levels.reloadTitle(m_state.levels.CurrentIndex());
        m_state.levels.setTitleStale(false);
    }
    if (button == Qt::RightButton) {
        m_state.FullShow = false;
        ShowCurrentPage(true);
        FreeTagMenu();
        BuildTagMenu();
        // FullShow was turned off for the menu; if there is nothing to pop up, it is turned on
        // again and the page shown anew.
        if (TagMenu && !TagMenu->isEmpty()) {
            TagMenu->popup(globalPos);
        } else {
            m_state.FullShow = true;
            ShowCurrentPage(true);
        }
        return;
    }
    m_state.FullShow = true;
    Image1->hide();
    Image1->clear();
    RefreshTagButton(m_state.levels.CurrentIndex());
    ShowCurrentPage(true);
}

// Space shows the current page, while Escape goes back to the first tag of the level and shows
// that.
void TForm1::TagKeyPress(int, int key)
{
    if (key == Qt::Key_Space) {
        m_state.FullShow = true;
        ShowCurrentPage(true);
    } else if (key == Qt::Key_Escape) {
        m_state.levels.SetCurrentIndex(0);
        m_state.FullShow = true;
        ShowCurrentPage(true);
    }
}

// Taking the focus only makes the tag current and loads nothing. The user can walk over the tags
// with the keys and open a page with Enter or Space.
void TForm1::TagEnter(int index)
{
    m_state.levels.SetCurrentIndex(index);
}

void TForm1::CMDialogKey(int key)
{
    if (m_state.levels.isEmpty() || m_state.levels.PageCount() == 0)
        return;
    const int current = m_state.levels.CurrentIndex();
    const int count = m_state.levels.PageCount();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter counts only while the focus is on the tag of the current index.
        if (ScrollBox1->focusedIndex() == current)
            ShowCurrentPage(true);
        break;
    case Qt::Key_Tab:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // The walk stops at both ends without wrapping: with 5 pages, Tab at index 4 does nothing,
        // and neither does Backtab at index 0.
        if (current < count - 1)
            QTimer::singleShot(0, ScrollBox1, [pane = ScrollBox1] { pane->focusNeighbour(1); });
        break;
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Left:
        if (current > 0)
            QTimer::singleShot(0, ScrollBox1, [pane = ScrollBox1] { pane->focusNeighbour(-1); });
        break;
    default:
        break;
    }
}

// Goes back one level. Should the stack be empty afterwards, RebuildTags leaves the pane without
// tags and ShowCurrentPage shows a help page instead.
void TForm1::SpeedButton1MouseDown()
{
    m_state.levels.PopLevel();
    RebuildTags();
    ShowCurrentPage(true);
}

void TForm1::OpenFolderWindow()
{
    // Pages may be changed in the file manager, so the title is read again at the next press on a
    // tag.
    m_state.levels.setTitleStale(true);
    const QString folder = m_state.levels.topFolder();
    if (!m_desktop.openUrl(QUrl::fromLocalFile(folder)))
        ShowFailure(u"フォルダを開けません（ファイルマネージャーが見つかりません）。\n"_s + folder);
}

void TForm1::F2Click()
{
    if (m_state.levels.isEmpty() || m_state.levels.PageCount() == 0)
        return;
    // The source is about to be opened for editing, so the search listing and the titles can no
    // longer be relied on.
    m_state.invalidateSearchListing();
    m_state.levels.setTitleStale(true);
    const navigation::Level &level = m_state.levels.top();
    // value() gives an empty string for an index outside the list, where at() would not be
    // allowed.
    const QString entry = level.pages.value(m_state.levels.CurrentIndex());
    const QString file = navigation::pageAddressFor(entry, level.folder).path;
    // A text editor is tried first. If none is found or it does not start, the desktop opens the
    // file with its own choice of program, and only when that fails too is a notice shown.
    const auto editor = platform::textEditorCommand(file);
    if (editor && m_desktop.startDetached(*editor))
        return;
    if (!m_desktop.openUrl(QUrl::fromLocalFile(file)))
        ShowFailure(u"ページのソースを開けません（テキストエディタが見つかりません）。\n"_s + file);
}

void TForm1::F10Click(int tool)
{
    const QString address = WebBrowser1 ? WebBrowser1->LocationURL() : QString();
    const QString folder = m_state.levels.topFolder();
    // Folder and tool name are joined without a separator, so one of them has to bring it. The
    // number must come from the menu built together with the present ListBox3.
    const QString program = folder + m_state.ListBox3.value(tool) + u".exe"_s;
    // A tool that cannot start ends the wait at once.
    const auto command = platform::commandForProgramFile(program, {address});
    const bool ran = command && m_desktop.runAndWait(*command, folder);
    // The window may have been closed during the wait, and then the browsers no longer exist.
    if (m_closing)
        return;
    // The page is shown before the notice, so a failure message appears over the finished view.
    ShowCurrentPage(true);
    if (!ran)
        ShowFailure(u"ツールを起動できません。\n"_s + program);
}

void TForm1::ScrollBox1MouseDown(Qt::MouseButton button, const QPoint &pos)
{
    if (button != Qt::RightButton)
        return;
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    const int splitterLeft = splitter->handle(2)->mapTo(this, QPoint(0, 0)).x();
    // The x position counts from the handle left of the tag pane, the y position from the top of
    // the window. With the window at 0,0, the handle at 890 and a press at 40,100, the menu opens
    // at 890 + 40 - 70 = 860 and 100 + 20 = 120.
    const QPoint at(origin.x() + splitterLeft + pos.x() - 70, origin.y() + pos.y() + 20);
    PopupMenu1->popup(at);
}

// ---------------------------------------------------------------------------------
// Page display

void TForm1::ShowCurrentPage(bool navigate)
{
    // Nothing may touch the browsers once closing has begun or they are gone; handlers can
    // therefore call this method at any time.
    if (m_closing || !WebBrowser1)
        return;
    // The media player closes here once it exists.
    PHELP->setTextColor(Qt::black);
    // Counted at each call, so the caption and colour of the archive panel follow changes in the
    // works folder.
    const int archived = navigation::archiveCount(m_state.WorksFolder);
    pack->setText(navigation::archiveCaption(archived));
    pack->setTextColor(archived == 0 ? kSilver : QColor(Qt::black));
    kabeBrowser->show();
    m_state.BrowseDepth = 0;
    m_state.LinkPageStep = 0;
    // A level without pages shows the folder's own help file if there is one, else the general
    // page for new folders. This happens even when navigate is false.
    if (m_state.levels.isEmpty() || m_state.levels.PageCount() == 0) {
        PHELP->setTextColor(kRed);
        const QString help = m_state.levels.topFolder() + m_state.FolderHelpFile;
        if (QFileInfo(help).isFile())
            WebBrowser1->Navigate(QUrl::fromLocalFile(help));
        else
            WebBrowser1->Navigate(platform::settings::newFolderHelpPath());
        return;
    }
    // The page list can be shorter than when the index was set: index 5 in a level now holding 5
    // pages falls back to 0, which keeps pages.at() below within range.
    if (m_state.levels.CurrentIndex() >= m_state.levels.PageCount())
        m_state.levels.SetCurrentIndex(0);
    SetSnapshotView(false);
    ScrollBox1->highlight(m_state.levels.CurrentIndex(), m_state.FullShow, m_state.TagMargin);
    // Without navigate only the tags and panels are brought up to date; the loaded page and its
    // recorded address stay.
    if (!navigate)
        return;
    m_state.PageScore = 0;
    const navigation::Level &level = m_state.levels.top();
    const navigation::PageAddress address =
        navigation::pageAddressFor(level.pages.at(m_state.levels.CurrentIndex()), level.folder);
    // For a web page CurrentPagePath keeps the path of the last local page, while CurrentPageURL
    // always changes.
    if (!address.web)
        m_state.CurrentPagePath = address.path;
    m_state.CurrentPageURL = address.url;
    ScrollBox1->focusTag(m_state.levels.CurrentIndex());
    WebBrowser1->Navigate(address.navigation);
    // The title follows the page address, which also means that a later close by the user asks its
    // question.
    setWindowTitle(m_state.CurrentPageURL);
}

// Both ways collapse the browsers above and below and make WebBrowser1 the active one, so
// ShowCurrentPage calls this with false to return to a single plain page.
void TForm1::SetSnapshotView(bool on)
{
    Image1->setVisible(on);
    setLowerPaneHeight(0);
    WebBrowser3->setFixedHeight(0);
    m_state.ActiveBrowser = 1;
    PG->setInnerBevel(on ? BarPanel::Bevel::Lowered : BarPanel::Bevel::Space);
    m_state.SnapshotView = on;
}

void TForm1::setLowerPaneHeight(int height)
{
    // WebBrowser2 is null after closing; a negative height counts as 0, which hides the pane.
    if (WebBrowser2)
        WebBrowser2->setFixedHeight(qMax(0, height));
}

void TForm1::P1MouseDown()
{
    m_state.BrowseDepth -= 2;
    // The beep tells the user that there is no earlier page.
    if (!WebBrowser1->GoBack())
        m_desktop.beep();
}

void TForm1::P2MouseDown()
{
    if (!WebBrowser1->GoForward())
        m_desktop.beep();
}

void TForm1::P12MouseDown()
{
    // Refreshes only while WebBrowser1 is the active browser; otherwise the press has no effect.
    if (m_state.ActiveBrowser == 1)
        WebBrowser1->Refresh();
}

// A right press loads the current folder again and keeps the current index, so new files appear
// without losing the place. The left button, like any other, starts over from the home level.
void TForm1::hTOPMouseDown(Qt::MouseButton button)
{
    m_state.invalidateSearchListing();
    if (button == Qt::RightButton) {
        if (!m_state.levels.isEmpty()) {
            QString error;
            // If loading fails the user is warned and the method still goes on to rebuild the tags
            // from the levels as they then are.
            if (!m_state.levels.LoadLevel(m_state.levels.topFolder(), m_state.levels.CurrentIndex(),
                                          false, &error))
                QMessageBox::warning(this, QApplication::applicationDisplayName(), error);
        }
        RebuildTags();
        ShowCurrentPage(true);
        return;
    }
    RestartFromHome();
    // Called for its second half, which rebuilds the tags and shows the page of the level just
    // restored. LayoutCoverPane then looks for the cover file again and loads it.
    Splitter1Moved();
    LayoutCoverPane();
}

void TForm1::RestartFromHome()
{
    QString error;
    if (!m_commands->RestartFromHome(&error))
        QMessageBox::critical(this, QApplication::applicationDisplayName(), error);
}

// ---------------------------------------------------------------------------------
// Browser events

void TForm1::WebBrowser1BeforeNavigate2(NavigationRequest &request)
{
    // sender() is valid only while a signal is being delivered to this slot, so the method must
    // not be called directly.
    const auto browser =
        sender() == WebBrowser2 ? commands::Browser::Lower : commands::Browser::Page;
    // The answer goes back through the request itself, so it has to be decided before the slot
    // returns.
    request.cancel =
        m_commands->decideNavigation(browser, request.address, request.asWritten);
}

void TForm1::WebBrowser4BeforeNavigate2(NavigationRequest &request)
{
    request.cancel = m_commands->decideLowerPaneNavigation(request.address, request.asWritten);
}

void TForm1::WebBrowser1DocumentComplete(const QString &address)
{
    // pageLoaded is asked first and so hears of each finished page; the pointer is tested after
    // it, which also catches a browser that went away during that call.
    if (!m_commands->pageLoaded(address) || !WebBrowser1)
        return;
    WebBrowser1->BodyHtml(this, [this, address](const QString &html) {
        // The body arrives later; by then another page may be on its way.
        if (WebBrowser1 && WebBrowser1->LocationURL() == address)
            m_commands->ExaminePage(address, html);
    });
}

void TForm1::WebBrowser1DownloadComplete()
{
    m_commands->pageDownloadFinished();
}

void TForm1::WebBrowser2DocumentComplete(const QString &)
{
    // A page finished in the lower pane sets the browsing depth back to 0, as ShowCurrentPage
    // does.
    m_state.BrowseDepth = 0;
    WebBrowser2->HideScrollBars();
}

void TForm1::WebBrowser4DocumentComplete(const QString &)
{
    // The scroll bars are hidden again for each document that finishes loading in the cover.
    WebBrowser4->HideScrollBars();
}

} // namespace norvix::app
