/*
 * Turns the running game into a JSON record for the server and turns such a record back into
 * database rows. Saving reads the live models through buildRecord and posts the result; a manual
 * save answered with a code then empties the currency on this device. Applying goes the other way
 * in steps that must keep their order: fetch the record by code, check it against the ids this
 * game knows, build a list of statements, run them as one transaction, tell the server the
 * outcome, then reload. Both directions lean on the tables in the anonymous namespace, which fix
 * the lists, columns and value kinds a record may carry. Callbacks that touch the model hold it
 * through a QPointer, because an answer may arrive after it is gone.
 */
#include "storyview/SavegamesModel.h"
#include "core/hub/EconomyCalls.h"

#include "contacts/MediaModel.h"
#include "core/Config.h"
#include "core/Log.h"
#include "core/Start.h"
#include "data/AppServices.h"
#include "data/Network.h"
#include "data/SettingBounds.h"
#include "data/SettingsModel.h"
#include "frame/ThemesModel.h"
#include "minigame/GameboostsModel.h"
#include "minigame/GamecategoriesModel.h"
#include "minigame/GamelevelsModel.h"
#include "platform/Trace.h"
#include "story/ChaptersModel.h"
#include "story/ChatTypesModel.h"
#include "story/NodesModel.h"
#include "story/TutorialsModel.h"
#include "story/VariablesModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <cmath>

namespace {

// An invalid or null QVariant becomes JSON null, so an unset column still appears in the record
// under its name and reads back as NULL instead of as a missing field.
QJsonValue jsonOf(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QJsonValue::Null;
    return QJsonValue::fromVariant(v);
}

// The kinds of value a restored field may hold.
enum class Kind {
    Int,  // a whole number (a number or digits; null reads as the column's reset)
    Text, // a text (a number is taken as its digits), or null
    Flag, // anything: true, 1 and "1" count as 1, everything else as 0
};

// The name is both the JSON key and the column name, and it is pasted into the SQL text unbound,
// so it has to stay a literal from the table below.
struct Field {
    const char* name;
    Kind kind;
};

// One list of the record: where it goes and which fields its entries carry (all of them are
// written; the id is the row's key). Column names come from here, never from the record.
struct ListSpec {
    // The key in the record and the table name differ for chatTypes, stored in chat_types; lookups
    // go by key and the SQL uses table.
    const char* key;
    const char* table;
    QList<Field> fields;
    const char* reset; // the statement run first when the list is there, or null
};

// The order here is the order in which the statements run. A list with a reset replaces the whole
// state of its table: rows the record leaves out end up at their reset values. Tutorials,
// gameboosts and themes have no reset, so a row their list does not name keeps what it has on this
// device. A new field must be added here to be restored, and usually to the reset and to
// buildRecord as well.
const QList<ListSpec>& lists() {
    static const QList<ListSpec> specs = {
        {"variables",
         "variables",
         {{"id", Kind::Int}, {"value", Kind::Text}},
         "UPDATE variables SET value = value_default"},
        {"tutorials", "tutorials", {{"id", Kind::Int}, {"status", Kind::Int}}, nullptr},
        {"gamelevels",
         "gamelevels",
         {{"id", Kind::Int},
          {"stars_earned", Kind::Int},
          {"popup_shown", Kind::Int},
          {"unlock_tries", Kind::Int},
          {"bonusturns", Kind::Int}},
         "UPDATE gamelevels SET stars_earned = 0, popup_shown = 0, unlock_tries = 0, bonusturns = 0"},
        {"gamecategories",
         "gamecategories",
         {{"id", Kind::Int},
          {"active", Kind::Int},
          {"unlocked", Kind::Int},
          {"goal", Kind::Int},
          {"node_id", Kind::Int},
          {"reward_received", Kind::Int}},
         "UPDATE gamecategories SET active = 0, unlocked = 0, goal = 0, node_id = 0, reward_received = 0"},
        {"gameboosts", "gameboosts", {{"id", Kind::Int}, {"amount", Kind::Int}}, nullptr},
        {"chatTypes",
         "chat_types",
         {{"id", Kind::Int},
          {"active", Kind::Int},
          {"is_available", Kind::Int},
          {"online_status", Kind::Int},
          {"online_status_list", Kind::Int},
          {"relationship", Kind::Int},
          {"gallery_unlocked", Kind::Int},
          {"like_1", Kind::Text},
          {"like_2", Kind::Text},
          {"like_3", Kind::Text},
          {"like_4", Kind::Text},
          {"like_5", Kind::Text}},
         "UPDATE chat_types SET active = active_default, is_available = 0, online_status = 0, "
         "online_status_list = online_status_list_default, relationship = relationship_default, "
         "gallery_unlocked = 0, like_1 = '', like_2 = '', like_3 = '', like_4 = '', like_5 = ''"},
        {"chapters",
         "chapters",
         {{"id", Kind::Int},
          {"chapter_id", Kind::Int},
          {"activationcode", Kind::Text},
          {"activationcode_active", Kind::Int},
          {"is_active", Kind::Int},
          {"online_status", Kind::Int}},
         "UPDATE chapters SET activationcode = '', activationcode_active = 0, is_active = is_active_default, "
         "online_status = 0"},
        {"nodes",
         "nodes",
         {{"id", Kind::Int}, {"status", Kind::Text}, {"sort", Kind::Int}, {"date_start", Kind::Text}},
         "UPDATE nodes SET status = 'closed', sort = 0, date_start = ''"},
        {"media",
         "media",
         {{"id", Kind::Int},
          {"kind", Kind::Text},
          // The text key of the node that collected it ("st_1418"), despite the column's name.
          {"text_id", Kind::Text},
          {"filename", Kind::Text},
          {"filename_preview", Kind::Text},
          {"chat_type_id", Kind::Int},
          {"name_anruf", Kind::Text},
          {"avatar_anruf", Kind::Text},
          {"read", Kind::Int}},
         "DELETE FROM media"},
        {"themes",
         "themes",
         {{"id", Kind::Int},
          {"is_active", Kind::Flag},
          {"available", Kind::Flag},
          {"showinlist", Kind::Flag}},
         nullptr},
    };
    return specs;
}

// The list of that key.
const ListSpec& listSpec(const char* key) {
    for (const ListSpec& spec : lists())
        if (qstrcmp(spec.key, key) == 0) return spec;
    // Reaching this is undefined behaviour, so callers may only pass a literal key that stands in
    // lists().
    Q_UNREACHABLE();
}

// Names every setting a record carries. It is wider than what a restore writes: lifes, language or
// app_version, for example, are recognised here, so they are not reported as passed over, yet
// restoreStatements leaves them out of its UPDATE.
const QStringList& settingsKeys() {
    static const QStringList keys = {"automatic",        "currency",       "node_sort",    "current_day",
                                     "current_chatkind", "activationcode", "lifes",        "lifes_max",
                                     "abtest_id",        "username",       "appupdate_id", "db_version",
                                     "app_version",      "language"};
    return keys;
}

// The statuses a node can be in; anything else in a record is not ours.
const QSet<QString>& nodeStatuses() {
    // A status missing from this set makes restoreStatements refuse the whole record, so a new
    // node status has to be added here before savegames can carry it.
    static const QSet<QString> statuses = {"closed",   "open",   "waiting", "writing",
                                           "finished", "chosen", "start"};
    return statuses;
}

// A value of the kind asked for, as it is bound; nullopt when it is of another kind.
std::optional<QVariant> boundValue(const QJsonValue& v, Kind kind) {
    switch (kind) {
    case Kind::Flag: {
        // QJsonValue's toBool and toString give false and an empty string for other types, so each
        // test simply fails on a foreign type. A flag therefore cannot be refused: null, 2 and the
        // text "true" all give 0.
        const bool one =
            v.toBool() || (v.isDouble() && v.toDouble() == 1) || v.toString() == QLatin1String("1");
        return QVariant(one ? 1 : 0);
    }
    case Kind::Int: {
        if (v.isNull() || v.isUndefined()) return QVariant(); // NULL, as the record holds it
        if (v.isBool()) return QVariant(v.toBool() ? 1 : 0);
        if (v.isDouble()) {
            const double d = v.toDouble();
            // JSON numbers arrive as doubles. 3.0 passes as 3 and 3.5 is refused. The bound of
            // 9e15 lies just under 2^53 (about 9.007e15), up to which a double holds every whole
            // number exactly, and it also keeps the cast to qint64 in range.
            if (d != std::floor(d) || std::abs(d) > 9e15) return std::nullopt;
            return QVariant(qint64(d));
        }
        if (v.isString()) {
            bool ok = false;
            // " 12 " gives 12, while "", "12.0" and "abc" fail the conversion and make the value
            // one of the wrong kind.
            const qint64 n = v.toString().trimmed().toLongLong(&ok);
            if (ok) return QVariant(n);
        }
        return std::nullopt;
    }
    case Kind::Text:
        if (v.isNull() || v.isUndefined()) return QVariant();
        if (v.isString()) return QVariant(v.toString());
        // Sixteen significant digits keep whole numbers in plain form, so 1418 becomes "1418"; the
        // default precision of 6 would turn 1234567 into "1.23457e+06".
        if (v.isDouble()) return QVariant(QString::number(v.toDouble(), 'g', 16));
        return std::nullopt;
    }
    return std::nullopt;
}

// The ids an entry of that list may name, or null where no such check applies. The pointer leads
// into k, so it is valid only as long as the caller's KnownIds lives.
const QSet<int>* knownFor(const QString& key, const SavegamesModel::KnownIds& k) {
    if (key == QLatin1String("variables")) return &k.variables;
    if (key == QLatin1String("tutorials")) return &k.tutorials;
    if (key == QLatin1String("gamelevels")) return &k.gamelevels;
    if (key == QLatin1String("gamecategories")) return &k.gamecategories;
    if (key == QLatin1String("gameboosts")) return &k.gameboosts;
    if (key == QLatin1String("chatTypes")) return &k.chatTypes;
    if (key == QLatin1String("nodes")) return &k.nodes;
    if (key == QLatin1String("themes")) return &k.themes;
    return nullptr; // media rows are new; chapters are checked by their chapter_id
}

} // namespace

// The rows of this query are not looked at; its callback only serves to send INIT once the
// database has answered, and sends nothing if the model has been destroyed by then.
SavegamesModel::SavegamesModel() {
    QPointer<SavegamesModel> self(this);
    DBConnection::getInstance()->query(QStringLiteral("SELECT id FROM settings LIMIT 1"), {},
                                       [self](std::optional<DBRows>) {
                                           if (self) self->dispatchEventWith(INIT);
                                       });
}

// Takes a snapshot from the models in memory, not from the database. The keys and field names must
// match lists() and settingsKeys(), or a restore passes them over. The automatic flag only goes
// into the settings part and changes nothing else in the record.
QJsonObject SavegamesModel::buildRecord(bool automatic) const {
    QJsonObject record;
    const Start& start = Start::current();
    SettingsModel& settings = start.settingsModel();
    QJsonObject s;
    // Four of the keys do not come from the settings row: the automatic flag is the caller's, both
    // versions are constants of this build, and the language is asked of the settings model.
    for (const QString& key : settingsKeys()) {
        if (key == QLatin1String("automatic"))
            s.insert(key, automatic);
        else if (key == QLatin1String("db_version"))
            s.insert(key, Config::VERSION);
        else if (key == QLatin1String("app_version"))
            s.insert(key, Config::APP_VERSION);
        else if (key == QLatin1String("language"))
            s.insert(key, settings.getLangugeString());
        else
            s.insert(key, jsonOf(settings.getSetting(key)));
    }
    record.insert(QStringLiteral("settings"), s);

    // Copies the named columns of each row that take accepts; an empty take accepts every row. A
    // column the row lacks is written as null.
    auto rowsOf = [](const DBRows& rows, const QStringList& fields,
                     const std::function<bool(const DBRow&)>& take) {
        QJsonArray out;
        for (const DBRow& row : rows) {
            if (take && !take(row)) continue;
            QJsonObject o;
            for (const QString& f : fields)
                o.insert(f, jsonOf(row.value(f)));
            out.append(o);
        }
        return out;
    };

    QJsonArray variables;
    for (const Variable& v : start.variablesModel().variables())
        variables.append(QJsonObject{{"id", v.id}, {"value", v.value}});
    record.insert(QStringLiteral("variables"), variables);

    QJsonArray tutorials;
    // Only tutorials with a status above 0 are written. As that list has no reset, applying the
    // record leaves the others as they are on the receiving device.
    for (const Tutorial& t : start.tutorialsModel().tutorials())
        if (t.status > 0) tutorials.append(QJsonObject{{"id", t.id}, {"status", t.status}});
    record.insert(QStringLiteral("tutorials"), tutorials);

    record.insert(QStringLiteral("gamelevels"),
                  rowsOf(start.gamelevelsModel().rows(),
                         {"id", "stars_earned", "popup_shown", "unlock_tries", "bonusturns"},
                         [](const DBRow& r) {
                             return r.value("stars_earned").toInt() > 0 || r.value("bonusturns").toInt() > 0;
                         }));
    record.insert(QStringLiteral("gamecategories"),
                  rowsOf(start.gamecategoriesModel().rows(),
                         {"id", "active", "unlocked", "goal", "node_id", "reward_received"},
                         [](const DBRow& r) {
                             return r.value("unlocked").toInt() > 0 || r.value("reward_received").toInt() > 0;
                         }));
    record.insert(QStringLiteral("gameboosts"), rowsOf(start.gameboostsModel().rows(), {"id", "amount"}, {}));
    QJsonArray chatTypes;
    for (const ChatType& c : start.chatTypesModel().chatTypes()) {
        QJsonObject o;
        // The fields come from the restore's own table, so a column added to the chatTypes entry
        // in lists() is saved without a change here.
        for (const Field& f : listSpec("chatTypes").fields)
            o.insert(QLatin1String(f.name), jsonOf(c.value(QLatin1String(f.name))));
        chatTypes.append(o);
    }
    record.insert(QStringLiteral("chatTypes"), chatTypes);

    QJsonArray chapters;
    // Chapters are written without their row id, so a record made here is matched by chapter_id on
    // restore. An unset activation code goes out as null.
    for (const Chapter& c : start.chaptersModel().chapters())
        chapters.append(
            QJsonObject{{"chapter_id", c.chapter_id},
                        {"activationcode",
                         Chapter::isSet(c.activationcode) ? QJsonValue(c.activationcode) : QJsonValue::Null},
                        {"activationcode_active", c.activationcode_active},
                        {"is_active", c.is_active},
                        {"online_status", c.online_status}});
    record.insert(QStringLiteral("chapters"), chapters);

    QJsonArray nodes;
    for (const Node& n : start.nodesModel().nodes())
        if (n.status != NodeStatus::Closed)
            nodes.append(QJsonObject{
                {"id", n.id}, {"status", n.statusName()}, {"sort", n.sort}, {"date_start", n.date_start}});
    record.insert(QStringLiteral("nodes"), nodes);

    record.insert(QStringLiteral("media"), rowsOf(start.mediaModel().rows(),
                                                  {"id", "kind", "text_id", "filename", "filename_preview",
                                                   "chat_type_id", "name_anruf", "avatar_anruf", "read"},
                                                  {}));

    QJsonArray themes;
    for (const Theme& t : start.themesModel().themes())
        themes.append(QJsonObject{{"id", t.id},
                                  {"is_active", t.is_active},
                                  {"available", t.available},
                                  {"showinlist", t.showinlist}});
    record.insert(QStringLiteral("themes"), themes);
    return record;
}

// All four server calls pass through here. On a path that is already waiting, the callback runs at
// once, before this method returns, so a caller must have its own state ready beforehand.
// Otherwise startUpdate takes the callback over.
void SavegamesModel::request(const QString& path, const QJsonObject& data, AnswerCallback cb) {
    if (!con) con = Network::getInstance();
    if (con->isPending(path)) {
        // The client sends no second request to a waiting path and would never answer this
        // one; its caller hears a failure now instead of silence.
        if (cb) cb(QJsonObject{{"success", false}, {"con_error", CON_ERROR_BUSY}});
        return;
    }
    startUpdate(std::move(cb), data, path);
}

void SavegamesModel::saveGame(AnswerCallback cb, bool autoGenerated) {
    // This has to be read before request, which makes the path pending itself. A save that finds
    // another one under way must neither start the loading display nor run saveAnswered, since
    // that would stop the display and report a change on behalf of the save still waiting.
    const bool busy = (con ? con : Network::getInstance())->isPending(URL_SAVE);
    if (!autoGenerated && !busy) AppServices::startLoading();
    QPointer<SavegamesModel> self(this);
    // Each save keeps its own callback, so two saves in flight each hear their own answer.
    request(URL_SAVE, QJsonObject{{"savegame_data", buildRecord(autoGenerated)}},
            [self, autoGenerated, cb, busy](const QJsonObject& answer) {
                // The refused save only passes the CON_ERROR_BUSY answer on to its own caller.
                if (busy) {
                    if (cb) cb(answer);
                    return;
                }
                if (self)
                    self->saveAnswered(answer, autoGenerated, cb);
                else if (cb)
                    cb(answer);
            });
}

// An automatic save ends with its callback: no popup, no event, and the currency stays. A manual
// one always stops the loading display, sends SAVEGAME_CHANGED and then calls back, whether or not
// the save succeeded.
void SavegamesModel::saveAnswered(const QJsonObject& answer, bool automatic, const AnswerCallback& cb) {
    if (automatic) {
        if (cb) cb(answer);
        return;
    }
    const bool success =
        answer.value(QStringLiteral("success")).toBool() && !answer.contains(QStringLiteral("con_error"));
    const QString message = answer.value(QStringLiteral("message")).toString();
    // Going through QVariant accepts the code as text or as a number; a missing or null one
    // becomes the empty string, which counts as no code.
    const QString token = answer.value(QStringLiteral("savegame_token")).toVariant().toString();
    if (success && !token.isEmpty()) {
        // The currency now lives in the savegame; only a save the server holds under a code
        // may take it from this device.
        SettingsModel& settings = Start::current().settingsModel();
        // The record was built before the request went out, so it already holds the old amount:
        // with 50 on the device the savegame keeps 50 and the device drops to 0. Clearing the
        // amount any earlier would save a 0.
        settings.setSetting(QStringLiteral("currency"), 0);
        if (app) EconomyCalls::current().dispatchCurrencyChange();
        settings.saveEvent(QJsonObject{{"kind", "savegame_generated"}});
    } else if (!success && !message.isEmpty()) {
        AppServices::showInfoPopup(message); // as the server wrote it
    } else if (success) {
        platform::trace(QStringLiteral("error"), QStringLiteral("savegame"),
                        {{"message", "the server stored the savegame without a code"}});
    }
    AppServices::stopLoading();
    dispatchEventWith(SAVEGAME_CHANGED);
    if (cb) cb(answer);
}

// The callback hears the server's answer, not the outcome of the restore, which is still to come
// at that moment.
void SavegamesModel::applySavegame(const QString& code, AnswerCallback cb) {
    AppServices::startLoading();
    const QString language = Start::current().settingsModel().getLangugeString();
    QPointer<SavegamesModel> self(this);
    request(URL_APPLY, QJsonObject{{"savegame_token", code}, {"language", language}},
            [self, cb](const QJsonObject& answer) {
                // The callback runs first and self is tested after it, so a callback that destroys
                // the model still ends with the loading display stopped.
                if (cb) cb(answer);
                if (self)
                    self->applyAnswered(answer);
                else
                    AppServices::stopLoading();
            });
}

// Collects the ids of the content this game has loaded, for restoreStatements to match a record
// against.
SavegamesModel::KnownIds SavegamesModel::knownIds() const {
    KnownIds k;
    const Start& start = Start::current();
    for (const Variable& v : start.variablesModel().variables())
        k.variables << v.id;
    for (const Tutorial& t : start.tutorialsModel().tutorials())
        k.tutorials << t.id;
    auto ids = [](const DBRows& rows, QSet<int>& into) {
        for (const DBRow& r : rows)
            into << r.value(QStringLiteral("id")).toInt();
    };
    ids(start.gamelevelsModel().rows(), k.gamelevels);
    ids(start.gamecategoriesModel().rows(), k.gamecategories);
    ids(start.gameboostsModel().rows(), k.gameboosts);
    for (const ChatType& c : start.chatTypesModel().chatTypes())
        k.chatTypes << c.value(QStringLiteral("id")).toInt();
    for (const Chapter& c : start.chaptersModel().chapters()) {
        // Chapters need both sets, because an entry may name its chapter by row id or by
        // chapter_id.
        k.chapterIds << c.chapter_id;
        k.chapterRowIds << c.id;
    }
    for (const Node& n : start.nodesModel().nodes())
        k.nodes << n.id;
    for (const Theme& t : start.themesModel().themes())
        k.themes << t.id;
    return k;
}

// Only builds the statements and runs none. Unknown names and ids are noted in skipped and passed
// over, while a wrong shape or kind of value refuses the record as a whole: error is set, nullopt
// returned and everything collected so far dropped. Both pointers may be null. The order of the
// result matters, since each reset must run before the rows of its list.
std::optional<QList<DBStatement>> SavegamesModel::restoreStatements(const QJsonObject& record,
                                                                    const KnownIds& known, QString* error,
                                                                    QStringList* skipped) {
    auto refuse = [error](const QString& why) -> std::optional<QList<DBStatement>> {
        if (error) *error = why;
        return std::nullopt;
    };
    // A savegame from a device with newer content may name lists, fields and rows this game
    // does not have: those are passed over, and the rest of the game comes across.
    auto skip = [skipped](const QString& what) {
        if (skipped) *skipped << what;
    };
    QSet<QString> allowed{QStringLiteral("settings")};
    for (const ListSpec& spec : lists())
        allowed << QLatin1String(spec.key);
    for (auto it = record.begin(); it != record.end(); ++it)
        if (!allowed.contains(it.key())) skip(QStringLiteral("the list %1").arg(it.key()));
    const QJsonValue settingsValue = record.value(QStringLiteral("settings"));
    // Checked before the lists, because the settings UPDATE at the end is always written and would
    // otherwise have nothing to read from.
    if (!settingsValue.isObject()) return refuse(QStringLiteral("the record has no settings"));

    QList<DBStatement> out;
    for (const ListSpec& spec : lists()) {
        const QJsonValue listValue = record.value(QLatin1String(spec.key));
        // A missing or null list also skips the reset. An empty list does not: "nodes": [] closes
        // every node, while a record without "nodes" leaves them alone.
        if (listValue.isUndefined() || listValue.isNull()) continue; // the table stays as it is
        if (!listValue.isArray()) return refuse(QStringLiteral("%1 is not a list").arg(spec.key));
        if (spec.reset) out << DBStatement{QLatin1String(spec.reset), {}};
        const QString key = QLatin1String(spec.key);
        const QSet<int>* ids = knownFor(key, known);
        for (const QJsonValue& entryValue : listValue.toArray()) {
            if (!entryValue.isObject())
                return refuse(QStringLiteral("%1 holds an entry that is no record").arg(key));
            const QJsonObject entry = entryValue.toObject();
            QHash<QString, QVariant> values;
            for (auto it = entry.begin(); it != entry.end(); ++it) {
                const auto field = std::find_if(spec.fields.begin(), spec.fields.end(), [&](const Field& f) {
                    return it.key() == QLatin1String(f.name);
                });
                if (field == spec.fields.end()) {
                    skip(QStringLiteral("the field %1.%2").arg(key, it.key()));
                    continue;
                }
                // The value is checked even if the entry is later skipped for an unknown id, so a
                // wrong kind in any known field refuses the record.
                const std::optional<QVariant> v = boundValue(it.value(), field->kind);
                if (!v)
                    return refuse(QStringLiteral("%1.%2 holds a value of the wrong kind").arg(key, it.key()));
                values.insert(it.key(), *v);
            }
            const bool isChapter = key == QLatin1String("chapters");
            const bool isMedia = key == QLatin1String("media");
            // Looking up a field the entry lacks gives an invalid QVariant, so the tests below
            // treat a missing id and a null id alike.
            const QVariant id = values.value(QStringLiteral("id"));
            if (isChapter) {
                const QVariant chapterId = values.value(QStringLiteral("chapter_id"));
                // A row id takes precedence over chapter_id: when both are there, only the row id
                // is checked and used in the WHERE.
                if (id.isValid() && !id.isNull()) {
                    if (!known.chapterRowIds.contains(id.toInt())) {
                        skip(QStringLiteral("the chapter row %1").arg(id.toInt()));
                        continue;
                    }
                } else if (!chapterId.isValid() || chapterId.isNull()) {
                    return refuse(QStringLiteral("chapters holds an entry without id or chapter_id"));
                } else if (!known.chapterIds.contains(chapterId.toInt())) {
                    skip(QStringLiteral("the chapter %1").arg(chapterId.toInt()));
                    continue;
                }
            } else if (!id.isValid() || id.isNull()) {
                return refuse(QStringLiteral("%1 holds an entry without id").arg(key));
            } else if (ids && !ids->contains(id.toInt())) {
                skip(QStringLiteral("%1 id %2").arg(key).arg(id.toInt()));
                continue;
            }
            // This comes after the id check, so an odd status on a node this game lacks is merely
            // skipped. A missing or null status reads as the empty string, which is not in the
            // set, so every known node in the list must carry a status.
            if (key == QLatin1String("nodes") &&
                !nodeStatuses().contains(values.value(QStringLiteral("status")).toString()))
                return refuse(QStringLiteral("node %1 has an unknown status").arg(id.toInt()));

            if (isMedia) {
                QStringList columns, marks;
                QVariantList bound;
                // All columns of the spec are named, in one order for names, marks and values; a
                // field the entry lacks is bound as NULL.
                for (const Field& f : spec.fields) {
                    columns << QLatin1String(f.name);
                    marks << QStringLiteral("?");
                    bound << values.value(QLatin1String(f.name));
                }
                out << DBStatement{
                    QStringLiteral("INSERT INTO media (%1) VALUES (%2)")
                        .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                    bound};
                // Media rows were deleted by the reset, so they are inserted, and the UPDATE built
                // below does not apply to them.
                continue;
            }
            QStringList sets;
            QVariantList bound;
            // For the nodes entry {"id": 7, "status": "open", "sort": 3} this gives "UPDATE nodes
            // SET status = ?, sort = ? WHERE id = ?" with open, 3 and 7 bound; date_start is
            // absent and stays at the empty text of the reset.
            for (const Field& f : spec.fields) {
                const QString name = QLatin1String(f.name);
                if (name == QLatin1String("id") || (isChapter && name == QLatin1String("chapter_id")))
                    continue;
                if (!values.contains(name)) continue; // a field the entry lacks keeps its reset value
                sets << name + QStringLiteral(" = ?");
                bound << values.value(name);
            }
            // An entry with nothing but its key would leave the SET clause empty, which is not
            // valid SQL.
            if (sets.isEmpty()) continue;
            if (isChapter && (!id.isValid() || id.isNull())) {
                // The marks are filled by position, so the key has to be bound last, after all the
                // SET values.
                bound << values.value(QStringLiteral("chapter_id"));
                out << DBStatement{QStringLiteral("UPDATE chapters SET %1 WHERE chapter_id = ?")
                                       .arg(sets.join(QStringLiteral(", "))),
                                   bound};
            } else {
                // The id is used as bound by boundValue, so "7" in the record finds row 7 as well.
                bound << id;
                out << DBStatement{QStringLiteral("UPDATE %1 SET %2 WHERE id = ?")
                                       .arg(QLatin1String(spec.table), sets.join(QStringLiteral(", "))),
                                   bound};
            }
        }
    }

    // The settings row, always.
    const QJsonObject s = settingsValue.toObject();
    // Only reports names nobody here knows; the values written are picked by the list below,
    // whatever else the record holds.
    for (auto it = s.begin(); it != s.end(); ++it)
        if (!settingsKeys().contains(it.key())) skip(QStringLiteral("the setting %1").arg(it.key()));
    struct SettingField {
        const char* name;
        Kind kind;
    };
    // The settings a savegame may change. The names are literals, as they are joined into the SQL
    // text.
    const QList<SettingField> restored = {{"username", Kind::Text},        {"currency", Kind::Int},
                                          {"node_sort", Kind::Int},        {"current_day", Kind::Int},
                                          {"current_chatkind", Kind::Int}, {"activationcode", Kind::Text},
                                          {"abtest_id", Kind::Int},        {"appupdate_id", Kind::Int}};
    QStringList sets;
    QVariantList bound;
    for (const SettingField& f : restored) {
        // A missing setting reads as null here and is still written, unlike a missing field in a
        // list entry: a record without a username sets that column to NULL.
        const std::optional<QVariant> v = boundValue(s.value(QLatin1String(f.name)), f.kind);
        if (!v) return refuse(QStringLiteral("settings.%1 holds a value of the wrong kind").arg(f.name));
        QVariant value = *v;
        // The currency is the exception to that rule, with null becoming 0, and the 0 then passes
        // through the bounds check below like any other amount.
        if (QLatin1String(f.name) == QLatin1String("currency") && value.isNull()) value = 0;
        // The counters and ids the server keeps go through the same check as its settings answer.
        if (SettingBounds::isNumeric(QLatin1String(f.name)) && !value.isNull()) {
            const std::optional<qint64> checked =
                SettingBounds::checked(QLatin1String(f.name), value, QStringLiteral("savegames/apply"));
            if (!checked) return refuse(QStringLiteral("settings.%1 holds a value out of range").arg(f.name));
            value = *checked;
        }
        sets << QLatin1String(f.name) + QStringLiteral(" = ?");
        bound << value;
    }
    // There is no WHERE, so the values go to every row of settings. The SET clause cannot be
    // empty, since each field of the fixed list adds one part or refuses the record.
    out << DBStatement{QStringLiteral("UPDATE settings SET ") + sets.join(QStringLiteral(", ")), bound};
    return out;
}

// Every early return must stop the loading display that applySavegame started; past the last of
// them, the transaction's callback and the confirmation take that over.
void SavegamesModel::applyAnswered(const QJsonObject& answer) {
    const bool success =
        answer.value(QStringLiteral("success")).toBool() && !answer.contains(QStringLiteral("con_error"));
    const QString message = answer.value(QStringLiteral("message")).toString();
    if (!success && !message.isEmpty()) {
        AppServices::stopLoading();
        AppServices::showInfoPopupKey(message);
        return;
    }
    // Kept in a member because restoreFinished needs it after the transaction. A missing id
    // becomes 0.
    savegameId_ = answer.value(QStringLiteral("savegame_id")).toVariant().toInt();
    const QJsonValue data = answer.value(QStringLiteral("savegame_data"));
    QJsonObject record;
    if (data.isObject())
        record = data.toObject();
    else if (data.isString()) // a server may hand the record back as the JSON text it was sent as
        record = QJsonDocument::fromJson(data.toString().toUtf8()).object();
    if (!success || record.isEmpty()) {
        AppServices::stopLoading();
        AppServices::showInfoPopupKey(QStringLiteral("Spielstand konnte nicht gefunden werden"));
        return;
    }
    QString why;
    QStringList skipped;
    // The ids are read from the models now, before any statement runs, so the check reflects the
    // content this game has loaded.
    const std::optional<QList<DBStatement>> statements =
        restoreStatements(record, knownIds(), &why, &skipped);
    // Logged before the refusal is looked at, so what was passed over can be traced for a refused
    // record too.
    for (const QString& what : std::as_const(skipped)) {
        qCWarning(logStory).noquote() << "savegame: this game has no" << what << "- passed over";
        platform::trace(QStringLiteral("log"), QStringLiteral("savegame"),
                        {{"message", QStringLiteral("passed over ") + what}});
    }
    if (!statements) {
        // Not a record this game wrote: nothing is written, and the player hears it.
        platform::trace(QStringLiteral("error"), QStringLiteral("savegame"), {{"message", why}});
        AppServices::stopLoading();
        AppServices::showInfoPopupKey(QStringLiteral("savegame_invalid"));
        return;
    }
    // The story's own writes wait until the restore has gone through or rolled back.
    NodesModel* nodes = &Start::current().nodesModel();
    // Each hold has to be ended exactly once, which the transaction's callback does on both of its
    // paths. Without the hold, progress of the old game could be written in between the restored
    // rows or over them.
    nodes->holdWrites();
    QPointer<SavegamesModel> self(this);
    QPointer<NodesModel> held(nodes);
    // The statements form one transaction because the resets wipe tables first; a failure halfway
    // would otherwise leave cleared tables behind. The two pointers are guarded apart, since the
    // model and the nodes model may go away independently.
    DBConnection::getInstance()->transaction(*statements, [self, held](bool committed) {
        if (held) {
            // After a commit the waiting writes belong to the game that was just replaced, so they
            // are dropped. After a rollback that game goes on and needs them.
            if (committed)
                held->dropWrites();
            else
                held->releaseWrites();
        }
        if (self)
            self->restoreFinished(committed);
        else
            AppServices::stopLoading();
    });
}

// Reports a commit or a rollback to the server alike, and leaves the loading display up until that
// request is answered.
void SavegamesModel::restoreFinished(bool committed) {
    if (committed) {
        SettingsModel& settings = Start::current().settingsModel();
        settings.saveEvent(
            QJsonObject{{"kind", "savegame_applied"},
                        {"savegame_id", savegameId_},
                        {"currency", settings.getSetting(QStringLiteral("currency")).toDouble()}});
    }
    const int id = savegameId_;
    // The answer's content is ignored: a failed or busy confirmation still leads to the reload,
    // because the database already holds the restored game. The callback captures only the
    // outcome, so it works without the model.
    request(URL_CONFIRM, QJsonObject{{"success", committed}, {"savegame_id", id}},
            [committed](const QJsonObject&) {
                AppServices::stopLoading();
                if (committed) {
                    // The models in memory still stem from before the restore; the reload makes
                    // the game start from the rows just written.
                    AppServices::reload();
                    return;
                }
                // Nothing of the savegame was written: the game goes on as it was, and says so.
                platform::trace(QStringLiteral("error"), QStringLiteral("savegame"),
                                {{"message", "the restore's transaction rolled back"}});
                AppServices::showErrorPopup();
            });
}

// Just forwards the answer: it shows no loading display, no popup and sends no event, so all of
// that is up to the caller.
void SavegamesModel::getActiveCode(AnswerCallback cb) {
    request(URL_GET, QJsonObject{}, std::move(cb));
}

// Whatever the answer, the loading display stops and SAVEGAME_CHANGED goes out before the
// callback; a failure shows a popup only if the server sent a message. The callback is called even
// when the model is gone, and only the event depends on it.
void SavegamesModel::removeActiveCode(AnswerCallback cb) {
    AppServices::startLoading();
    QPointer<SavegamesModel> self(this);
    request(URL_REMOVE, QJsonObject{}, [self, cb](const QJsonObject& answer) {
        const bool success = answer.value(QStringLiteral("success")).toBool();
        const QString message = answer.value(QStringLiteral("message")).toString();
        if (!success && !message.isEmpty()) AppServices::showInfoPopup(message);
        AppServices::stopLoading();
        if (self) self->dispatchEventWith(SAVEGAME_CHANGED);
        if (cb) cb(answer);
    });
}
