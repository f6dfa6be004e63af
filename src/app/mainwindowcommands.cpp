#include "app/mainwindowcommands.h"

#include "app/barpanel.h"
#include "app/browser/browser.h"
#include "app/tform1.h"
#include "navigation/levelstack.h"
#include "navigation/tagbutton.h"
#include "navigation/tagpane.h"
#include "navigation/tagtitle.h"

#include <QApplication>
#include <QMessageBox>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app {

namespace {

const QColor kSilver(0xC0, 0xC0, 0xC0);

// How long a notice of the commands stays on the wait panel.
constexpr int noticeMilliseconds = 1700;

} // namespace

MainWindowCommands::MainWindowCommands(TForm1 &form) : m_form(form) {}

MainWindowCommands::~MainWindowCommands() = default;

navigation::LevelStack &MainWindowCommands::levelStack()
{
    return m_form.state().levels;
}

QString MainWindowCommands::worksFolder() const
{
    return m_form.state().WorksFolder;
}

QString MainWindowCommands::programFolder() const
{
    return m_form.startup().programFolder;
}

QString MainWindowCommands::desktopPath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

int MainWindowCommands::pageScore() const
{
    return m_form.state().PageScore;
}

void MainWindowCommands::setPageScore(int score)
{
    m_form.state().PageScore = score;
}

int MainWindowCommands::browseDepth() const
{
    return m_form.state().BrowseDepth;
}

void MainWindowCommands::setBrowseDepth(int depth)
{
    m_form.state().BrowseDepth = depth;
}

QString MainWindowCommands::lastNavigatedURL() const
{
    return m_form.state().LastNavigatedURL;
}

void MainWindowCommands::setLastNavigatedURL(const QString &url)
{
    m_form.state().LastNavigatedURL = url;
}

int MainWindowCommands::linkPageStep() const
{
    return m_form.state().LinkPageStep;
}

void MainWindowCommands::setLinkPageStep(int step)
{
    m_form.state().LinkPageStep = step;
}

bool MainWindowCommands::fullShow() const
{
    return m_form.state().FullShow;
}

void MainWindowCommands::setFullShow(bool on)
{
    m_form.state().FullShow = on;
}

void MainWindowCommands::setScrollHidden(bool hidden)
{
    m_form.state().ScrollHidden = hidden;
}

QString MainWindowCommands::currentPageURL() const
{
    return m_form.state().CurrentPageURL;
}

void MainWindowCommands::RebuildTags()
{
    m_form.RebuildTags();
}

void MainWindowCommands::ShowCurrentPage(bool navigate)
{
    m_form.ShowCurrentPage(navigate);
}

void MainWindowCommands::restoreHomeLayout()
{
    m_form.setOuterSize(m_form.state().CoverWidth + m_form.state().RestWidth,
                        m_form.state().WindowHeight);
    m_form.SetSnapshotView(false);
}

QString MainWindowCommands::locationURL(commands::Browser browser) const
{
    const Browser *b = browser == commands::Browser::Page    ? m_form.WebBrowser1
                       : browser == commands::Browser::Lower ? m_form.WebBrowser2
                                                             : m_form.WebBrowser4;
    return b ? b->LocationURL() : QString();
}

int MainWindowCommands::centrePaneHeight() const
{
    return m_form.kabe->height();
}

void MainWindowCommands::setLowerPaneHeight(int height)
{
    m_form.state().LowerPaneHeight = height;
    m_form.setLowerPaneHeight(height);
}

Browser *MainWindowCommands::paneBrowser(commands::Pane pane) const
{
    return pane == commands::Pane::Page ? m_form.WebBrowser1 : m_form.WebBrowser2;
}

void MainWindowCommands::findInPane(commands::Pane pane, const QString &text,
                                    const QString &fallback)
{
    const QPointer<Browser> b = paneBrowser(pane);
    if (!b)
        return;
    b->FindText(text, b, [b, fallback](bool found) {
        if (found || !b)
            return;
        b->FindText(fallback, b, [b](bool foundFallback) {
            // Neither text: the view ends at the bottom of the page.
            if (!foundFallback && b)
                b->RunScript(u"if (document.body) window.scrollTo(0, document.body.scrollHeight)"_s,
                             b);
        });
    });
}

void MainWindowCommands::scrollPaneToTop(commands::Pane pane)
{
    if (Browser *b = paneBrowser(pane))
        b->ScrollToTop();
}

void MainWindowCommands::hidePageScrollBars()
{
    if (m_form.WebBrowser1)
        m_form.WebBrowser1->HideScrollBars();
}

void MainWindowCommands::loadLowerPane(const QString &address)
{
    if (m_form.WebBrowser2)
        m_form.WebBrowser2->Navigate(address);
}

void MainWindowCommands::forwardToLink(const QString &target, const QString &text)
{
    if (navigation::TagButton *tag = m_form.ScrollBox1->button(levelStack().CurrentIndex()))
        tag->setText(navigation::FitTagText(text, 16));
    m_form.state().CurrentPageURL = target;
    if (m_form.WebBrowser1)
        m_form.WebBrowser1->Navigate(target);
    m_form.setWindowTitle(target);
}

void MainWindowCommands::setCaption(const QString &caption)
{
    m_form.setWindowTitle(caption);
}

QString MainWindowCommands::caption() const
{
    return m_form.windowTitle();
}

void MainWindowCommands::setHistoryPanelsActive(bool active)
{
    for (BarPanel *p : {m_form.P2, m_form.P12, m_form.P1})
        p->setTextColor(active ? QColor(Qt::black) : kSilver);
}

void MainWindowCommands::setBackButton(const commands::BackButton &button)
{
    const bool up = button.glyph == commands::BackButton::Glyph::UpArrow;
    m_form.SpeedButton1->setIcon(QIcon(up ? u":/tags/up.png"_s : u":/tags/return.png"_s));
    m_form.SpeedButton1->setText(button.caption);
    m_form.SpeedButton1->setToolTip(button.hint);
}

void MainWindowCommands::setPlaybackButton(bool enabled, const QString &hint)
{
    m_form.hSAISEI->setEnabled(enabled);
    m_form.hSAISEI->setToolTip(hint);
}

void MainWindowCommands::setLookPanelActive(bool active)
{
    m_form.PLOOK->setTextColor(active ? QColor(Qt::black) : kSilver);
}

void MainWindowCommands::focusCurrentTag()
{
    if (m_form.ScrollBox1->count() > 0)
        m_form.ScrollBox1->focusTag(levelStack().CurrentIndex());
}

void MainWindowCommands::showError(const QString &message)
{
    QMessageBox::critical(&m_form, QApplication::applicationDisplayName(), message);
}

void MainWindowCommands::showNotice(const QString &message)
{
    m_form.ShowNotice(message, noticeMilliseconds);
}

void MainWindowCommands::defer(std::function<void()> work)
{
    QTimer::singleShot(0, &m_form, std::move(work));
}

void MainWindowCommands::PlayWaveLink(const QString &path)
{
    if (path.isEmpty())
        return;
    // Made on first use: a machine without sound never needs the audio back end.
    if (!m_sound)
        m_sound = new QSoundEffect(&m_form);
    m_sound->setSource(QUrl::fromLocalFile(path));
    m_sound->play();
}

void MainWindowCommands::openPlayer(const QString &, const QString &)
{
    // The player window takes these over; until then the video stays unopened.
}

void MainWindowCommands::openMicroWorldsProject(const QString &)
{
    // Starting MicroWorlds EX on the project belongs to its own module.
}

std::optional<commands::SearchResult> MainWindowCommands::runTitleSearch(const QString &word)
{
    return titleSearch ? titleSearch(word) : std::nullopt;
}

bool MainWindowCommands::runFileCommand(const QStringList &words, QString *error)
{
    m_form.state().CommandList = words;
    return fileCommands ? fileCommands(words, error) : true;
}

bool MainWindowCommands::runRecordCommand(const QStringList &words, QString *error)
{
    m_form.state().CommandList = words;
    return recordCommands ? recordCommands(words, error) : true;
}

} // namespace norvix::app
