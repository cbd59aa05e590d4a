/*
 * Keeps the table of cards in step with the server's list. A timer leads to fetchReflinks, whose
 * answer goes to synchronise; that compares it with the cached rows_, gathers the statements and
 * runs them as one transaction, whose completion schedules the next fetch and reloads rows_. An
 * answer without cards, or one that leads to no statement, schedules nothing, so the cycle rests
 * until a fetch is started again. The comparison relies on rows_ mirroring the table. Changed
 * texts go to the language model in memory as well as to the table.
 */
#include "media/ReflinksModel.h"
#include "core/hub/DeviceServices.h"
#include "core/hub/Downloads.h"

#include "core/Log.h"
#include "core/Start.h"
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

// Removes a card and every text of its two keys, in all languages; a key outside the cards' own
// is left alone.
void addDeletion(QList<DBStatement>& out, const DBRow& row) {
    for (const char* column : {"title_token", "text_token"}) {
        const QString key = row.value(QLatin1String(column)).toString();
        if (ReflinksModel::isCardTextKey(key))
            out << DBStatement{QStringLiteral("DELETE FROM texts WHERE identifier = ?"), {key}};
    }
    out << DBStatement{QStringLiteral("DELETE FROM reflinks WHERE id = ?"),
                       {row.value(QStringLiteral("id"))}};
}

QString field(const QJsonObject& card, const char* name) {
    // A missing or non-string value reads as empty, which isSafeCardFile and isCardTextKey both
    // refuse.
    const QJsonValue v = card.value(QLatin1String(name));
    return v.isString() ? v.toString() : QString();
}

void refuse(const QJsonObject& card, const QString& why) {
    qCWarning(logMedia).noquote() << "card" << card.value(QStringLiteral("id")).toVariant().toString()
                                  << "refused:" << why;
}
} // namespace

bool ReflinksModel::isCardTextKey(const QString& key) {
    // The prefix alone is no key: "ref_" fails the length test, "ref_1" passes.
    return key.startsWith(TEXT_KEY_PREFIX) && key.size() > TEXT_KEY_PREFIX.size();
}

bool ReflinksModel::isSafeCardFile(const QString& filepath, const QString& filename) {
    auto plain = [](const QString& part) {
        // Two dots are refused anywhere in a part, so "a..b" fails as well as "..". The characters
        // below include those with a meaning in a URL; "%2F", for one, would be an encoded "/".
        if (part.isEmpty() || part == QLatin1String(".") || part.contains(QStringLiteral(".."))) return false;
        for (const QChar c : part)
            if (c.unicode() < 0x20 || c == QLatin1Char('/') || c == QLatin1Char('\\') ||
                c == QLatin1Char(':') || c == QLatin1Char('%') || c == QLatin1Char('?') ||
                c == QLatin1Char('#') || c == QLatin1Char('@'))
                return false;
        return true;
    };
    if (!plain(filename)) return false;
    // "reflinks/" or "a/b/": relative parts, each plain, and the closing "/" that joins the name;
    // a picture always has a folder of its own below the storage's assets.
    if (filepath.isEmpty() || filepath.startsWith(QLatin1Char('/')) || !filepath.endsWith(QLatin1Char('/')))
        return false;
    // "a/b/" gives the parts "a" and "b"; "a//" gives "a" and an empty part, which plain refuses.
    const QStringList parts = filepath.chopped(1).split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (!plain(part)) return false;
    return true;
}

DBRows ReflinksModel::getReflinks() const {
    DBRows out;
    for (const DBRow& row : rows_)
        if (row.value(QStringLiteral("status")).toString() == QLatin1String("loaded")) out << row;
    return out;
}

void ReflinksModel::noteLoadStatus(qint64 id, const QString& status, int loadtries) {
    for (DBRow& row : rows_)
        if (row.value(QStringLiteral("id")).toLongLong() == id) {
            // Changes the cached row only, without writing the table or dispatching UPDATE;
            // getReflinks sees the new status at its next call.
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
    // A content import holds the fetch back, not a window out of focus; the cycle goes on.
    if (DeviceServices::current().isGameStopped()) {
        scheduleFetch(NEXT_FETCH_MS);
        return;
    }
    startUpdate([this](const QJsonObject& answer) { synchronise(answer); }, QJsonObject{}, kGetPath);
}

bool ReflinksModel::synchronise(const QJsonObject& answer) {
    const QJsonArray cards = answer.value(QStringLiteral("reflinks")).toArray();
    if (cards.isEmpty()) return false; // failures and refusals too: fetching stops here
    const QString language = Start::current().settingsModel().getLangugeString();
    QList<DBStatement> deletions;
    QList<DBStatement> changes;
    // Texts in the language now in use, by key, for the language model; texts in other languages
    // go to the table alone.
    QHash<QString, QString> current;
    // Indices into rows_ of the cards the answer mentions, active or not; rows left out of it are
    // deleted after the loop.
    QSet<int> matched;
    // A card writes only the texts of its own two keys, and only inside the cards' key space.
    auto textsOf = [&](const QJsonObject& card, bool insert, const QStringList& ownKeys) {
        for (const char* list : {"titles", "texts"})
            for (const QJsonValue& v : card.value(QLatin1String(list)).toArray()) {
                const QJsonObject t = v.toObject();
                const QString identifier = t.value(QStringLiteral("identifier")).toString();
                if (!ownKeys.contains(identifier) || !isCardTextKey(identifier)) continue;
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
        // Ids are compared as numbers, so 7 and "7" mean the same card.
        for (int i = 0; i < rows_.size(); ++i)
            if (rows_[i].value(QStringLiteral("id")).toLongLong() == id.toLongLong()) {
                index = i;
                break;
            }
        // Marked before is_active is looked at, so a known but inactive card is not deleted a
        // second time by the loop over unmatched rows.
        if (index >= 0) matched.insert(index);
        // Read through a variant, so 1, "1" and true all count as active, while a missing value
        // gives 0.
        const bool active = card.value(QStringLiteral("is_active")).toVariant().toInt() == 1;
        // There are four cases: new and active is inserted, known and active is updated, known and
        // inactive is deleted, and unknown and inactive is passed over.
        if (index < 0 && active) {
            const QString title = field(card, "title_token"), text = field(card, "text_token");
            if (!isSafeCardFile(field(card, "filepath"), field(card, "filename"))) {
                refuse(card, QStringLiteral("unsafe picture path"));
                // A refused card leaves no row behind, so it counts as new and is checked afresh
                // when a later answer brings it again.
                continue;
            }
            // A key outside the cards' own could overwrite a text the game ships: its texts are
            // not written, the card itself is kept.
            for (const QString& key : {title, text})
                if (!isCardTextKey(key))
                    refuse(card, QStringLiteral("texts of the key \"%1\", outside the cards' own").arg(key));
            // The row starts as 'notloaded', so getReflinks leaves the card out until its status
            // becomes "loaded".
            changes << DBStatement{
                QStringLiteral("INSERT INTO reflinks (id, filepath, filename, url, title_token, text_token, "
                               "sort, status, loadtries) VALUES (?, ?, ?, ?, ?, ?, ?, 'notloaded', 0)"),
                {id, card.value(QStringLiteral("filepath")).toVariant(),
                 card.value(QStringLiteral("filename")).toVariant(),
                 card.value(QStringLiteral("url")).toVariant(),
                 card.value(QStringLiteral("title_token")).toVariant(),
                 card.value(QStringLiteral("text_token")).toVariant(),
                 card.value(QStringLiteral("sort")).toVariant().toInt()}};
            textsOf(card, true, {title, text});
        } else if (index >= 0 && active) {
            // A known card keeps its picture, path and text keys; only address and order follow.
            changes << DBStatement{QStringLiteral("UPDATE reflinks SET url = ?, sort = ? WHERE id = ?"),
                                   {card.value(QStringLiteral("url")).toVariant(),
                                    card.value(QStringLiteral("sort")).toVariant().toInt(), id}};
            // The keys come from the stored row, not from the answer: a different title_token sent
            // for a known card cannot steer the update to another card's texts.
            textsOf(card, false,
                    {rows_[index].value(QStringLiteral("title_token")).toString(),
                     rows_[index].value(QStringLiteral("text_token")).toString()});
        } else if (index >= 0) {
            addDeletion(deletions, rows_[index]);
        }
    }
    // With stored ids 3, 5 and 8 and an answer naming 3 and 8, index 1 is not in matched, so card
    // 5 goes together with its texts.
    for (int i = 0; i < rows_.size(); ++i)
        if (!matched.contains(i)) addDeletion(deletions, rows_[i]);
    // Done ahead of the transaction, so the new wording is handed over without waiting for the
    // write.
    if (!current.isEmpty()) Start::current().langModel().replaceEntries(current);
    // Deletions must come first: if card 5 goes and a new card 9 brings the same key "ref_a", the
    // reverse order would delete the text just inserted.
    const QList<DBStatement> all = deletions + changes;
    if (all.isEmpty()) return false;
    QPointer<ReflinksModel> self(this);
    DBConnection::getInstance()->transaction(all, [self](bool) {
        if (!self) return;
        // The transaction's result is not looked at: after a failed write the next fetch is
        // scheduled too, and the reload brings rows_ back to what the table holds.
        self->scheduleFetch(NEXT_FETCH_MS);
        self->reloadReflinks();
    });
    return true;
}

void ReflinksModel::reloadReflinks() {
    // From the first reload on the cached order follows sort instead of id. The loader is told
    // before UPDATE goes out, and listeners get the event even when no loader is active.
    reloadRows(QStringLiteral("SELECT * FROM reflinks ORDER BY sort ASC"), [this] {
        if (Backgroundloader* loader = Downloads::current().activeBackgroundLoader())
            loader->startLoadingReflinks();
        dispatchEventWith(UPDATE);
    });
}

void ReflinksModel::countclick(int id) {
    // Both counters use the same path and differ in the field they send: "id" here, "value" in
    // countclickNode.
    con->sendRequest(kCountPath, QJsonObject{{"id", id}}, {}, false, false);
}

void ReflinksModel::countclickNode(const QString& value) {
    con->sendRequest(kCountPath, QJsonObject{{"value", value}}, {}, false, false);
}
