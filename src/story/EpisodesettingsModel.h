#pragma once
// Per language: the episodes' release dates and the addresses of the game's social and forum
// pages, as the game server sends them with its settings.
#include "data/TableModel.h"

#include <QJsonArray>
#include <QList>

class EpisodesettingsModel : public TableModel {
public:
    // The 17 fields of a record from the server, which are the table's columns.
    static const QStringList& COLUMNS();

    EpisodesettingsModel();

    // The rows, in the order the database returns them.
    const DBRows& episodesettings() const { return rows_; }

    // Replaces the table by the list in one transaction (values bound; a missing key gives a
    // null column, keys that are no column are left out), then reads the table again, committed
    // or rolled back. cb, when given, hears the outcome once, after the re-read.
    void setSettings(const QJsonArray& data, std::function<void(bool ok)> cb = {});
    // Reads every row again; no event. cb, when given, once when the rows are in.
    void reloadSettings(std::function<void()> cb = {});
    // The first row of that language (by default the current one); null when none.
    const DBRow* getSettings(const QString& language = QString()) const;
    // Every episode counts as released.
    bool isEpisodeActive(int episode) const;
    // The release date of episode 1 to 5 for the current language, "MMMM dd, yyyy" in US English
    // and local time; empty without a row, for another episode, or when the value is no number.
    QString getStartFormatted(int episode) const;
};
