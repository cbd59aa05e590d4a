#pragma once
// Texts read from the shipped database instead of the player's working copy: for the screens
// shown while the working copy cannot be used or is being brought up to date (the loading
// view's error panels), whose texts must be those of the build that shows them. The shipped
// file is only read, on a connection of its own, which goes once the texts are in.
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class ShippedTextReader {
public:
    // cb gets key -> text (ends trimmed, "\n" as line breaks) for the common forms of keys in
    // language that the shipped file holds; an empty map when it cannot be read. Nothing is
    // called once context is gone.
    static void read(const QString& language, const QStringList& keys,
                     std::function<void(const QHash<QString, QString>&)> cb, const QObject* context);
    // The same from another file (tests).
    static void read(const QString& databasePath, const QString& language, const QStringList& keys,
                     std::function<void(const QHash<QString, QString>&)> cb, const QObject* context);
};
