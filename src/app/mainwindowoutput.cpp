// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's side of printing, the clipboard, the zoom picture, saving and the
// folder help.
#include "app/commandbar.h"
#include "app/mainwindow.h"
#include "app/pageoutput.h"
#include "app/pagepane.h"

namespace norvix::app {

void MainWindow::connectPageOutput()
{
    // The desktop is looked up at each use: tests replace it after construction.
    m_output = std::make_unique<PageOutput>(
        parts(), [this](const QUrl &url) { return m_desktop.openUrl(url); });
    PageOutput *output = m_output.get();
    CommandBar *bar = &m_pagePane->commandBar();
    connect(bar, &CommandBar::printPressed, output, &PageOutput::onPrintPressed);
    connect(bar, &CommandBar::zoomPressed, output, &PageOutput::onZoomPressed);
    connect(bar, &CommandBar::savePressed, output, &PageOutput::onSavePressed);
    connect(bar, &CommandBar::helpPressed, output, &PageOutput::onHelpPressed);
}

} // namespace norvix::app
