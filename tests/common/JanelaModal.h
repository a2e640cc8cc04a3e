#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Acts on the next modal window as soon as it is up; returns at once, so the test can then
// call what opens the window.
inline void quandoModalAbrir(std::function<void(QWidget *)> acao)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, acao] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            acao(w);
        }
    });
    timer->start();
}
