#include "entries/VoiceMessagePlayer.h"

VoiceMessagePlayer::VoiceMessagePlayer(QObject* parent) : QObject(parent) {
    clip_.setOnCompleted([this] {
        // A voice message played through starts again from the beginning.
        clip_.seek(0);
        if (onFinished_) onFinished_();
    });
}

void VoiceMessagePlayer::play() {
    if (!isLoaded()) return;
    const qint64 from = clip_.position();
    clip_.play(from >= clip_.duration() ? 0 : from);
}
