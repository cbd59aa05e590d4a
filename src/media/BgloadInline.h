#pragma once
// A thin progress bar that stands in a picture, sound or video view while that content
// downloads. It queues the listed, not yet loaded records of its file names at the front of the
// queue (without stopping what else runs), fills with the progress of its own files and calls
// back true once each of them has ended an attempt, whatever the outcome: the host then looks
// for its file and copes when it is missing. A tap, and 15 s without the end, show the hint that
// a connection is needed. Without any game server configured it calls back at once, since
// nothing could ever arrive.
#include "core/MainView.h"
#include "media/BgloadStats.h"
#include "platform/display/ListenerHandle.h"
#include "platform/time/Clock.h"

#include <QStringList>
#include <QVariantMap>
#include <functional>

class ScrollImage;
namespace display {
class Image;
}

class BgloadInline : public MainView {
public:
    static constexpr int CONNECTIONINFO_DELAY = 15000;

    BgloadInline(const QStringList& filenames, double width = 273,
                 const QString& lang = QStringLiteral("default"), std::function<void(bool)> cb = {});
    ~BgloadInline() override;

    void startBgload();
    void stopBgload();

    // The listed records of its files that were queued, and how many of them have ended.
    const QList<QVariantMap>& filesToLoad() const { return filesToLoad_; }
    int filesLoaded() const { return filesLoaded_; }
    qint64 timePassed() const { return waited_.ms(); }

    ScrollImage* fill() const { return fill_; }
    bool isDone() const { return done_; }

private:
    void build();
    void onProgress(const QVariantMap& record);
    bool isOwn(const QVariantMap& file) const;
    void finish();
    void cancelTimers();
    void stopListening();
    void showHint();

    QStringList filenames_;
    QString lang_;
    QList<QVariantMap> filesToLoad_;
    int filesLoaded_ = 0;
    int stats_id_ = 0;
    double width_ = 273;
    std::function<void(bool)> cb_;
    bool done_ = false;
    display::ListenerHandle progressListener_;
    timekeeping::Timer hintTimer_;
    bgload::Waited waited_;
    display::Image* track_ = nullptr;
    ScrollImage* fill_ = nullptr;
    QObject* lifecycle_ = nullptr;
};
