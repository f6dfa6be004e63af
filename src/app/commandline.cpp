// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"

#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app::commandline {

Request requestIn(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument == u"--help"_s || argument == u"-h"_s)
            return Request::Help;
        if (argument == u"--version"_s)
            return Request::Version;
    }
    return Request::None;
}

bool japaneseLocale()
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value.startsWith(u"ja"_s);
    }
    return false;
}

QString versionText()
{
    return u"Norvix " NORVIX_VERSION "\n"_s;
}

QString helpText(bool japanese)
{
    if (japanese) {
        return u"使い方: <教科書名>.norvix [ファイル…]\n"
               "        norvix --check [フォルダ] [--format=json]\n"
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
               "  -h, --help        この説明を表示して終わります。\n"
               "      --version     版を表示して終わります。\n"
               "\n"
               "設定: ~/.config/norvix/norvix.conf（タグの右クリックメニュー「設定」で編集）。\n"
               "      NORVIX_EDITOR などの環境変数を設定すると、そちらが優先されます。\n"
               "記録: ~/.local/state/norvix/norvix.log\n"
               "\n"
               "終了コード: 0 正常終了、1 "
               "起動できない（画面がない、ブラウザーの補助プログラムがない）、\n"
               "            または取り込めなかったファイルがある（標準エラー出力に書きます）。\n"
               "詳しくは man norvix を見てください。\n"_s;
    }
    return u"Usage: <textbook>.norvix [FILE...]\n"
           "       norvix --check [FOLDER] [--format=json]\n"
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
           "  -h, --help        print this help and exit.\n"
           "      --version     print the version and exit.\n"
           "\n"
           "Settings: ~/.config/norvix/norvix.conf (edit it with \"設定\" in the tag pane's "
           "menu);\n"
           "          an environment variable such as NORVIX_EDITOR, where set, wins.\n"
           "Log:      ~/.local/state/norvix/norvix.log\n"
           "\n"
           "Exit status: 0 on success, 1 when the program cannot start (no display, or the\n"
           "browser's helper program is missing) or a file given did not go in (each one is\n"
           "named on standard error).\n"
           "See man norvix for more.\n"_s;
}

std::optional<int> answer(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const Request request = requestIn(arguments);
    if (request == Request::None)
        return std::nullopt;
    QTextStream out(stdout);
    out << (request == Request::Help ? helpText(japaneseLocale()) : versionText());
    out.flush();
    return 0;
}

} // namespace norvix::app::commandline
