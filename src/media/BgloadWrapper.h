#pragma once
// The full-screen download screen on which the player waits while a story day's preload media
// download: a title, the day's download bar and a rotating series of tips. It sends download
// statistics and reports once to its host: true when the bar reports the end (or that nothing was
// missing), false when the player cancelled on the bar.
#include "core/MainView.h"
#include "media/BgloadStats.h"
#include "platform/display/ListenerHandle.h"

#include <QStringList>
#include <functional>

class Bgload;
namespace display {
class Image;
class TextField;
} // namespace display

class BgloadWrapper : public MainView {
public:
    static constexpr int TIP_COUNT = 11;

    explicit BgloadWrapper(int day = -1, const QString& type = QStringLiteral("default"),
                           std::function<void(bool)> cb = {}, bool showCancelBtn = true);
    ~BgloadWrapper() override;

    void startBgload();

    int currentTipIndex() const { return currentTipIndex_; }
    qint64 timePassed() const { return waited_.ms(); }

    Bgload* bar() const { return bar_; }
    display::TextField* title() const { return title_; }
    display::TextField* tip() const { return tip_; }
    bool hasCalledBack() const { return calledBack_; }

private:
    void build();
    void showTip();
    void onBarReport(bool success);
    void onProgress(const QVariantMap& record);
    void sendStats(const QVariantMap& record);
    void stopAll();

    int day_ = -1;
    QString type_;
    bool showCancelBtn_ = true;
    QStringList tips_;
    int currentTipIndex_ = 0;
    int stats_id_ = 0;
    std::function<void(bool)> cb_;
    bool built_ = false;
    bool startAsked_ = false;
    bool started_ = false;
    bool calledBack_ = false;
    display::ListenerHandle progressListener_;
    bgload::Waited waited_;
    display::Image* background_ = nullptr;
    display::Image* logo_ = nullptr;
    display::TextField* title_ = nullptr;
    display::Image* tipBand_ = nullptr;
    display::TextField* tip_ = nullptr;
    Bgload* bar_ = nullptr;
};
