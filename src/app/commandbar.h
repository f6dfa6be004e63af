// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/panecolours.h"

#include <QHash>
#include <QWidget>

namespace norvix::app {

class BarPanel;

// The command bar under the page (kabe3): five small panels (history, "IE", "[[]]") and
// eleven large ones, laid out to the bar's width.
class CommandBar final : public QWidget
{
    Q_OBJECT
public:
    explicit CommandBar(QWidget *parent = nullptr);

    // "書庫N": the pages in the archive, grey when there are none.
    void showArchiveCount(int count);
    // "ヘルプ" red while the level has no pages to show.
    void setHelpHighlighted(bool on);
    bool helpHighlighted() const;
    void setPrintPressed(bool pressed);
    void setHistoryActive(bool active);
    void setLookActive(bool active);
    void setSnapshotPressed(bool pressed);
    // The bar in a reading scheme's colours (the design's by default).
    void setColours(const colours::BarColours &colours);
    const colours::BarColours &barColours() const { return m_colours; }

signals:
    void backPressed();                         // P1
    void refreshPressed();                      // P12
    void forwardPressed();                      // P2
    void webBrowserPressed();                   // P0MouseDown
    void blankPagePressed();                    // Panel4
    void folderPressed();                       // Panel1
    void mergePressed();                        // Panel6
    void searchPressed(Qt::MouseButton button); // kensaku2
    void lookPressed(Qt::MouseButton button);   // PLOOK
    void printPressed(Qt::MouseButton button);  // P5
    void zoomPressed();                         // PG
    void savePressed();                         // P6
    void helpPressed();                         // PHELP
    void brokenImagesPressed();                 // UNLINK
    void toArchivePressed();                    // P3
    void archivePressed();                      // pack

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Caption { Plain, Active, Inactive, Alert };
    // kabe3Resize
    void layoutPanels();
    void setCaption(BarPanel *panel, Caption caption);

    colours::BarColours m_colours;
    QHash<BarPanel *, Caption> m_captions;

    BarPanel *m_back;         // P1
    BarPanel *m_refresh;      // P12
    BarPanel *m_forward;      // P2
    BarPanel *m_webBrowser;   // P0
    BarPanel *m_zoom;         // PG
    BarPanel *m_blankPage;    // Panel4
    BarPanel *m_folder;       // Panel1
    BarPanel *m_brokenImages; // UNLINK
    BarPanel *m_print;        // P5
    BarPanel *m_save;         // P6
    BarPanel *m_merge;        // Panel6
    BarPanel *m_toArchive;    // P3
    BarPanel *m_archive;      // pack
    BarPanel *m_search;       // kensaku2
    BarPanel *m_look;         // PLOOK
    BarPanel *m_help;         // PHELP
};

} // namespace norvix::app
