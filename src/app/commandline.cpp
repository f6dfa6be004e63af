// SPDX-License-Identifier: GPL-3.0-or-later
// notr-file: each text stands beside its English one
#include "app/commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app::commandline {

// Works out what the user asked for on the command line and supplies the help, version and usage
// texts. parse lets QCommandLineParser split the words, then turns the result into a single
// Request with only the fields that request uses. A mistake is returned as Refused with its
// reason; nothing here prints or ends the process, which is left to the caller. The language is
// passed in as a flag, so japaneseLocale has to be asked beforehand and its answer given to the
// other functions.
bool japaneseLocale()
{
    // The first variable that is not empty decides, even against a later one: LC_ALL=C with
    // LANG=ja_JP.UTF-8 gives false. A variable set to nothing counts as unset.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value.startsWith(u"ja"_s);
    }
    return false;
}

QString versionText()
{
    // NORVIX_VERSION must be defined as a string literal, since it is joined to its neighbours at
    // compile time.
    return u"Norvix " NORVIX_VERSION "\n"_s;
}

// Both texts spell out the options, defaults and exit codes by hand. A change to an option in
// parse has to be repeated here in each language, and in usageLine.
QString helpText(bool japanese)
{
    if (japanese) {
        return u"使い方: <教科書名>.norvix [--] [ファイル…]\n"
               "        norvix --check [フォルダ] [--format=text|json]\n"
               "        norvix --help | --version\n"
               "\n"
               "フォルダの HTML ページを教科書として表示します。\n"
               "プログラムの名前が教科書を選びます:\n"
               "  Biology.norvix    隣のフォルダ Biology "
               "を表示します（起動用のリンクかコピー）。\n"
               "  norvix            隣のフォルダ norvix.works を表示します。\n"
               "  _名前.norvix      アルバム: 自分のフォルダの JPEG 写真のうち、\n"
               "                    名前に「名前」を含むものをページにします。\n"
               "  … ファイル…       ファイルを教科書フォルダに取り込み、窓を開かずに終わります。\n"
               "\n"
               "  --check           教科書を点検して問題を書き出します（終了コード 0 問題なし、\n"
               "                    1 エラーあり、2 フォルダを読めない）。書庫 PACK の問題は\n"
               "                    別に書き出し、数えません。\n"
               "  --format=json     --check の報告を JSON で書き出します（既定は text）。\n"
               "  --                これより後の引数は、「-」で始まっていてもファイルです。\n"
               "  -h, --help        この説明を表示して終わります。\n"
               "      --version     版を表示して終わります。\n"
               "\n"
               "設定: ~/.config/norvix/norvix.conf（タグの右クリックメニュー「設定」で編集）。\n"
               "      NORVIX_EDITOR などの環境変数を設定すると、そちらが優先されます。\n"
               "記録: ~/.local/state/norvix/norvix.log（NORVIX_DEBUG=1 で起動すると、\n"
               "      ブラウザー部品などの詳しい出力も端末に出します）\n"
               "\n"
               "終了コード: 0 正常終了、1 "
               "起動できない（画面がない、ブラウザーの補助プログラムがない）、\n"
               "            または取り込めなかったファイルがある（標準エラー出力に書きます）、\n"
               "            2 コマンド行の誤り（不明なオプションなど）。\n"
               "詳しくは man norvix を見てください。\n"_s;
    }
    return u"Usage: <textbook>.norvix [--] [FILE...]\n"
           "       norvix --check [FOLDER] [--format=text|json]\n"
           "       norvix --help | --version\n"
           "\n"
           "Shows a folder of HTML pages as a textbook. The program's own name selects it:\n"
           "  Biology.norvix    shows the folder Biology beside it (a link or copy of norvix).\n"
           "  norvix            shows the folder norvix.works beside it.\n"
           "  _name.norvix      album: turns the JPEG pictures of its own folder whose names\n"
           "                    contain \"name\" into pages.\n"
           "  ... FILE...       imports the files into the textbook folder and ends without\n"
           "                    opening a window.\n"
           "\n"
           "  --check           check the textbook and list its problems (exit status 0: no\n"
           "                    errors, 1: errors, 2: the folder cannot be read); those of\n"
           "                    the archive PACK are listed apart and do not count.\n"
           "  --format=json     write the report of --check as JSON (default: text).\n"
           "  --                all arguments after it are files, even if they begin with -.\n"
           "  -h, --help        print this help and exit.\n"
           "      --version     print the version and exit.\n"
           "\n"
           "Settings: ~/.config/norvix/norvix.conf (edit it with \"設定\" in the tag pane's "
           "menu);\n"
           "          an environment variable such as NORVIX_EDITOR, where set, wins.\n"
           "Log:      ~/.local/state/norvix/norvix.log (NORVIX_DEBUG=1 also prints the\n"
           "          browser engine's and Qt's detailed output on the terminal)\n"
           "\n"
           "Exit status: 0 on success, 1 when the program cannot start (no display, or the\n"
           "browser's helper program is missing) or a file given did not go in (each one is\n"
           "named on standard error), 2 on a wrong command line (such as an unknown option).\n"
           "See man norvix for more.\n"_s;
}

QString usageLine(bool japanese)
{
    return japanese ? u"使い方: <教科書名>.norvix [--] [ファイル…] | --check [フォルダ] "
                      "[--format=text|json] | --help | --version\n"_s
                    : u"Usage: <textbook>.norvix [--] [FILE...] | --check [FOLDER] "
                      "[--format=text|json] | --help | --version\n"_s;
}

namespace {

CommandLine refused(const QString &problem)
{
    // A fresh object, so files or a folder already read never travel along with a refusal.
    CommandLine line;
    line.request = Request::Refused;
    line.problem = problem;
    return line;
}

// The parser names an unknown option without its dashes: the word as the user wrote it.
QString asWritten(const QStringList &arguments, const QString &name)
{
    // Given the name colour and the word --colour=red, this returns --colour: the value is cut off
    // and the user's own dashes are kept.
    for (const QString &argument : arguments) {
        // Words after -- are files, so a file called --colour must not be taken for the option.
        if (argument == u"--"_s)
            break;
        QString bare = argument.section(u'=', 0, 0);
        while (bare.startsWith(u'-'))
            bare.remove(0, 1);
        // The dash is tested too, because a plain file name could equal the option's bare name.
        if (argument.startsWith(u'-') && bare == name)
            return argument.section(u'=', 0, 0);
    }
    // When no word matches, the name is shown in the long form.
    return u"--"_s + name;
}

} // namespace

CommandLine parse(const QStringList &arguments, bool japanese)
{
    QCommandLineParser parser;
    // "-help" is the word "help", not the letters h, e, l and p.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{u"h"_s, u"help"_s});
    const QCommandLineOption version(u"version"_s);
    const QCommandLineOption check(u"check"_s);
    const QCommandLineOption format(u"format"_s, QString(), u"text|json"_s);
    parser.addOptions({help, version, check, format});
    // The parser takes the first word for the program's name.
    if (!parser.parse(QStringList{u"norvix"_s} + arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        // Other mistakes, such as --format with no value after it, leave no unknown name; the
        // parser's own message serves for those.
        if (unknown.isEmpty())
            return refused(parser.errorText());
        // Of several unknown options only the first is reported.
        return refused((japanese ? u"不明なオプション: %1"_s : u"unknown option: %1"_s)
                           .arg(asWritten(arguments, unknown.first())));
    }
    CommandLine line;
    // The order settles mixed requests: --help wins over --version, and both win over --check.
    // File names given beside them are ignored.
    if (parser.isSet(help)) {
        line.request = Request::Help;
        return line;
    }
    if (parser.isSet(version)) {
        line.request = Request::Version;
        return line;
    }
    const QStringList positional = parser.positionalArguments();
    // Without --check the request keeps its default, Start, whether or not files are named.
    if (!parser.isSet(check)) {
        // A lone --format is refused rather than ignored, even when its value is valid.
        if (parser.isSet(format))
            return refused(japanese ? u"--format は --check と一緒にだけ使えます"_s
                                    : u"--format goes only with --check"_s);
        line.files = positional;
        return line;
    }
    line.request = Request::Check;
    // Each value is checked but the last one counts: --format=json --format=text ends as text,
    // while --format=json --format=xml is refused. With no --format the loop does not run and json
    // stays false.
    for (const QString &value : parser.values(format)) {
        if (value != u"text"_s && value != u"json"_s)
            return refused((japanese ? u"--format は text か json です: %1"_s
                                     : u"--format is text or json, not %1"_s)
                               .arg(value));
        line.json = value == u"json"_s;
    }
    // All the folders are quoted in the message, joined by spaces, so the user sees which words
    // were taken as folders.
    if (positional.size() > 1)
        return refused((japanese ? u"--check が点検するフォルダは一つです: %1"_s
                                 : u"--check checks one folder: %1"_s)
                           .arg(positional.join(u' ')));
    // value(0) gives an empty string when no folder was named, which stands for the launcher's
    // book.
    line.checkFolder = positional.value(0);
    return line;
}

} // namespace norvix::app::commandline
