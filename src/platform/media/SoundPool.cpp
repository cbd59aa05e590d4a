/*
 * Shares sounds out by asking its channels in order whether they are idle, and leaves the waiting
 * to the chosen channel's own queue.
 */
#include "platform/media/SoundPool.h"

namespace media {

SoundPool::SoundPool(int size, QObject* parent) : QObject(parent) {
    // A size of 0 or less still makes one channel, since play() calls back() on the vector, which
    // must not be empty.
    for (int i = 0; i < qMax(1, size); ++i)
        channels_.push_back(std::make_unique<SoundChannel>());
}

SoundChannel* SoundPool::play(const QString& path) {
    SoundChannel* chosen = channels_.back().get();
    for (const auto& channel : channels_) {
        if (channel->isIdle()) {
            chosen = channel.get();
            break;
        }
    }
    chosen->play(path);
    return chosen;
}

void SoundPool::stopAll() {
    for (const auto& channel : channels_)
        channel->stop();
}

int SoundPool::playingCount() const {
    int n = 0;
    for (const auto& channel : channels_)
        if (!channel->isIdle()) ++n;
    return n;
}

} // namespace media
