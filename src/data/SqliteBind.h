#pragma once
// How a value is bound to a statement's "?": the one rule for the game's connection and for the
// tools, tests and benchmarks that write to a database file directly.
#include <QVariant>
#include <QVariantList>

struct sqlite3_stmt;

namespace sqlitebind {

// Null for an invalid or null value; whole numbers and booleans as integers; reals as reals;
// bytes as a blob; records and lists as compact JSON text; anything else as its text.
void bindValue(sqlite3_stmt* s, int index, const QVariant& value);
// The values to the placeholders 1, 2, ... in order.
void bindValues(sqlite3_stmt* s, const QVariantList& values);

} // namespace sqlitebind
