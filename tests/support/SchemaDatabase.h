#pragma once
// The temporary database the stages start from: a file made from the shipped schema, the
// shipped default theme and the shipped texts.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

namespace testsupport {

// A new file at path made from the shipped schema, open for the test's rows (nullptr, with the
// test failed, when it cannot be made).
sqlite3* createSchemaDatabase(const QString& path);
// The description of the shipped default theme (assets/db/content/themes.csv, row 1); empty when
// the file is not there.
QByteArray shippedThemeDescription();
// The one theme row the views read: active, default, listed, with that description.
void insertTheme(sqlite3* db, const QByteArray& description);
// The texts of the shipped database but those named in except, so that a screenshot shows what a
// player reads rather than text keys (a test that relies on a key having no text names it).
void insertShippedTexts(sqlite3* db, const QStringList& except = {});

} // namespace testsupport
