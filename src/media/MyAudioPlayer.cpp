/*
 * Plays queued effect names one at a time over a single sound channel: playSound queues a name and
 * starts the next playable one while idle, and the channel's finish callback sets the player idle
 * and calls playSound again.
 */
#include "media/MyAudioPlayer.h"

#include "core/AssetFiles.h"
#include "media/PlayerFiles.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/SoundChannel.h"

MyAudioPlayer::MyAudioPlayer(QObject* parent) : QObject(parent) {
    player_ = new media::SoundChannel();
    player_->setParent(this);
    player_->setOnSoundFinished([this](const QString&) { onCompleted(); });
}

MyAudioPlayer::~MyAudioPlayer() {
    // The callback captures this, and the channel, as a child object, is deleted only after this
    // destructor body has run.
    player_->setOnSoundFinished(nullptr);
}

void MyAudioPlayer::playSound(const QString& name) {
    if (!name.isEmpty()) audiofiles_.append(name);
    while (state_ == STATE_IDLE && !audiofiles_.isEmpty()) {
        const QString next = audiofiles_.takeFirst();
        if (!assetFiles::isPlainName(next)) continue;
        const QString file =
            assetFiles::storedCopy(QStringLiteral("assets/sound/") + next + QStringLiteral(".mp3"));
        if (file.isEmpty()) continue; // a missing effect is skipped, the next one plays
        if (media::soundDurationMs(file) < 0) {
            playerFiles::reportDamaged(QStringLiteral("MyAudioPlayer"), next + QStringLiteral(".mp3"));
            continue;
        }
        // Set before play, so that a finish reported from inside that call is not overwritten.
        state_ = STATE_PLAYING;
        current_ = next;
        player_->play(file);
    }
}

void MyAudioPlayer::onCompleted() {
    state_ = STATE_IDLE;
    current_.clear();
    playSound();
}
