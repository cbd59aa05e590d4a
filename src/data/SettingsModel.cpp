#include "data/SettingsModel.h"
#include "core/hub/DeviceServices.h"
#include "core/hub/EconomyCalls.h"

#include "core/Start.h"
#include "data/AppServices.h"
#include "data/SettingBounds.h"
#include "data/VariableStore.h"
#include "platform/Trace.h"
#include "platform/time/Clock.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRandomGenerator>
#include <cmath>
#include <iterator>

namespace {

const QString SELECT_ROW = QStringLiteral("SELECT * FROM settings");

bool hasValue(const QVariant& v) {
    return v.isValid() && !v.isNull();
}

// Column names come from the row the database gave us; quoted all the same, since they go into
// the SQL text where values cannot be bound.
QString quoted(const QString& column) {
    return QLatin1Char('"') + QString(column).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QVariant textForm(const QVariant& v) {
    return hasValue(v) ? QVariant(v.toString()) : QVariant();
}

bool isUnsetText(const QString& s) {
    return s.isEmpty() || s == QLatin1String("null");
}

// A switch is on when its value reads as the number 1. The story asks at every step; the column
// is an integer, which needs no parsing of its text.
bool switchedOn(const QVariant& v) {
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) return v.toLongLong() == 1;
    return v.toString().trimmed().toDouble() == 1;
}

// The columns the story step reads or sets every time (see SettingsModel::findHotEntries).
const QString HOT_KEY_NAMES[] = {QStringLiteral("skip_delays"), QStringLiteral("node_sort"),
                                 QStringLiteral("node_time"), QStringLiteral("language"),
                                 QStringLiteral("writingspeed")};

// Their places in that list, for the readers that name one of them in the code.
constexpr int HOT_SKIP_DELAYS = 0, HOT_LANGUAGE = 3;

int hotIndex(const QString& key) {
    for (int i = 0; i < int(std::size(HOT_KEY_NAMES)); ++i)
        if (key == HOT_KEY_NAMES[i]) return i;
    return -1;
}

} // namespace

SettingsModel::SettingsModel() {
    load();
}

void SettingsModel::load() {
    QPointer<SettingsModel> self(this);
    DBConnection::getInstance()->query(SELECT_ROW, {}, [self](std::optional<DBRows> rows) {
        if (!self) return;
        if (!rows) {
            // Without its row the start-up would wait for good: it goes on with an empty row,
            // in which every key reads no value and nothing can be written, and stops there with
            // the storage's error (rowUnreadable).
            platform::trace(QStringLiteral("error"), QStringLiteral("loadSettings"),
                            {{"message", "the settings row could not be read"}});
            self->startUpdate(nullptr, {{"payload", SELECT_ROW}}, QStringLiteral("appsqlErrors/saveError"));
        }
        self->rowUnreadable_ = !rows;
        self->settings_ = rows && !rows->isEmpty() ? rows->first() : QVariantMap();
        self->findHotEntries();
        self->loaded_ = true;
        self->dispatchEventWith(INIT);
    });
}

void SettingsModel::reloadSettings() {
    load();
}

void SettingsModel::findHotEntries() {
    static_assert(std::size(HOT_KEY_NAMES) == HOT_KEYS);
    for (int i = 0; i < HOT_KEYS; ++i) {
        const auto it = settings_.find(HOT_KEY_NAMES[i]);
        hot_[i] = it == settings_.end() ? nullptr : &*it;
    }
}

QVariant* SettingsModel::entryOf(const QString& key) {
    if (!settings_.isDetached()) {
        settings_.detach();
        findHotEntries();
    }
    const int hot = hotIndex(key);
    if (hot >= 0) return hot_[hot];
    const auto it = settings_.find(key);
    return it == settings_.end() ? nullptr : &*it;
}

QVariant SettingsModel::getSetting(const QString& key) const {
    if (!loaded_) return {};
    const int hot = hotIndex(key);
    if (hot >= 0) return hot_[hot] && hasValue(*hot_[hot]) ? *hot_[hot] : QVariant();
    const QVariant v = settings_.value(key);
    return hasValue(v) ? v : QVariant();
}

QString SettingsModel::getSettingString(const QString& key) const {
    const QVariant v = getSetting(key);
    return v.isValid() ? v.toString() : QStringLiteral("null");
}

qint64 SettingsModel::getSettingInt(const QString& key) const {
    const QVariant v = getSetting(key);
    if (!v.isValid()) return 0;
    switch (v.typeId()) {
    // The row's integers, and those set in play, read as they stand (the story asks each step).
    case QMetaType::Int:
        return *static_cast<const int*>(v.constData());
    case QMetaType::LongLong:
        return *static_cast<const qint64*>(v.constData());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return v.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return static_cast<qint64>(v.toDouble());
    default:
        break;
    }
    const QString text = v.toString().trimmed();
    bool ok = false;
    const qint64 whole = text.toLongLong(&ok);
    if (ok) return whole;
    const double number = text.toDouble(&ok);
    return ok ? static_cast<qint64>(number) : 0;
}

void SettingsModel::setSetting(const QString& key, const QVariant& value, bool save) {
    if (!loaded_ || !hasValue(value)) return;
    QVariant* column = entryOf(key);
    if (!column) {
        platform::trace(QStringLiteral("error"), QStringLiteral("setSetting"),
                        {{"message", "no such setting"}, {"key", key}});
        return;
    }
    *column = value;
    if (!save) return;
    // The restart's transaction writes the whole row; a write queued behind it would land after
    // the reset. It waits, and is dropped with the store when the restart goes through.
    if (restartRunning_) {
        heldWrites_.insert(key);
        return;
    }
    updateSetting(key, value);
}

void SettingsModel::updateSetting(const QString& key, const QVariant& value, std::function<void()> done) {
    if (!settings_.contains(key)) {
        platform::trace(QStringLiteral("error"), QStringLiteral("updateSetting"),
                        {{"message", "no such setting"}, {"key", key}});
        return;
    }
    QPointer<SettingsModel> self(this);
    DBConnection::getInstance()->exec(QStringLiteral("UPDATE settings SET %1 = ?").arg(quoted(key)),
                                      {textForm(value)}, [self, done](std::optional<qint64> id) {
                                          if (!self) return;
                                          self->onExecFinish(id.value_or(0));
                                          if (done) done();
                                      });
}

void SettingsModel::updateAllSettings() {
    // appupdate_id belongs to the content update, which writes it in its own transaction: a
    // row write queued behind that transaction would put the old id back.
    static const QSet<QString> kept = {QStringLiteral("id"),           QStringLiteral("username"),
                                       QStringLiteral("genderchoice"), QStringLiteral("current_day"),
                                       QStringLiteral("language"),     QStringLiteral("appupdate_id")};
    QStringList sets;
    QVariantList values;
    for (auto it = settings_.constBegin(); it != settings_.constEnd(); ++it) {
        if (kept.contains(it.key())) continue;
        sets << quoted(it.key()) + QStringLiteral(" = ?");
        values << (hasValue(it.value()) ? it.value().toString() : QStringLiteral("null"));
    }
    if (sets.isEmpty()) return;
    QPointer<SettingsModel> self(this);
    DBConnection::getInstance()->exec(QStringLiteral("UPDATE settings SET ") +
                                          sets.join(QStringLiteral(", ")),
                                      values, [self](std::optional<qint64> id) {
                                          if (self) self->onExecFinish(id.value_or(0));
                                      });
}

QString SettingsModel::getLangugeString() const {
    // getSettingString("language"), read from its entry.
    const QVariant* entry = loaded_ ? hot_[HOT_LANGUAGE] : nullptr;
    const QString language = entry && hasValue(*entry) ? entry->toString() : QStringLiteral("null");
    return isUnsetText(language) ? Config::getInstance()->device_lang() : language;
}

QVector<LangEntry> SettingsModel::getSupportedLanguages() const {
    const QVector<LangEntry>& langs = Config::getInstance()->langs();
    const QString choices = getSettingString(QStringLiteral("language_choices"));
    if (isUnsetText(choices)) return langs;
    QVector<LangEntry> result;
    for (const QString& item : choices.split(QLatin1Char(','))) {
        const QString code = item.trimmed();
        for (const LangEntry& entry : langs) {
            if (entry.lang == code) {
                result.append(entry);
                break;
            }
        }
    }
    return result;
}

void SettingsModel::setLanguage(const QString& language) {
    setSetting(QStringLiteral("language"), language);
    if (variables_) variables_->setVariableValue(QStringLiteral("language"), language);
    deviceSaveStart();
}

void SettingsModel::changeAnswerstyle(const QString& value) {
    setSetting(QStringLiteral("answerstyle"), value);
    dispatchEventWith(ANSWERSTYLE_CHANGED, false, QVariantMap{{"value", value}});
}

bool SettingsModel::isSkipDelayActive() const {
    // Asked at every step: getSetting("skip_delays"), read from its entry.
    const QVariant* entry = loaded_ ? hot_[HOT_SKIP_DELAYS] : nullptr;
    return (entry && hasValue(*entry) && switchedOn(*entry)) || AppServices::ablauftestActive();
}

void SettingsModel::toggleSkipDelays() {
    const QVariant v = getSetting(QStringLiteral("skip_delays"));
    const bool on = v.isValid() && switchedOn(v);
    setSetting(QStringLiteral("skip_delays"), on ? 0 : 1);
}

bool SettingsModel::isBicAdsActive() {
    if (getSettingInt(QStringLiteral("ad_duze")) <= 0) return false;
    const QString today = QDateTime::fromMSecsSinceEpoch(timekeeping::Clock::instance().now())
                              .toString(QStringLiteral("yyyy-MM-dd"));
    const QString latest = getSettingString(QStringLiteral("ad_duze_latest"));
    if (!isUnsetText(latest) && latest < today) setSetting(QStringLiteral("ad_duze_count"), 0);
    setSetting(QStringLiteral("ad_duze_latest"), today);
    return true;
}

QString SettingsModel::getUserAvatar() {
    const QString avatarName = QStringLiteral("user_avatar");
    const std::optional<QString> avatar = variables_ ? variables_->variableValue(avatarName) : std::nullopt;
    if (avatar && !avatar->isEmpty()) return *avatar;
    const std::optional<QString> gender =
        variables_ ? variables_->variableValue(QStringLiteral("geschlecht")) : std::nullopt;
    if (gender == QLatin1String("female")) {
        if (avatar) variables_->setVariableValue(avatarName, QStringLiteral("avatar_user_f"));
        return QStringLiteral("avatar_user_f");
    }
    return QStringLiteral("avatar_user_m");
}

QString SettingsModel::pendingCallNumber() const {
    const QString number = getSettingString(QStringLiteral("activationcode_call"));
    return number == QLatin1String("null") ? QString() : number;
}

QString SettingsModel::makeAppId() {
    static const char hex[] = "0123456789abcdef";
    QRandomGenerator* source = QRandomGenerator::system();
    const int length = 12 + static_cast<int>(source->bounded(9u));
    QString id;
    id.reserve(length);
    for (int i = 0; i < length; ++i)
        id.append(QLatin1Char(hex[source->bounded(16u)]));
    return id;
}

bool SettingsModel::isFirstStartAppId(const QString& appId) {
    return appId == QLatin1String("null") || appId.size() <= 1;
}

bool SettingsModel::isRegistrationPending() const {
    // Only the mark this store sets: an installation from before it (no value) was registered.
    const QVariant mark = getSetting(QStringLiteral("app_init"));
    return mark.isValid() && mark.toString() == QString::number(REGISTRATION_PENDING);
}

bool SettingsModel::ensureAppId() {
    if (!isFirstStartAppId(getSettingString(QStringLiteral("app_id")))) return false;
    setSetting(QStringLiteral("app_id"), makeAppId());
    return !isFirstStartAppId(getSettingString(QStringLiteral("app_id")));
}

void SettingsModel::deviceSaveStart(SettingsCallback cb) {
    // A call without callback leaves a waiting one in place: the start-up's must survive the
    // periodic fetch while its request is pending.
    if (cb) settingsCb_ = std::move(cb);
    if (app) DeviceServices::current().setLatestAppStart(timekeeping::Clock::instance().now());
    Config* config = Config::getInstance();
    if (ensureAppId()) {
        if (app) DeviceServices::current().setFirstStart(true);
        // Until the server's answer is in, every start of this installation is still its first.
        setSetting(QStringLiteral("app_init"), REGISTRATION_PENDING);
        if (variables_)
            variables_->setVariableValue(QStringLiteral("os"), config->os() == QLatin1String("ios")
                                                                   ? QStringLiteral("ios")
                                                                   : QStringLiteral("android"));
    }
    sendSaveInfo();
}

void SettingsModel::sendSaveInfo() {
    // Our own request is in flight: its answer is the one stored and handed to the slot.
    if (requestPending_) return;
    if (con && con->isPending(mainPath())) {
        // The path is held by the request of a store that a reload dropped; its answer goes
        // nowhere. A waiting callback is served by a request of our own once the path is free.
        if (!settingsCb_ || pathWaitTimer_.active()) return;
        pathWaitTimer_.start(250, [this] {
            if (settingsCb_) sendSaveInfo();
        });
        return;
    }
    Config* config = Config::getInstance();
    const bool firstStart = app && DeviceServices::current().isFirstStart();
    const QJsonObject data{{"app_id", getSettingString(QStringLiteral("app_id"))},
                           {"firstStart", firstStart},
                           {"os", config->os()},
                           {"language", config->device_lang()},
                           {"device_string", config->device_string()},
                           {"push_id", getSettingString(QStringLiteral("push_id"))}};
    requestPending_ = true;
    requestFirstStart_ = firstStart;
    QPointer<SettingsModel> self(this);
    startUpdate(
        [self](const QJsonObject& answer) {
            if (self) self->deviceSaveFinish(answer);
        },
        data, QString());
}

bool SettingsModel::isCurrentStore() const {
    return Start::activeSettings() == this;
}

void SettingsModel::deviceSaveFinish(const QJsonObject& answer) {
    requestPending_ = false;
    const bool firstStart = std::exchange(requestFirstStart_, false);
    SettingsCallback cb = std::move(settingsCb_);
    settingsCb_ = nullptr;
    if (answer.contains(QStringLiteral("con_error"))) {
        // Each failure tries once more on its own, five minutes later; the timer goes with the store.
        timekeeping::Clock::instance().singleShot(
            SETTINGS_RETRY_MS, [this] { deviceSaveStart(); }, this);
        if (cb) cb(std::nullopt);
        return;
    }
    const QJsonValue flag = answer.value(QStringLiteral("success"));
    const bool success = !(flag == QJsonValue(false) || flag == QJsonValue(0));
    if (!success) {
        if (cb) cb(std::nullopt);
        return;
    }
    // A store that is no longer the start's holds an old copy of the row: it writes nothing.
    if (isCurrentStore()) {
        // The server knows the installation now: later requests are no first start, and the
        // start values have had their one answer.
        if (isRegistrationPending()) setSetting(QStringLiteral("app_init"), REGISTERED, false);
        saveSettings(answer, firstStart);
        if (app) DeviceServices::current().setFirstStart(false);
    }
    if (cb) cb(answer);
}

const QStringList& SettingsModel::serverSettingKeys() {
    static const QStringList keys = {"turns_buy_amount",
                                     "turns_buy_price",
                                     "ads_ironsource_active",
                                     "timeout_settings",
                                     "timeout_lifecd",
                                     "ad_double_rewards",
                                     "bonusturns_active",
                                     "bonusturns_amount",
                                     "ad_starunlock",
                                     "share_heart_reward",
                                     "share_heart_whatsapp_reward",
                                     "ad_duze_limit",
                                     "ad_duze",
                                     "backgroundload",
                                     "testerlink_headline",
                                     "testerlink_text",
                                     "testerlink_url",
                                     "testerlink_desc",
                                     "turns_adview",
                                     "turns_adview_limit",
                                     "bannerads_active",
                                     "bannerads_node_first",
                                     "bannerads_node_interval",
                                     "adunit_ios",
                                     "adunit_android",
                                     "adunit_banner_ios",
                                     "adunit_banner_android",
                                     "ad_duze_noad",
                                     "ask_idfa",
                                     "interstitial_timeout",
                                     "bgloadsortpreload",
                                     "minigames_harder",
                                     "win_doublerewards_new",
                                     "stats_backgroundloads"};
    return keys;
}

namespace {

// A text setting of the answer as the row keeps it (a number the server sends there is kept in its
// whole form); null, a missing key, lists and records give none, which leaves the setting as it is.
QVariant rowValue(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Double: {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15) return QVariant(qint64(d));
        return std::isfinite(d) ? QVariant(d) : QVariant();
    }
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return QVariant();
    }
}

// A numeric setting of the answer through the one checked conversion: none, with a log line, for
// a value the row may not hold; none without one for a key the answer lacks or holds as null.
QVariant checkedValue(const QJsonObject& answer, const QString& key, qint64 scale = 1) {
    const QJsonValue v = answer.value(key);
    if (v.isNull() || v.isUndefined()) return QVariant();
    const std::optional<qint64> number =
        SettingBounds::checked(key, v.toVariant(), QStringLiteral("devices/saveInfo"), scale);
    return number ? QVariant(*number) : QVariant();
}

} // namespace

void SettingsModel::saveSettings(const QJsonObject& answer, bool startValues) {
    // 1. Start values, only while the row has none yet and only for a first start. Both are
    // checked whether or not they apply, so a bad one is always in the log.
    const QVariant start = checkedValue(answer, QStringLiteral("premium_currency_start"));
    const QVariant lifes = checkedValue(answer, QStringLiteral("lifes_start"));
    if (startValues && getSettingInt(QStringLiteral("premium_currency_init")) == 0 && start.isValid() &&
        start.toLongLong() > 0) {
        setSetting(QStringLiteral("premium_currency_init"), start, false);
        setSetting(QStringLiteral("currency"), start, false);
        setSetting(QStringLiteral("lifes"), lifes, false);
        setSetting(QStringLiteral("lifes_max"), lifes, false);
        if (app) EconomyCalls::current().dispatchCurrencyChange();
    }
    // 2. and 3. The test group and the server's switches, periods and prices.
    setSetting(QStringLiteral("abtest_id"), checkedValue(answer, QStringLiteral("abtest_id")), false);
    for (const QString& key : serverSettingKeys())
        setSetting(key,
                   SettingBounds::isNumeric(key) ? checkedValue(answer, key) : rowValue(answer.value(key)),
                   false);
    // Seconds on the wire, milliseconds in the row.
    setSetting(QStringLiteral("ads_time_between"),
               checkedValue(answer, QStringLiteral("ads_time_between"), 1000), false);

    // 4. and 5. The lists replace their tables through the models that own them.
    const QJsonValue iaps = answer.value(QStringLiteral("iaps_lifes"));
    if (iaps.isArray()) AppServices::updateIaps(iaps.toArray());
    const QJsonValue episodes = answer.value(QStringLiteral("episodesettings"));
    if (episodes.isArray() && relays_.episodesettingsArrived)
        relays_.episodesettingsArrived(episodes.toArray());

    // 6. One write of the whole row; 7. the lives counter looks again.
    updateAllSettings();
    if (app) EconomyCalls::current().dispatchLifesChange(QStringLiteral("sub"));
}

void SettingsModel::saveEvent(const QJsonObject& payload) {
    startUpdate(nullptr, payload, QStringLiteral("devices/saveEvent"));
    AppServices::trackEvent(payload);
}

void SettingsModel::sendGenderChoice() {
    const std::optional<QString> gender =
        variables_ ? variables_->variableValue(QStringLiteral("geschlecht")) : std::nullopt;
    if (!gender) return;
    startUpdate(nullptr, {{"gender", *gender}}, QStringLiteral("devices/saveGenderchoice"));
}

void SettingsModel::sendOrientation() {
    const std::optional<QString> orientation =
        variables_ ? variables_->variableValue(QStringLiteral("popup_orientierung")) : std::nullopt;
    if (!orientation) return;
    startUpdate(nullptr, {{"orientation", *orientation}}, QStringLiteral("devices/saveOrientation"));
}

void SettingsModel::fetchLifeCd(NetworkCallback cb) {
    const bool inFlight = !lifeCdWaiting_.isEmpty();
    lifeCdWaiting_.append(std::move(cb));
    // Our request is on its way: this caller hears its answer too.
    if (!inFlight) sendLifeCd();
}

void SettingsModel::sendLifeCd() {
    const QString path = QStringLiteral("devices/getLifeCd");
    if (con->isPending(path)) {
        // The path is held by the request of a store that a reload dropped; its answer goes
        // nowhere. Ours goes out once the path is free.
        if (!lifeCdPathTimer_.active()) lifeCdPathTimer_.start(250, [this] { sendLifeCd(); });
        return;
    }
    QPointer<SettingsModel> self(this);
    startUpdate(
        [self](const QJsonObject& answer) {
            if (!self) return;
            for (const NetworkCallback& one : std::exchange(self->lifeCdWaiting_, {}))
                if (one) one(answer);
        },
        {{"cd_start", false},
         {"current_lifes", getSettingInt(QStringLiteral("lifes"))},
         {"lifes_max", getSettingInt(QStringLiteral("lifes_max"))}},
        path);
}

void SettingsModel::saveLifeUsed(NetworkCallback cb, int max_lifes, int current_lifes) {
    // A report of its own for every life: the server client sends them one after another, and
    // each answer goes to the call that made it.
    startUpdate(std::move(cb),
                {{"cd_start", current_lifes == max_lifes},
                 {"current_lifes", current_lifes},
                 {"lifes_max", max_lifes}},
                QStringLiteral("devices/lifeUsed"));
}

void SettingsModel::sendStatsBackgroundloads(const QJsonObject& data, NetworkCallback cb) {
    statsCounter_ += 1;
    if (statsCounter_ % 2 == 1) return;
    if (getSettingInt(QStringLiteral("stats_backgroundloads")) != 1) return;
    statsCounter_ = 0;
    startUpdate(std::move(cb), data, QStringLiteral("stats/saveStatsBackgroundloads"));
}

QList<DBStatement> SettingsModel::restartStatements(const QList<NodePayload>& nodes, qint64 currency,
                                                    qint64 premiumCurrencyInit, QList<NodePayload>* changed) {
    const QVariant none;
    QList<DBStatement> s;
    s << DBStatement{"UPDATE chapters SET group_dynamic_id = ?, is_active = is_active_default, "
                     "activationcode_active = ?",
                     {none, 0}};
    s << DBStatement{
        "UPDATE chat_types SET like_1 = ?, like_2 = ?, like_3 = ?, like_4 = ?, like_5 = ?, "
        "gallery_unlocked = ?, note = note_default, online_status_list = online_status_list_default, "
        "online_status = online_status_default, offline_text = offline_text_default, "
        "active = active_default, is_available = active_default, relationship = relationship_default",
        {none, none, none, none, none, 0}};
    s << DBStatement{"UPDATE gamecategories SET reward_received = ?, active = ?, goal = ?, unlocked = ?, "
                     "node_id = ?, cost_skip = cost_skip_default",
                     {0, 0, 0, 0, 0}};
    s << DBStatement{"UPDATE gamelevels SET popup_shown = ?, stars_earned = ?, unlock_tries = ?", {0, 0, 0}};
    s << DBStatement{"DELETE FROM media", {}};
    s << DBStatement{"DELETE FROM phonecalls", {}};
    s << DBStatement{"DELETE FROM diarynotes", {}};
    s << DBStatement{"DELETE FROM chapter_group_dynamic", {}};
    s << DBStatement{"UPDATE nodes SET clicks = ?, type = type_default", {0}};
    s << DBStatement{"UPDATE nodes SET status = ?, sort = ?, date_start = ?, date_delay = ?, read = ?",
                     {"closed", 0, -1, -1, 0}};
    s << DBStatement{"UPDATE nodes SET status = ? WHERE id = ?", {"start", Config::FIRST_NODE}};
    s << DBStatement{"UPDATE tutorials SET status = ? WHERE kind <> ?", {0, "rate_game"}};
    s << DBStatement{"UPDATE variables SET value = value_default WHERE keep_on_restart <> ?", {1}};
    s << DBStatement{
        "UPDATE settings SET minigame_videohint = ?, bgsound = ?, language = ?, node_time = ?, "
        "genderchoice = ?, minigame_latestresult = ?, dicegame_active = ?, dicegame_playerpos = ?, "
        "activationcode_call = ?, puzzleriddle = ?, skip_delays = ?, "
        "share_heart_whatsapp_finished = ?, share_heart_finished = ?, moerder_choice_latest = ?, "
        "moerder_choice_active = ?, moerder_tipp_current = ?, lifes_cd = ?, latest_ad = ?, "
        "lifes = lifes_max, node_sort = ?, current_day = ?, current_chatkind = ?, game_playing = ?, "
        "latest_adtype = ?",
        {0, "", "", "", 0, "", 0, 1, none, none, 0, 0, 0, 0, 0, "", 0, 0, 1, 1, 0, 0, ""}};
    for (const char* type : {"key", "block", "bomb"})
        s << DBStatement{"UPDATE gameboosts SET amount = ? WHERE type = ?", {0, QString::fromLatin1(type)}};
    s << DBStatement{"UPDATE galleries SET is_available = ? WHERE is_available_default = ?", {0, 0}};
    s << DBStatement{"UPDATE chat_types SET avatar = avatar_default", {}};

    // Nodes that a story branch gave another text keep the old one in *_old: it goes back.
    static const std::pair<const char*, const char*> pairs[] = {{"text_id_old", "text_id"},
                                                                {"text_smiley_old", "text_smiley"},
                                                                {"text_smileycount_old", "text_smileycount"}};
    for (const NodePayload& node : nodes) {
        QJsonObject payload = node.payload;
        bool moved = false;
        for (const auto& [oldKey, key] : pairs) {
            const QJsonValue old = payload.value(QLatin1String(oldKey));
            const bool set =
                (old.isString() && !old.toString().isEmpty() && old.toString() != QLatin1String("0")) ||
                (old.isDouble() && old.toDouble() != 0) || old.isArray() || old.isObject() ||
                (old.isBool() && old.toBool());
            if (!set) continue;
            payload.insert(QLatin1String(key), old);
            payload.insert(QLatin1String(oldKey), QJsonValue::Null);
            moved = true;
        }
        if (!moved) continue;
        s << DBStatement{
            "UPDATE nodes SET payload = ? WHERE id = ?",
            {QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact)), node.nodeId}};
        if (changed) changed->append({node.nodeId, payload});
    }

    if (currency <= premiumCurrencyInit)
        s << DBStatement{"UPDATE settings SET currency = ?", {premiumCurrencyInit}};
    return s;
}

void SettingsModel::restartGame() {
    if (restartRunning_) return;
    restartRunning_ = true;
    AppServices::startLoading();
    if (relays_.holdStory) relays_.holdStory();

    QList<NodePayload> changed;
    const QList<DBStatement> statements =
        restartStatements(relays_.storyPayloads ? relays_.storyPayloads() : QList<NodePayload>{},
                          getSettingInt(QStringLiteral("currency")),
                          getSettingInt(QStringLiteral("premium_currency_init")), &changed);
    QPointer<SettingsModel> self(this);
    DBConnection::getInstance()->transaction(statements, [self, changed](bool committed) {
        if (self) self->restartFinished(committed, changed);
    });
}

void SettingsModel::restartFinished(bool committed, const QList<NodePayload>& changed) {
    restartRunning_ = false;
    if (!committed) {
        // Nothing of the restart stayed in the database: the game goes on as it was.
        if (relays_.resumeStory) relays_.resumeStory();
        const QSet<QString> held = std::exchange(heldWrites_, {});
        for (const QString& key : held)
            updateSetting(key, settings_.value(key));
        AppServices::stopLoading();
        platform::trace(QStringLiteral("error"), QStringLiteral("restartGame"),
                        {{"message", "the restart's transaction rolled back"}});
        AppServices::showErrorPopup();
        return;
    }
    heldWrites_.clear();
    if (relays_.storyWasReset) relays_.storyWasReset(changed);
    saveEvent({{"kind", "game_reset"}});
    AppServices::reload();
}
