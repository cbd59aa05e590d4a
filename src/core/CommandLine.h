#pragma once
// The game's command line, read with QCommandLineParser before the application object exists
// (so --help and --version need no display). The options serve players on a desktop and tests;
// none changes a game rule. Qt's own options (-platform offscreen, -geometry …) are left to Qt.
#include <QString>
#include <QStringList>
#include <optional>

struct CommandLine {
    // Exit statuses of the game.
    static constexpr int EXIT_FAILURE_STATUS = 1; // the run could not do what was asked
    static constexpr int EXIT_USAGE = 2;          // the command line cannot be understood
    // The longest --quit-after: a year. The clock adds it to its own time, which a value near
    // the top of 64 bits would overflow.
    static constexpr qint64 MAX_QUIT_AFTER_MS = 365LL * 24 * 3600 * 1000;

    QString storage;             // --storage DIR
    QString server;              // --server URL
    std::optional<quint64> seed; // --seed N
    QString screenshot;          // --screenshot FILE
    qint64 quitAfter = -1;       // --quit-after MS
    QString trace;               // --trace FILE
    bool flowTest = false;
    bool help = false;
    bool version = false;
    QString error; // set when the arguments cannot be understood

    // Parses the arguments after the program name; Qt's options and their values are skipped.
    static CommandLine parse(const QStringList& arguments);
    static QString helpText();
};
