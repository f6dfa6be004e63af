// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <list>

using namespace Qt::Literals::StringLiterals;

namespace {

// pyatspiPresent and the walker start the same interpreter by this path, so what the probe finds
// out holds for the later run. A missing launcher makes the test skip.
const QString kPython = u"/usr/bin/python3"_s;
const QString kBusLauncher = u"/usr/libexec/at-spi-bus-launcher"_s;

// What the walker printed: one node of the accessible tree per line.
struct Node
{
    // The nodes lie flat in the order printed, and depth alone carries the tree: those that follow
    // a node with a greater depth, up to the first that has not, are taken as its descendants.
    QString role, name, description, window;
    QStringList actions, labels;
    int depth = 0;
};

// A line that is not a JSON object parses to an empty one and adds no node; this also covers the
// empty piece after the last newline. Keys that are missing leave empty strings, empty lists or
// depth 0.
QList<Node> readTree(const QByteArray &output)
{
    QList<Node> tree;
    for (const QByteArray &line : output.split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.isEmpty())
            continue;
        Node n;
        n.role = o.value(u"role"_s).toString();
        n.name = o.value(u"name"_s).toString();
        n.description = o.value(u"description"_s).toString();
        n.window = o.value(u"window"_s).toString();
        for (const auto &a : o.value(u"actions"_s).toArray())
            n.actions << a.toString();
        for (const auto &l : o.value(u"labels"_s).toArray())
            n.labels << l.toString();
        n.depth = o.value(u"depth"_s).toInt();
        tree << n;
    }
    return tree;
}

// The result points into tree and holds while the list lives unchanged. Of several nodes with the
// same role and name the first in the walk is returned; nullptr when there is none.
const Node *find(const QList<Node> &tree, const QString &role, const QString &name)
{
    for (const Node &n : tree)
        if (n.role == role && n.name == name)
            return &n;
    return nullptr;
}

// Python that cannot start makes waitForFinished return false, and a failed import gives a nonzero
// exit code. The exit status is asked before the code because the code means nothing after a
// crash.
bool pyatspiPresent()
{
    QProcess probe;
    probe.start(kPython, {u"-c"_s, u"import pyatspi"_s});
    return probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

} // namespace

// The real program on a private accessibility bus, as a screen reader meets it: every
// control of its windows with a role and a name (tags with their whole caption, hints as
// descriptions), and the page's own content through the engine's accessibility.
TEST(Accessibility, EveryControlHasARoleAndANameAndThePageCanBeRead)
{
    // The program is forced onto xcb below, so without an X display it could not open a window.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    if (!QFileInfo::exists(kBusLauncher) || !pyatspiPresent())
        GTEST_SKIP() << "needs at-spi2-core and python3-pyatspi";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString works = dir.path() + u"/Sample"_s;
    norvix::test::copyFolder(norvix::test::sourceDir() + u"/examples/Sample"_s, works);
    // A caption longer than a tag shows.
    const QString longTitle = u"とても長い題のページです#二行目もこのように長い"_s;
    norvix::test::writeFile(works, u"10_long.htm"_s, norvix::test::sjisPage(longTitle));
    // The program is later started without arguments: the link's name and its place beside the
    // copied folder Sample are what it has to go by.
    ASSERT_TRUE(QFile::link(QStringLiteral(NORVIX_PROGRAM), dir.path() + u"/Sample.norvix"_s));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The user's own settings, data and cache must neither change the result nor be changed by it,
    // so each of these points to a fresh folder inside the temporary one.
    for (const QString &name : {u"HOME"_s, u"XDG_CONFIG_HOME"_s, u"XDG_DATA_HOME"_s,
                                u"XDG_CACHE_HOME"_s, u"XDG_RUNTIME_DIR"_s}) {
        QDir().mkpath(dir.path() + u"/env/"_s + name);
        env.insert(name, dir.path() + u"/env/"_s + name);
    }
    env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    env.insert(u"QTWEBENGINE_DISABLE_SANDBOX"_s, u"1"_s);
    // Qt otherwise builds its accessible tree on demand, when the desktop reports an assistive
    // program; none is announced here.
    env.insert(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s, u"1"_s);
    // The program itself must let the engine show the page to screen readers.
    env.remove(u"QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"_s);

    // A list, because startProcess hands out pointers to its elements: they stay valid when more
    // are added, and a QProcess cannot be moved as a growing vector would need.
    std::list<QProcess> processes;
    // A guard, because a failing ASSERT returns from the middle of the test. Processes stop in
    // reverse order, the bus last, as the others talk over it. For one that has already ended,
    // waitForFinished returns false at once and the kill does nothing.
    const auto stopAll = qScopeGuard([&processes] {
        for (auto it = processes.rbegin(); it != processes.rend(); ++it) {
            it->terminate();
            if (!it->waitForFinished(5000)) {
                it->kill();
                it->waitForFinished(5000);
            }
        }
    });
    // env is captured by reference and copied into each process at its start, so a variable
    // inserted later reaches just the processes started after that. Returns nullptr when the
    // program does not start within ten seconds.
    const auto startProcess = [&](const QString &program, const QStringList &arguments) {
        QProcess &p = processes.emplace_back();
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.start(program, arguments);
        return p.waitForStarted(10000) ? &p : nullptr;
    };
    // Without forking the daemon stays a child that stopAll can end; its address arrives on
    // standard output, the descriptor 1.
    QProcess *bus =
        startProcess(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
    ASSERT_TRUE(bus);
    ASSERT_TRUE(bus->waitForReadyRead(10000));
    const QString address = QString::fromUtf8(bus->readLine()).trimmed();
    ASSERT_FALSE(address.isEmpty());
    // Must come before the launcher, the program and the walker start, or they would look for the
    // desktop's own session bus instead of this one.
    env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, address);
    ASSERT_TRUE(startProcess(kBusLauncher, {u"--launch-immediately"_s}));
    ASSERT_TRUE(startProcess(dir.path() + u"/Sample.norvix"_s, {}));
    // The last argument is the caption of the button that opens the reading panel; the dialog
    // checks below need that panel in the output.
    QProcess *walker = startProcess(
        kPython, {QStringLiteral(NORVIX_ACCESSIBLE_TREE), u"Norvix"_s, u"読みやすく"_s});
    ASSERT_TRUE(walker);
    ASSERT_TRUE(walker->waitForFinished(180000));
    const QByteArray output = walker->readAllStandardOutput();
    ASSERT_EQ(walker->exitCode(), 0)
        << output.left(2000).toStdString() << walker->readAllStandardError().toStdString();
    const QList<Node> tree = readTree(output);

    // Controls a user acts on, each with a name (a combo box says its value and is named
    // by its label).
    const QStringList controls{u"push button"_s,  u"toggle button"_s, u"check box"_s,
                               u"radio button"_s, u"combo box"_s,     u"slider"_s,
                               u"spin button"_s,  u"menu item"_s,     u"entry"_s,
                               u"link"_s,         u"page tab"_s};
    // Nameless controls are collected first, so that one failure lists them all with their
    // windows. A combo box passes with a name or with any label that has text.
    QStringList unnamed;
    for (const Node &n : tree)
        if (controls.contains(n.role) && n.name.trimmed().isEmpty() &&
            (n.role != u"combo box"_s || n.labels.join(QString()).isEmpty()))
            unnamed << n.role + u" in "_s + n.window;
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(u", "_s).toStdString();

    // The command bar and its reading button: buttons named by caption, the hint as
    // description, pressable.
    for (const QString &caption :
         {u"＜"_s, u"∞"_s, u"＞"_s, u"IE"_s, u"[[]]"_s, u"白紙作成"_s, u"フォルダ"_s, u"ゴミ消"_s,
          u"印刷"_s, u"保存"_s, u"合体"_s, u"保庫"_s, u"書庫0"_s, u"検索"_s, u"LOOK"_s, u"ヘルプ"_s,
          u"読みやすく"_s}) {
        SCOPED_TRACE(caption.toStdString());
        const Node *button = find(tree, u"push button"_s, caption);
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->description.isEmpty());
        EXPECT_TRUE(button->actions.contains(u"Press"_s, Qt::CaseInsensitive));
    }
    const Node *first = find(tree, u"push button"_s, u"はじめに 植物の観察"_s);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->description, u"この教科書の使い方"_s);
    // The "#" in the page's title is expected as a space, and the second part must be there in
    // full although the tag cannot show it.
    EXPECT_TRUE(find(tree, u"push button"_s, u"とても長い題のページです 二行目もこのように長い"_s));
    const Node *learner = find(tree, u"push button"_s, u"学習者 Norvix"_s);
    ASSERT_TRUE(learner);
    EXPECT_EQ(learner->description, u"名前の入力"_s);

    // The panel, opened through its button's action.
    ASSERT_TRUE(find(tree, u"dialog"_s, u"読みやすく"_s));
    for (const auto &[role, name] :
         {std::pair{u"radio button"_s, u"白黒反転（黒の地に白い文字）"_s},
          {u"radio button"_s, u"黄色背景（クリーム色の地に黒い文字）"_s},
          {u"radio button"_s, u"青背景（水色の地に紺色の文字）"_s},
          {u"push button"_s, u"読み上げ"_s},
          {u"check box"_s, u"漢字にふりがなをつける"_s},
          {u"slider"_s, u"読み上げの速さ"_s}}) {
        SCOPED_TRACE(name.toStdString());
        const Node *n = find(tree, role, name);
        ASSERT_TRUE(n);
        // find searches every window, so this makes sure the match belongs to the panel and not to
        // the main window.
        EXPECT_EQ(n->window, u"読みやすく"_s);
    }
    QStringList comboLabels;
    for (const Node &n : tree)
        if (n.role == u"combo box"_s && n.window == u"読みやすく"_s)
            comboLabels << n.labels.value(0);
    // One joined string checks number, order and text together; a box without a label would show
    // as an empty entry between two bars.
    EXPECT_EQ(comboLabels.join(u'|').toStdString(), "大きさ(S)|行の間(L)|書体(F)|学年");

    // The page as the engine offers it: its heading, text and link.
    qsizetype page = -1;
    // There is no break, so the last matching document counts.
    for (qsizetype i = 0; i < tree.size(); ++i)
        if (tree[i].role == u"document web"_s && tree[i].name.startsWith(u"はじめに"_s))
            page = i;
    ASSERT_GE(page, 0);
    QStringList inside;
    // With the page at depth 5, nodes at 6 or 7 are inside it, and the first node at 5 or less
    // ends the loop.
    for (qsizetype i = page + 1; i < tree.size() && tree[i].depth > tree[page].depth; ++i)
        inside << tree[i].role + u':' + tree[i].name;
    EXPECT_TRUE(inside.contains(u"heading:植物の観察"_s)) << inside.join(u", "_s).toStdString();
    EXPECT_TRUE(inside.contains(u"link:次へ進む"_s)) << inside.join(u", "_s).toStdString();
}
