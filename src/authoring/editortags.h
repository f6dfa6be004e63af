// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSize>
#include <QString>

#include <optional>

// The tags the page editor writes for inserted pictures and MicroWorlds projects, and its
// alignment rewrite.
namespace norvix::authoring {

// The tag text with its align attribute replaced by align (removed when align is empty);
// attributes after an old align attribute go with it. Empty when the text has no ">".
QString SetAlignAttribute(const QString &tag, const QString &align);

// A picture's size on the page: at most 400 pixels wide, the height in proportion, both
// rounded to the nearest whole number with halves to the even number.
QSize editorPictureSize(QSize picture);
QString pictureTag(const QString &fileName, QSize size);

// The page size a MicroWorlds project file gives in its header: the eleven bytes from
// offset 35 hold "[" width " " height. Nothing when the header is shorter than 46 bytes;
// empty texts when it holds no size.
struct ProjectSize
{
    QString width;
    QString height;
};
std::optional<ProjectSize> projectSizeFromHeader(const QByteArray &header);

// The name a copied project gets: its last-write time as year-month-day-hour minute second
// followed by the month again ("2017-01-12-15343401").
QString projectStamp(const QDateTime &lastWrite);

// The object block fields for a project copied into the folder under fileName.
struct ProjectFields
{
    QString ETAGSRC3;
    QString Edit9;
    QString Edit2;
    QString Edit3;
    QString Label2;
};
ProjectFields projectFields(const QString &fileName, const ProjectSize &size,
                            const QString &pluginAddress);

// Copies a chosen project into folder (ending with "/") under a free date-stamped name and
// returns its fields; on failure nothing is copied and error says why.
std::optional<ProjectFields> insertProject(const QString &source, const QString &folder,
                                           const QString &pluginAddress, QString *error);

} // namespace norvix::authoring
