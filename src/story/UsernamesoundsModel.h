#pragma once
// Which first names the game server holds a spoken recording of: rows of `usernamesounds`
// (filename, usernames as comma-separated name slugs) in table order.
#include "core/TableModel.h"

#include <QString>

class UsernamesoundsModel : public TableModel {
public:
    UsernamesoundsModel() : TableModel(QStringLiteral("SELECT * FROM usernamesounds ORDER BY id")) {}

    // The filename of the first row whose list holds exactly `username` as one entry (case and
    // blanks count, entries are not trimmed); a null QString when none does. Callers pass the
    // player's name made into a slug (Config::slugify).
    QString getFilenameByUsername(const QString& username) const;
    // The same for the setting "username", slugified; null without a name or a recording.
    QString getFilenameForPlayer() const;
    // Where a recording lies on the game server, below its base address: folder
    // "usernameaudios" (voice messages) or "usernameaudios2" (calls) + "/" + filename + ".mp3".
    static QString recordingPath(const QString& folder, const QString& filename);
};
