// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/printing.h"

#include <QObject>

#include <functional>
#include <memory>

class QUrl;

namespace norvix::app {

class WindowParts;

// What the class sees of the page pane, on paper and elsewhere: "印刷" (print, or copy to
// the clipboard), the zoom picture "[[]]", "保存", the level folder's help page "ヘルプ" and
// the page zoom (Ctrl + "+"/"-"/"0", Ctrl + wheel).
class PageOutput final : public QObject
{
    Q_OBJECT
public:
    // How the page output asks the user; tests replace these.
    struct Dialogs
    {
        output::PrintDialogs print = output::systemPrintDialogs();
        // Where "保存" writes the page; empty when cancelled.
        std::function<QString(QWidget *parent, const QString &suggested)> chooseSavePath;
    };

    // openUrl opens an address in the desktop's browser.
    PageOutput(WindowParts &window, std::function<bool(const QUrl &)> openUrl);
    ~PageOutput() override;

    void setDialogs(Dialogs dialogs) { m_dialogs = std::move(dialogs); }

    // With Shift the whole page is printed as text (printWholePage).
    void onPrintPressed(Qt::MouseButton button); // P5MouseDown
    void onZoomPressed();                        // PGClick
    void onSavePressed();                        // P6MouseDown
    void onHelpPressed();                        // PHELPMouseDown
    // The page drawn steps larger (negative: smaller; 0: back to 100 %), its level shown
    // for a moment and remembered for the textbook.
    void stepPageZoom(int steps);

private:
    void printWholePage();
    void leaveZoom();
    void tell(const QString &text);
    // The print job's name: the textbook's, or in album mode (no textbook name) the page's.
    QString jobTitle() const;

    WindowParts &m_window;
    std::function<bool(const QUrl &)> m_openUrl;
    Dialogs m_dialogs;
    // The printer of the whole-page print under way; the engine uses it until it is done.
    std::unique_ptr<QPrinter> m_wholePagePrinter;
};

} // namespace norvix::app
