#include "data/LanguageModel.h"

#include "core/Hub.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "data/VariableStore.h"
#include "platform/display/Sprite.h"
#include "platform/time/Clock.h"

#include <QPointer>
#include <memory>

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
    // Before a language is chosen the setting is empty and no row matches.
    const QVariant language = Start::current().settingsModel().getSetting(QStringLiteral("language"));
    QPointer<LanguageModel> self(this);
    // The texts go in run by run as the connection reads them. A read that fails keeps those
    // already in (they are the stored texts) and goes on as if the page were the last.
    struct Page {
        qsizetype rows = 0;
        qint64 lastId = 0;
    };
    auto page = std::make_shared<Page>();
    DBConnection::getInstance()->queryInBlocks(
        pageSql(), {language, afterId, PAGE_SIZE + 1}, {},
        [self, page](const DBRows& rows) {
            if (!self) return;
            // The row past the page only tells that another page follows.
            const qsizetype wanted = qBound<qsizetype>(0, PAGE_SIZE - page->rows, rows.size());
            page->rows += rows.size();
            self->enterRows(rows, wanted);
            if (wanted > 0) page->lastId = rows.at(wanted - 1).value(QStringLiteral("id")).toLongLong();
        },
        [self, firstLoad, page](bool ok) {
            if (!self) return;
            if (ok && page->rows > PAGE_SIZE) {
                const qint64 lastId = page->lastId;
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

void LanguageModel::enterRows(const DBRows& rows, qsizetype count) {
    gender_.clear();
    orientation_.clear();
    entries_.reserve(entries_.size() + count);
    static const QString identifierKey = QStringLiteral("identifier");
    static const QString textKey = QStringLiteral("text");
    static const QString genderKey = QStringLiteral("gender");
    // Read where they stand, not copied: every text of the language passes here.
    for (qsizetype i = 0; i < count; ++i) {
        const DBRow& row = rows.at(i);
        QString identifier = row.valueRef(identifierKey).toString();
        const QString gender = row.valueRef(genderKey).toString();
        if (!gender.isEmpty() && gender != QLatin1String("null")) identifier += QLatin1Char('_') + gender;
        entries_.insert(identifier, row.valueRef(textKey).toString());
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
    SettingsModel& settings = Start::current().settingsModel();
    QPointer<LanguageModel> self(this);
    auto stored = [self, cb] {
        if (!self) return;
        self->reloadEntries(cb);
        if (self->app) self->app->sprite().dispatchEventWith(Hub::_CHANGE_USERNAME);
    };
    if (!settings.isLoaded()) {
        timekeeping::Clock::instance().singleShot(0, stored, this);
        return;
    }
    settings.setSetting(QStringLiteral("username"), newValue, false);
    settings.updateSetting(QStringLiteral("username"), newValue, stored);
}

QString LanguageModel::currentUsername() const {
    const QString name = Start::current().settingsModel().getSettingString(QStringLiteral("username"));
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
