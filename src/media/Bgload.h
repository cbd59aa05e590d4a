#pragma once
// The download bar of a story day: it takes over the queue, loads the day's preload files (or the
// next day's that has any) and shows how far the queue is: files taken "2/5", the percentage and
// the fill. While the network is unreachable, or after a write error, it says so and offers its
// cancel button. cb, once: true when the queue reports "finished" (or nothing was missing when
// it was added), false when the player cancels.
#include "core/MainView.h"
#include "platform/anim/AnimHandle.h"
#include "platform/display/ListenerHandle.h"

#include <QPointer>
#include <functional>

class ScrollImage;
namespace display {
class Button;
class Image;
class TextField;
} // namespace display

class Bgload : public MainView {
public:
    static constexpr double BGLOADBAR_WIDTH = 273;
    static constexpr double CANCEL_DELAY_S = 1.5;

    explicit Bgload(int day = -1, const QString& type = QStringLiteral("default"),
                    std::function<void(bool)> cb = {});
    ~Bgload() override;

    void startBgload(const QString& kind = QStringLiteral("default"), int day = -1,
                     bool showCancelBtn = false);
    void stopBgload();
    void showCancel(double delay = 0);
    void hideCancel(double delay = 0);

    // The parts, for hosts and tests; null before the layout exists.
    display::TextField* countLabel() const { return countLabel_; }
    display::TextField* percentLabel() const { return percentLabel_; }
    ScrollImage* fill() const { return fill_; }
    display::Button* cancelButton() const { return cancelBtn_; }
    bool hasCalledBack() const { return calledBack_; }

private:
    int day_ = -1;
    QString type_;
    QString kind_;
    void onAdded();
    void build();
    void onProgress(const QVariantMap& record);
    void listenToQueue();
    void stopListening();
    void callBack(bool success);
    void onCancelTapped();
    void showMessage(const QString& key);
    void showCounts(const QString& count, const QString& percent);

    std::function<void(bool)> cb_;
    bool calledBack_ = false;
    bool built_ = false;
    display::ListenerHandle progressListener_;
    display::Image* track_ = nullptr;
    ScrollImage* fill_ = nullptr;
    display::TextField* countLabel_ = nullptr;
    display::TextField* percentLabel_ = nullptr;
    display::Button* cancelBtn_ = nullptr;
    anim::AnimHandle cancelFade_;
    bool cancelFadingIn_ = false;
    QObject* lifecycle_ = nullptr; // the application-state connection's context
};
