// SPDX-License-Identifier: GPL-3.0-or-later
// The page editor's save, as EditPage does it, on any page: saving again without changes
// gives the same bytes, and the quiz script comes off as it went on.

#include "authoring/pagelayout.h"
#include "authoring/pagetext.h"
#include "authoring/quizmarkup.h"
#include "fuzz/fuzzcheck.h"
#include "platform/textcodec.h"

#include <optional>

namespace pf = norvix::platform;
namespace na = norvix::authoring;
using namespace norvix::fuzz;
using namespace Qt::Literals::StringLiterals;

namespace {

// The editor's pictures are looked for in a folder that does not exist: the fuzzer never
// reaches the file system through them.
const QString kFolder = u"/nonexistent-norvix-fuzz/"_s;

// The bytes the editor writes for a page it read from bytes, closed with "save" (or with
// the quiz buttons): nothing for a page it refuses to rewrite.
std::optional<QByteArray> saved(QByteArrayView bytes, bool withQuizScript)
{
    const pf::TextFile file = pf::decodeTextFile(bytes);
    if (file.hadDecodeErrors)
        return std::nullopt;
    const QString text =
        na::normalizeLineEnds(na::RemovePageScript(na::normalizeLineEnds(file.text), QString()));
    QString written =
        na::RemovePageScript(na::writePageLayout(na::readPageLayout(text, kFolder)), QString());
    if (withQuizScript)
        written = na::AddPageScript(written);
    const QByteArray out = pf::encodeText(na::normalizeLineEnds(written), file.encoding);
    // The editor writes no page that would be read back in another encoding.
    const pf::TextFile back = pf::decodeTextFile(out);
    if (back.hadDecodeErrors || back.text != pf::decodeText(out, file.encoding))
        return std::nullopt;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    for (const bool withQuizScript : {false, true}) {
        const std::optional<QByteArray> first = saved(bytes, withQuizScript);
        if (!first)
            return 0;
        const std::optional<QByteArray> second = saved(*first, withQuizScript);
        expect("a saved page can be read again", second.has_value());
        expectEqual(withQuizScript ? "second save with the quiz script is the first"
                                   : "second save without changes is the first",
                    *second, *first);
    }

    // The quiz script comes off exactly, on a page as the editor holds it.
    const QString page = na::normalizeLineEnds(
        na::RemovePageScript(na::normalizeLineEnds(textOf(data, size)), QString()));
    expectEqual("RemovePageScript undoes AddPageScript",
                na::RemovePageScript(na::AddPageScript(page), QString()), page);
    return 0;
}
