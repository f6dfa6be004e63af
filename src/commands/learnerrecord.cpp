// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/learnerrecord.h"

#include "navigation/levelstack.h"
#include "navigation/textconversions.h"
#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/sjistext.h"
#include "platform/textcodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>

#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace norvix::commands {

namespace pf = norvix::platform;

namespace {

std::optional<double> decimalNumber(const QString &text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A signed value adds to a stored number; a quoted one (a JavaScript string) never does.
QString mergedValue(const QString &stored, const QString &value)
{
    // The sign may stand anywhere, so "A-1" gets in here too, but it is no number and falls
    // through to plain replacement. Stored "3" with "+1" gives "4"; "1" without a sign replaces
    // the 3.
    if ((value.contains(u'+') || value.contains(u'-')) && !value.contains(u'"')) {
        const auto a = decimalNumber(stored);
        const auto b = decimalNumber(value);
        if (a && b) {
            double sum = *a + *b;
            if (sum == 0)
                sum = 0; // no "-0"
            return QString::number(sum, 'g', 15);
        }
    }
    return value;
}

QString withSlashes(QString path)
{
    // Outside Windows a backslash is an ordinary character in a file name, so without this "..\x"
    // would pass through QDir::cleanPath as one name instead of a step up.
    path.replace(u'\\', u'/');
    return path;
}

QString historyFolderOf(const QString &worksFolder)
{
    return worksFolder + u"/history"_s;
}

// Characters a relative script source would read as something other than the file name.
QString relativeSource(const QString &path)
{
    QString out;
    for (const QChar c : path) {
        if (c == u'%' || c == u'#' || c == u'?')
            out += u'%' + QString::number(c.unicode(), 16).toUpper();
        else
            out += c;
    }
    return out;
}

} // namespace

RecordOutcome UpdateRecordFile(const QString &path, const QString &entry,
                               const QString &historyFolder, RecordLines *working)
{
    RecordOutcome outcome;
    QDir().mkpath(historyFolder);

    // Page links cannot hold double quotes, so pages write 'text' for a string value.
    QString e = entry;
    e.replace(u'\'', u'"');
    const qsizetype eq = e.indexOf(u'=');
    const QString key = eq < 0 ? e : e.left(eq);
    const QString value = eq < 0 ? e : e.mid(eq + 1);

    // Every pupil without a typed name shares one record, often from many machines: the
    // read and the write must not interleave with another instance's.
    pf::FileLock lock(path);
    QString lockError;
    if (!lock.lock(&lockError)) {
        outcome.error =
            QCoreApplication::translate("norvix::commands", "学習記録を保存できませんでした。\n") +
            lockError;
        return outcome;
    }

    if (value == u"DEL"_s) {
        if (QFile::exists(path) && !QFile::remove(path))
            outcome.error =
                QCoreApplication::translate("norvix::commands", "学習記録を削除できません: %1")
                    .arg(path);
        outcome.showPageAgain = true;
        return outcome;
    }

    RecordLines lines;
    QFile file(path);
    if (file.exists()) {
        // An existing record that cannot be read is left alone: writing only the new entry
        // over it would lose the learner's results.
        if (!file.open(QIODevice::ReadOnly)) {
            outcome.error =
                QCoreApplication::translate("norvix::commands", "学習記録を読み込めません: %1\n%2")
                    .arg(path, file.errorString());
            return outcome;
        }
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            outcome.error =
                QCoreApplication::translate("norvix::commands", "学習記録を読み込めません: %1\n%2")
                    .arg(path, file.errorString());
            return outcome;
        }
        QString text = pf::decodeText(bytes, pf::TextEncoding::ShiftJis);
        text.replace(u"\r\n"_s, u"\n"_s);
        text.replace(u'\r', u'\n');
        for (const QString &line : text.split(u'\n')) {
            const qsizetype at = line.indexOf(u'=');
            if (at >= 1)
                lines.emplace_back(line.left(at), line.mid(at + 1));
        }
    }

    bool found = false;
    for (auto &[k, v] : lines) {
        if (k == key) {
            v = mergedValue(v, value);
            found = true;
        }
    }
    if (!found)
        lines.emplace_back(key, value);

    QString out;
    for (const auto &[k, v] : lines)
        out += (k == v ? v : k + u'=' + v) + u"\r\n"_s;
    if (working)
        *working = lines;

    QString writeError;
    if (!pf::writeTextFile(path, out, pf::TextEncoding::ShiftJis, &writeError))
        outcome.error =
            QCoreApplication::translate("norvix::commands", "学習記録を保存できませんでした。\n") +
            writeError;
    return outcome;
}

QString SafeName(const QString &name)
{
    QString out = name;
    for (QChar &c : out) {
        switch (c.unicode()) {
        case u'\'':
        case u'*':
        case u'?':
        case u'"':
        case u'|':
        case u'/':
        case u'\\': // a folder separator in record paths here, like "/"
        case u'<':
        case u'>':
            c = u'_';
            break;
        default:
            break;
        }
    }
    return out;
}

QString learnerNameFor(const QString &typed)
{
    const QString name = SafeName(typed);
    return name.isEmpty() ? u"Norvix"_s : name;
}

QString learnerRecordPath(const QString &worksFolder, const QString &historyFolderName)
{
    if (historyFolderName.isEmpty())
        return historyFolderOf(worksFolder) + u"/history.txt"_s;
    return worksFolder + u'/' + withSlashes(historyFolderName) + u".txt"_s;
}

RecordOutcome HISJS(const QStringList &words, const RecordContext &context)
{
    const QString history = historyFolderOf(context.worksFolder);
    const QString path = QDir::cleanPath(learnerRecordPath(
        context.worksFolder, context.historyFolderName ? *context.historyFolderName : QString()));
    if (!pf::liesInside(path, history)) {
        RecordOutcome outcome;
        outcome.error = QCoreApplication::translate("norvix::commands",
                                                    "学習記録の場所が history フォルダの外です: %1")
                            .arg(path);
        return outcome;
    }
    return UpdateRecordFile(path, words.value(1), history, context.recordLines);
}

RecordOutcome JS(const QStringList &words, const RecordContext &context)
{
    const QString folder = context.levels ? context.levels->topFolder() : QString();
    const QString path = QDir::cleanPath(folder + withSlashes(words.value(1)));
    // A page names the file; it may write beside itself or anywhere in the textbook, not
    // elsewhere on the computer, also not through a folder link that leads out.
    if (folder.isEmpty() ||
        (!pf::liesInside(path, folder) && !pf::liesInside(path, context.worksFolder))) {
        RecordOutcome outcome;
        outcome.error = QCoreApplication::translate(
                            "norvix::commands", "記録ファイルの場所が教科書フォルダの外です: %1")
                            .arg(path);
        return outcome;
    }
    return UpdateRecordFile(path, words.value(2), historyFolderOf(context.worksFolder),
                            context.recordLines);
}

namespace {

// The file a history page's script source names, or empty when it cannot be told (a
// Windows drive path, a web address).
QString sourceFile(const QString &source, const QString &pageFolder)
{
    const QString s = withSlashes(source.trimmed());
    if (s.startsWith(u"file:"_s, Qt::CaseInsensitive))
        return QDir::cleanPath(QUrl(s).toLocalFile());
    if (s.isEmpty() || s.contains(u':'))
        return {};
    const QString decoded = QUrl::fromPercentEncoding(s.toUtf8());
    return QDir::cleanPath(decoded.startsWith(u'/') ? decoded : pageFolder + u'/' + decoded);
}

} // namespace

RecordOutcome pointHistoryPages(const RecordContext &context)
{
    RecordOutcome outcome;
    if (!context.levels || context.levels->isEmpty())
        return outcome;
    const QString historyFolderName =
        context.historyFolderName ? *context.historyFolderName : QString();
    const QString record =
        QDir::cleanPath(learnerRecordPath(context.worksFolder, historyFolderName));
    const QString folder = context.levels->topFolder();
    const bool atWorksLevel = QDir::cleanPath(folder) == QDir::cleanPath(context.worksFolder);
    const QString works = QDir::cleanPath(context.worksFolder);
    const QString source = atWorksLevel ? relativeSource(record.mid(works.size() + 1))
                                        : QUrl::fromLocalFile(record).toString();

    for (const QString &entry : context.levels->top().pages) {
        // Nearly every page is no history page, which its name as listed says without a
        // look at the disk (finding a name's file costs one for each of thousands).
        if (pf::asciiIndexOf(navigation::UrlToLocalPath(entry), u"HISTORY") < 0)
            continue;
        const QString path = context.levels->entryPath(entry);
        if (path.isEmpty() || pf::asciiIndexOf(QFileInfo(path).fileName(), u"HISTORY") < 0)
            continue;
        QString error;
        pf::FileLock lock(path);
        if (!lock.lock(&error)) {
            outcome.error = error;
            return outcome;
        }
        const auto page = pf::readTextFile(path, &error);
        if (!page) {
            outcome.error = error;
            return outcome;
        }
        const qsizetype p = pf::asciiIndexOf(page->text, u"SCRIPT SRC=\"");
        if (p < 0)
            continue; // nothing to point at the learner's record
        const qsizetype open = p + 11;
        const qsizetype close = page->text.indexOf(u'"', open + 1);
        if (close < 0)
            continue;
        // A page that already reads this record stays byte for byte as it was written,
        // in whatever form (a Windows-made "history\Norvix.txt" among them).
        const QString old = page->text.mid(open + 1, close - open - 1);
        if (sourceFile(old, QFileInfo(path).absolutePath()) == record)
            continue;
        const QString text = page->text.left(open + 1) + source + page->text.mid(close);
        if (!pf::writeTextFile(path, text, page->encoding, &error)) {
            outcome.error = error;
            return outcome;
        }
    }
    return outcome;
}

RecordOutcome HIS(const QStringList &words, const RecordContext &context, QString *learnerName)
{
    const QString name = learnerNameFor(words.value(1));
    QString historyFolderName = u"history/"_s + name;
    if (context.historyFolderName)
        *context.historyFolderName = historyFolderName;
    if (learnerName)
        *learnerName = name;
    QDir().mkpath(historyFolderOf(context.worksFolder));
    RecordContext pointed = context;
    pointed.historyFolderName = &historyFolderName;
    return pointHistoryPages(pointed);
}

RecordOutcome RunRecordCommand(const QStringList &words, const RecordContext &context,
                               QString *learnerName)
{
    const QString command = words.value(0);
    if (command == u"HISJS"_s)
        return HISJS(words, context);
    if (command == u"JS"_s)
        return JS(words, context);
    if (command == u"HIS"_s)
        return HIS(words, context, learnerName);
    return {};
}

} // namespace norvix::commands
