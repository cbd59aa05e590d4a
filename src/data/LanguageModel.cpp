#include "data/LanguageModel.h"

#include "app/App.h"
#include "data/SettingsModel.h"
#include "data/VariableStore.h"
#include "platform/time/Clock.h"

#include <QPointer>

namespace {

// Row-id order, and each page starts after the last id of the one before. One row more than a
// page tells whether another page follows.
const QString PAGE_SQL = QStringLiteral("SELECT id, identifier, text, gender FROM texts "
                                        "WHERE language = ? AND text IS NOT NULL AND text <> '' AND id > ? "
                                        "ORDER BY id LIMIT ?");

} // namespace

const QString& LanguageModel::pageSql() {
    return PAGE_SQL;
}

LanguageModel::LanguageModel() {
    readPage(0, true);
}

void LanguageModel::readPage(qint64 afterId, bool firstLoad) {
    SettingsModel* settings = app ? app->settingsModel : nullptr;
    // Before a language is chosen the setting is empty and no row matches.
    const QVariant language = settings ? settings->getSetting(QStringLiteral("language")) : QVariant();
    QPointer<LanguageModel> self(this);
    DBConnection::getInstance()->query(
        pageSql(), {language, afterId, PAGE_SIZE + 1}, [self, firstLoad](std::optional<DBRows> rows) {
            if (!self) return;
            const bool more = rows && rows->size() > PAGE_SIZE;
            if (rows) {
                if (more) rows->removeLast();
                self->enterRows(*rows);
            }
            if (more) {
                const qint64 lastId = rows->last().value(QStringLiteral("id")).toLongLong();
                if (firstLoad) {
                    // The first load lets the event loop breathe between pages.
                    timekeeping::Clock::instance().singleShot(
                        0,
                        [self, lastId] {
                            if (self) self->readPage(lastId, true);
                        },
                        self);
                } else {
                    self->readPage(lastId, false);
                }
                return;
            }
            if (firstLoad) {
                self->dispatchEventWith(INIT);
            } else {
                std::function<void()> cb = std::move(self->reloadCb_);
                self->reloadCb_ = nullptr;
                if (cb) cb();
            }
        });
}

void LanguageModel::enterRows(const DBRows& rows) {
    gender_.clear();
    orientation_.clear();
    entries_.reserve(entries_.size() + rows.size());
    const QString identifierKey = QStringLiteral("identifier");
    const QString textKey = QStringLiteral("text");
    const QString genderKey = QStringLiteral("gender");
    for (const DBRow& row : rows) {
        const QString identifier = row.value(identifierKey).toString();
        const QString gender = row.value(genderKey).toString();
        if (gender.isEmpty() || gender == QLatin1String("null"))
            entries_.insert(identifier, row.value(textKey).toString());
        else
            entries_.insert(identifier + QLatin1Char('_') + gender, row.value(textKey).toString());
    }
}

void LanguageModel::reloadEntries(std::function<void()> cb) {
    reloadCb_ = std::move(cb);
    readPage(0, false);
}

void LanguageModel::replaceEntries(const QHash<QString, QString>& pairs) {
    for (auto it = pairs.constBegin(); it != pairs.constEnd(); ++it)
        entries_.insert(it.key(), it.value());
}

void LanguageModel::setUsername(const QString& newValue, std::function<void()> cb) {
    SettingsModel* settings = app ? app->settingsModel : nullptr;
    QPointer<LanguageModel> self(this);
    auto stored = [self, cb] {
        if (!self) return;
        self->reloadEntries(cb);
        if (self->app) self->app->dispatchEventWith(App::_CHANGE_USERNAME);
    };
    if (!settings || !settings->isLoaded()) {
        timekeeping::Clock::instance().singleShot(0, stored, this);
        return;
    }
    settings->setSetting(QStringLiteral("username"), newValue, false);
    settings->updateSetting(QStringLiteral("username"), newValue, stored);
}

QString LanguageModel::currentUsername() const {
    SettingsModel* settings = app ? app->settingsModel : nullptr;
    if (!settings) return {};
    const QString name = settings->getSettingString(QStringLiteral("username"));
    return name == QLatin1String("null") ? QString() : name;
}

QString LanguageModel::getLang(const QString& key, bool missingAsEmpty, bool raw) {
    if (variables_) {
        if (gender_.isEmpty())
            gender_ = variables_->variableValue(QStringLiteral("geschlecht")).value_or(QString());
        if (orientation_.isEmpty())
            orientation_ =
                variables_->variableValue(QStringLiteral("popup_orientierung")).value_or(QString());
    }

    auto found = entries_.constEnd();
    if (!gender_.isEmpty()) {
        const QString genderKey = key + QLatin1Char('_') + gender_;
        if (orientation_ == QLatin1String("homo"))
            found = entries_.constFind(genderKey + QStringLiteral("_gay"));
        if (found == entries_.constEnd()) found = entries_.constFind(genderKey);
    }
    if (found == entries_.constEnd()) found = entries_.constFind(key);
    if (found == entries_.constEnd()) return missingAsEmpty ? QString() : key;

    QString text = found->trimmed();
    if (!raw && text.contains(QLatin1Char('%'))) {
        if (variables_) text = variables_->insertVars(text);
    }
    if (!raw) text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    // The name goes in last, so nothing a player types as a name is read as a placeholder.
    if (text.contains(USERNAME_PLACEHOLDER)) {
        const QString name = currentUsername();
        if (!name.isEmpty()) text.replace(USERNAME_PLACEHOLDER, name);
    }
    return text;
}
