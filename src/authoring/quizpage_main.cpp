// SPDX-License-Identifier: GPL-3.0-or-later
// norvix_quizpage: converts the quiz markup of a page the way "ボタン保存" does, or back.
//   norvix_quizpage <markup page> <output page>
//   norvix_quizpage --remove <page> <output markup page>
// The page keeps its encoding. Used to (re)write the sample textbook's quiz page.

#include "authoring/quizmarkup.h"
#include "platform/textcodec.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    const bool remove = !args.isEmpty() && args.first() == QStringLiteral("--remove");
    if (remove)
        args.removeFirst();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: norvix_quizpage [--remove] <input page> <output page>\n");
        return 2;
    }
    QString error;
    const auto page = norvix::platform::readTextFile(args.at(0), &error);
    if (!page) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QString text = remove ? norvix::authoring::RemovePageScript(page->text, QString())
                                : norvix::authoring::AddPageScript(page->text);
    if (!norvix::platform::writeTextFile(args.at(1), text, page->encoding, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
