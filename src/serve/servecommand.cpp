// SPDX-License-Identifier: GPL-3.0-or-later
#include "serve/servecommand.h"

#include <QCoreApplication>
#include <QHostAddress>

using namespace Qt::Literals::StringLiterals;

namespace norvix::serve::servecommand {

// Turns the arguments of the serve command into a ServeLine and gives the usage text. parse()
// walks the list once, starting from the struct's defaults, and stops at the first argument it
// cannot accept. The caller must look at problem before using the other fields, since a refused
// value may already be stored in them.
QString usage()
{
    return QCoreApplication::translate("norvix::serve",
                                       "使い方: norvix --serve [教科書フォルダ] [--port 番号] "
                                       "[--listen アドレス] [--lesson-minutes 分] "
                                       "[--behind-proxy]\n");
}

ServeLine parse(const QStringList &arguments)
{
    ServeLine line;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Takes both forms: "--port=8081" is cut after the equals sign, and "--port 8081" moves i
        // on, so that the loop does not read the number as the book. An option at the end of the
        // line with no value gives nothing.
        const auto value = [&](const QString &option) -> std::optional<QString> {
            if (argument.startsWith(option + u'='))
                return argument.mid(option.size() + 1);
            if (argument == option && i + 1 < arguments.size())
                return arguments.at(++i);
            return std::nullopt;
        };
        if (argument == u"--behind-proxy"_s) {
            line.behindProxy = true;
        } else if (argument.startsWith(u"--port"_s)) {
            // A missing value becomes an empty string, which is no number, so it is refused like a
            // wrong one. "--portal" also ends here and is refused.
            bool ok = false;
            const int port = value(u"--port"_s).value_or(QString()).toInt(&ok);
            if (!ok || port < 0 || port > 65535)
                line.problem = QCoreApplication::translate(
                    "norvix::serve", "--port には 0 から 65535 の番号を書いてください");
            line.port = port;
        } else if (argument.startsWith(u"--listen"_s)) {
            line.listen = value(u"--listen"_s).value_or(QString());
            // Only a literal IP address passes; a host name or a missing value is refused.
            if (QHostAddress(line.listen).isNull())
                line.problem = QCoreApplication::translate(
                                   "norvix::serve", "--listen の「%1」は IP アドレスではありません")
                                   .arg(line.listen);
        } else if (argument.startsWith(u"--lesson-minutes"_s)) {
            bool ok = false;
            line.lessonMinutes = value(u"--lesson-minutes"_s).value_or(QString()).toInt(&ok);
            if (!ok || line.lessonMinutes < 1 || line.lessonMinutes > 24 * 60)
                line.problem = QCoreApplication::translate(
                    "norvix::serve", "--lesson-minutes には 1 から 1440 の分を書いてください");
        } else if (argument.startsWith(u'-') || !line.book.isEmpty()) {
            line.problem =
                QCoreApplication::translate("norvix::serve", "不明な引数: %1").arg(argument);
        } else {
            line.book = argument;
        }
        if (!line.problem.isEmpty())
            return line;
    }
    return line;
}

} // namespace norvix::serve::servecommand
