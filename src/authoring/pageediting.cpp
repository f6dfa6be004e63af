// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/pageediting.h"

#include "authoring/pagelayout.h"
#include "authoring/pagetext.h"
#include "authoring/quizmarkup.h"
#include "platform/filelock.h"
#include "platform/textcodec.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace norvix::authoring {

namespace {

struct CurrentPage
{
    int index = 0;
    QString path;
    platform::TextFile file;
    // The file as it was read: a teacher on another machine may save it while the editor
    // is open.
    qint64 size = -1;
    QDateTime modified;
};

// The current page's file read whole, its line ends as CR LF. Nothing for a web page in the
// list, and nothing (after a message) when the file cannot be read or would not survive
// being written back.
std::optional<CurrentPage> readCurrentPage(const navigation::LevelStack &levels,
                                           AuthoringHost &host)
{
    if (levels.isEmpty())
        return std::nullopt;
    const int index = levels.CurrentIndex();
    const QStringList &pages = levels.top().pages;
    if (index < 0 || index >= pages.size() || pages.at(index).contains(u"http:"_s))
        return std::nullopt;
    CurrentPage page;
    page.index = index;
    page.path = levels.entryPath(pages.at(index));
    // Looked at before reading, so that a change made while reading counts as a change.
    const QFileInfo before(page.path);
    page.size = before.size();
    page.modified = before.lastModified();
    QString error;
    std::optional<platform::TextFile> file = platform::readTextFile(page.path, &error);
    if (!file) {
        host.showError(error);
        return std::nullopt;
    }
    if (file->hadDecodeErrors) {
        host.showError(
            QCoreApplication::translate(
                "norvix::authoring",
                "このページには文字コードを読み取れない部分があります。書き直すとその部分が"
                "失われるため、変更しません: %1")
                .arg(page.path));
        return std::nullopt;
    }
    file->text = normalizeLineEnds(file->text);
    page.file = std::move(*file);
    return page;
}

// The question asked before a save would replace a change made elsewhere; the file's owner
// is the one who saved it last where the file system keeps owners.
QString overwriteQuestion(const QString &path, const QFileInfo &now)
{
    QString text =
        QCoreApplication::translate(
            "norvix::authoring",
            "このページは開いた後にほかの場所で変更されました。\n%1\n変更日時: %2")
            .arg(path, QLocale::system().toString(now.lastModified(), QLocale::ShortFormat));
    const QString owner = now.owner();
    if (!owner.isEmpty())
        text += QCoreApplication::translate("norvix::authoring", "\n変更した人: %1").arg(owner);
    return text + QCoreApplication::translate("norvix::authoring", "\n\n上書きして保存しますか？");
}

void writePage(const CurrentPage &page, const QString &text, AuthoringHost &host)
{
    // Page text can read as a charset ("charset=utf8" in a question's answer in a tag): a page
    // that would be read back in another encoding is not written.
    const QString lines = normalizeLineEnds(text);
    const QByteArray bytes = platform::encodeText(lines, page.file.encoding);
    const platform::TextFile back = platform::decodeTextFile(bytes);
    if (back.hadDecodeErrors || back.text != platform::decodeText(bytes, page.file.encoding)) {
        host.showError(QCoreApplication::translate(
                           "norvix::authoring",
                           "保存すると別の文字コードのページとして読まれるため、保存しません。"
                           "元のファイルはそのままです: %1")
                           .arg(page.path));
        return;
    }
    // The version the user agreed to replace: the one read, or one shown in the question.
    qint64 size = page.size;
    QDateTime modified = page.modified;
    for (;;) {
        QString error;
        platform::FileLock lock(page.path);
        if (!lock.lock(&error)) {
            host.showError(QCoreApplication::translate(
                               "norvix::authoring",
                               "ページを保存できませんでした。元のファイルはそのままです。\n%1")
                               .arg(error));
            return;
        }
        const QFileInfo now(page.path);
        if (!now.isFile() || (now.size() == size && now.lastModified() == modified)) {
            if (!platform::writeTextFile(page.path, lines, page.file.encoding, &error))
                host.showError(QCoreApplication::translate(
                                   "norvix::authoring",
                                   "ページを保存できませんでした。元のファイルはそのままです。\n%1")
                                   .arg(error));
            return;
        }
        // Asked without the lock: others may go on writing the page while the user decides.
        lock.unlock();
        if (!host.askOverwriteChangedPage(overwriteQuestion(page.path, now)))
            return;
        size = now.size();
        modified = now.lastModified();
    }
}

void finish(navigation::LevelStack &levels, AuthoringHost &host, int index)
{
    levels.reloadTitle(index);
    host.RefreshTagButton(index);
    host.ShowCurrentPage();
}

} // namespace

void EditPage(navigation::LevelStack &levels, AuthoringHost &host)
{
    std::optional<CurrentPage> page = readCurrentPage(levels, host);
    if (!page)
        return;
    host.invalidateSearchListing();
    const QString text = normalizeLineEnds(RemovePageScript(page->file.text, QString()));
    PageLayout layout = readPageLayout(text, levels.topFolder());
    const int saveMode = host.showEditor(layout.fields, levels.topFolder());
    if (saveMode == 1 || saveMode == 2) {
        // Joining a paragraph's lines can put a question back into the generated form
        // (<SELECT name="…"> over two lines): it is written as the next edit will read it.
        QString written = RemovePageScript(writePageLayout(layout), QString());
        if (saveMode == 2)
            written = AddPageScript(written);
        writePage(*page, written, host);
    }
    finish(levels, host, page->index);
}

void ToggleTagCheck(navigation::LevelStack &levels, AuthoringHost &host)
{
    std::optional<CurrentPage> page = readCurrentPage(levels, host);
    if (!page)
        return;
    const PageStart start = cutHeadAndTitle(page->file.text);
    const QString title = toggledCheckTitle(start.title, levels.top().titles.value(page->index));
    writePage(*page, joinHeadAndTitle(start.head, title, start.remaining), host);
    finish(levels, host, page->index);
}

} // namespace norvix::authoring
