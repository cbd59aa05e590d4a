// The chat types: which contact is known, active and marked, the events the chat screen and the
// contact list follow, the saves and the first-name check.
#include "story/ChatTypesModel.h"
#include "platform/Trace.h"
#include "support/GameStage.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One delivered event as the tests compare it later: its type, its payload and what the model's
// own record said at that moment. The last field shows whether the model had changed its record
// before it sent the event, which a check made after the call could not tell.
struct Seen {
    QString type;
    QVariant data;
    // The model's record of the event's id, read while the event is delivered.
    int activeAtEvent = -1;
};

// The model under test is one of its own, built on a complete start (whose chapters and texts
// it reads) so that its load and every event it sends are seen from the start.
class ChatTypesModelTest : public testsupport::GameStage {
protected:
    // The tests put in their own chat types with row(), so the counts and table texts they compare
    // hold just those rows.
    ChatTypesModelTest() : GameStage(Options::ownRows(Options().settings)) {}
    void TearDown() override {
        // The model goes before the stage it was built on. Left to the fixture's destructor, it
        // would outlive GameStage::TearDown(), since members are destroyed only after TearDown has
        // run.
        model.reset();
        GameStage::TearDown();
    }

    // id, sort, is_available, active, online_status_list, chatlist_show, gallery_group_id
    void row(int id, int sort, int available, int active, int marked, int listed = 1, int gallery = 0) {
        // QString::arg fills the lowest marker left, so the calls must follow the column order.
        // The first one fills all three places of %1: row(2, ...) gives id 2, name 'contact_2' and
        // avatar 'face_2'. The tests with texts and avatars count on these names.
        run(QStringLiteral("INSERT INTO chat_types (id, sort, name, avatar, is_available, active, "
                           "online_status_list, chatlist_show, gallery_group_id) VALUES (%1, %2, "
                           "'contact_%1', 'face_%1', %3, %4, %5, %6, %7)")
                .arg(id)
                .arg(sort)
                .arg(available)
                .arg(active)
                .arg(marked)
                .arg(listed)
                .arg(gallery)
                .toUtf8()
                .constData());
    }

    // Rows, chapters and texts have to be in the database before this call, because the new model
    // loads here. The listeners are added right after construction and before settle(), so the
    // INIT event that reports the load is still caught and counted.
    void start() {
        GameStage::start();
        model = std::make_unique<ChatTypesModel>();
        model->addEventListener(MainModel::INIT, [this](const display::Event&) { ++inits; });
        for (const QString& type : {ChatTypesModel::CHATTYPE_AVAILABLE, ChatTypesModel::CHATTYPE_ACTIVE,
                                    ChatTypesModel::CHATTYPE_CHANGED, ChatTypesModel::CHATTYPE_AVATAR_CHANGED,
                                    ChatTypesModel::CHATTYPE_RESET, ChatTypesModel::CHATTYPE_REMOVED})
            model->addEventListener(type, [this, type](const display::Event& e) {
                // An event without a payload gives an empty map and so id 0. No test uses that id,
                // so the lookup finds nothing and activeAtEvent becomes -1. The same happens for a
                // change event that names its chat as "chattype_id" instead of "id".
                const int id = e.data.toMap().value("id").toInt();
                const ChatType* record = model->getTypeById(id);
                seen.append({type, e.data, record ? record->value("active").toInt() : -1});
            });
        // Lets the load be answered, so that a test begins with a filled model and its later
        // settle() calls wait for its own saves only.
        settle();
    }

    // The event types in the order they were delivered. Comparing the whole list also catches an
    // event too many, which a search for one type would miss.
    QStringList types() const {
        QStringList out;
        for (const Seen& s : seen)
            out << s.type;
        return out;
    }
    // Reads the model's memory, in contrast to table(), which reads the database. The id must be a
    // known one, as the pointer is used unchecked.
    int field(int id, const char* column) { return model->getTypeById(id)->value(column).toInt(); }
    // Gives one column of all rows as text, such as "1:0 2:1" for chat 1 with 0 and chat 2 with 1.
    // The inner select sets the order by id. A null is spelled out because joining it with ||
    // would make the whole item null, and group_concat would then drop that row from the text.
    QString table(const char* column) {
        return value(QStringLiteral("SELECT group_concat(id || ':' || ifnull(%1, 'null'), ' ') FROM "
                                    "(SELECT * FROM chat_types ORDER BY id)")
                         .arg(column)
                         .toUtf8()
                         .constData());
    }

    std::unique_ptr<ChatTypesModel> model;
    // Grows over the whole test; a test with several steps clears it in between, so that each step
    // is compared with its own events.
    QList<Seen> seen;
    int inits = 0;
};

// The sort values 5, 0 and 2 put the chats in the order 2, 3, 1, which differs from the order of
// insertion and of the ids.
TEST_F(ChatTypesModelTest, LoadsInSortOrderAndReportsOnce) {
    row(1, 5, 1, 1, 0);
    row(2, 0, 1, 1, 0);
    row(3, 2, 0, 0, 0);
    start();
    EXPECT_EQ(inits, 1);
    // An assertion that ends the test, since the lines below index into the list.
    ASSERT_EQ(model->chatTypes().size(), 3);
    EXPECT_EQ(model->chatTypes()[0].value("id").toInt(), 2);
    EXPECT_EQ(model->chatTypes()[2].value("id").toInt(), 1);
    // Two active chats (a group of chapters): the first in list order is the active one.
    EXPECT_EQ(model->getActiveChatType()->value("id").toInt(), 2);
    // Compares addresses, not contents: a caller that changes the record it looked up changes the
    // one in the list.
    EXPECT_EQ(model->getTypeById(3), &model->chatTypes()[1]) << "lookups give the model's own record";
    EXPECT_EQ(model->getTypeById(99), nullptr);
}

TEST_F(ChatTypesModelTest, AFailedLoadLeavesAnEmptyModelThatStillReports) {
    // With the table renamed, the load's query fails. It gets its name back after start() so that
    // the rest of the test runs on a complete database.
    run("ALTER TABLE chat_types RENAME TO chat_types_gone");
    start();
    run("ALTER TABLE chat_types_gone RENAME TO chat_types");
    EXPECT_EQ(inits, 1);
    EXPECT_TRUE(model->chatTypes().isEmpty());
    EXPECT_EQ(model->getActiveChatType(), nullptr);
    EXPECT_TRUE(model->getAvailableChatTypes().isEmpty());
    // No id is known to the empty model, so this takes the path for an unknown chat: no
    // "available" event, and an "active" event without data.
    model->setTypeAvailable(4);
    EXPECT_EQ(types(), QStringList{ChatTypesModel::CHATTYPE_ACTIVE});
    EXPECT_TRUE(seen.first().data.isNull());
}

TEST_F(ChatTypesModelTest, SetTypeAvailableAnnouncesTheNewStateBeforeItsSavesAnswer) {
    row(1, 0, 1, 1, 1);
    row(2, 1, 0, 0, 0);
    row(3, 2, 1, 1, 1); // a member of the new chapter's group
    row(4, 3, 1, 0, 0); // a group member that is not active
    start();
    // The value is static and outlives the model, so one left by an earlier test could pass for
    // the result. From 0, the 1 expected below can only come from this call.
    ChatTypesModel::prevChattypeId = 0;
    // The second argument lists the chats that belong together with the new one. Chat 3 is active
    // and listed, so it stays active; chat 4 is listed but was not active and is not switched on;
    // chat 1 is not listed and is switched off.
    model->setTypeAvailable(2, {3, 4});

    // Checked before settle(): both events are sent within the call itself, while the "changed"
    // events follow only when the saves are answered.
    ASSERT_EQ(types(), (QStringList{ChatTypesModel::CHATTYPE_AVAILABLE, ChatTypesModel::CHATTYPE_ACTIVE}));
    EXPECT_EQ(seen[0].data.toMap().value("id").toInt(), 2);
    EXPECT_EQ(seen[1].data.toMap().value("is_available").toInt(), 1);
    // The record was already active when the "active" event arrived, so a listener that looks the
    // chat up sees the new state.
    EXPECT_EQ(seen[1].activeAtEvent, 1);
    // Chats 1 and 3 were both active; the one remembered is chat 1, the first in list order.
    EXPECT_EQ(ChatTypesModel::prevChattypeId, 1);

    settle();
    EXPECT_EQ(table("active"), "1:0 2:1 3:1 4:0");
    EXPECT_EQ(table("online_status_list"), "1:0 2:1 3:1 4:0");
    EXPECT_EQ(table("is_available"), "1:1 2:1 3:1 4:1");
    EXPECT_EQ(field(1, "active"), 0);
    EXPECT_EQ(field(3, "online_status_list"), 1) << "group members keep their mark";
    EXPECT_EQ(types().count(ChatTypesModel::CHATTYPE_CHANGED), 2) << "the new chat and the one it replaced";
}

// The chat is known and active already, so no "available" event is sent, but the listeners of the
// active chat hear of it again and its row is saved again. It also becomes its own predecessor,
// which is why prevChattypeId ends as 1.
TEST_F(ChatTypesModelTest, SetTypeAvailableAgainOnlyAnnouncesActiveAndSavesAgain) {
    row(1, 0, 1, 1, 1);
    start();
    model->setTypeAvailable(1);
    settle();
    EXPECT_EQ(types(), (QStringList{ChatTypesModel::CHATTYPE_ACTIVE, ChatTypesModel::CHATTYPE_CHANGED}));
    EXPECT_EQ(ChatTypesModel::prevChattypeId, 1);
}

// Id 9 has no record, yet the call still goes through the other chats: chat 1 is switched off,
// while chat 2 stays active because it is in the list passed along. The "active" event then
// carries no data.
TEST_F(ChatTypesModelTest, AnUnknownIdStillDeactivatesTheOthers) {
    row(1, 0, 1, 1, 1);
    row(2, 1, 1, 1, 1);
    start();
    model->setTypeAvailable(9, {2});
    ASSERT_EQ(types(), QStringList{ChatTypesModel::CHATTYPE_ACTIVE});
    EXPECT_TRUE(seen.first().data.isNull());
    settle();
    EXPECT_EQ(table("active"), "1:0 2:1");
}

TEST_F(ChatTypesModelTest, AChapterThatNamesNoChatTypeIsLoggedOnce) {
    row(1, 0, 1, 1, 1);
    start();
    QTemporaryDir dir;
    const QString path = dir.filePath("trace.jsonl");
    ASSERT_TRUE(platform::Trace::instance().open(path));
    // Three calls with the same unknown id. The second activation repeats a message already logged
    // and adds no line; the removal has its own message, which makes two lines in all.
    model->setTypeAvailable(9);
    model->setTypeAvailable(9);
    model->setTypeUnavailable(9);
    // The trace is closed before it is read back, so that all its lines are in the file.
    platform::Trace::instance().close();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    int about = 0;
    for (const QByteArray& line : lines)
        about += line.contains("no chat type 9") ? 1 : 0;
    EXPECT_EQ(about, 2) << "once for activating, once for removing";
    EXPECT_EQ(types().count(ChatTypesModel::CHATTYPE_ACTIVE), 2) << "the listeners still hear each call";
}

// The listener runs inside setTypeAvailable(2): it takes chat 2 away again and activates chat 1
// before the outer call goes on. Chat 1 is available already, so the inner call sends no second
// "available" event and the listener does not call itself without end. The outer call must then
// leave chat 2 inactive and chat 1 active, in memory and in the table.
TEST_F(ChatTypesModelTest, AListenerMayChangeTheChatTypesWhileHearingOfThem) {
    row(1, 0, 1, 1, 1);
    row(2, 1, 0, 0, 0);
    start();
    model->addEventListener(ChatTypesModel::CHATTYPE_AVAILABLE, [this](const display::Event& e) {
        model->setTypeUnavailable(e.data.toMap().value("id").toInt());
        model->setTypeAvailable(1);
    });
    model->setTypeAvailable(2);
    settle();
    EXPECT_EQ(model->getActiveChatType()->value("id").toInt(), 1);
    EXPECT_EQ(table("is_available") + " | " + table("active"), "1:1 2:0 | 1:1 2:0");
}

TEST_F(ChatTypesModelTest, LookupsByStateFollowTheirRules) {
    // The last two arguments are chatlist_show and the gallery group. Chats 1 and 4 share group 7,
    // chats 2 and 3 group 8, and each pair has one available chat, so a lookup that ignored
    // is_available could pick the wrong one.
    row(1, 0, 1, 0, 0, 1, 7);
    row(2, 1, 0, 1, 0, 0, 8); // an observation chat not yet known
    row(3, 2, 1, 1, 0, 0, 8); // the known observation chat
    row(4, 3, 0, 0, 0, 1, 7);
    start();
    QList<int> available;
    for (const ChatType* t : model->getAvailableChatTypes())
        available << t->value("id").toInt();
    // A chat must be both available and shown in the list: chat 3 is available but not listed,
    // chat 4 is listed but not available.
    EXPECT_EQ(available, QList<int>{1});
    // Chat 2 comes first in the order and is active and unlisted too, but it is not available, so
    // chat 3 is found.
    EXPECT_EQ(model->getBeobachtungsModusActive()->value("id").toInt(), 3);
    EXPECT_EQ(model->getTypeByGalleryGroupId(8)->value("id").toInt(), 3)
        << "unavailable ones are passed over";
    EXPECT_EQ(model->getTypeByGalleryGroupId(7)->value("id").toInt(), 1);
    EXPECT_EQ(model->getTypeByGalleryGroupId(9), nullptr);
}

TEST_F(ChatTypesModelTest, GatesAndRemovalsChangeOnlyTheirFields) {
    row(1, 0, 1, 1, 1);
    row(2, 1, 1, 0, 1);
    row(3, 2, 1, 0, 0);
    start();

    // In spite of its name this clears active and online_status_list and leaves is_available
    // alone. One "changed" event without data stands for all the chats; it is sent before the
    // saves are answered.
    model->setTypesUnavailable();
    ASSERT_EQ(types(), QStringList{ChatTypesModel::CHATTYPE_CHANGED});
    EXPECT_TRUE(seen.first().data.isNull());
    settle();
    EXPECT_EQ(table("active") + " | " + table("online_status_list") + " | " + table("is_available"),
              "1:0 2:0 3:0 | 1:0 2:0 3:0 | 1:1 2:1 3:1");

    run("UPDATE chat_types SET active = 1, online_status_list = 1");
    // The update above went straight to the table, so a model built anew has to read it. The old
    // events are cleared as well, since the list belongs to the fixture and not to the model.
    model.reset();
    seen.clear();
    start();
    // The counterpart of the call above: it clears is_available and keeps active, so a chat can be
    // active without being available.
    model->removeAllPastTypes();
    EXPECT_EQ(types(), QStringList{ChatTypesModel::CHATTYPE_RESET});
    settle();
    EXPECT_EQ(table("is_available") + " | " + table("active"), "1:0 2:0 3:0 | 1:1 2:1 3:1");
}

TEST_F(ChatTypesModelTest, SetTypeUnavailableAndOfflineList) {
    row(1, 0, 1, 1, 1);
    row(2, 1, 1, 0, 0);
    start();
    model->setTypeOfflineList(2); // not marked: nothing happens
    model->setTypeOfflineList(7);
    settle();
    EXPECT_TRUE(seen.isEmpty());

    // Only the mark is taken away; the chat stays active. The one event comes once the save has
    // been answered.
    model->setTypeOfflineList(1);
    settle();
    EXPECT_EQ(types(), QStringList{ChatTypesModel::CHATTYPE_CHANGED});
    EXPECT_EQ(table("online_status_list") + " | " + table("active"), "1:0 2:0 | 1:1 2:0");

    seen.clear();
    // Removing a chat clears both is_available and active. The unknown id 5 still sends its event,
    // but without data, and changes no row.
    model->setTypeUnavailable(1);
    model->setTypeUnavailable(5);
    ASSERT_EQ(types(), (QStringList{ChatTypesModel::CHATTYPE_REMOVED, ChatTypesModel::CHATTYPE_REMOVED}));
    EXPECT_EQ(seen[0].data.toMap().value("is_available").toInt(), 0);
    EXPECT_TRUE(seen[1].data.isNull());
    settle();
    EXPECT_EQ(table("is_available") + " | " + table("active"), "1:0 2:1 | 1:0 2:0");
}

TEST_F(ChatTypesModelTest, SaveChatTypeBindsValuesAndKeepsNullFieldsOutOfTheRecord) {
    row(1, 0, 1, 1, 1);
    run("UPDATE chat_types SET note = NULL");
    start();
    // A reference into the model's own list, so the checks below see what the save does to the
    // record in memory.
    ChatType& t = *model->getTypeById(1);
    int calls = 0;
    bool ok = false;
    // Holds a quote and a semicolon. Pasted into the statement it would end the text early; bound
    // as a value it arrives in the row unchanged, as the last check shows.
    const QString tricky = QStringLiteral("x'); DROP TABLE chat_types; --");
    model->saveChatType(t, {{"avatar", "face_new"}, {"note", "note_key"}, {"offline_text", tricky}},
                        [&](bool result) {
                            ++calls;
                            ok = result;
                        });
    // The avatar event is sent within the call, before the row is written; the callback and the
    // "changed" event wait for settle().
    EXPECT_EQ(types(), QStringList{ChatTypesModel::CHATTYPE_AVATAR_CHANGED});
    EXPECT_EQ(t.value("avatar").toString(), "face_new");
    EXPECT_TRUE(t.value("note").isNull()) << "a null field is written to the row only";
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(types(),
              (QStringList{ChatTypesModel::CHATTYPE_AVATAR_CHANGED, ChatTypesModel::CHATTYPE_CHANGED}));
    // This event names the chat as "chattype_id" and carries nothing else, so a listener has to
    // look the record up itself.
    EXPECT_EQ(seen[1].data.toMap(), (QVariantMap{{"chattype_id", 1}}));
    EXPECT_EQ(table("avatar") + " | " + table("note") + " | " + table("offline_text"),
              "1:face_new | 1:note_key | 1:" + tricky);
}

TEST_F(ChatTypesModelTest, SaveChatTypeLeavesOutWhatIsNoColumnAndAlwaysAnswersOnce) {
    row(1, 0, 1, 1, 1);
    start();
    ChatType& t = *model->getTypeById(1);
    struct Case {
        QVariantMap data;
        bool ok;
        const char* note;
    };
    // The first case mixes a real column with an unknown one and saves the real one. In the second
    // the key is a piece of SQL that matches no column name, so it is dropped whole and neither
    // note nor avatar is touched by it.
    const QList<Case> cases{
        {{{"note", "a"}, {"no_such_column", 1}}, true, "the known column is still written"},
        {{{"note = 'b', avatar", "c"}}, false, "nothing left to write"},
        {{}, false, "nothing given"},
    };
    for (const Case& c : cases) {
        seen.clear();
        int calls = 0;
        // Starts as the opposite of the expected answer, so a callback that never ran could not
        // pass as a right result.
        bool ok = !c.ok;
        model->saveChatType(t, c.data, [&](bool result) {
            ++calls;
            ok = result;
        });
        settle();
        EXPECT_EQ(calls, 1) << c.note;
        EXPECT_EQ(ok, c.ok) << c.note;
        EXPECT_EQ(types(), QStringList{ChatTypesModel::CHATTYPE_CHANGED}) << c.note;
    }
    EXPECT_EQ(table("note") + " | " + table("avatar"), "1:a | 1:face_1");

    // A statement that fails still answers and still announces the change.
    run("ALTER TABLE chat_types RENAME TO chat_types_gone");
    seen.clear();
    int calls = 0;
    bool ok = true;
    model->saveChatType(t, {{"avatar", "z"}}, [&](bool result) {
        ++calls;
        ok = result;
    });
    settle();
    // The table gets its name back only after settle(), when the statement has failed; table()
    // needs it again below.
    run("ALTER TABLE chat_types_gone RENAME TO chat_types");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(types(),
              (QStringList{ChatTypesModel::CHATTYPE_AVATAR_CHANGED, ChatTypesModel::CHATTYPE_CHANGED}));
    EXPECT_EQ(t.value("avatar").toString(), "z") << "memory keeps the change";
    EXPECT_EQ(table("avatar"), "1:face_1");
}

// The change is given to a copy, yet the model's own record of that id must follow, or memory and
// row would differ until the next load.
TEST_F(ChatTypesModelTest, ASaveThroughACopyAlsoUpdatesTheModelsRecord) {
    row(1, 0, 1, 1, 1);
    start();
    ChatType copy = *model->getTypeById(1);
    model->saveChatType(copy, {{"relationship", 70}});
    settle();
    EXPECT_EQ(field(1, "relationship"), 70);
    EXPECT_EQ(table("relationship"), "1:70");
}

TEST_F(ChatTypesModelTest, ChatTypeOfAChapterBySortOrByChapterId) {
    row(1, 0, 1, 1, 1);
    row(2, 1, 0, 0, 0);
    // Chapter 954 at sort 50000 leads to chat 2. Chapter 955 names chat 7, which has no row, so
    // its lookup must end in null.
    run("INSERT INTO chapters (id, sort, chapter_id, chat_type_id) VALUES (1, 50000, 954, 2), "
        "(2, 60000, 955, 7)");
    start();
    EXPECT_EQ(model->getTypeByChapterSort(50000), model->getTypeById(2));
    EXPECT_EQ(model->getTypeByChapterId(954), model->getTypeById(2));
    EXPECT_EQ(model->getTypeByChapterSort(954), nullptr) << "a chapter_id is no sort";
    EXPECT_EQ(model->getTypeByChapterSort(60000), nullptr) << "the chapter's chat type does not exist";
    EXPECT_EQ(model->getTypeByChapterSort(1), nullptr);
}

TEST_F(ChatTypesModelTest, FirstNamesThatReadAsAContactAreRefused) {
    // The stage's settings row speaks German.
    run("INSERT INTO texts (identifier, language, text, gender) VALUES ('contact_1', 'de', 'Mara', ''), "
        "('contact_2', 'de', 'Kim', ''), ('contact_3', 'de', ' Jonas', '')");
    row(1, 0, 1, 1, 1);
    row(2, 1, 1, 0, 0);
    row(3, 2, 1, 0, 0);
    row(4, 3, 0, 0, 0); // no text: its key is compared
    row(5, 4, 1, 0, 0);
    // Chat 5 carries the placeholder for the player's own name instead of a contact's, and that
    // name is not refused.
    run("UPDATE chat_types SET name = '%username%' WHERE id = 5");
    start();

    // Outer spaces and case do not count on either side: "  mARA " matches "Mara", and "jonas"
    // matches the text " Jonas". The whole name has to match, so "Marabell" is allowed. Chat 4 is
    // not available and still counts.
    const QList<QPair<QString, bool>> cases{
        {"Mara", false},  {"  mARA ", false},   {"Marabell", true},   {"kim", true} /* exempt */,
        {"jonas", false}, {"contact_4", false}, {"%username%", true}, {"Lea", true},
    };
    for (const auto& [name, allowed] : cases)
        EXPECT_EQ(model->checkUsernameBlacklist(name), allowed) << name.toStdString();
}

TEST_F(ChatTypesModelTest, LikesOfAGalleryGroupAndTheStartType) {
    row(1, 0, 1, 1, 1, 1, 3);
    row(2, 1, 1, 0, 0, 1, 3);
    row(3, 2, 0, 0, 0, 1, 4);
    start();
    // Writes to every chat of group 3, here chats 1 and 2; chat 3 is in group 4 and keeps its
    // null.
    model->saveLikeByGalleryGroupId(3, 5, "liked");
    model->saveLikeByGalleryGroupId(3, 6, "nope"); // no such like: refused
    // Chat 3 becomes the only active and default chat and is made available. Chat 1, active until
    // now, loses its availability, while chat 2, which was not active, keeps it.
    model->setStarttype(3);
    settle();
    EXPECT_EQ(table("like_5"), "1:liked 2:liked 3:null");
    EXPECT_EQ(table("active") + " | " + table("is_available") + " | " + table("active_default"),
              "1:0 2:0 3:1 | 1:0 2:1 3:1 | 1:0 2:0 3:1");
    EXPECT_EQ(field(3, "online_status"), 1);
    EXPECT_EQ(table("online_status"), "1:0 2:0 3:0") << "the online status is set in memory only";
}

} // namespace
