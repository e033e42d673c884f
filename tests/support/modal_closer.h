#pragma once
// Acts on the next modal window: a timer looks for the active modal widget
// and hands it to the action once, so a test can answer a modal call that
// would otherwise wait for a user. The timer ends with the object.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

class TModalCloser {
public:
    explicit TModalCloser(std::function<void(QWidget *)> action) : FAction(std::move(action))
    {
        FTimer.setInterval(10);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                FTimer.stop();
                FAction(modal);
            }
        });
        FTimer.start();
    }

private:
    std::function<void(QWidget *)> FAction;
    QTimer FTimer;
};
