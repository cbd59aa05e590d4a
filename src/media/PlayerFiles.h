#pragma once
// What the players and viewers share: the one report of a damaged media file.
#include <QString>

namespace playerFiles {

// A media file that exists but cannot be shown or played: logged once per name and run, and,
// while the flow test runs, sent to its panel as a "log" line. The caller shows its placeholder
// and goes on.
void reportDamaged(const QString& who, const QString& name);
// Whether name is in the download list for lang and not loaded yet, so a view downloads it
// inline before it looks for the file.
bool isPendingDownload(const QString& name, const QString& lang);
// Puts the download list's row of name back to "not loaded" (a file found too small).
void resetDownload(const QString& name);
// Forgets which names were reported (tests).
void resetReports();

} // namespace playerFiles
