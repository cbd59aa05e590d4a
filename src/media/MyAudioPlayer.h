#pragma once
// One sound-effect player of the hub's pool of 7: it plays the sound names handed to it one
// after another from application storage (copying the shipped effect there on first use) and
// is "idle" again when its queue is empty. A name whose file is missing or damaged is passed
// over, so the player always comes back to idle.
#include <QObject>
#include <QStringList>

namespace media {
class SoundChannel;
}

class MyAudioPlayer : public QObject {
public:
    static inline const QString STATE_IDLE = QStringLiteral("idle");
    static inline const QString STATE_PLAYING = QStringLiteral("playing");

    explicit MyAudioPlayer(QObject* parent = nullptr);
    ~MyAudioPlayer() override;

    QString state() const { return state_; }
    // Queues name (when given) and, while idle, starts the first queued sound.
    void playSound(const QString& name = QString());
    // The names waiting for this player, first in first out.
    const QStringList& audiofiles() const { return audiofiles_; }
    // The sound under way (its name), empty while idle.
    QString currentSound() const { return current_; }

private:
    QStringList audiofiles_;
    void onCompleted();

    QString state_ = STATE_IDLE;
    QString current_;
    media::SoundChannel* player_ = nullptr;
};
