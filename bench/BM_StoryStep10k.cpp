// A story of 10,000 nodes stepped from its first node to its end in skip-delay mode, headless:
// chains of messages, decisions whose options change variables and relationships and lead to
// conditions of every common kind (numbers, lists, texts, gender, relationship), chapter ends
// that hand over to the next chapter, and a group chat whose members join and leave. A
// scripted chooser answers every decision as a chat page would; the figure includes the
// engine's database writes (BM_StoryStep10k). The floor walks the same graph in memory
// (children in store order, the same choices, the same conditions) and writes the same rows in
// one transaction through the same connection (BM_StoryStep10kFloor).
#include "BenchHub.h"
#include "BenchMain.h"
#include "app/App.h"
#include "core/Config.h"
#include "core/Start.h"
#include "data/DBConnection.h"
#include "platform/display/Stage.h"
#include "story/NodesModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// Plays one generated node graph twice, through the engine's node store and as a plain in-memory
// walk, so that the two times can be compared. The graph is built once and shared: the database is
// seeded from it, the engine loads it from there, and the floor copies it into its own vector.
// Constructing the database fixture also opens the connection, so it has to exist before a start
// is built or a transaction sent. Both sides reset the file outside the timed part, pick options
// by the same rule, and count as complete when they stop at node 10,000.
constexpr int TOTAL_NODES = 10000;
// 10,000 / 50 gives 200 nodes a chapter. The division must leave no remainder: otherwise fewer
// than TOTAL_NODES nodes are built, and the checks on the loaded node count and on the last node
// fail.
constexpr int CHAPTERS = 50;
constexpr int GROUP_CHAT = 7;
constexpr int COUNTERS = 8;    // variables 1 to 8
constexpr int COLOUR_VAR = 9;  // an input variable
// The highest variable id. The floor indexes its vectors by id and sizes them GENDER_VAR + 1, so a
// variable with a higher id needs those sizes raised too.
constexpr int GENDER_VAR = 10; // "geschlecht"
constexpr int CONTACTS = 6;    // chat types 1 to 6, and the group chat 7

// SQLITE_DONE and SQLITE_ROW pass as well as SQLITE_OK, so the result of sqlite3_step can be
// handed in directly. Any other code prints the connection's message and aborts the process.
void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::abort();
    }
}

// ---- the story ----

struct Spec {
    // Position in specs plus one. link() and the floor both turn an id into an index by
    // subtracting 1, so ids must stay consecutive from 1.
    int id;
    int chapter; // chapter sort
    QString type;
    int chat;
    // Written to the nodes table as compact JSON; its "children" array holds node ids, and their
    // order is the order in which conditions are tried.
    QJsonObject payload;
};

// Generates the graph in id order. The private helpers append nodes and hook them to the node id
// passed as last, then return the id from which the story goes on, so that build() can string
// blocks together.
class StoryBuilder {
public:
    std::vector<Spec> specs;
    std::vector<int> chapterSorts;

    void build() {
        const int perChapter = TOTAL_NODES / CHAPTERS;
        for (int c = 0; c < CHAPTERS; ++c) {
            // Sorts run 1000, 1010, up to 1490. This value, not the chapter's row id, is what
            // links a node to its chapter.
            const int sort = 1000 + c * 10;
            chapterSorts.push_back(sort);
            // Chapters with index 9, 19, 29, 39 and 49 play in the group chat. The others rotate
            // through the contacts: index 0 gives chat 1, index 5 gives chat 6, index 6 gives chat
            // 1 again.
            const int chat = c % 10 == 9 ? GROUP_CHAT : 1 + c % CONTACTS;
            const int end = int(specs.size()) + perChapter;
            int last =
                add(sort, "text", chat, {{"is_chapterstart", 1}, {"text_id", "start"}, {"delay_after", "1"}});
            int block = 0;
            // The largest block is a decision (11 nodes) with a member change (2 nodes), 13 in
            // all. Entering with at most end - 15 nodes therefore leaves at most end - 2, which
            // keeps room for the tail. A bigger block needs a bigger margin than 14.
            while (int(specs.size()) + 14 < end) {
                if (block % 2 == 0)
                    last = chain(sort, chat, last, 6);
                else
                    last = decision(sort, chat, last, block);
                if (chat == GROUP_CHAT && block % 3 == 0) last = memberChange(sort, chat, last, block);
                ++block;
            }
            // Single messages fill the chapter up to end - 1, so the tail takes exactly the
            // chapter's last id: 200 for the first chapter, 10,000 for the fiftieth.
            while (int(specs.size()) < end - 1)
                last = chain(sort, chat, last, 1);
            // The chapter's last node: no children, so the chapter ends.
            const int tail = add(sort, "text", chat, {{"text_id", "bye"}, {"children", QJsonArray()}});
            link(last, {tail});
        }
    }

private:
    int add(int chapter, const char* type, int chat, QJsonObject payload) {
        const int id = int(specs.size()) + 1;
        specs.push_back({id, chapter, QString::fromLatin1(type), chat, std::move(payload)});
        return id;
    }
    // Replaces the children of the node rather than adding to them, so a node with several
    // successors must get them in one call.
    void link(int from, const QList<int>& to) {
        QJsonArray children;
        for (int id : to)
            children.append(id);
        specs[from - 1].payload.insert("children", children);
    }
    QJsonObject message(int n) const {
        return {{"text_id", QStringLiteral("msg_%1").arg(n)}, {"delay_after", "1.5"}, {"delay_writing", "1"}};
    }
    // Appends length messages one after another behind last and returns the id of the final one.
    int chain(int chapter, int chat, int last, int length) {
        for (int i = 0; i < length; ++i) {
            const int next = add(chapter, "text", chat, message(int(specs.size())));
            link(last, {next});
            last = next;
        }
        return last;
    }
    // A question, three options with effects, three conditions, three answers and a merge.
    int decision(int chapter, int chat, int last, int block) {
        // In the first chapter the start is node 1 and the opening chain 2 to 7, so the first
        // decision gets question 8, options 9 to 11, conditions 12 to 14, merge 15 and answers 16
        // to 18.
        const int question = add(chapter, "text", chat, message(int(specs.size())));
        link(last, {question});
        QList<int> options;
        // Decisions fall on odd blocks, so the counters in use are 2, 4, 6 and 8: block 1 gives 2,
        // block 7 gives 8, block 9 gives 2 again.
        const int counter = 1 + block % COUNTERS;
        for (int i = 0; i < 3; ++i) {
            QJsonObject change;
            // Option 0 adds 2 to the counter, option 1 sets the colour, and option 2 takes 2 from
            // the counter. Numbers are stored as strings in the payload, and both the ids and the
            // amounts are parsed back by the floor.
            change.insert("variable_id", QString::number(i == 1 ? COLOUR_VAR : counter));
            change.insert("change_type", i == 0 ? "add" : i == 1 ? "set" : "sub");
            change.insert("change_val", i == 1 ? (block % 4 == 1 ? "blau" : "rot") : "2");
            QJsonObject p{{"variables", QJsonArray{change}}, {"text_id", QStringLiteral("answer_%1").arg(i)}};
            if (i == 0) {
                p.insert("beziehungsstatus", "5");
                p.insert("beziehungsstatus_art", "additiv");
            }
            options << add(chapter, "decision", chat, p);
        }
        link(question, options);
        // Counters start at 0 and move by 2, so "greater than 3" first holds at 4, after two more
        // additions than subtractions.
        QJsonObject first{
            {"variable_id", QString::number(counter)}, {"condition_type", "gt"}, {"condition_value", "3"}};
        if (block % 3 == 0) {
            // A relationship test first; the variable decides when it does not hold.
            first.insert("beziehungsstatus", "10");
            first.insert("beziehungsstatus_type", "gt");
            // A group chat block tests contact 1 instead of the group itself, although the options
            // of that block change the relationship of the group chat.
            first.insert("chat_type_id", QString::number(chat == GROUP_CHAT ? 1 : chat));
        }
        // Block 1 tests for "ROT" regardless of case, block 3 for membership in "blau,gruen",
        // block 5 for "la" within the value, which "blau" contains and "rot" does not.
        const char* kinds[] = {"inlist", "eq", "like"};
        const char* values[] = {"blau,gruen", "ROT", "la"};
        QJsonObject second{{"variable_id", QString::number(COLOUR_VAR)},
                           {"condition_type", kinds[block % 3]},
                           {"condition_value", values[block % 3]}};
        // The gender variable is seeded as "female" and no option changes it, so this last
        // condition holds whenever the two before it fail, and a decision always has a way on.
        QJsonObject third{{"variable_id", QString::number(GENDER_VAR)},
                          {"condition_id_gendertype", "female"}};
        const int c1 = add(chapter, "condition", chat, first);
        const int c2 = add(chapter, "condition", chat, second);
        const int c3 = add(chapter, "condition", chat, third);
        // The three options share the same conditions in the same order. The choice affects the
        // path through the changed values, not through different links.
        for (int o : options)
            link(o, {c1, c2, c3});
        // Created before the answers because they link to it, so its id is lower than theirs. The
        // walk thus steps back from answer 16, 17 or 18 to merge 15: id order is not play order.
        const int merge = add(chapter, "text", chat, message(0));
        for (int c : {c1, c2, c3}) {
            const int answer = add(chapter, "text", chat, message(c));
            link(c, {answer});
            link(answer, {merge});
        }
        return merge;
    }
    // Adds one joining and one leaving status node. Block 0 lets contact 3 join and contact 1
    // leave; block 3 lets contact 3 join and contact 2 leave.
    int memberChange(int chapter, int chat, int last, int block) {
        const int join =
            add(chapter, "textstatus", chat,
                {{"chat_type_id", QString::number(3 + block % 3)}, {"status_type", "addgroupmember"}});
        const int leave =
            add(chapter, "textstatus", chat,
                {{"chat_type_id", QString::number(1 + block % 2)}, {"status_type", "removegroupmember"}});
        link(last, {join});
        link(join, {leave});
        return leave;
    }
};

// Built on first use and kept for the process, so the seeded rows, the engine's walk and the
// floor's graph agree on ids and links.
const StoryBuilder& story() {
    static StoryBuilder builder = [] {
        StoryBuilder b;
        b.build();
        return b;
    }();
    return builder;
}

// ---- the database ----

const char* RESET_SQL = R"sql(
UPDATE nodes SET status = 'closed', sort = 0, date_start = '-1';
UPDATE variables SET value = value_default;
UPDATE chat_types SET relationship = 0;
UPDATE tutorials SET status = 0;
UPDATE settings SET node_sort = 0, node_time = '';
)sql";

// Holds the temporary copy of the database that both benchmarks play on. The constructor replaces
// its contents with the generated story through a raw sqlite3 handle, closes that handle, and then
// opens the file through DBConnection.
struct Database {
    QTemporaryDir dir;
    QString path;

    Database() {
        path = dir.filePath("VesperineDB.db");
        if (!QFile::copy(QStringLiteral(BENCH_ASSETS_DIR "/db/VesperineDB.db"), path)) {
            fprintf(stderr, "the shipped database is missing under %s\n", BENCH_ASSETS_DIR);
            std::abort();
        }
        // QFile::copy carries over the permissions of the source, so a read-only asset would
        // otherwise give a copy that cannot be written.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        sqlite3* db = nullptr;
        check(sqlite3_open(path.toUtf8().constData(), &db), db, "open");
        check(sqlite3_exec(
                  db,
                  "DELETE FROM nodes; DELETE FROM variables; DELETE FROM chat_types; DELETE FROM chapters; "
                  "DELETE FROM tutorials; DELETE FROM settings; DELETE FROM texts;"
                  "INSERT INTO settings (language, writingspeed, skip_delays, node_sort, currency) "
                  "VALUES ('de', 'normal', 1, 0, 0);"
                  "INSERT INTO tutorials (id, kind, status) VALUES (1, 'chatdetails', 0);",
                  nullptr, nullptr, nullptr),
              db, "clear");
        // These starting values (counters 0, colour "rot", gender "female") are repeated by hand
        // in the floor's loop and have to be changed in both places.
        for (int v = 1; v <= COUNTERS; ++v)
            exec(db,
                 QStringLiteral(
                     "INSERT INTO variables (id, type, name, value, value_default) VALUES (%1, 'counter', "
                     "'counter_%1', '0', '0')")
                     .arg(v));
        exec(db, QStringLiteral(
                     "INSERT INTO variables (id, type, name, value, value_default) VALUES (%1, 'input', "
                     "'farbe', 'rot', 'rot')")
                     .arg(COLOUR_VAR));
        exec(db, QStringLiteral(
                     "INSERT INTO variables (id, type, name, value, value_default) VALUES (%1, 'input', "
                     "'geschlecht', 'female', 'female')")
                     .arg(GENDER_VAR));
        for (int c = 1; c <= GROUP_CHAT; ++c)
            exec(db, QStringLiteral(
                         "INSERT INTO chat_types (id, name, relationship, is_groupchat, groupchat_title, "
                         "sort) VALUES (%1, 'contact_%1', 0, %2, '%3', %1)")
                         .arg(c)
                         .arg(c == GROUP_CHAT ? 1 : 0)
                         .arg(c == GROUP_CHAT ? QStringLiteral("1,2") : QString()));
        const StoryBuilder& s = story();
        for (size_t c = 0; c < s.chapterSorts.size(); ++c)
            exec(db, QStringLiteral(
                         "INSERT INTO chapters (id, sort, chapter_id, chat_type_id) VALUES (%1, %2, %1, 1)")
                         .arg(c + 1)
                         .arg(s.chapterSorts[c]));
        // One transaction for the 10,000 inserts; without it SQLite would commit after each row.
        check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
        sqlite3_stmt* insert = nullptr;
        check(sqlite3_prepare_v2(
                  db,
                  "INSERT INTO nodes (id, chapter_id, type, type_default, payload, status, sort, "
                  "date_start, chat_type_id) VALUES (?, ?, ?, ?, ?, 'closed', 0, '-1', ?)",
                  -1, &insert, nullptr),
              db, "prepare");
        for (const Spec& n : s.specs) {
            const QByteArray type = n.type.toUtf8();
            const QByteArray payload = QJsonDocument(n.payload).toJson(QJsonDocument::Compact);
            sqlite3_bind_int(insert, 1, n.id);
            // The column chapter_id receives the chapter's sort, such as 1000, while the row in
            // chapters has id 1. Lookups of a chapter's nodes go by the sort.
            sqlite3_bind_int(insert, 2, n.chapter);
            // SQLITE_TRANSIENT makes SQLite copy the bytes, as the byte arrays live for one turn
            // of the loop.
            sqlite3_bind_text(insert, 3, type.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 4, type.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 5, payload.constData(), int(payload.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 6, n.chat);
            check(sqlite3_step(insert), db, "insert node");
            // A stepped statement must be reset before new values can be bound to it.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
        sqlite3_close(db);

        // The result comes through a callback that writes to this local, so the constructor turns
        // the event loop until the callback has run.
        bool opened = false;
        DBConnection::getInstance()->open(path, path, [&](bool ok, const QString& error) {
            if (!ok) {
                fprintf(stderr, "open: %s\n", qPrintable(error));
                std::abort();
            }
            opened = true;
        });
        while (!opened)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    static void exec(sqlite3* db, const QString& sql) {
        check(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), db, "exec");
    }

    // Back to the unplayed story, beside the connection (which is idle between runs).
    void reset() {
        sqlite3* db = nullptr;
        check(sqlite3_open(path.toUtf8().constData(), &db), db, "open for reset");
        // Waits up to 5 seconds for a lock held by the other connection before the reset fails and
        // aborts.
        sqlite3_busy_timeout(db, 5000);
        check(sqlite3_exec(db, RESET_SQL, nullptr, nullptr, nullptr), db, "reset");
        sqlite3_close(db);
    }

    // A row count of one query, for the check after a run.
    int count(const char* sql) {
        sqlite3* db = nullptr;
        check(sqlite3_open(path.toUtf8().constData(), &db), db, "open for count");
        sqlite3_stmt* stmt = nullptr;
        check(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), db, "prepare count");
        // -1 when the query yields no row, to tell it from a count of 0.
        int n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return n;
    }
};

Database& database() {
    static Database d;
    return d;
}

// Waits for the database first and processes events afterwards, so that events posted while the
// database finished are handled as well.
void settleDb() {
    DBConnection::getInstance()->waitForIdle();
    QCoreApplication::processEvents();
}

// The scripted chooser: the same option for the engine and the floor.
int chooseOption(int firstOptionId, int count) {
    // Depends on the id of the first option alone, so it needs no state between calls: options 9,
    // 10 and 11 give 9 % 3 = 0 and node 9 is taken. The count must not be 0.
    return firstOptionId % count;
}

// ---- the engine run ----

// A complete start over the story's file, on a hub of its own: the engine steps with its node
// store. The hub goes with its stage, and the start with it.
struct Models {
    std::unique_ptr<display::Stage> stage;
    // Borrowed from the current start, and not to be used once the stage is gone.
    NodesModel* nodes = nullptr;

    Models() {
        stage = std::make_unique<display::Stage>(benchhub::STAGE);
        App* app = testsupport::hub();
        stage->setRootObject(app);
        benchhub::buildStart(*app);
        nodes = &Start::current().nodesModel();
    }
    ~Models() {
        // The stage goes before the database is settled, so that writes caused by the teardown are
        // also finished when the next run resets the file from outside.
        stage.reset();
        settleDb();
    }
};

struct Outcome {
    int steps = 0;
    // For a decision this is the id of the first option, not of the one taken; the floor records
    // it the same way.
    int lastNodeId = 0;
    // Nodes handed out by getNextNodes. The start nodes of chapters are opened directly and are
    // not counted here.
    int opened = 0;
};

// What a chat page does with the nodes a step hands it, until the story has ended.
[[gnu::noinline]] Outcome playStory(NodesModel* nodes) {
    timekeeping::Clock& clock = timekeeping::Clock::instance();
    const StoryBuilder& s = story();
    // Leads from the sort of a chapter to that of the next. The last chapter has no entry, which
    // is how the end of the story is recognised.
    std::map<int, int> nextChapter;
    for (size_t i = 0; i + 1 < s.chapterSorts.size(); ++i)
        nextChapter[s.chapterSorts[i]] = s.chapterSorts[i + 1];
    // The same id and member list as the group chat row seeded into chat_types.
    const QVariantMap group{{"id", GROUP_CHAT}, {"groupchat_title", "1,2"}};

    Outcome out;
    NodeList current;
    // The chapter progression's part: the next chapter's start node opens.
    NodesModel::relays().prepareNextChapter = [&](Node& node, int, bool) {
        auto it = nextChapter.find(node.chapter_id);
        if (it == nextChapter.end()) return; // the story's end
        Node* start = nodes->getChapterstartNode(it->second);
        if (!start) return;
        nodes->openNodes({start}, true);
        // Hands the start node to the loop below, which shares current with this callback by
        // reference.
        current = {start};
    };
    Node* first = nodes->getChapterstartNode(s.chapterSorts.front());
    nodes->openNodes({first}, true);
    current = {first};
    while (true) {
        if (current.isEmpty()) {
            // An empty list means either the end of the story or a chapter change still under way.
            // In the second case the manual clock is turned by 0 ms until the callback has filled
            // current.
            if (!nodes->isChapterEndPending()) break;
            clock.advance(0);
            continue;
        }
        ++out.steps;
        Node* playing = current.first();
        out.lastNodeId = playing->id;
        nodes->dispatchChatChange(playing->chat_type_id);
        std::optional<NodeList> next;
        if (playing->type == NodeType::Decision) {
            // A decision is one step however many options it has: one is resolved and saved as
            // chosen, while the whole list goes to getNextNodes so that the engine knows the
            // options passed over.
            Node* taken = current.at(chooseOption(playing->id, int(current.size())));
            nodes->resolveDecision(*taken);
            taken->status = NodeStatus::Chosen;
            nodes->saveNode(*taken, Node::STATUS);
            next = nodes->getNextNodes(*taken, current);
        } else {
            if (playing->status == NodeStatus::Writing) {
                // The writing queue: typing starts, then its time passes (none in this mode).
                playing->status = NodeStatus::Open;
                nodes->saveNode(*playing, Node::STATUS);
                benchmark::DoNotOptimize(nodes->getWritingDelay(*playing));
            }
            if (playing->type == NodeType::Textstatus)
                benchmark::DoNotOptimize(nodes->getGroupMembers(group, true));
            next = nodes->getNextNodes(*playing, current);
        }
        // Overwrites current, so a start node set by the chapter callback has to arrive in a later
        // clock turn, not during getNextNodes. No result is treated like an empty list.
        current = next.value_or(NodeList{});
        out.opened += int(current.size());
    }
    // Flushing and waiting belong to the timed part, so that the figure covers writes still queued
    // when the last node has been played.
    nodes->flushWrites();
    DBConnection::getInstance()->waitForIdle();
    // The callback refers to locals of this function, and the relays outlive it. Without clearing
    // them, a later chapter end would call into a dead stack frame.
    NodesModel::relays() = {};
    return out;
}

void BM_StoryStep10k(benchmark::State& state) {
    Database& db = database();
    timekeeping::Clock::instance().useManual();
    Outcome outcome;
    for (auto _ : state) {
        state.PauseTiming();
        db.reset();
        // Held by pointer so that the teardown can happen while the timer is paused; a scoped
        // object would be destroyed after the timer had resumed.
        auto* models = new Models();
        // Guards the figure: with a node count other than 10,000 the run would measure a different
        // story.
        if (!models->nodes || models->nodes->nodes().size() != TOTAL_NODES) {
            state.SkipWithError("the story did not load");
            delete models;
            break;
        }
        state.ResumeTiming();
        outcome = playStory(models->nodes);
        state.PauseTiming();
        delete models;
        state.ResumeTiming();
    }
    // Reads the file as the last run left it, so it also shows that the statuses reached the
    // database.
    const int played = db.count("SELECT count(*) FROM nodes WHERE status IN ('finished', 'chosen')");
    state.counters["steps"] = outcome.steps;
    state.counters["played"] = played;
    state.counters["last_node"] = outcome.lastNodeId;
    if (outcome.lastNodeId != TOTAL_NODES)
        state.SkipWithError("the walk did not reach the story's last node");
}
// Wall time, so that waiting for the database counts as well as the processor time of this thread.
BENCHMARK(BM_StoryStep10k)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the floor ----

struct FloorNode {
    int id;
    int chapter;
    bool decision, condition, textstatus, start;
    // The payload's ids less 1, so they index the graph directly.
    std::vector<int> children; // indexes, store order
    QJsonObject payload;
    QString status = QStringLiteral("closed");
    int sort = 0;
};

bool floorCondition(const FloorNode& n, const std::vector<QString>& vars,
                    const std::vector<int>& relationship) {
    const QJsonObject& p = n.payload;
    if (p.contains("beziehungsstatus")) {
        // A relationship above the limit decides at once; otherwise the variable is tested. With
        // steps of 5 and a limit of 10, two raises give 10 and do not pass, three give 15 and do.
        const int chat = p.value("chat_type_id").toString().toInt();
        if (relationship[chat] > p.value("beziehungsstatus").toString().toInt()) return true;
    }
    const int var = p.value("variable_id").toString().toInt();
    const QString& v = vars[var];
    if (var == GENDER_VAR) return p.value("condition_id_gendertype").toString() == v;
    const QString type = p.value("condition_type").toString();
    const QString c = p.value("condition_value").toString();
    if (type == "gt") return v.toInt() > c.toInt();
    if (type == "eq") return v.compare(c, Qt::CaseInsensitive) == 0;
    if (type == "like") return v.contains(c);
    if (type == "inlist") {
        // Holds when the value contains one of the items, so "blau" passes "blau,gruen" and "rot"
        // does not. An empty item would match any value.
        for (const QString& item : c.split(','))
            if (v.contains(item)) return true;
    }
    return false;
}

void BM_StoryStep10kFloor(benchmark::State& state) {
    Database& db = database();
    timekeeping::Clock::instance().useManual();
    const StoryBuilder& s = story();
    std::vector<FloorNode> graph;
    graph.reserve(s.specs.size());
    std::map<int, int> startOf; // chapter sort to index
    for (const Spec& n : s.specs) {
        FloorNode f{n.id,
                    n.chapter,
                    n.type == "decision",
                    n.type == "condition",
                    n.type == "textstatus",
                    n.payload.value("is_chapterstart").toInt() == 1,
                    {},
                    n.payload};
        for (const QJsonValue& c : n.payload.value("children").toArray())
            f.children.push_back(c.toInt() - 1);
        // The index is taken before the node is appended, when the size of the graph equals the
        // position it is about to get.
        if (f.start) startOf[n.chapter] = int(graph.size());
        graph.push_back(std::move(f));
    }
    std::map<int, int> nextChapter;
    for (size_t i = 0; i + 1 < s.chapterSorts.size(); ++i)
        nextChapter[s.chapterSorts[i]] = s.chapterSorts[i + 1];

    int lastId = 0, rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        db.reset();
        for (FloorNode& n : graph) {
            n.status = QStringLiteral("closed");
            n.sort = 0;
        }
        // Index 0 stays unused, as variable ids start at 1.
        std::vector<QString> vars(GENDER_VAR + 1, QStringLiteral("0"));
        vars[COLOUR_VAR] = QStringLiteral("rot");
        vars[GENDER_VAR] = QStringLiteral("female");
        std::vector<int> relationship(GROUP_CHAT + 1, 0);
        std::vector<char> touchedVars(GENDER_VAR + 1, 0), touchedChats(GROUP_CHAT + 1, 0);
        // Each changed node is listed once, so it gets one UPDATE with its final status however
        // often that status changed.
        std::vector<int> touched; // node indexes in the order first changed
        std::vector<char> isTouched(graph.size(), 0);
        state.ResumeTiming();

        auto touch = [&](int i) {
            if (!isTouched[i]) {
                isTouched[i] = 1;
                touched.push_back(i);
            }
        };
        int sort = 0;
        auto open = [&](const std::vector<int>& list) {
            // One number per opened list: options opened together share a sort, and the first
            // chapter start gets 1.
            ++sort;
            for (int i : list) {
                graph[i].status = QStringLiteral("open");
                graph[i].sort = sort;
                touch(i);
            }
        };
        std::vector<int> current{startOf[s.chapterSorts.front()]};
        open(current);
        while (!current.empty()) {
            int from = current.front();
            lastId = graph[from].id;
            if (graph[from].decision) {
                from = current[chooseOption(graph[from].id, int(current.size()))];
                const QJsonObject& p = graph[from].payload;
                for (const QJsonValue& v : p.value("variables").toArray()) {
                    const QJsonObject change = v.toObject();
                    const int var = change.value("variable_id").toString().toInt();
                    const QString type = change.value("change_type").toString();
                    const QString val = change.value("change_val").toString();
                    // A value that is not a number counts as 0 in the arithmetic. Counters may go
                    // below zero: "0" less 2 becomes "-2".
                    vars[var] = type == "set"   ? val
                                : type == "add" ? QString::number(vars[var].toInt() + val.toInt())
                                                : QString::number(vars[var].toInt() - val.toInt());
                    touchedVars[var] = 1;
                }
                if (p.contains("beziehungsstatus")) {
                    const int chat = s.specs[from].chat;
                    // The 5 repeats the "beziehungsstatus" amount written by the story builder, so
                    // the two must change together.
                    relationship[chat] = std::clamp(relationship[chat] + 5, 0, 100);
                    touchedChats[chat] = 1;
                }
                // No touch() is needed here, as the nodes in current were opened before and are
                // therefore listed already.
                for (int i : current)
                    graph[i].status = i == from ? QStringLiteral("chosen") : QStringLiteral("finished");
            } else {
                for (int i : current)
                    graph[i].status = QStringLiteral("finished");
            }
            // A copy, because the list may be replaced below by the children of a condition.
            std::vector<int> children = graph[from].children;
            if (children.empty()) {
                auto it = nextChapter.find(graph[from].chapter);
                current.clear();
                if (it != nextChapter.end()) {
                    current.push_back(startOf[it->second]);
                    open(current);
                }
                continue;
            }
            // Checking the first child is enough, since the builder never mixes conditions with
            // other nodes. In the first decision node 9 raises counter 2 to 2, which is not above
            // 3; the colour "rot" then equals "ROT", so condition 13 leads to answer 17.
            // Conditions are passed through without being opened, so no row is written for them.
            if (graph[children.front()].condition) {
                int taken = children.front();
                for (int c : children)
                    if (floorCondition(graph[c], vars, relationship)) {
                        taken = c;
                        break;
                    }
                children = graph[taken].children;
            }
            open(children);
            current = children;
        }

        // The same rows, one transaction.
        QList<DBStatement> statements;
        // Room beyond the nodes for at most 10 variables, 7 chats and 2 settings, 19 statements in
        // all.
        statements.reserve(int(touched.size()) + 20);
        for (int i : touched)
            statements.append(
                {QStringLiteral("UPDATE nodes SET status = ?, sort = ?, date_start = ? WHERE id = ?"),
                 {graph[i].status, graph[i].sort, QStringLiteral("10:00"), graph[i].id}});
        for (int v = 0; v <= GENDER_VAR; ++v)
            if (touchedVars[v])
                statements.append(
                    {QStringLiteral("UPDATE variables SET value = ?, value_default = ? WHERE id = ?"),
                     {vars[v], vars[v], v}});
        for (int c = 0; c <= GROUP_CHAT; ++c)
            if (touchedChats[c])
                statements.append({QStringLiteral("UPDATE chat_types SET relationship = ? WHERE id = ?"),
                                   {relationship[c], c}});
        statements.append({QStringLiteral("UPDATE settings SET node_sort = ?"), {QString::number(sort)}});
        statements.append(
            {QStringLiteral("UPDATE settings SET node_time = ?"), {QStringLiteral("10:00:05")}});
        // Set by the callback and read after the wait; if the callback reports failure or has not
        // run by then, the run is marked as failed.
        bool ok = false;
        DBConnection::getInstance()->transaction(
            statements, [&](bool result) { ok = result; }, false, DBConnection::BULK_POOL_SIZE);
        DBConnection::getInstance()->waitForIdle();
        rows = int(statements.size());
        if (!ok) state.SkipWithError("the floor's transaction failed");
    }
    state.counters["rows"] = rows;
    state.counters["played"] = db.count("SELECT count(*) FROM nodes WHERE status IN ('finished', 'chosen')");
    state.counters["last_node"] = lastId;
    // The same end condition as for the engine, so that the two times are compared for walks that
    // both reached the last node.
    if (lastId != TOTAL_NODES) state.SkipWithError("the floor did not reach the story's last node");
}
BENCHMARK(BM_StoryStep10kFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
