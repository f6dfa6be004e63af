// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace norvix::test {

// Runs the user's steps once a modal window of type T is up.
template <typename T> void whenShown(std::function<void(T *)> steps)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, steps] {
        if (auto *window = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            steps(window);
        }
    });
    timer->start();
}

} // namespace norvix::test
