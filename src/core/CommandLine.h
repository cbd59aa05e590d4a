#pragma once
// The game's command line. The options serve players on a desktop and tests; none changes a
// game rule.
#include <QString>
#include <QStringList>
#include <optional>

struct CommandLine {
    QString storage;    // --storage DIR
    QString server;     // --server URL
    std::optional<quint64> seed; // --seed N
    QString screenshot; // --screenshot FILE
    qint64 quitAfter = -1; // --quit-after MS
    QString trace;      // --trace FILE
    bool flowTest = false;
    bool help = false;
    bool version = false;
    QString error; // set when the arguments cannot be understood

    // Parses the arguments after the program name; Qt's own options (-platform …) are left alone.
    static CommandLine parse(const QStringList& arguments);
    static QString helpText();
};
