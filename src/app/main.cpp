// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/checkcommand.h"
#include "app/commandline.h"
#include "app/filestart.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "app/startwarmup.h"
#include "app/uilanguage.h"
#include "app/windowscale.h"
#include "browser/browser.h"
#include "browser/rendering.h"
#include "housekeeping/journalfile.h"
#include "platform/leftoversweep.h"
#include "platform/logfile.h"
#include "platform/starttimes.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTextStream>
#include <QTimer>

#include <unistd.h>

#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

#include "browser/sanitizeroptions.h"

namespace {

// Without a display the window system cannot start at all: say so instead of failing
// somewhere inside it.
bool displayMissing()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith(u"xcb"_s) && !platform.startsWith(u"wayland"_s))
        return false;
    if (platform.startsWith(u"wayland"_s))
        return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (platform.startsWith(u"xcb"_s))
        return qEnvironmentVariableIsEmpty("DISPLAY");
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The start the launcher's name and the arguments make, with the works folder where the
// user can have it.
norvix::app::StartupInfo startupFor(const QString &argv0, const QStringList &arguments)
{
    auto start = norvix::app::deriveStartup(argv0, arguments, QDir::currentPath(),
                                            qEnvironmentVariable("PATH"));
    norvix::app::moveUnwritableWorksFolderHome(start, QDir::homePath(),
                                               QFileInfo(start.programFolder).isWritable());
    return start;
}

// Batch conversion and the answers to the command line need no display: they run on the
// offscreen platform, and the window system's variable is the user's again afterwards.
class OffscreenPlatform
{
public:
    OffscreenPlatform()
        : m_set(qEnvironmentVariableIsSet("QT_QPA_PLATFORM")),
          m_platform(qgetenv("QT_QPA_PLATFORM"))
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ~OffscreenPlatform()
    {
        if (m_set)
            qputenv("QT_QPA_PLATFORM", m_platform);
        else
            qunsetenv("QT_QPA_PLATFORM");
    }
    OffscreenPlatform(const OffscreenPlatform &) = delete;
    OffscreenPlatform &operator=(const OffscreenPlatform &) = delete;

private:
    bool m_set;
    QByteArray m_platform;
};

// What the command line asks for short of the window: a refusal, the help, the version,
// the check, or file names, which become pages of the works folder. Its exit code, or
// nothing when the arguments were only "--" or the window system's own options: then the
// program starts as usual. Nothing is written before the command line is known to be good.
std::optional<int> answerWithoutWindow(int argc, char *argv[])
{
    namespace commandline = norvix::app::commandline;
    const bool japanese = commandline::japaneseLocale();
    const OffscreenPlatform offscreen;
    // The application object takes its own options (-platform, -style, ...) out of the
    // arguments it is given.
    int count = argc;
    std::vector<char *> copy(argv, argv + argc + 1);
    QGuiApplication app(count, copy.data());
    // The command line speaks the terminal's language, Japanese or English.
    norvix::app::uilanguage::installTranslations(app, japanese ? u"ja"_s : u"en"_s);
    QStringList args = QGuiApplication::arguments();
    const QString argv0 = args.isEmpty() ? QString::fromLocal8Bit(argv[0]) : args.takeFirst();
    const commandline::CommandLine line = commandline::parse(args, japanese);
    QTextStream out(stdout);
    QTextStream err(stderr);
    switch (line.request) {
    case commandline::Request::Refused:
        err << u"norvix: "_s << line.problem << u'\n' << commandline::usageLine(japanese);
        return commandline::refusedExitCode;
    case commandline::Request::Help:
        out << commandline::helpText(japanese);
        return 0;
    case commandline::Request::Version:
        out << commandline::versionText();
        return 0;
    case commandline::Request::Check:
        return norvix::app::checkcommand::run(
            line.checkFolder, line.json, startupFor(argv0, {}).WorksFolder, japanese, out, err);
    case commandline::Request::Start:
        break;
    }
    if (line.files.isEmpty())
        return std::nullopt;
    norvix::platform::logfile::install();
    QStringList messages;
    const int exitCode =
        norvix::app::convertCommandLineFiles(startupFor(argv0, line.files), messages);
    for (const QString &message : messages)
        err << u"Norvix: "_s << message << Qt::endl;
    return exitCode;
}

// "--serve" becomes the classroom server's own program before anything of this one starts,
// so the server never loads the widgets or the browser engine (the same process: a service
// manager's signals reach it). Returns only when that program cannot be started.
int becomeServer(char *argv[])
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        self[length] = '\0';
        const QString folder = QFileInfo(QString::fromLocal8Bit(self)).absolutePath();
        for (const QString &candidate :
             {folder + u"/norvix-serve"_s, folder + u"/../libexec/norvix/norvix-serve"_s}) {
            const QByteArray path = QFile::encodeName(QDir::cleanPath(candidate));
            if (access(path.constData(), X_OK) == 0)
                execv(path.constData(), argv);
        }
    }
    QTextStream(stderr) << u"Norvix: "_s
                        << QCoreApplication::translate(
                               "norvix::serve",
                               "授業配信のプログラム norvix-serve が見つかりません")
                        << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--serve") == 0)
        return becomeServer(argv);
    norvix::platform::starttimes::mark("main");
    norvix::platform::logfile::hold();
    if (argc > 1)
        if (const auto exitCode = answerWithoutWindow(argc, argv))
            return *exitCode;
    norvix::platform::logfile::install();
    const QString language = norvix::app::uilanguage::chosenLanguage();
    if (displayMissing()) {
        // No application object yet, so no catalogue.
        QTextStream(stderr)
            << (language == u"ja"_s
                    ? u"Norvix: 画面（ディスプレイ）に接続できません。" // notr: English below
                      "デスクトップの中で起動してください（DISPLAY が設定されていません）。"_s // notr
                    : u"Norvix: cannot connect to a display. Start Norvix from within the "
                      "desktop (DISPLAY is not set)."_s)
            << Qt::endl;
        return 1;
    }
    // The engine's sandbox cannot run as root.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    const bool drawnInSoftware = norvix::browser::rendering::chooseBeforeApplication();
    if (!drawnInSoftware)
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication::setApplicationName(u"Norvix"_s);
    QGuiApplication::setDesktopFileName(u"org.example.norvix"_s);
    // Qt takes the scale once, before the application object.
    norvix::app::windowscale::applyBeforeStart(norvix::app::windowscale::startScale());
    norvix::platform::starttimes::mark("scale known");
    norvix::browser::Browser::prepareEngineLanguage(language.toLatin1());
    norvix::browser::Browser::prepareEngineLogging(norvix::platform::logfile::debugRequested());
    norvix::browser::Browser::prepareEngineAccessibility();
    norvix::app::startwarmup::beginBeforeApplication();
    QApplication app(argc, argv);
    norvix::platform::starttimes::mark("application made");
    QApplication::setApplicationDisplayName(u"Norvix"_s);
    norvix::app::uilanguage::installTranslations(app, language);

    // Files on the command line were taken as pages above: the window starts without any.
    const QStringList args = QApplication::arguments();
    const auto start =
        startupFor(args.isEmpty() ? QString::fromLocal8Bit(argv[0]) : args.first(), {});
    QApplication::setApplicationDisplayName(start.applicationTitle);
    norvix::platform::logfile::note(u"start "_s + start.programPath + u", works folder "_s +
                                    start.WorksFolder);
    if (drawnInSoftware)
        norvix::platform::logfile::note(
            u"pages drawn in software: the display offers no direct rendering "
            "(NORVIX_RENDERING=opengl draws them through OpenGL)"_s);

    // A change of many files cut off last time is put right before anything reads the book
    // (and before the leftover sweep, which must not see its files half way).
    const norvix::housekeeping::Recovery recovery =
        norvix::housekeeping::recoverUnfinishedChange(start.WorksFolder);
    if (!recovery.message.isEmpty()) {
        if (recovery.complete)
            qCInfo(norvix::platform::logfile::programLog).noquote() << recovery.message;
        else
            qCWarning(norvix::platform::logfile::programLog).noquote() << recovery.message;
    }

    const QString problem = norvix::browser::Browser::startProblem();
    if (!problem.isEmpty()) {
        QTextStream(stderr) << u"Norvix: "_s << problem << Qt::endl;
        QMessageBox::critical(nullptr, start.applicationTitle, problem);
        return 1;
    }
    norvix::platform::starttimes::mark("helper found");
    norvix::app::startwarmup::finishBeforeEngine();
    norvix::browser::rendering::afterApplication();
    norvix::browser::Browser::setEngineLanguage(language);

    norvix::platform::starttimes::mark("before window");
    norvix::app::MainWindow window(start);
    norvix::platform::starttimes::mark("window made");
    QObject::connect(&window, &norvix::app::MainWindow::closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window.start();
    norvix::platform::starttimes::mark("started");
    if (!recovery.message.isEmpty() && start.files.isEmpty())
        QTimer::singleShot(0, &window, [&window, recovery, title = start.applicationTitle] {
            if (recovery.complete)
                QMessageBox::information(&window, title, recovery.message);
            else
                QMessageBox::warning(&window, title, recovery.message);
        });
    // Temporary files of saves that a crash or kill interrupted (older ones only: another
    // copy of the program may be saving right now), cleared once the first page is on its
    // way.
    const norvix::platform::LeftoverSweep sweep(start.WorksFolder,
                                                QDateTime::currentDateTime().addSecs(-5 * 60));
    return app.exec();
}
