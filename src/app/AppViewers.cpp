// The media viewers' services of the hub: the one audio message overlay and the picture viewers.
#include "app/App.h"

#include "media/ChatAudioPlayer.h"
#include "media/PictureChatShow.h"
#include "media/PictureShow.h"
#include "platform/time/Clock.h"
#include "story/Node.h"

namespace {
// While the flow test runs a viewer closes again this soon.
constexpr qint64 ABLAUFTEST_CLOSE_MS = 10;

// The overlay of this run; a reload drops the overlays and with them this one, which the
// pointer then notices even where the plain field of the hub is not cleared.
QPointer<ChatAudioPlayer>& audioOverlay() {
    static QPointer<ChatAudioPlayer> overlay;
    return overlay;
}

void closeSoon(App* app, PictureShow* viewer) {
    if (!app->ablauftestActive()) return;
    QPointer<PictureShow> guard(viewer);
    timekeeping::Clock::instance().singleShot(
        ABLAUFTEST_CLOSE_MS,
        [guard] {
            if (guard) guard->hide();
        },
        viewer);
}
} // namespace

void App::startAudioplayer(const Node& node) {
    QPointer<ChatAudioPlayer>& overlay = audioOverlay();
    if (!overlay || overlay.data() != audioPlayer_ || overlay->parent() != _middleLayer) {
        overlay = new ChatAudioPlayer();
        audioPlayer_ = overlay.data();
        addOverlay(overlay.data());
    }
    overlay->setNode(node);
    overlay->show();
}

void App::showFullscreenPicture(const QVariantMap& pictureData, double contentWidth, double contentHeight,
                                std::function<void()> cbClose) {
    auto* viewer = new PictureShow(pictureData, contentWidth, contentHeight, std::move(cbClose));
    currentFullscreenPicture_ = viewer;
    addOverlay(viewer);
    closeSoon(this, viewer);
}

void App::showChatverlaufPicture(const QVariantMap& pictureData, double contentWidth, double contentHeight,
                                 std::function<void()> cbClose) {
    auto* viewer = new PictureChatShow(pictureData, contentWidth, contentHeight, std::move(cbClose));
    addOverlay(viewer);
    closeSoon(this, viewer);
}
