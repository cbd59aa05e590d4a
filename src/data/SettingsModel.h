#pragma once
// The one row of `settings` in memory: read by column name from every subsystem, each change
// written through to the database. Around it the installation's small services: language,
// switches, tracking events, the lives requests, statistics and the game restart.
#include "core/Config.h"
#include "data/DBConnection.h"
#include "data/MainModel.h"
#include "platform/time/Clock.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QVariant>
#include <QVariantMap>
#include <QVector>
#include <functional>
#include <optional>

class VariableStore;

class SettingsModel : public MainModel {
public:
    static inline const QString ANSWERSTYLE_CHANGED = QStringLiteral("answerstyleChanged");

    SettingsModel();

    // One story node's id and payload, as the restart reads and changes them.
    struct NodePayload {
        int nodeId;
        QJsonObject payload;
    };
    // What the settings ask of the story and the economy above them, installed by the hub once
    // those models are built. A relay that is not set does nothing.
    struct Relays {
        // The story's pending step waits while the restart runs, and goes on if it rolled back.
        std::function<void()> holdStory;
        std::function<void()> resumeStory;
        // Every node's id and payload, in store order.
        std::function<QList<NodePayload>()> storyPayloads;
        // The restart went through: the story drops its pending steps and chapter starts, and its
        // nodes take the payloads the restart changed.
        std::function<void(const QList<NodePayload>& changed)> storyWasReset;
        // The episode settings of a settings answer, for the story's model that owns them.
        std::function<void(const QJsonArray& list)> episodesettingsArrived;
    };
    void setRelays(Relays relays) { relays_ = std::move(relays); }
    // The story's variables (language, os, avatar, gender, orientation); none until installed.
    void setVariableStore(VariableStore* store) { variables_ = store; }

    // Row access. The row is empty (every key without value) until the first load is in. It
    // changes only through setSetting and the loads.
    const QVariantMap& settings() const { return settings_; }
    bool isLoaded() const { return loaded_; }
    // The last load could not read the row (a failing storage): the row is empty, and the
    // start-up stops with the storage's error instead of playing on without settings.
    bool rowUnreadable() const { return rowUnreadable_; }
    void reloadSettings();

    // The stored value; an invalid QVariant for no value (row not loaded, no such column, NULL).
    QVariant getSetting(const QString& key) const;
    // The reading rules every caller follows: no value reads as the text "null"; as a whole
    // number, no value or a non-numeric text reads as 0.
    QString getSettingString(const QString& key) const;
    qint64 getSettingInt(const QString& key) const;

    // A value of none, a key that is not a column, or a call before the row is loaded change
    // nothing. Otherwise the in-memory row changes at once and, with save, the column is written.
    void setSetting(const QString& key, const QVariant& value, bool save = true);
    // One column, bound as its text form; "modelWasUpdated" when it has run, then done.
    void updateSetting(const QString& key, const QVariant& value, std::function<void()> done = {});
    // Every column but username, genderchoice, current_day, language and appupdate_id (the content
    // update writes that one in its own transaction); no value as "null".
    void updateAllSettings();

    // Language.
    QString getLangugeString() const;
    QVector<LangEntry> getSupportedLanguages() const;
    void setLanguage(const QString& language);

    // Switches.
    void changeAnswerstyle(const QString& value);
    bool isSkipDelayActive() const;
    void toggleSkipDelays();
    bool isBicAdsActive();
    QString getUserAvatar();
    // The number the story wants the player to dial (setting "activationcode_call"); empty when none.
    QString pendingCallNumber() const;

    // Installation identifier: 12 to 20 lower-case hex characters from the system's
    // cryptographic source (never the game's seeded one).
    static QString makeAppId();
    static bool isFirstStartAppId(const QString& appId);
    // Makes and stores the identifier when the row has none yet; true when it made one.
    bool ensureAppId();
    // An identifier made here whose first settings answer has not been applied yet (the column
    // app_init holds the mark, so an installation that was offline on its first start still
    // registers as new on a later start).
    bool isRegistrationPending() const;
    static constexpr int REGISTRATION_PENDING = 0;
    static constexpr int REGISTERED = 1;
    // The device registration: makes the identifier on a first start, then sends
    // devices/saveInfo; cb gets the answer once it is stored, or none when the request failed or
    // said success false, exactly once. A call without cb leaves a waiting cb in place. While
    // this store's request is pending nothing more is sent; while a dropped store's request
    // holds the path, the call is sent once the path is free.
    using SettingsCallback = std::function<void(std::optional<QJsonObject>)>;
    void deviceSaveStart(SettingsCallback cb = {});
    // The answer: a failure tries once more SETTINGS_RETRY_MS later (each failure on its own
    // timer, which goes with the store); success false stores nothing. The first answer with
    // success that is stored ends the installation's first start.
    void deviceSaveFinish(const QJsonObject& answer);
    // Stores a settings answer: into the row in memory, then one write of the whole row; hands
    // the lives offers and the episode settings on. startValues: whether the answer may set the
    // start currency and lives (only the answer to a request of the installation's first start,
    // so they never land over a player's progress). Every numeric value goes through
    // SettingBounds: one it refuses is logged and leaves its setting as stored.
    void saveSettings(const QJsonObject& answer, bool startValues = false);
    static constexpr int SETTINGS_RETRY_MS = 300000;
    // The answer's keys stored into the row of the same name (numbers checked, texts as they come).
    static const QStringList& serverSettingKeys();
    bool isSettingsRequestPending() const { return requestPending_; }

    // Server messages; none shows a loading view or an error popup.
    void saveEvent(const QJsonObject& payload);
    void sendGenderChoice();
    void sendOrientation();
    // devices/getLifeCd; a call while this store's request is pending hears the same answer, so
    // every caller is answered once.
    void fetchLifeCd(NetworkCallback cb);
    // devices/lifeUsed; every call is its own report with its own answer.
    void saveLifeUsed(NetworkCallback cb, int max_lifes, int current_lifes);
    void sendStatsBackgroundloads(const QJsonObject& data, NetworkCallback cb);

    // Resets story and game to their start in one transaction, then reloads the app. When the
    // transaction rolls back, the game stays as it was and the player sees the error popup.
    void restartGame();

    // The restart's statements for this state of the nodes and the row. changed receives the
    // changed payload of every node whose old-text fields are moved back.
    static QList<DBStatement> restartStatements(const QList<NodePayload>& nodes, qint64 currency,
                                                qint64 premiumCurrencyInit, QList<NodePayload>* changed);

protected:
    QString mainPath() const override { return QStringLiteral("devices/saveInfo"); }

private:
    void load();
    // The row's entry of a column (for writing), or null when the row has no such column.
    QVariant* entryOf(const QString& key);
    // The story reads and sets a few columns at every step: their entries are found once per
    // load, so those reads and writes search nothing. A copy of the row held elsewhere shares its
    // entries; entryOf makes the row our own before a write and finds them again.
    void findHotEntries();
    static constexpr int HOT_KEYS = 5;
    QVariant* hot_[HOT_KEYS] = {};

    QVariantMap settings_;
    void restartFinished(bool committed, const QList<NodePayload>& changed);
    void sendLifeCd();

    bool loaded_ = false;
    bool rowUnreadable_ = false;
    VariableStore* variables_ = nullptr;
    Relays relays_;
    QList<NetworkCallback> lifeCdWaiting_; // the callers of the getLifeCd request in flight
    timekeeping::Timer lifeCdPathTimer_;
    SettingsCallback settingsCb_;
    void sendSaveInfo();
    bool isCurrentStore() const;
    bool requestPending_ = false;    // this store's devices/saveInfo is in flight
    bool requestFirstStart_ = false; // ... and was sent on the installation's first start
    timekeeping::Timer pathWaitTimer_;
    int statsCounter_ = 0;
    bool restartRunning_ = false;
    QSet<QString> heldWrites_;
};
