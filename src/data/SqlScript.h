#pragma once
// SQL scripts (the schema file): split into the single statements that the queue runs one by one.
#include <QStringList>

class SqlScript {
public:
    // The statements of the script in order, each without its closing ";". Splits only where
    // SQLite itself sees a complete statement, so a ";" inside a literal or comment stays put;
    // comments and blank text between statements are dropped.
    static QStringList splitStatements(const QString& script);
};
