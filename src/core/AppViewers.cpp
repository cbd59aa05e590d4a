// The media viewers' services of the hub. First form: a viewer closes at once.
#include "core/App.h"

#include "story/Node.h"

void App::startAudioplayer(const Node& node) {
    Q_UNUSED(node);
}

void App::showFullscreenPicture(const QVariantMap& pictureData, double contentWidth, double contentHeight,
                                std::function<void()> cbClose) {
    Q_UNUSED(pictureData);
    Q_UNUSED(contentWidth);
    Q_UNUSED(contentHeight);
    if (cbClose) cbClose();
}

void App::showChatverlaufPicture(const QVariantMap& pictureData, double contentWidth, double contentHeight,
                                 std::function<void()> cbClose) {
    Q_UNUSED(pictureData);
    Q_UNUSED(contentWidth);
    Q_UNUSED(contentHeight);
    if (cbClose) cbClose();
}
