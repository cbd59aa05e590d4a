#pragma once
// The download bar of a story day. First form: every day is complete, so cb(true) comes at once.
#include "core/MainView.h"
#include "platform/time/Clock.h"

#include <functional>

class Bgload : public MainView {
public:
    explicit Bgload(int day = -1, const QString& type = QStringLiteral("default"),
                    std::function<void(bool)> cb = {})
        : day_(day), cb_(std::move(cb)) {
        Q_UNUSED(type);
    }
    void startBgload() {
        auto cb = cb_;
        timekeeping::Clock::instance().singleShot(
            0,
            [cb] {
                if (cb) cb(true);
            },
            this);
    }

private:
    int day_ = -1;
    std::function<void(bool)> cb_;
};
