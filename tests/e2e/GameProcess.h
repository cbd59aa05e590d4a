#pragma once
// Runs the built game as a separate process, the way a player or CI starts it.
#include <QByteArray>
#include <QStringList>

struct GameRun {
    int exitCode = -1;
    bool finished = false;
    QByteArray out;
    QByteArray err;
};

GameRun runGame(const QStringList& arguments, int timeoutMs = 60000);
