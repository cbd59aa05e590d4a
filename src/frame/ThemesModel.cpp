/*
 * Reads the theme rows from the database, parses their descriptions and answers lookups for the
 * views. A load fills the list, tells the listeners, then flattens the active theme into two maps,
 * one of raw values and one of numbers, and announces the change of theme. Themes from the server
 * take the same path: they are written to the table in one transaction and then read back by the
 * same query. The lookups hand out pointers into the list, which the next load invalidates, so
 * callers must not keep them.
 */
#include "frame/ThemesModel.h"
#include "core/Log.h"

#include "core/Hub.h"
#include "data/DBConnection.h"
#include "data/SettingBounds.h"
#include "platform/Trace.h"
#include "platform/display/Sprite.h"
#include "platform/time/Clock.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <cmath>
#include <utility>

namespace {

const QString kLoadSql = QStringLiteral("SELECT * FROM themes ORDER BY sort ASC");

int intOf(const QVariant& v) {
    return v.isNull() ? 0 : v.toInt();
}

// The server sends `is_default` as true/false or as a number.
int flagOf(const QJsonValue& v) {
    if (v.isBool()) return v.toBool() ? 1 : 0;
    // A number or text counts as set when it reads as 1; 2 or "yes" gives 0.
    return v.toVariant().toInt() == 1 ? 1 : 0;
}

// A number the views use as a size or a weight must fit a screen: a font of 1e300 pixels is no
// size at all, one of 1e6 draws every chat text as empty boxes. A description with such a
// number is refused, its key named in the log.
bool refused(int id, const QJsonObject& description) {
    // Flattened first, so a nested number is checked under the same dotted key by which the
    // getters ask for it.
    const QHash<QString, QJsonValue> values = ThemesModel::flatten(description);
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (!SettingBounds::realRangeOf(it.key())) continue;
        double number = 0;
        // What is no number at all reads as the getter's default.
        if (!ThemesModel::readNumber(it.value(), &number)) continue;
        QString why;
        // One number out of range is enough to refuse the whole description. The hash has no fixed
        // order, so with several bad keys the log may name a different one each time.
        if (SettingBounds::convertReal(it.key(), number, &why)) continue;
        qCWarning(logFrame).noquote() << "theme" << id << "is refused: its key" << it.key() << "is" << why;
        platform::trace(QStringLiteral("log"), QStringLiteral("theme refused"),
                        QJsonObject{{"id", id}, {"key", it.key()}, {"message", why}});
        return true;
    }
    return false;
}

Theme themeFromRow(const DBRow& row) {
    Theme t;
    t.id = intOf(row.value(QStringLiteral("id")));
    t.name = row.value(QStringLiteral("name")).toString();
    t.code = row.value(QStringLiteral("code")).toString();
    t.sort = intOf(row.value(QStringLiteral("sort")));
    t.is_active = intOf(row.value(QStringLiteral("is_active")));
    t.is_default = intOf(row.value(QStringLiteral("is_default")));
    t.filename = row.value(QStringLiteral("filename")).toString();
    t.available = intOf(row.value(QStringLiteral("available")));
    t.showinlist = intOf(row.value(QStringLiteral("showinlist")));
    const QByteArray json = row.value(QStringLiteral("description")).toString().toUtf8();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // A blank description passes silently as a theme without values. A JSON array parses well but
    // is no object, so it ends in the warning below, as broken text does.
    if (doc.isObject()) {
        t.description = doc.object();
        // Refused whole, as a broken one is: it has no values.
        if (refused(t.id, t.description)) t.description = QJsonObject();
    } else if (!json.trimmed().isEmpty()) {
        // A broken description gives a theme without values; every getter then answers its default.
        qCWarning(logFrame).noquote()
            << "theme" << t.id << "has a description that is not a JSON object:" << error.errorString();
        platform::trace(QStringLiteral("log"), QStringLiteral("theme description unreadable"),
                        QJsonObject{{"id", t.id}});
    }
    return t;
}

} // namespace

ThemesModel::ThemesModel() {
    loadRows(true);
}

void ThemesModel::loadRows(bool initial) {
    QPointer<ThemesModel> self(this);
    DBConnection::getInstance()->query(kLoadSql, {}, [self, initial](std::optional<DBRows> rows) {
        if (!self) return; // dropped by a reload before the rows came back
        // A query that failed counts as an empty table, so the list ends up empty rather than
        // keeping the earlier rows.
        self->onRowsLoaded(rows.value_or(DBRows{}), initial);
    });
}

void ThemesModel::onRowsLoaded(const DBRows& rows, bool initial) {
    // From here on each Theme pointer handed out earlier is invalid.
    themes_.clear();
    themes_.reserve(rows.size());
    for (const DBRow& row : rows)
        themes_.append(themeFromRow(row));
    // A listener may delete this model during the event, so the guard is asked before another
    // member is touched.
    QPointer<ThemesModel> self(this);
    // The listeners run before the maps are filled from the new rows; code that needs the new
    // colours has to wait for THEME_CHANGED.
    dispatchEventWith(initial ? INIT : UPDATE);
    if (self) loadActiveTheme();
}

void ThemesModel::loadActiveTheme() {
    // With no theme marked active, getActive activates the default one, and setActive calls this
    // method again. That nested call finds the theme marked, so it goes no deeper than one level.
    Theme* active = getActive();
    // Without a theme to use, the values of the previous one stay in the maps.
    if (!active) return;
    values_ = flatten(active->description);
    // Both maps must be rebuilt together: a key found in values_ but not in numbers_ is how the
    // getters tell a wrong value from a missing one.
    numbers_.clear();
    for (auto it = values_.constBegin(); it != values_.constEnd(); ++it)
        if (double number = 0; readNumber(it.value(), &number)) numbers_.insert(it.key(), number);
    // A new theme may lack other keys, so each key may be reported once more.
    complained_.clear();
    if (app) app->sprite().dispatchEventWith(Hub::THEME_CHANGED);
}

QHash<QString, QJsonValue> ThemesModel::flatten(const QJsonObject& description) {
    QHash<QString, QJsonValue> map;
    for (auto it = description.begin(); it != description.end(); ++it) {
        // One level is opened: {"Chat": {"Bubble": "0xFF"}} gives "Chat.Bubble". An object inside
        // a section stays whole as a value, which reads neither as a number nor as a text.
        if (it.value().isObject()) {
            const QJsonObject section = it.value().toObject();
            for (auto member = section.begin(); member != section.end(); ++member)
                map.insert(it.key() + u'.' + member.key(), member.value());
        } else {
            map.insert(it.key(), it.value());
        }
    }
    return map;
}

bool ThemesModel::readNumber(const QJsonValue& value, double* out) {
    if (value.isDouble()) {
        *out = value.toDouble();
        return true;
    }
    // Booleans, null, arrays and objects are no numbers.
    if (!value.isString()) return false;
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) {
        *out = 0;
        return true;
    }
    bool ok = false;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        // "0xFF" gives 255. More than 64 bits of hexadecimal digits overflow, and the value then
        // counts as no number.
        const qulonglong hex = text.mid(2).toULongLong(&ok, 16);
        if (ok) *out = static_cast<double>(hex);
        return ok;
    }
    const double number = text.toDouble(&ok);
    // Qt reads "inf" and "nan" as numbers; they are turned away because getUint could not convert
    // them to an integer.
    if (!ok || !std::isfinite(number)) return false;
    *out = number;
    return true;
}

void ThemesModel::complain(const QString& key, const QString& what) {
    if (complained_.contains(key)) return;
    complained_.insert(key);
    qCWarning(logFrame).noquote() << "theme key" << key << what;
    platform::trace(QStringLiteral("log"), QStringLiteral("theme key ") + what, QJsonObject{{"key", key}});
}

quint32 ThemesModel::getUint(const QString& key) {
    const auto read = numbers_.constFind(key);
    if (read == numbers_.constEnd()) {
        complain(key, values_.contains(key) ? QStringLiteral("is no colour or number")
                                            : QStringLiteral("is missing"));
        return 0;
    }
    const double number = *read;
    // Cut the fraction, then wrap as a 32-bit unsigned value would ("-1" is 0xffffffff).
    const double cut = std::trunc(number);
    // fmod keeps the sign of its first argument, so a negative remainder needs 2^32 added once:
    // 4294967297 becomes 1, and -4294967298 becomes -2 and then 4294967294. The result always fits
    // 32 bits.
    const double wrapped = std::fmod(cut, 4294967296.0);
    return static_cast<quint32>(static_cast<qint64>(wrapped < 0 ? wrapped + 4294967296.0 : wrapped));
}

double ThemesModel::getNumber(const QString& key) {
    const auto read = numbers_.constFind(key);
    if (read == numbers_.constEnd()) {
        complain(key, values_.contains(key) ? QStringLiteral("is no number") : QStringLiteral("is missing"));
        return 1;
    }
    return *read;
}

QString ThemesModel::getFontName(const QString& key) {
    const auto it = values_.constFind(key);
    if (it == values_.constEnd() || !it->isString()) {
        complain(key,
                 it == values_.constEnd() ? QStringLiteral("is missing") : QStringLiteral("is no font name"));
        return QStringLiteral("Lato-Regular");
    }
    return it->toString();
}

QString ThemesModel::getBackground(const QString& key) {
    const auto it = values_.constFind(key);
    if (it == values_.constEnd() || !it->isString()) {
        complain(key, it == values_.constEnd() ? QStringLiteral("is missing")
                                               : QStringLiteral("is no picture name"));
        return QStringLiteral("bg_chat");
    }
    return it->toString();
}

QList<Theme*> ThemesModel::getList() {
    QList<Theme*> list;
    for (Theme& t : themes_)
        if (t.showinlist == 1) list.append(&t);
    return list;
}

Theme* ThemesModel::getActive() {
    for (Theme& t : themes_)
        if (t.is_active == 1) return &t;
    if (themes_.isEmpty()) return nullptr;
    // This makes the lookup more than a read: it can write to the database and send THEME_CHANGED.
    return activateDefault();
}

Theme* ThemesModel::activateDefault() {
    for (Theme& t : themes_)
        if (t.is_default == 1) return setActive(&t);
    return nullptr;
}

Theme* ThemesModel::setActive(Theme* theme) {
    if (!theme) return theme;
    const int id = theme->id; // theme may be one of our own records, changed in the pass
    bool activated = false;
    // Rows are written just where the flag changes. With theme 3 active and 5 chosen, 3 is saved
    // with 0 and 5 with 1, and the others are left alone.
    for (Theme& t : themes_) {
        if (t.id != id) {
            if (t.is_active == 1) {
                t.is_active = 0;
                save(t);
            }
        } else if (!activated && t.is_active != 1) {
            t.is_active = 1;
            save(t);
            activated = true;
        }
    }
    // Choosing the theme that is active already changes nothing, so the maps stay and no event is
    // sent.
    if (activated) loadActiveTheme();
    return theme;
}

Theme* ThemesModel::setAvailable(Theme* theme, int value) {
    if (!theme) return theme;
    // The caller may hold a copy, so the change goes to the model's own record with that id; the
    // caller's object is left as it was unless it is that record.
    Theme* own = getById(theme->id);
    if (!own) return theme;
    own->available = value;
    // Making a theme available also puts it in the chooser; another value does not take it out
    // again.
    if (value == 1) own->showinlist = 1;
    save(*own);
    return theme;
}

Theme* ThemesModel::getById(int id) {
    for (Theme& t : themes_)
        if (t.id == id) return &t;
    return nullptr;
}

Theme* ThemesModel::getByCode(const QString& code) {
    for (Theme& t : themes_)
        if (t.code == code) return &t;
    return nullptr;
}

void ThemesModel::save(const Theme& theme) {
    DBConnection::getInstance()->exec(
        QStringLiteral("UPDATE themes SET is_active = ?, available = ?, showinlist = ? WHERE id = ?"),
        {theme.is_active, theme.available, theme.showinlist, theme.id}, {});
}

void ThemesModel::fetchThemes(std::function<void()> callback, std::function<void()> nothingStored) {
    // A fetch asked for by hand takes the place of the waiting repeat, so the two do not run side
    // by side.
    fetchTimer_.stop();
    fetchCallback_ = std::move(callback);
    QPointer<ThemesModel> self(this);
    startUpdate(
        [self, nothingStored](const QJsonObject& answer) {
            if (!self) return;
            // Worked out before the merge, since the model may be gone once the merge has run its
            // callbacks; nothingStored is the lambda's own copy and does not need the model.
            const bool stores = !answer.value(QStringLiteral("themes")).toArray().isEmpty();
            self->fetchThemesFinished(answer);
            if (!stores && nothingStored) nothingStored();
        },
        QJsonObject{}, QStringLiteral("testthemes/get"), false, false);
}

void ThemesModel::fetchThemesFinished(const QJsonObject& answer) {
    const QJsonArray list = answer.value(QStringLiteral("themes")).toArray();
    if (list.isEmpty()) return;

    QList<DBStatement> statements;
    QSet<int> listed;
    for (const QJsonValue& item : list) {
        const QJsonObject rec = item.toObject();
        const int id = rec.value(QStringLiteral("id")).toVariant().toInt();
        // Noted before the check for refusal below: a refused theme still counts as listed, so its
        // stored row is not deleted at the end.
        listed.insert(id);
        const QVariant name = rec.value(QStringLiteral("name")).toVariant();
        const QJsonValue descValue = rec.value(QStringLiteral("description"));
        const QString description =
            descValue.isString()
                ? descValue.toString()
                : QString::fromUtf8(QJsonDocument(descValue.toObject()).toJson(QJsonDocument::Compact));
        // A refused theme is not stored; one the game has already stays as it is.
        if (refused(id, QJsonDocument::fromJson(description.toUtf8()).object())) continue;
        const int isDefault = flagOf(rec.value(QStringLiteral("is_default")));
        const QVariant code = rec.value(QStringLiteral("code")).toVariant();
        const QVariant filename = rec.value(QStringLiteral("filename")).toVariant();
        const int sort = rec.value(QStringLiteral("sort")).toVariant().toInt();
        const QVariant showinlist = rec.value(QStringLiteral("showinlist")).toVariant();
        // The loaded list stands for the table here. A theme new to it takes the server's value
        // for available once, with the insert; later merges leave that column alone.
        if (getById(id)) {
            // The player's own state (is_active, available) stays as it is here.
            statements.append(
                {QStringLiteral("UPDATE themes SET name = ?, description = ?, is_default = ?, code = ?, "
                                "filename = ?, sort = ?, showinlist = ? WHERE id = ?"),
                 {name, description, isDefault, code, filename, sort, showinlist, id}});
        } else {
            statements.append(
                {QStringLiteral("INSERT INTO themes (id, name, description, is_default, code, filename, "
                                "available, sort, showinlist) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {id, name, description, isDefault, code, filename,
                  rec.value(QStringLiteral("available")).toVariant(), sort, showinlist}});
        }
    }
    // Themes the server no longer lists are removed. With 1, 2 and 3 loaded and an answer of 2, 3
    // and 4, themes 2 and 3 are updated, 4 is inserted and 1 deleted. An empty answer has returned
    // above, so it cannot clear the table.
    for (const Theme& t : themes_)
        if (!listed.contains(t.id))
            statements.append({QStringLiteral("DELETE FROM themes WHERE id = ?"), {t.id}});

    QPointer<ThemesModel> self(this);
    DBConnection::getInstance()->transaction(statements, [self](bool) {
        if (!self) return;
        // Started whatever the outcome of the transaction, so the next try comes in ten minutes.
        // The repeat passes no callbacks.
        self->fetchTimer_.start(FETCH_REPEAT_MS, [model = self.data()] { model->fetchThemes(); });
        // Taken out of the member before the call, so it runs once and may itself start a fetch
        // with a callback of its own.
        const std::function<void()> cb = std::exchange(self->fetchCallback_, {});
        if (cb) cb();
        // The callback may have dropped the model, hence the second check.
        if (self) self->loadRows(false);
    });
}
