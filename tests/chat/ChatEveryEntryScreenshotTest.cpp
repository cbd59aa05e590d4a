// One chat whose story sends every kind of entry, opened on a real chat page and photographed
// screen by screen from its top to the open answer panel (build/test-output/chat_every_entry_*.png),
// so the whole set can be looked at together; the test also checks that no two entries overlap
// and that none runs off the side of the screen.
#include "ChatStage.h"

#include "entries/ChatAudioplayer.h"
#include "entries/ChatAudioplayerRight.h"
#include "entries/ChatDisplaytext.h"
#include "entries/ChatMessageAddContact.h"
#include "entries/ChatMessageLeft.h"
#include "entries/ChatMessageRemoved.h"
#include "entries/ChatMessageRight.h"
#include "entries/ChatMessageStatus.h"
#include "entries/ChatMessageVcfCardRight.h"
#include "entries/NewMessage.h"
#include "entries/Picture.h"
#include "entries/Sticker.h"
#include "platform/device/Storage.h"
#include "support/FindAll.h"

namespace {

// Writes a whole story into the tables, starts the app on it and lets the page build the finished
// nodes as history while one last node is still being typed. The entry classes are counted first,
// so a kind missing from the fixture fails the test instead of just missing from the pictures.
// Then the list is scrolled step by step, and checkScreen() measures every screen before it is
// saved. The answer panel comes last, because opening it ends the typing that the scrolled screens
// rely on.
class ChatEveryEntryScreenshotTest : public ChatStage {
protected:
    void SetUp() override {
        ChatStage::SetUp();
        // Read after the base set-up, so TearDown() puts back the folder that was in force at this
        // point.
        folder_ = device::Storage::applicationFolder();
        // The shipped pictures sit in the build's assets folder.
        device::Storage::setApplicationFolder(QStringLiteral(TEST_ASSETS_DIR "/.."));
    }
    // The base tears down while the assets folder is still set. The setting is static, so without
    // the last line it would carry over into later tests of the same process.
    void TearDown() override {
        ChatStage::TearDown();
        device::Storage::setApplicationFolder(folder_);
    }

    // Must run before start(). Type 2 is the contact that the link nodes point to, and type 3 owns
    // the chapter that the chapteractivate node names.
    void story() {
        settingsRow();
        addChatType(1, "Jonas");
        addChatType(2, "Wendt", 0);
        addChatType(3, "Albrecht", 0);
        run("UPDATE chat_types SET avatar = 'jonas' WHERE id = 1");
        run("UPDATE chat_types SET avatar = 'wendt' WHERE id = 2");
        run("UPDATE chat_types SET avatar = 'albrecht' WHERE id = 3");
        // Two chapters of the same chat. Nodes refer to a chapter by its sort, 10 or 11 here, and
        // not by its id 1 or 2.
        addChapter(1, 10, 1);
        addChapter(2, 11, 1);
        // Written as plain SQL because this chapter also needs an activation code. It is inactive,
        // and its id 7 is what the chapteractivate payload carries.
        run("INSERT INTO chapters (id, sort, chapter_id, chat_type_id, activationcode, "
            "activationcode_active, "
            "is_active) VALUES (7, 70, 7, 3, '4711', 1, 0)");
        // The payloads below name the keys t1 to t9, o1 and verbindung, and the keys Jonas, Wendt
        // and Albrecht match the chat types' names. The texts hold umlauts, hence fromUtf8() on
        // the way in.
        for (const auto& [key, text] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"Jonas", "Jonas"},
                 {"Wendt", "Kommissarin Wendt"},
                 {"Albrecht", "Albrecht"},
                 {"t1", "Bist du noch wach?"},
                 {"t2", "Ja. Was ist los?"},
                 {"t3", "Im Treppenhaus brennt wieder kein Licht, und unten schlägt die Kellertür im Wind."},
                 {"t4", "Hör dir das an."},
                 {"t5", "Das ist nicht meine Stimme."},
                 {"t6", "Ich habe etwas im Tagebuch meiner Großmutter gefunden."},
                 {"t7", "Ruf sie an. Sie weiß mehr."},
                 {"t8", "Wo genau?"},
                 {"t9", "Ich schicke dir gleich ein Foto."},
                 {"o1", "Zeig es mir."},
                 {"verbindung", "Verbindung unterbrochen"},
                 {"Nachricht entfernt", "Nachricht entfernt"},
                 {"Chatverlauf weitergeleitet", "Chatverlauf weitergeleitet"},
                 {"Kontakt weitergeleitet", "Kontakt weitergeleitet"},
                 {"Neue Nachricht", "Neue Nachricht"},
                 {"contact_add", "Kontakt hinzufügen"},
                 {"Du", "Du"},
             })
            addText(key, QString::fromUtf8(text));
        int id = 0;
        // Every call takes the next id and uses it as the sort too, so the order of the calls is
        // the order of the story. The clock only uses the id's last digit: node 9 gets 23:49 and
        // node 10 gets 23:40 again.
        auto played = [&](const char* type, const char* payload, int chapter = 10,
                          const char* status = "finished") {
            ++id;
            addNode(id, type, payload, status, id, 1, chapter, "23:4" + QByteArray::number(id % 10));
        };
        played("text", R"({"text_id":"t1"})");
        played("textuser", R"({"text_id":"t2"})");
        played("text", R"({"text_id":"t3"})");
        played("image", R"({"type":"picture","filename":"flur","side":"left"})");
        played("textstatus", R"({"text_id":"verbindung","status_icon":"icon-offline"})");
        played("text", R"({"text_id":"t4"})");
        played("audioplayer", R"({"filename":"voice_mira_01"})");
        // An answer already given has the status "chosen", not "finished"; the history shows it as
        // a bubble on the player's side.
        played("decision", R"({"text_id":"t5"})", 10, "chosen");
        played("audioplayer", R"({"filename":"voice_player1","side":"right"})");
        played("image", R"({"type":"sticker","filename":"sticker_ghost","side":"left"})");
        played("removed", "{}");
        played("displaytext", R"({"type":"file","preview":"preview_diary","text_id":"t6"})");
        played("linkchattype", R"({"link_chat_type_id":"2","type":"1"})");
        played("linkchattype", R"({"link_chat_type_id":"2","type":""})");
        // The nodes from here on belong to the second chapter, so the history also crosses a
        // chapter boundary.
        played("text", R"({"text_id":"t7"})", 11);
        played("chapteractivate", R"({"chapteractivate_id":"7","show_in_chat":"1"})", 11);
        played("textuser", R"({"text_id":"t8"})", 11);
        played("image", R"({"type":"link","filename":"map_link","preview":"preview_map","side":"left"})", 11);
        // This one is not looked for among the list's entries; the test asks the page for it
        // through imagedisplay().
        played("imagedisplay", R"({"filename":"karte","filename_preview":"karte","active":"1"})", 11);
        played("text", R"({"text_id":"t9","children":[31,32]})", 11);
        // The contact types, then offers a picture to send or an answer.
        writingId = ++id;
        // Node 21, after the 20 played ones. Its long delay has to outlast the first 2000 ms and
        // the 600 ms spent on each screen, or the list would grow while it is being photographed.
        addNode(writingId, "text", R"({"text_id":"t1","delay_writing":"60","children":[31,32]})", "writing",
                writingId, 1, 11);
        // The ids 31 and 32 are fixed because the children lists above name them. The counter
        // stands at 21, so there is room for nine more played() calls before an id would be used
        // twice.
        addNode(31, "image", R"({"type":"picture","filename":"tuer","side":"right","children":[]})", "closed",
                31, 1, 11);
        addNode(32, "decision", R"({"text_id":"o1","children":[]})", "closed", 32, 1, 11);
    }

    // The entries on screen must not overlap and must keep inside the screen's sides.
    void checkScreen(Chat* chat, const QString& name) {
        QList<std::pair<QRectF, QString>> boxes;
        // Measured like the entries, with getBounds(nullptr), so that all the boxes and the
        // screen's 640 by 1136 share one coordinate space.
        const double listTop = chat->chatContainer()->getBounds(nullptr).top();
        for (ChatEntry* entry : entries(chat)) {
            if (!entry->visible()) continue;
            const QRectF box = entry->getBounds(nullptr);
            // An entry cut by an edge is still checked; one that lies wholly above the list or
            // below the screen is not.
            if (box.bottom() < listTop || box.top() > 1136) continue;
            EXPECT_GE(box.left(), -0.5) << name.toStdString() << " " << entry->type().toStdString();
            EXPECT_LE(box.right(), 640.5) << name.toStdString() << " " << entry->type().toStdString();
            // Each box meets the ones before it, so every pair is compared once. Boxes that are
            // apart or side by side intersect in an empty rectangle of height 0. One from 100 to
            // 150 and one from 149 to 200 share 1 unit and fail.
            for (const auto& [other, kind] : boxes)
                EXPECT_LE(other.intersected(box).height(), 0.5)
                    << name.toStdString() << ": " << kind.toStdString() << " and "
                    << entry->type().toStdString() << " overlap";
            boxes.append({box, entry->type()});
        }
    }

    template <class T> static int count(Chat* chat) { return testsupport::countOf<T>(chat->chatContainer()); }

    QString folder_;
    int writingId = 0;
};

TEST_F(ChatEveryEntryScreenshotTest, EveryEntryKindInOneChat) {
    story();
    start();
    Chat* chat = openChat(1);
    ASSERT_TRUE(chat);
    // Covers the page's half-second wait before the contact starts to type.
    advance(2000);
    ASSERT_EQ(entries(chat, "writing").size(), 1) << "the contact types";

    // Entries outside the visible window stay in the list, so this needs no scrolling. A player
    // voice message counts as a ChatAudioplayer too, hence the subtraction: two in all with one on
    // the right leaves 1 for the contact.
    const QList<std::pair<const char*, int>> kinds = {
        {"contact bubble", count<ChatMessageLeft>(chat)},
        {"player bubble", count<ChatMessageRight>(chat)},
        {"picture", count<Picture>(chat)},
        {"status line", count<ChatMessageStatus>(chat)},
        {"contact voice message", count<ChatAudioplayer>(chat) - count<ChatAudioplayerRight>(chat)},
        {"player voice message", count<ChatAudioplayerRight>(chat)},
        {"sticker", count<Sticker>(chat)},
        {"removed line", count<ChatMessageRemoved>(chat)},
        {"display text", count<ChatDisplaytext>(chat)},
        {"forwarded card", count<ChatMessageVcfCardRight>(chat)},
        {"contact card", count<ChatMessageAddContact>(chat)},
        {"new-message line", count<NewMessage>(chat)},
        {"typing", count<ChatWriting>(chat)},
    };
    for (const auto& [kind, n] : kinds)
        EXPECT_GE(n, 1) << kind;
    ASSERT_TRUE(chat->imagedisplay()) << "the floating picture";

    // Screen after screen from the top of the list to its end.
    ui::ScrollContainer* scroll = chat->chatContainer()->scrollContent();
    // Read once, which holds because no entry arrives while the contact types.
    const double end = scroll->maxVerticalScrollPosition();
    // Neighbouring pictures share 15 percent of the height, so a small entry cut off in one is
    // whole in the next.
    const double step = scroll->height() * 0.85;
    int screen = 0;
    // The loop ends after the screen that reaches the end, so even a list that cannot scroll gives
    // one picture. With an end of 2000 and a step of 850 the screens stand at 0, 850, 1700 and
    // 2000.
    for (double pos = 0;; pos += step) {
        scroll->setVerticalScrollPosition(std::min(pos, end));
        chat->chatContainer()->refreshList();
        advance(600);
        const QString name = QStringLiteral("chat_every_entry_%1").arg(++screen);
        checkScreen(chat, name);
        screenshot(name);
        if (pos >= end) break;
    }
    // Guards the fixture: with fewer screens the story would be too short to test scrolling.
    EXPECT_GE(screen, 3);
    EXPECT_EQ(entries(chat, "writing").size(), 1) << "still typing on the last screen";

    // The typing ends, the bubble lands and the panel offers a picture (its file tile) and a text.
    ASSERT_NO_FATAL_FAILURE(openAnswers(chat, 60000));
    EXPECT_TRUE(chat->decisionContainer()->isListOpen());
    screenshot(QStringLiteral("chat_every_entry_%1").arg(++screen));
}

} // namespace
