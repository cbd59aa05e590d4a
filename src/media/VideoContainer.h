#pragma once
// The full-screen overlay of one video (App::playVideo makes one per video). It downloads a
// pending file inline first, checks that the file is plausible (at least MIN_SIZE_EXPECTED
// bytes; a smaller or missing one is reset and downloaded once more), takes the player's
// language variant, keeps the music silent while it plays and calls its completion step once,
// however the video ended: played through, failed, not started in time, closed, or no file.
#include "platform/media/VideoView.h"

#include <QPointer>
#include <functional>

class BgloadInline;

class VideoContainer : public media::VideoView {
public:
    static constexpr qint64 MIN_SIZE_EXPECTED = 80000;
    static constexpr int MAX_RETRY_ON_ERROR = 1;
    // While the flow test runs every video ends this long after it has begun.
    static constexpr qint64 ABLAUFTEST_VIDEO_MS = 2000;

    // How long the last picture takes to fade away over what comes next, when asked to.
    static constexpr double FADE_OUT_SECONDS = 0.5;

    // fadeout: the overlay is faded out by its owner after the end, so its black backdrop stays.
    explicit VideoContainer(std::function<void()> cbFinish, bool fadeout = false);

    // name: a file name (".mp4" when it has no extension) under filepath ("assets/video/" by
    // default), or a web address, which streams with controls (a tap closes it).
    void playVideo(const QString& name, bool isStream, bool showControls,
                   const QString& filepath = QString());
    // The application is active again / goes to the background. Resuming plays a paused video
    // on and keeps the music silent; before the player exists (still downloading) it does nothing.
    void startVideo();
    void resume() override;
    void pauseVideo();
    void stopVideo();
    // Hands the completion step over (the hub keeps a replaced video's caller informed).
    std::function<void()> takeCompletion();

    int retryOnError() const { return retryOnError_; }
    QString resolvedFile() const { return file_; }
    BgloadInline* inlineDownload() const { return bgload_; }

    void dispose() override;

private:
    QString listedName() const;
    void downloadThen(std::function<void()> next);
    void playLocal();
    void playStream();
    void startPlayer(const QUrl& source);
    void ending(EndReason reason);

    std::function<void()> cbFinish_;
    bool fadeout_ = false;
    bool isStream_ = false;
    bool showControls_ = false;
    QString folder_;
    QString name_;
    QString language_;
    QString file_;
    int retryOnError_ = 0;
    BgloadInline* bgload_ = nullptr;
    bool playerMade_ = false;
};
