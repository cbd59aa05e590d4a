/*
 * Rewinds the played story to the start of a chapter. startReset finds the start node and R, the
 * sort from which nodes are undone; collect queues the fixed statements and asks the database
 * which further rows the undone nodes touched; each answer adds its statements and reports to
 * stepDone. When enough steps are in, stepDone runs the whole list as one transaction, so until
 * then the tables are only read. The callbacks share one Run, and run_ stays set until the reset
 * ends.
 */
#include "story/ResetGameProgress.h"

#include "core/Start.h"
#include "platform/Trace.h"
#include "story/ChaptersModel.h"
#include "story/NodesModel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

namespace {

// The columns for the lookups of played nodes, which use just sort and chapter_id; the payload is
// left out.
const QString NODE_COLUMNS = QStringLiteral("id, sort, chapter_id, chat_type_id, status");

// marks(3) gives "?,?,?". The callers test for an empty list first, so no "IN ()" is built.
QString marks(qsizetype n) {
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QLatin1Char(','));
}

// A payload that is missing or is no JSON object gives an empty object; its keys then read as
// undefined, which holds() turns down.
QJsonObject payloadOf(const DBRow& row) {
    return QJsonDocument::fromJson(row.value(QStringLiteral("payload")).toString().toUtf8()).object();
}

// 12 and "12" both give 12. Whatever is no whole number gives 0, which the "> 0" tests on ids then
// pass over.
int intOf(const QJsonValue& v) {
    return v.isString() ? v.toString().toInt() : v.toInt();
}

// A payload value that counts: present, not empty and not 0.
bool holds(const QJsonValue& v) {
    if (v.isUndefined() || v.isNull()) return false;
    // The text "0" is ruled out along with the number 0, since payloads carry ids in either form.
    if (v.isString()) return !v.toString().isEmpty() && v.toString() != QLatin1String("0");
    if (v.isDouble()) return v.toDouble() != 0;
    return true;
}

} // namespace

// Held by shared_ptr in every pending database callback, so it can outlive the ResetGameProgress
// that made it. Code that goes back to that object must test owner first.
struct ResetGameProgress::Run {
    ResetGameProgress* owner = nullptr; // null once the start that asked has gone
    Chapter target;
    // Not called when owner goes before the end: each path that finds owner null just returns.
    std::function<void(bool)> callback;
    // Copied out of the start node, so that no later callback depends on a Node pointer.
    int startNodeId = 0;
    int startChatType = 0;
    // Nodes with this sort or a higher one are undone; those below it stay as played.
    int R = 0;
    // The chapter of the played node with the lowest sort above 1; it decides which chats come
    // back.
    int earliestChapter = 0;
    int steps = 0;
    // Run in the order they were added, so a later statement may rely on or override an earlier
    // one.
    QList<DBStatement> statements;
};

// Pending callbacks find owner null and stop. A transaction already handed to the database is not
// called back from here.
ResetGameProgress::~ResetGameProgress() {
    if (run_) run_->owner = nullptr;
}

// Refuses at once, with callback(false), when a reset is running, no target is given or the
// chapter has no start node. Otherwise the result comes through the database callbacks.
void ResetGameProgress::startReset(const std::optional<Chapter>& chapterTarget,
                                   std::function<void(bool)> callback) {
    // Holds callback by reference, so it may be used only before callback is moved into run below.
    auto fail = [&callback] {
        if (callback) callback(false);
    };
    NodesModel& nodes = Start::current().nodesModel();
    // A second reset would mix its statements into the first one's.
    if (run_ || !chapterTarget) return fail();
    Node* start = nodes.getChapterstartNode(chapterTarget->sort);
    if (!start) return fail();
    auto run = std::make_shared<Run>();
    run->owner = this;
    run->target = *chapterTarget;
    run->callback = std::move(callback);
    run->startNodeId = start->id;
    run->startChatType = start->chat_type_id;
    // Stands in when the query for the earliest played node fails or finds none.
    const int firstNodeChapter = nodes.nodes().isEmpty() ? 0 : nodes.nodes().first().chapter_id;
    run_ = run;
    auto* db = DBConnection::getInstance();
    auto afterEarliest = [run, firstNodeChapter](std::optional<DBRows> rows) {
        run->earliestChapter = rows && !rows->isEmpty()
                                   ? rows->first().value(QStringLiteral("chapter_id")).toInt()
                                   : firstNodeChapter;
        collect(run);
    };
    // A start node with a sort above 1 has been played, and its own sort is the cut: with sort 40,
    // nodes 40 and up are undone. Otherwise the cut comes from a played node of the lowest chapter
    // at or after the target.
    if (start->sort > 1) {
        run->R = start->sort;
        db->query(
            QStringLiteral("SELECT %1 FROM nodes WHERE sort > 1 ORDER BY sort LIMIT 1").arg(NODE_COLUMNS), {},
            afterEarliest);
        return;
    }
    db->query(
        QStringLiteral("SELECT %1 FROM nodes WHERE sort > 1 AND chapter_id >= ? ORDER BY chapter_id LIMIT 1")
            .arg(NODE_COLUMNS),
        {run->target.sort}, [run, afterEarliest, db](std::optional<DBRows> rows) {
            if (!run->owner) return;
            if (!rows || rows->isEmpty()) {
                // Nothing was played from the target on: nothing to rewind.
                run->owner->run_.reset();
                // run_ is already cleared, so the callback may start another reset right away. A
                // failed query ends here too.
                if (run->callback) run->callback(false);
                return;
            }
            run->R = rows->first().value(QStringLiteral("sort")).toInt();
            db->query(
                QStringLiteral("SELECT %1 FROM nodes WHERE sort > 1 ORDER BY sort LIMIT 1").arg(NODE_COLUMNS),
                {}, afterEarliest);
        });
}

// Adds the fixed statements first and the ones that depend on answers as these come in. It reports
// ten steps in all, and STEP_MAX has to match: with a higher value the transaction would never
// start, with a lower one it would start before all answers are in.
void ResetGameProgress::collect(std::shared_ptr<Run> run) {
    if (!run->owner) return;
    const int R = run->R;
    const int T = run->target.sort;
    auto& st = run->statements;
    // Hides every chat first; the statements added later bring back the start node's chat and
    // those still in play at the target.
    st << DBStatement{
        QStringLiteral("UPDATE chat_types SET active = 0, online_status_list = 0, is_available = 0"), {}};
    st << DBStatement{QStringLiteral("DELETE FROM chapter_group_dynamic"), {}};
    st << DBStatement{
        QStringLiteral("UPDATE chapters SET group_dynamic_id = NULL, is_active = is_active_default, "
                       "activationcode_active = 0 WHERE sort >= ?"),
        {T}};
    // Must run before the next statement, which sets sort to 0: after that, "sort >= R" would no
    // longer find these nodes.
    st << DBStatement{QStringLiteral("UPDATE nodes SET clicks = 0, type = type_default WHERE sort >= ?"),
                      {R}};
    st << DBStatement{
        QStringLiteral("UPDATE nodes SET status = ?, sort = 0, date_start = -1, date_delay = -1, read = 0 "
                       "WHERE sort >= ?"),
        {nodeStatusName(NodeStatus::Closed), R}};
    // Has to follow the closing above, because a start node that was already played is among the
    // nodes just closed.
    st << DBStatement{QStringLiteral("UPDATE nodes SET status = ? WHERE id = ?"),
                      {nodeStatusName(NodeStatus::Open), run->startNodeId}};
    // The story goes on in the start node's chat, so that chat type must also be in the list;
    // otherwise a target before every played chapter would open a node in a hidden chat.
    st << DBStatement{QStringLiteral("UPDATE chat_types SET active = 1, is_available = 1, online_status = 1, "
                                     "online_status_list = 1 WHERE id = ?"),
                      {run->startChatType}};

    auto* db = DBConnection::getInstance();

    // 1. Chat types to make available again (two steps).
    QList<int> candidates;
    for (const Chapter& c : Start::current().chaptersModel().chapters()) {
        if (c.sort == AUTOREN_CHAT_SORT) continue;
        // With an earliest chapter of 3, target 5 takes the chats of chapters 3, 4 and 5, while
        // target 2 takes that of chapter 2 alone.
        const bool take =
            T < run->earliestChapter ? c.sort == T : (c.sort >= run->earliestChapter && c.sort <= T);
        if (take && !candidates.contains(c.chat_type_id)) candidates << c.chat_type_id;
    }
    // Answers come back in the order asked: the chat types' follow-ups, asked when the first
    // answer is in, report after the other eight.
    auto nodesOfType = [db, R](const QString& type, std::function<void(const DBRows&)> use) {
        // Goes by type_default, since play can change type, as removals do. The sorts are still
        // the played ones, as nothing is written yet. A failed query passes on no rows, so its
        // step is still counted.
        db->query(QStringLiteral("SELECT id, payload FROM nodes WHERE type_default = ? AND sort >= ?"),
                  {type, R}, [use](std::optional<DBRows> rows) { use(rows.value_or(DBRows{})); });
    };
    auto payloadValues = [](const DBRows& rows, const QString& key) {
        QVariantList values;
        for (const DBRow& row : rows) {
            const QJsonValue v = payloadOf(row).value(key);
            if (holds(v)) values << v.toVariant();
        }
        return values;
    };
    // Deletes the rows whose column matches a value named by an undone node: two media files give
    // "DELETE FROM media WHERE filename IN (?,?)". Table and column names can't be bound, so they
    // go into the text and must be constants; the values are bound. The step counts even when
    // there is nothing to delete.
    auto deleteBy = [run, nodesOfType, payloadValues](const QString& type, const QString& key,
                                                      const QString& table, const QString& column) {
        nodesOfType(type, [run, payloadValues, key, table, column](const DBRows& rows) {
            const QVariantList values = payloadValues(rows, key);
            if (!values.isEmpty())
                run->statements << DBStatement{QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)")
                                                   .arg(table, column, marks(values.size())),
                                               values};
            stepDone(run);
        });
    };

    // The SELECT 1 reads nothing of use; it has the two steps reported from a database callback
    // like all the others.
    if (candidates.isEmpty()) {
        // Both chat-type steps count at once.
        db->query(QStringLiteral("SELECT 1"), {}, [run](std::optional<DBRows>) { stepDone(run, 2); });
    } else {
        QVariantList ids;
        for (int id : candidates)
            ids << id;
        db->query(QStringLiteral("SELECT 1"), {}, [db, run, ids, T, R](std::optional<DBRows>) {
            db->query(QStringLiteral(
                          "SELECT chat_type_id, COUNT(*) AS n FROM nodes WHERE sort > 1 AND chapter_id <= ? "
                          "AND chat_type_id IN (%1) GROUP BY chat_type_id")
                          .arg(marks(ids.size())),
                      QVariantList{T} + ids, [run](std::optional<DBRows> rows) {
                          // A chat with no played node up to the target has no row in the answer
                          // and stays hidden, unless it is the start node's chat.
                          QVariantList avail;
                          for (const DBRow& row : rows.value_or(DBRows{}))
                              if (row.value(QStringLiteral("n")).toInt() > 0)
                                  avail << row.value(QStringLiteral("chat_type_id"));
                          if (!avail.isEmpty())
                              run->statements << DBStatement{
                                  QStringLiteral("UPDATE chat_types SET is_available = 1 WHERE id IN (%1)")
                                      .arg(marks(avail.size())),
                                  avail};
                          stepDone(run);
                      });
            db->query(
                QStringLiteral(
                    "SELECT chat_type_id FROM nodes WHERE sort > 1 AND sort < ? AND chat_type_id IN (%1) "
                    "ORDER BY sort DESC")
                    .arg(marks(ids.size())),
                QVariantList{R} + ids, [run](std::optional<DBRows> rows) {
                    // Numbers the chats by their latest remaining node, newest first. Rows for
                    // chats 4, 4, 2, 4, 7 give chat 4 position 1, chat 2 position 2 and chat 7
                    // position 3.
                    QSet<int> seen;
                    int position = 0;
                    for (const DBRow& row : rows.value_or(DBRows{})) {
                        const int id = row.value(QStringLiteral("chat_type_id")).toInt();
                        if (seen.contains(id)) continue;
                        seen.insert(id);
                        run->statements << DBStatement{
                            QStringLiteral("UPDATE chat_types SET sort = ? WHERE id = ?"), {++position, id}};
                    }
                    stepDone(run);
                });
        });
    }
    // 2. Minigames.
    nodesOfType(QStringLiteral("minigame"), [run, payloadValues](const DBRows& rows) {
        // The categories named by undone minigame nodes; the same list resets the categories and
        // then their levels.
        const QVariantList cats = payloadValues(rows, QStringLiteral("gamecategory_id"));
        if (!cats.isEmpty()) {
            run->statements << DBStatement{
                QStringLiteral(
                    "UPDATE gamecategories SET reward_received = 0, active = 0, goal = 0, unlocked = 0, "
                    "node_id = 0, cost_skip = cost_skip_default WHERE id IN (%1)")
                    .arg(marks(cats.size())),
                cats};
            run->statements << DBStatement{
                QStringLiteral("UPDATE gamelevels SET popup_shown = 0, stars_earned = 0, unlock_tries = 0 "
                               "WHERE category_id IN (%1)")
                    .arg(marks(cats.size())),
                cats};
        }
        stepDone(run);
    });
    // 3. to 6.
    deleteBy(QStringLiteral("media"), QStringLiteral("filename"), QStringLiteral("media"),
             QStringLiteral("filename"));
    deleteBy(QStringLiteral("note"), QStringLiteral("filename"), QStringLiteral("notes"),
             QStringLiteral("filename"));
    deleteBy(QStringLiteral("link"), QStringLiteral("link_url"), QStringLiteral("links"),
             QStringLiteral("link_url"));
    deleteBy(QStringLiteral("anruf"), QStringLiteral("filename"), QStringLiteral("phonecalls"),
             QStringLiteral("filename"));
    // 7. Removals undone.
    nodesOfType(QStringLiteral("removenode"), [run](const DBRows& rows) {
        // The first positive id wins, from the widest to the narrowest: with chattype_id 5 and
        // node_id 12, all of chat 5 is restored and node_id is not looked at. These updates are
        // not limited by R, because a removal can also have hit nodes before the cut, which the
        // general type reset leaves alone.
        for (const DBRow& row : rows) {
            const QJsonObject p = payloadOf(row);
            if (const int ct = intOf(p.value(QStringLiteral("chattype_id"))); ct > 0)
                run->statements << DBStatement{
                    QStringLiteral("UPDATE nodes SET type = type_default WHERE chat_type_id = ?"), {ct}};
            else if (const int ch = intOf(p.value(QStringLiteral("chapter_id"))); ch > 0)
                run->statements << DBStatement{
                    QStringLiteral("UPDATE nodes SET type = type_default WHERE chapter_id = ?"), {ch}};
            else if (const int id = intOf(p.value(QStringLiteral("node_id"))); id > 0)
                run->statements << DBStatement{
                    QStringLiteral("UPDATE nodes SET type = type_default WHERE id = ?"), {id}};
        }
        stepDone(run);
    });
    // 8. Diary notes.
    deleteBy(QStringLiteral("diarynote"), QStringLiteral("headline"), QStringLiteral("diarynotes"),
             QStringLiteral("headline"));
    // 9. Text changes undone.
    nodesOfType(QStringLiteral("textchange"), [run, db](const DBRows& rows) {
        // The nodes whose text was changed; they may lie before the cut, so they are fetched by
        // id, whatever their sort.
        QVariantList ids;
        for (const DBRow& row : rows) {
            const QJsonValue v = payloadOf(row).value(QStringLiteral("node_id"));
            if (holds(v)) ids << intOf(v);
        }
        // With no node to restore the step is reported here, otherwise by the follow-up query, so
        // once either way.
        if (ids.isEmpty()) return stepDone(run);
        db->query(QStringLiteral("SELECT id, sort, type, payload FROM nodes WHERE id IN (%1)")
                      .arg(marks(ids.size())),
                  ids, [run](std::optional<DBRows> rows) {
                      // Each pair names the member holding the earlier value and the member it
                      // goes back to.
                      static const QList<QPair<QString, QString>> keys{
                          {QStringLiteral("text_id_old"), QStringLiteral("text_id")},
                          {QStringLiteral("text_smiley_old"), QStringLiteral("text_smiley")},
                          {QStringLiteral("text_smileycount_old"), QStringLiteral("text_smileycount")}};
                      for (const DBRow& row : rows.value_or(DBRows{})) {
                          QJsonObject p = payloadOf(row);
                          bool changed = false;
                          for (const auto& [oldKey, key] : keys)
                              if (holds(p.value(oldKey))) {
                                  // {"text_id": "b", "text_id_old": "a"} becomes {"text_id": "a",
                                  // "text_id_old": null}. The null makes holds() fail next time,
                                  // so a further reset does not restore the same value again.
                                  p.insert(key, p.value(oldKey));
                                  p.insert(oldKey, QJsonValue::Null);
                                  changed = true;
                              }
                          // The payload is written back whole, so an untouched one is skipped;
                          // that also leaves a payload that could not be parsed as it is.
                          if (changed)
                              run->statements << DBStatement{
                                  QStringLiteral("UPDATE nodes SET payload = ? WHERE id = ?"),
                                  {QString::fromUtf8(QJsonDocument(p).toJson(QJsonDocument::Compact)),
                                   row.value(QStringLiteral("id"))}};
                      }
                      stepDone(run);
                  });
    });
}

// Counts the answers and starts the transaction with the one that completes them. steps is 2 when
// one answer stands for both chat steps.
void ResetGameProgress::stepDone(const std::shared_ptr<Run>& run, int steps) {
    run->steps += steps;
    if (run->steps < STEP_MAX || !run->owner) return;
    // The model may go before the transaction reports, so it is tested again in the callback.
    QPointer<NodesModel> nodes(&Start::current().nodesModel());
    // The engine's own writes must not land after the reset and undo part of it.
    if (nodes) nodes->holdWrites();
    DBConnection::getInstance()->transaction(run->statements, [run, nodes](bool ok) {
        if (!run->owner) return; // the start that asked has gone, its engine with it
        // Cleared before the callback runs; run itself lives on through the lambda's share.
        run->owner->run_.reset();
        if (nodes) {
            // After a commit the held writes belong to play that has just been undone, so they are
            // dropped. After a rollback the tables are as they were and those writes still apply,
            // so they are let through.
            if (ok)
                nodes->dropWrites();
            else
                nodes->releaseWrites();
        }
        if (!ok)
            platform::trace(QStringLiteral("error"), QStringLiteral("ResetGameProgress"),
                            {{"message", "the reset transaction rolled back"}});
        if (run->callback) run->callback(ok);
    });
}
