// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/readingwiring.h"

#include "app/pagepane.h"
#include "reading/pagereading.h"

#include <QApplication>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace norvix::app {

reading::PageReading *connectPageReading(QWidget &window, PagePane &pane)
{
    auto *reading = new reading::PageReading(&window);
    reading->setObjectName(u"pageReading"_s);
    reading->attach(pane.pageBrowser());
    // The lower pane's browser is made on first use.
    QObject::connect(&pane, &PagePane::lowerPageLoaded, reading,
                     [reading, &pane] { reading->attach(pane.lowerBrowser()); });
    // The "読みやすく" panel holds the controls (ReadingAids); F8 / Shift+F8 from anywhere.
    reading->addKeys(window);
    QObject::connect(
        reading, &reading::PageReading::problem, &window, [&window](const QString &message) {
            QMessageBox::warning(&window, QApplication::applicationDisplayName(), message);
        });
    return reading;
}

} // namespace norvix::app
