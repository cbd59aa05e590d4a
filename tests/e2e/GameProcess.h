#pragma once
// Runs the built game as a separate process, the way a player or CI starts it.
#include <QByteArray>
#include <QList>
#include <QStringList>

struct GameRun {
    int exitCode = -1;
    bool finished = false;
    QByteArray out;
    QByteArray err;
};

// The command line of a flow test run on that storage folder with that seed, tracing to trace,
// quitting after quitAfterMs; against server when one is named.
QStringList flowTestArguments(const QString& storage, const QString& trace, int seed, int quitAfterMs,
                              const QString& server = QString());

// Blocks until the game ends; this process's own event loop does not run meanwhile. environment:
// "NAME=value" sets a variable for the game, a bare "NAME" takes it away.
GameRun runGame(const QStringList& arguments, int timeoutMs = 60000, const QStringList& environment = {});
// The same while this process's event loop keeps running, so servers in it can answer.
GameRun runGameServed(const QStringList& arguments, int timeoutMs = 60000);
// Several games at once, each with its own arguments, until all have ended; this process's event
// loop keeps running meanwhile, so servers in it can answer. environments[i], when given, adds
// variables ("LC_ALL=fr_FR.UTF-8") to the environment of game i.
QList<GameRun> runGamesTogether(const QList<QStringList>& argumentLists, int timeoutMs = 60000,
                                const QList<QStringList>& environments = {});
