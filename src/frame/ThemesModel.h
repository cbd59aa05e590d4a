#pragma once
// The colour themes of the phone. The active theme's description is flattened once into a map
// of dotted keys ("Chat.Bubble"), and every view reads its colours, numbers, picture and font
// names from it through the four getters, each with a fixed default for a missing key.
// Views read the values while they build; a theme change takes effect through the reload that
// every caller starts right after it.
#include "data/DBConnection.h"
#include "data/MainModel.h"
#include "frame/Theme.h"
#include "platform/time/Clock.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <functional>

class ThemesModel : public MainModel {
public:
    static constexpr qint64 FETCH_REPEAT_MS = 600000;

    ThemesModel();

    // Colours: "0x" texts as hexadecimal, other texts as decimal, fraction cut, wrapped to 32
    // bits; the empty text reads 0. Missing key, or a value that is no number: 0.
    quint32 getUint(const QString& key);
    // The same reading with the fraction kept. Missing key, or no number: 1.
    double getNumber(const QString& key);
    // Missing key, or a value that is not a text: "Lato-Regular".
    QString getFontName(const QString& key);
    // A picture or texture name. Missing key, or a value that is not a text: "bg_chat".
    QString getBackground(const QString& key);

    // The themes offered in the chooser (showinlist 1), in sort order.
    QList<Theme*> getList();
    // The first theme marked active; without one the default theme, activated. Null when none.
    Theme* getActive();
    Theme* activateDefault();
    // Makes the theme with theme's id the only active one; returns theme.
    Theme* setActive(Theme* theme);
    Theme* setAvailable(Theme* theme, int value);
    Theme* getById(int id);
    Theme* getByCode(const QString& code);
    // Every theme in sort order (the savegame reads and restores them).
    QList<Theme>& themes() { return themes_; }
    // Writes the player's state of the theme (is_active, available, showinlist) to its row.
    void save(const Theme& theme);

    // Merges the server's themes into the table, then loads them again; repeats every
    // FETCH_REPEAT_MS after a merge that had themes. callback hears a merge that stored themes;
    // nothingStored, when given, hears an answer without themes or a failed request instead.
    void fetchThemes(std::function<void()> callback = {}, std::function<void()> nothingStored = {});

    // The flattening rule, public for the tests: sections give "Section.key", other members
    // their own name.
    static QHash<QString, QJsonValue> flatten(const QJsonObject& description);
    // The reading rule of getUint/getNumber on one value; false when it is no number.
    static bool readNumber(const QJsonValue& value, double* out);

private:
    void loadRows(bool initial);
    void onRowsLoaded(const DBRows& rows, bool initial);
    void loadActiveTheme();
    void fetchThemesFinished(const QJsonObject& answer);
    // Logs the key once per store: a missing key or a value of the wrong kind.
    void complain(const QString& key, const QString& what);

    QList<Theme> themes_;
    QHash<QString, QJsonValue> values_;
    // The values that read as numbers, read once per theme: every entry asks for its colours.
    QHash<QString, double> numbers_;
    QSet<QString> complained_;
    std::function<void()> fetchCallback_;
    timekeeping::Timer fetchTimer_;
};
