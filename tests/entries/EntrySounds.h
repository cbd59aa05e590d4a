#pragma once
// The names of the sound effects playing now on the hub's pool ("message_user").
#include "app/App.h"
#include "media/MyAudioPlayer.h"
#include "support/TestHub.h"

#include <QStringList>

inline QStringList entrySoundsPlaying() {
    QStringList names;
    if (App::hasInstance())
        for (const MyAudioPlayer* player : testsupport::hub()->audioPlayers())
            if (!player->currentSound().isEmpty()) names << player->currentSound();
    return names;
}
