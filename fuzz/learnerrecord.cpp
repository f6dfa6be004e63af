// SPDX-License-Identifier: GPL-3.0-or-later
// Learner record files: after every merge the file reads back as the pairs written.
// Input: record entries, one per line, merged one after another into a fresh record.

#include "commands/learnerrecord.h"
#include "fuzz/fuzzcheck.h"
#include "platform/textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace nc = norvix::commands;
namespace pf = norvix::platform;
using namespace norvix::fuzz;
using namespace Qt::Literals::StringLiterals;

namespace {

const QTemporaryDir &scratch()
{
    // Many saves a second: a memory file system where there is one.
    static const QTemporaryDir dir(QFileInfo(u"/dev/shm"_s).isWritable()
                                       ? u"/dev/shm/norvix-fuzz-XXXXXX"_s
                                       : QDir::tempPath() + u"/norvix-fuzz-XXXXXX"_s);
    return dir;
}

// A text the record keeps as it stands: Shift_JIS can hold it and it breaks no line.
bool keptAsWritten(const QString &text)
{
    if (text.contains(u'\r') || text.contains(u'\n'))
        return false;
    return pf::decodeText(pf::encodeText(text, pf::TextEncoding::ShiftJis),
                          pf::TextEncoding::ShiftJis) == text;
}

// The pairs the record file gives back, read by the merge itself on a copy of the file
// (the probe's own pair, appended last, is left out).
nc::RecordLines readBack(const QString &path, const QString &history)
{
    const QString copy = history + u"/readback.txt"_s;
    QFile::remove(copy);
    if (!QFile::copy(path, copy))
        fail("the record file is there after a merge");
    nc::RecordLines lines;
    const nc::RecordOutcome outcome =
        nc::UpdateRecordFile(copy, u"norvixProbe\x01=0"_s, history, &lines);
    expect("a record file is read without error", outcome.error.isEmpty());
    expect("the probe pair comes last",
           !lines.empty() && lines.back().first == u"norvixProbe\x01"_s);
    lines.pop_back();
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString history = scratch().path() + u"/history"_s;
    const QString path = history + u"/learner.txt"_s;
    QFile::remove(path);

    const QStringList entries = textOf(data, size).split(u'\n').mid(0, 8);
    for (const QString &entry : entries) {
        nc::RecordLines written;
        const nc::RecordOutcome outcome = nc::UpdateRecordFile(path, entry, history, &written);
        expect("a merge succeeds", outcome.error.isEmpty());
        if (outcome.showPageAgain) {
            expect("DEL deletes the record", !QFile::exists(path));
            continue;
        }
        // A lone text (key and value the same) and a pair without a key are written but
        // not read again: by design they are for the page's script only.
        nc::RecordLines expected;
        for (const auto &[key, value] : written) {
            if (!keptAsWritten(key) || !keptAsWritten(value))
                return 0;
            if (key != value && !key.isEmpty())
                expected.emplace_back(key, value);
        }
        const nc::RecordLines got = readBack(path, history);
        if (got != expected) {
            printValue("entry", entry);
            for (const auto &[key, value] : expected)
                printValue("written", key + u'=' + value);
            for (const auto &[key, value] : got)
                printValue("read", key + u'=' + value);
            fail("a record reads back as written");
        }
    }
    return 0;
}
