#pragma once
// What the view and hub tests share around the fixture database: opening the game's connection
// on it, letting the queue, the clock and the event loop settle, and reading or writing the file
// directly beside the game.
#include "support/StartBuilder.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <sqlite3.h>

namespace testsupport {

// Moves the manual clock on by ms in frames of 16 ms, so that tweens and frame handlers run as
// in play, then settles.
void advanceInFrames(qint64 ms);
// Runs statements straight on the file; a failure fails the test.
void rawExec(sqlite3* db, const char* statements);
// Runs one statement straight on the file with values bound to its ? in order (whole numbers
// as integers, everything else as text); a failure fails the test.
void rawExec(sqlite3* db, const char* statement, const QVariantList& values);
// One value of the first row, as text ("<none>" when there is no row), straight from the file.
QString rawValue(sqlite3* db, const char* query);
// The same with values bound to the query's ? in order, as rawExec binds them.
QString rawValue(sqlite3* db, const char* query, const QVariantList& values);
// Every row of a query on a database file opened read only, each column as text (NULL as "");
// nothing when the file or the query cannot be read.
QList<QStringList> readRows(const QString& file, const char* sql);

} // namespace testsupport
