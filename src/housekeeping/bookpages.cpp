#include "housekeeping/bookpages.h"

#include "platform/files.h"
#include "platform/folderreading.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

using namespace Qt::StringLiterals;

namespace norvix::housekeeping {

namespace {

namespace pf = norvix::platform;

// What collectPages reads of a folder: its path with links resolved, its pages and the
// sub-folders it walks into, in name order.
struct FolderLook
{
    QString real;
    QStringList pages;
    QStringList folders;
};

FolderLook lookAt(const QString &folder)
{
    FolderLook look;
    look.real = QFileInfo(folder).canonicalFilePath();
    if (look.real.isEmpty())
        return look;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                   QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &e : entries) {
        if (e.isDir()) {
            if (!e.fileName().startsWith(u'.'))
                look.folders.append(e.filePath());
        } else if (isPageName(e.fileName())) {
            look.pages.append(QDir::cleanPath(e.filePath()));
        }
    }
    return look;
}

// Every folder of the tree looked at in parallel, each real folder once, by the path it
// was first reached by.
class TreeLook final
{
public:
    explicit TreeLook(const QString &root)
    {
        pf::ReadingThreads crew(std::max(1, QThread::idealThreadCount()));
        m_crew = &crew;
        post(root);
        crew.wait();
    }

    // Looked at already, or now.
    FolderLook at(const QString &folder) const
    {
        const auto it = m_looks.find(folder);
        return it != m_looks.end() ? it->second : lookAt(folder);
    }

private:
    void post(const QString &folder)
    {
        m_crew->post([this, folder] {
            FolderLook look = lookAt(folder);
            const std::lock_guard lock(m_mutex);
            if (look.real.isEmpty() || !m_real.insert(look.real).second)
                return;
            for (const QString &sub : std::as_const(look.folders))
                post(sub);
            m_looks.emplace(folder, std::move(look));
        });
    }

    pf::ReadingThreads *m_crew = nullptr;
    std::mutex m_mutex;
    std::set<QString> m_real;
    std::map<QString, FolderLook> m_looks;
};

void collectPages(const TreeLook &tree, const QString &folder, QSet<QString> &seenFolders,
                  QStringList &pages)
{
    const FolderLook look = tree.at(folder);
    if (look.real.isEmpty() || seenFolders.contains(look.real))
        return;
    seenFolders.insert(look.real);
    pages.append(look.pages);
    for (const QString &sub : look.folders)
        collectPages(tree, sub, seenFolders, pages);
}

} // namespace

QString absoluteCleanPath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool isPageName(const QString &name)
{
    return pf::matchesPageMask(name, false);
}

QStringList fixedPagesOf(const QString &folder)
{
    QStringList pages;
    for (const QString &name : {u"_index.html"_s, u"_index.htm"_s, u"_help.html"_s}) {
        const QString found = pf::findEntryIgnoringCase(folder, name);
        if (!found.isEmpty())
            pages.append(QDir::cleanPath(folder + u'/' + found));
    }
    return pages;
}

QStringList worksFolderPages(const QString &worksFolder)
{
    const QString root = absoluteCleanPath(worksFolder);
    const TreeLook tree(root);
    QSet<QString> seen;
    QStringList pages;
    collectPages(tree, root, seen, pages);
    std::sort(pages.begin(), pages.end());
    return pages;
}

} // namespace norvix::housekeeping
