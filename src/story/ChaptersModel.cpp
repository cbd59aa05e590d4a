/*
 * Keeps the chapters twice, as typed Chapter records for lookups and as the raw table rows, and
 * changes both when a chapter is saved. Lookups scan the records in list order and hand out
 * pointers into that list, so a later load makes such pointers stale. A save updates memory at
 * once and sends its UPDATE without waiting for the result. A skip works differently: it rewrites
 * chapters, nodes, chat types and settings in one transaction while the node model's own writes
 * are held, then reloads. Changes to chat types outside the skip go through ChapterProgression.
 */
#include "story/ChaptersModel.h"
#include "core/hub/DeviceServices.h"

#include "core/Start.h"
#include "data/AppServices.h"
#include "data/SettingsModel.h"
#include "platform/Trace.h"
#include "story/ChapterProgression.h"
#include "story/NodesModel.h"

#include <QJsonValue>
#include <QPointer>
#include <QStringList>

namespace {

// NULL and text that is no number both give 0, which the chapter fields also use for "none".
int intOf(const QVariant& v) {
    return v.isNull() ? 0 : v.toInt();
}
QString textOf(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// Builds the placeholders of an IN list, so marks(3) gives "?,?,?". A count of 0 gives an empty
// text, which is why the skip builds no statement for an empty list.
QString marks(qsizetype n) {
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QLatin1Char(','));
}

} // namespace

// Doubles as the list of writable columns: saveChapter takes an invalid QVariant to mean that
// there is no such column. A text field that is empty still gives a valid QVariant, so it can be
// saved. A new field has to be added both here and in set(), or saves leave it out.
QVariant Chapter::value(const QString& c) const {
    if (c == QLatin1String("id")) return id;
    if (c == QLatin1String("sort")) return sort;
    if (c == QLatin1String("chapter_id")) return chapter_id;
    if (c == QLatin1String("day")) return day;
    if (c == QLatin1String("start")) return start;
    if (c == QLatin1String("activationcode")) return activationcode;
    if (c == QLatin1String("activationcode_active")) return activationcode_active;
    if (c == QLatin1String("is_active")) return is_active;
    if (c == QLatin1String("is_active_default")) return is_active_default;
    if (c == QLatin1String("chat_kind_id")) return chat_kind_id;
    if (c == QLatin1String("online_status")) return online_status;
    if (c == QLatin1String("chat_type_id")) return chat_type_id;
    if (c == QLatin1String("individuelles_angebot")) return individuelles_angebot;
    if (c == QLatin1String("chapter_group_id")) return chapter_group_id;
    if (c == QLatin1String("time_start")) return time_start;
    if (c == QLatin1String("group_dynamic_id")) return group_dynamic_id;
    return {};
}

// Converts whatever the table delivers, with NULL becoming 0 or an empty text. An unknown name
// changes nothing and returns false; init ignores that result, so extra table columns do not stop
// a load.
bool Chapter::set(const QString& c, const QVariant& v) {
    if (c == QLatin1String("id"))
        id = intOf(v);
    else if (c == QLatin1String("sort"))
        sort = intOf(v);
    else if (c == QLatin1String("chapter_id"))
        chapter_id = intOf(v);
    else if (c == QLatin1String("day"))
        day = textOf(v);
    else if (c == QLatin1String("start"))
        start = textOf(v);
    else if (c == QLatin1String("activationcode"))
        activationcode = textOf(v);
    else if (c == QLatin1String("activationcode_active"))
        activationcode_active = intOf(v);
    else if (c == QLatin1String("is_active"))
        is_active = intOf(v);
    else if (c == QLatin1String("is_active_default"))
        is_active_default = intOf(v);
    else if (c == QLatin1String("chat_kind_id"))
        chat_kind_id = intOf(v);
    else if (c == QLatin1String("online_status"))
        online_status = intOf(v);
    else if (c == QLatin1String("chat_type_id"))
        chat_type_id = intOf(v);
    else if (c == QLatin1String("individuelles_angebot"))
        individuelles_angebot = intOf(v);
    else if (c == QLatin1String("chapter_group_id"))
        chapter_group_id = intOf(v);
    else if (c == QLatin1String("time_start"))
        time_start = textOf(v);
    else if (c == QLatin1String("group_dynamic_id"))
        group_dynamic_id = intOf(v);
    else
        return false;
    return true;
}

// The order matters beyond display: getNextChapterSort takes the first larger sort it meets, and
// lookups with several matches return the one with the lowest sort, then the lowest id.
ChaptersModel::ChaptersModel() : TableModel(QStringLiteral("SELECT * FROM chapters ORDER BY sort, id")) {}

// Rebuilds the records from scratch, so Chapter pointers handed out earlier must not be used after
// a load. Columns absent from a row leave the field at the default of Chapter.
void ChaptersModel::init(const DBRows& rows) {
    TableModel::init(rows);
    chapters_.clear();
    chapters_.reserve(rows.size());
    for (const DBRow& row : rows) {
        Chapter c;
        for (auto it = row.begin(); it != row.end(); ++it)
            c.set(it.key(), it.value());
        chapters_.append(c);
    }
}

// Matches on the row id, not on chapter_id or sort. It gives null when the records were replaced
// without matching rows, and saveChapter then updates only the record and the table.
DBRow* ChaptersModel::rowOf(const Chapter& chapter) {
    for (DBRow& row : rows_)
        if (row.value(QStringLiteral("id")).toInt() == chapter.id) return &row;
    return nullptr;
}

Chapter* ChaptersModel::getChapterById(int id) {
    for (Chapter& c : chapters_)
        if (c.id == id) return &c;
    return nullptr;
}

Chapter* ChaptersModel::getChapterBySort(int sort) {
    for (Chapter& c : chapters_)
        if (c.sort == sort) return &c;
    return nullptr;
}

Chapter* ChaptersModel::getChapterByChapterId(int id) {
    for (Chapter& c : chapters_)
        if (c.chapter_id == id) return &c;
    return nullptr;
}

// Chapters without a code hold an empty text, which an empty argument would match, so the code has
// to be checked before the call.
Chapter* ChaptersModel::getChapterByActivationcode(const QString& code) {
    for (Chapter& c : chapters_)
        if (c.activationcode == code) return &c;
    return nullptr;
}

Chapter* ChaptersModel::getStartingChapter() {
    for (Chapter& c : chapters_)
        if (c.start == QLatin1String("true")) return &c;
    return nullptr;
}

// Finds a chapter whose code is switched on but which has not become active itself; once is_active
// is 1 it no longer counts.
Chapter* ChaptersModel::getActiveActivationcode() {
    for (Chapter& c : chapters_)
        if (c.activationcode_active == 1 && c.is_active == 0) return &c;
    return nullptr;
}

Chapter* ChaptersModel::getActiveChapter() {
    for (Chapter& c : chapters_)
        if (c.is_active == 1) return &c;
    return nullptr;
}

// The given sort need not exist. Chapters with individuelles_angebot set are passed over: with
// sorts 10, 20 and 30, where 20 has the flag, the answer after 10 is 30.
int ChaptersModel::getNextChapterSort(int sort) const {
    for (const Chapter& c : chapters_)
        if (c.sort > sort && c.individuelles_angebot == 0) return c.sort;
    return -1;
}

// Group 0 is not treated specially here, so asking for it returns the chapters whose
// chapter_group_id is 0.
QList<int> ChaptersModel::getChapterSortsByGroupId(int chapter_group_id) const {
    QList<int> out;
    for (const Chapter& c : chapters_)
        if (c.chapter_group_id == chapter_group_id) out << c.sort;
    return out;
}

// One entry per chapter, so a chat type used by two chapters of the group appears twice and a
// chapter without a chat type adds a 0.
QList<int> ChaptersModel::getAllChatTypesToChapterGroup(int chapter_group_id) const {
    QList<int> out;
    for (const Chapter& c : chapters_)
        if (c.chapter_group_id == chapter_group_id) out << c.chat_type_id;
    return out;
}

QList<int> ChaptersModel::getAllChatTypesToDynamicChapterGroup(int group_dynamic_id) const {
    QList<int> out;
    for (const Chapter& c : chapters_)
        if (c.group_dynamic_id == group_dynamic_id) out << c.chat_type_id;
    return out;
}

// Because 0 means no dynamic group, the first test makes countDynamicChapters(0) return 0 instead
// of counting the ungrouped chapters.
int ChaptersModel::countDynamicChapters(int group_dynamic_id) const {
    int n = 0;
    for (const Chapter& c : chapters_)
        if (c.group_dynamic_id > 0 && c.group_dynamic_id == group_dynamic_id) ++n;
    return n;
}

QList<Chapter*> ChaptersModel::getChaptersByChattypeId(int chattype_id) {
    QList<Chapter*> out;
    for (Chapter& c : chapters_)
        if (c.chat_type_id == chattype_id) out << &c;
    return out;
}

// Expects a record from this model: a copy would reach the raw row and the table, but not the
// record in the list. The values are bound in the same loop that builds the column list, so
// placeholders and values line up, and the row id comes last. For example, start = "false" gives
// "UPDATE chapters SET start = ? WHERE id = ?" with "false" and the id.
void ChaptersModel::saveChapter(Chapter& chapter, const QVariantMap& data) {
    QStringList sets;
    QVariantList values;
    DBRow* row = rowOf(chapter);
    for (auto it = data.begin(); it != data.end(); ++it) {
        // Column names come from our own code, but only known ones reach the statement text.
        if (!chapter.value(it.key()).isValid() || it.key() == QLatin1String("id")) continue;
        sets << it.key() + QStringLiteral(" = ?");
        values << it.value();
        chapter.set(it.key(), it.value());
        if (row) row->insert(it.key(), it.value());
    }
    // With no known column left the SET part would be empty and the statement invalid.
    if (sets.isEmpty()) return;
    values << chapter.id;
    DBConnection::getInstance()->exec(
        QStringLiteral("UPDATE chapters SET %1 WHERE id = ?").arg(sets.join(", ")), values,
        [](std::optional<qint64>) {});
}

// One UPDATE without a WHERE covers the table, so both copies in memory are cleared by hand to
// match it.
void ChaptersModel::removeAllDynamicGroups() {
    for (Chapter& c : chapters_)
        c.group_dynamic_id = 0;
    for (DBRow& row : rows_)
        row.insert(QStringLiteral("group_dynamic_id"), 0);
    DBConnection::getInstance()->exec(QStringLiteral("UPDATE chapters SET group_dynamic_id = ?"), {0},
                                      [](std::optional<qint64>) {});
}

// Compares with the ASCII digits on purpose, since QChar::isDigit would also accept digits of
// other scripts. "012345678" passes, leading zero included; "12345678" is too short.
bool ChaptersModel::isValidSkipcode(const QString& code) {
    if (code.size() != SKIPCODE_LENGTH) return false;
    for (QChar ch : code)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    return true;
}

void ChaptersModel::checkSkipcode(const QString& code, std::function<void(std::optional<int>)> cb) {
    if (!isValidSkipcode(code)) {
        if (cb) cb(std::nullopt);
        return;
    }
    // Only one question is out at a time and its answer goes to the latest caller; an earlier
    // caller hears "no chapter" now rather than never.
    if (auto earlier = std::exchange(skipcodeCb_, std::move(cb))) earlier(std::nullopt);
    // The answer can arrive after a reload has destroyed this model, so the lambda holds a guarded
    // pointer instead of relying on this.
    QPointer<ChaptersModel> self(this);
    startUpdate(
        [self](const QJsonObject& answer) {
            if (!self) return;
            // Empties the slot before the callback runs, so the callback hears one answer at most
            // and may itself ask a new question.
            auto cb = std::exchange(self->skipcodeCb_, {});
            std::optional<int> result;
            const QJsonValue id = answer.value(QStringLiteral("chapter_id"));
            // toBool gives true only for a JSON true, so a success of 1 or "true" counts as a
            // failure.
            if (answer.value(QStringLiteral("success")).toBool() &&
                !answer.contains(QStringLiteral("con_error"))) {
                // The id may come as a number or as text: 42 and "42" both give 42, while "42x"
                // fails the conversion and leaves the result empty.
                if (id.isDouble())
                    result = id.toInt();
                else if (id.isString()) {
                    bool ok = false;
                    const int n = id.toString().toInt(&ok);
                    if (ok) result = n;
                }
            }
            if (cb) cb(result);
        },
        QJsonObject{{QStringLiteral("code"), code}}, URL_CHECKSKIPCODE, false, false);
}

// Builds the statements without running them, and their order counts. The start node lies in a
// chapter that the closing statements cover, so it is opened after them; the other way round it
// would end up closed. The same holds for the flags, where the others are cleared and the target
// is set.
QList<DBStatement> ChaptersModel::skipStatements(const Chapter& target, const Node& startNode, int newSort,
                                                 const QString& dateStart) const {
    QList<DBStatement> st;
    st << DBStatement{QStringLiteral("UPDATE chapters SET is_active = 0 WHERE chapter_id <> ?"),
                      {target.chapter_id}};
    st << DBStatement{QStringLiteral("UPDATE chapters SET is_active = 1 WHERE chapter_id = ?"),
                      {target.chapter_id}};
    // Nodes from the target chapter onwards go back to unplayed, with their place in the history
    // and their dates wiped. The values bound to nodes.chapter_id are chapter sorts, not
    // chapter_id values of chapters.
    auto closeStmt = [](const QList<int>& sorts) {
        QVariantList v{nodeStatusName(NodeStatus::Closed)};
        for (int s : sorts)
            v << s;
        return DBStatement{
            QStringLiteral("UPDATE nodes SET status = ?, sort = 0, date_start = -1, date_delay = -1 "
                           "WHERE chapter_id IN (%1)")
                .arg(marks(sorts.size())),
            v};
    };
    // Earlier chapters lose only their unfinished nodes: Open, Waiting and Writing become
    // Finished, while nodes in another status, such as Closed ones that were never reached, stay
    // as they are.
    auto finishStmt = [](const QList<int>& sorts) {
        QVariantList v{nodeStatusName(NodeStatus::Finished), nodeStatusName(NodeStatus::Open),
                       nodeStatusName(NodeStatus::Waiting), nodeStatusName(NodeStatus::Writing)};
        for (int s : sorts)
            v << s;
        return DBStatement{
            QStringLiteral("UPDATE nodes SET status = ? WHERE status IN (?, ?, ?) AND chapter_id IN (%1)")
                .arg(marks(sorts.size())),
            v};
    };
    QList<int> toClose, toFinish;
    // The target's own sort goes to the closing side, so its chapter starts fresh. A list is
    // flushed when it passes 500 entries, which bounds the placeholders per statement: 1200 sorts
    // to close become two statements of 501 and one of 198. std::exchange hands over the full list
    // and leaves an empty one for the next batch.
    for (const Chapter& c : chapters_) {
        (c.sort >= target.sort ? toClose : toFinish) << c.sort;
        if (toClose.size() > SORTS_PER_STATEMENT) st << closeStmt(std::exchange(toClose, {}));
        if (toFinish.size() > SORTS_PER_STATEMENT) st << finishStmt(std::exchange(toFinish, {}));
    }
    if (!toClose.isEmpty()) st << closeStmt(toClose);
    if (!toFinish.isEmpty()) st << finishStmt(toFinish);
    st << DBStatement{QStringLiteral("UPDATE nodes SET status = ?, sort = ?, date_start = ? WHERE id = ?"),
                      {nodeStatusName(NodeStatus::Open), newSort, dateStart, startNode.id}};
    st << DBStatement{
        QStringLiteral("UPDATE chat_types SET online_status_list = 0, active = 0 WHERE id <> ?"),
        {startNode.chat_type_id}};
    st << DBStatement{
        QStringLiteral(
            "UPDATE chat_types SET active = 1, is_available = 1, online_status_list = 1 WHERE id = ?"),
        {startNode.chat_type_id}};
    // The counter takes the same sort as the start node, so the next node to open can be numbered
    // after it.
    st << DBStatement{QStringLiteral("UPDATE settings SET node_sort = ?, current_day = ?"),
                      {newSort, startNode.day}};
    st << DBStatement{QStringLiteral("UPDATE gamecategories SET active = 0"), {}};
    return st;
}

// Resolves the chapter and its start node before anything is written, so an unknown chapter_id
// ends with done(false) and an untouched story. The outcome of the transaction arrives in the
// callback below.
void ChaptersModel::skipToChapter(int chapter_id, std::function<void(bool)> done) {
    auto finish = [done](bool ok) {
        if (done) done(ok);
    };
    AppServices::startLoading();
    Chapter* target = getChapterByChapterId(chapter_id);
    NodesModel* nodes = &Start::current().nodesModel();
    Node* start = target ? nodes->getChapterstartNode(target->sort) : nullptr;
    if (!start) {
        AppServices::stopLoading();
        finish(false);
        return;
    }
    // Puts the start node behind everything played so far: a node_sort of 412 gives it 413, and
    // the settings row then stores 413 too.
    const int newSort = int(Start::current().settingsModel().getSettingInt(QStringLiteral("node_sort"))) + 1;
    const QString dateStart = nodes->getNextNodeDate(
        start->nodePayload.value(QStringLiteral("time")).toString(), NodesModel::SECONDS_PER_NODE);
    const QList<DBStatement> statements = skipStatements(*target, *start, newSort, dateStart);
    // Copied because the callback may run when the record behind target no longer exists.
    const int targetSort = target->sort;
    // The engine's own writes must not land after the skip and undo part of it.
    nodes->holdWrites();
    QPointer<NodesModel> nodesGuard(nodes);
    DBConnection::getInstance()->transaction(
        statements,
        [nodesGuard, targetSort, finish](bool ok) {
            if (ok) {
                // The held writes describe the story before the skip, so after a commit they are
                // discarded; after a rollback they are still valid and are released.
                if (nodesGuard) nodesGuard->dropWrites();
                DeviceServices::current().setLastSkipChapter(targetSort);
                finish(true);
                AppServices::reload();
                return;
            }
            // Rolled back: the tables are as they were, so reloading would only show the same
            // story; the player stays where they were and learns the skip did not happen.
            if (nodesGuard) nodesGuard->releaseWrites();
            platform::trace(QStringLiteral("error"), QStringLiteral("skipToChapter"),
                            {{"message", "the skip transaction rolled back"}});
            AppServices::stopLoading();
            AppServices::showErrorPopup();
            finish(false);
        },
        true, DBConnection::BULK_POOL_SIZE);
}

// Takes a chapter sort, not a chapter_id. Old start flags are cleared first, so getStartingChapter
// finds a single match afterwards. With an unknown sort the clearing has already happened and no
// new start is set.
void ChaptersModel::setStartchapter(int chapterSort) {
    for (Chapter& c : chapters_)
        if (c.start == QLatin1String("true") && c.sort != chapterSort)
            saveChapter(c, {{QStringLiteral("start"), QStringLiteral("false")}});
    Chapter* c = getChapterBySort(chapterSort);
    if (!c) return;
    saveChapter(*c, {{QStringLiteral("start"), QStringLiteral("true")}});
    if (c->chat_type_id > 0) ChapterProgression::setStarttype(c->chat_type_id);
}

// Does nothing when the chapter is absent or has no chat type. Otherwise its nodes are reset
// first, and then its chat type becomes the active one, with the empty list exempting no other
// type from being switched off.
void ChaptersModel::resetResetChapter() {
    Chapter* c = getChapterBySort(RESET_CHAPTERSORT);
    if (!c || c->chat_type_id <= 0) return;
    Start::current().nodesModel().resetNodesByChapterId(RESET_CHAPTERSORT, RESET_NODESTARTID);
    ChapterProgression::setTypeAvailable(c->chat_type_id, {});
}
