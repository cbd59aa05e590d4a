#pragma once
// A fixed set of sound channels built once: a sound goes to the first idle channel in order, or,
// when all are busy, waits in the queue of the last one. So up to size() sounds overlap and none
// is ever dropped.
#include "platform/media/SoundChannel.h"

#include <QObject>

#include <memory>
#include <vector>

namespace media {

class SoundPool : public QObject {
public:
    explicit SoundPool(int size = 7, QObject* parent = nullptr);

    // Returns the channel that took the sound.
    SoundChannel* play(const QString& path);
    void stopAll();
    int size() const { return static_cast<int>(channels_.size()); }
    SoundChannel* channel(int index) const { return channels_.at(index).get(); }
    int playingCount() const;

private:
    std::vector<std::unique_ptr<SoundChannel>> channels_;
};

} // namespace media
