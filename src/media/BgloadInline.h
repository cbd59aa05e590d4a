#pragma once
// A thin progress bar for named files that must be downloaded before they are shown. First form:
// nothing is missing, so startBgload reports success on the next turn.
#include "core/MainView.h"
#include "platform/time/Clock.h"

#include <QStringList>
#include <functional>

class BgloadInline : public MainView {
public:
    BgloadInline(const QStringList& filenames, double width = 273,
                 const QString& lang = QStringLiteral("default"), std::function<void(bool)> cb = {})
        : filenames_(filenames), lang_(lang), cb_(std::move(cb)) {
        Q_UNUSED(width);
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
    QStringList filenames_;
    QString lang_;
    std::function<void(bool)> cb_;
};
