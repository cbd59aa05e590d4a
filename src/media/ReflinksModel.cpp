#include "media/ReflinksModel.h"

#include "app/App.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "media/Backgroundloader.h"

#include <QHash>
#include <QJsonArray>
#include <QPointer>
#include <QSet>

namespace {
const QString kGetPath = QStringLiteral("reflinks/get");
const QString kCountPath = QStringLiteral("reflinks/countclick");

// Removes a card and every text of its two keys, in all languages.
void addDeletion(QList<DBStatement>& out, const DBRow& row) {
    out << DBStatement{QStringLiteral("DELETE FROM texts WHERE identifier = ? OR identifier = ?"),
                       {row.value(QStringLiteral("title_token")).toString(),
                        row.value(QStringLiteral("text_token")).toString()}};
    out << DBStatement{QStringLiteral("DELETE FROM reflinks WHERE id = ?"),
                       {row.value(QStringLiteral("id"))}};
}
} // namespace

DBRows ReflinksModel::getReflinks() const {
    DBRows out;
    for (const DBRow& row : rows_)
        if (row.value(QStringLiteral("status")).toString() == QLatin1String("loaded")) out << row;
    return out;
}

void ReflinksModel::noteLoadStatus(qint64 id, const QString& status, int loadtries) {
    for (DBRow& row : rows_)
        if (row.value(QStringLiteral("id")).toLongLong() == id) {
            row.insert(QStringLiteral("status"), status);
            row.insert(QStringLiteral("loadtries"), loadtries);
        }
}

void ReflinksModel::scheduleFetch(qint64 ms) {
    fetchTimer_.start(ms, [this] { fetchReflinks(); });
}

void ReflinksModel::startFetchReflinks() {
    scheduleFetch(FIRST_FETCH_MS);
}

void ReflinksModel::fetchReflinks() {
    if (app && !app->appActive) return;
    startUpdate([this](const QJsonObject& answer) { synchronise(answer); }, QJsonObject{}, kGetPath);
}

bool ReflinksModel::synchronise(const QJsonObject& answer) {
    const QJsonArray cards = answer.value(QStringLiteral("reflinks")).toArray();
    if (cards.isEmpty()) return false; // failures and refusals too: fetching stops here
    const QString language = app && app->settingsModel ? app->settingsModel->getLangugeString() : QString();
    QList<DBStatement> deletions;
    QList<DBStatement> changes;
    QHash<QString, QString> current;
    QSet<int> matched;
    auto textsOf = [&](const QJsonObject& card, bool insert) {
        for (const char* list : {"titles", "texts"})
            for (const QJsonValue& v : card.value(QLatin1String(list)).toArray()) {
                const QJsonObject t = v.toObject();
                const QString identifier = t.value(QStringLiteral("identifier")).toString();
                const QString lang = t.value(QStringLiteral("language")).toString();
                const QString text = t.value(QStringLiteral("text")).toString();
                if (insert)
                    changes << DBStatement{
                        QStringLiteral("INSERT INTO texts (identifier, language, text) VALUES (?, ?, ?)"),
                        {identifier, lang, text}};
                else
                    changes << DBStatement{
                        QStringLiteral("UPDATE texts SET text = ? WHERE identifier = ? AND language = ?"),
                        {text, identifier, lang}};
                if (lang == language) current.insert(identifier, text);
            }
    };
    for (const QJsonValue& v : cards) {
        const QJsonObject card = v.toObject();
        const QVariant id = card.value(QStringLiteral("id")).toVariant();
        int index = -1;
        for (int i = 0; i < rows_.size(); ++i)
            if (rows_[i].value(QStringLiteral("id")).toLongLong() == id.toLongLong()) {
                index = i;
                break;
            }
        if (index >= 0) matched.insert(index);
        const bool active = card.value(QStringLiteral("is_active")).toVariant().toInt() == 1;
        if (index < 0 && active) {
            changes << DBStatement{
                QStringLiteral("INSERT INTO reflinks (id, filepath, filename, url, title_token, text_token, "
                               "sort, status, loadtries) VALUES (?, ?, ?, ?, ?, ?, ?, 'notloaded', 0)"),
                {id, card.value(QStringLiteral("filepath")).toVariant(),
                 card.value(QStringLiteral("filename")).toVariant(),
                 card.value(QStringLiteral("url")).toVariant(),
                 card.value(QStringLiteral("title_token")).toVariant(),
                 card.value(QStringLiteral("text_token")).toVariant(),
                 card.value(QStringLiteral("sort")).toVariant().toInt()}};
            textsOf(card, true);
        } else if (index >= 0 && active) {
            // A known card keeps its picture, path and text keys; only address and order follow.
            changes << DBStatement{QStringLiteral("UPDATE reflinks SET url = ?, sort = ? WHERE id = ?"),
                                   {card.value(QStringLiteral("url")).toVariant(),
                                    card.value(QStringLiteral("sort")).toVariant().toInt(), id}};
            textsOf(card, false);
        } else if (index >= 0) {
            addDeletion(deletions, rows_[index]);
        }
    }
    for (int i = 0; i < rows_.size(); ++i)
        if (!matched.contains(i)) addDeletion(deletions, rows_[i]);
    if (!current.isEmpty() && app && app->langModel) app->langModel->replaceEntries(current);
    const QList<DBStatement> all = deletions + changes;
    if (all.isEmpty()) return false;
    QPointer<ReflinksModel> self(this);
    DBConnection::getInstance()->transaction(all, [self](bool) {
        if (!self) return;
        self->scheduleFetch(NEXT_FETCH_MS);
        self->reloadReflinks();
    });
    return true;
}

void ReflinksModel::reloadReflinks() {
    reloadRows(QStringLiteral("SELECT * FROM reflinks ORDER BY sort ASC"), [this] {
        if (app && app->backgroundLoader) app->backgroundLoader->startLoadingReflinks();
        dispatchEventWith(UPDATE);
    });
}

void ReflinksModel::countclick(int id) {
    con->sendRequest(kCountPath, QJsonObject{{"id", id}}, {}, false, false);
}

void ReflinksModel::countclickNode(const QString& value) {
    con->sendRequest(kCountPath, QJsonObject{{"value", value}}, {}, false, false);
}
