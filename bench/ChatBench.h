#pragma once
// What the chat benchmarks share: a chat type with 2,000 played messages in a database of its
// own, the models a chat page reads, the hub on a 640 by 1136 stage, and the page itself.
#include "BenchHub.h"
#include "chat/Chat.h"
#include "chat/ChatList.h"
#include "data/LanguageModel.h"
#include "minigame/GamecategoriesModel.h"
#include "platform/device/Storage.h"
#include "story/ChaptersModel.h"
#include "story/ChatKindsModel.h"
#include "story/ChatTypesModel.h"
#include "story/NodesModel.h"

#include <iterator>

namespace chatbench {

constexpr int PLAYED = 2000;

inline const char* const kLines[] = {
    "Bist du noch wach? Im Treppenhaus brennt wieder kein Licht.",
    "Ja. Was ist los?",
    "Die Tür war von innen verriegelt. Wie ist er reingekommen?",
    "Ich hab's auch gehört. Bleib, wo du bist, und mach das Licht nicht an.",
    "Kanal vier zeigt das Treppenhaus. Schau selbst.",
    "Wer hat dir diese Nummer gegeben?",
    "Ruf mich an, sobald du kannst.",
    "Ok.",
};
constexpr int LINES = 8;

// The mixed chat: a second contact whose 2,000 played nodes cycle through every kind of entry
// the story can send, in one of its two chapters; the later chapter opens with the new-message
// line.
constexpr int MIXED = 2;
constexpr int MIXED_FIRST = 10001;
struct MixedNode {
    const char* type;
    const char* payload; // %1 is a line of kLines
    const char* status;
};
inline const MixedNode kMixed[] = {
    {"text", R"({"text_id":"line%1"})", "finished"},
    {"textuser", R"({"text_id":"line%1"})", "finished"},
    {"image", R"({"type":"picture","filename":"flur","side":"left"})", "finished"},
    {"textstatus", R"({"text_id":"status","status_icon":"icon-offline"})", "finished"},
    {"audioplayer", R"({"filename":"voice_mira_01"})", "finished"},
    {"decision", R"({"text_id":"line%1"})", "chosen"},
    {"image", R"({"type":"sticker","filename":"sticker_ghost","side":"left"})", "finished"},
    {"removed", "{}", "finished"},
    {"audioplayer", R"({"filename":"voice_player1","side":"right"})", "finished"},
    {"displaytext", R"({"type":"file","preview":"preview_diary","text_id":"line%1"})", "finished"},
    {"linkchattype", R"({"link_chat_type_id":"3","type":"1"})", "finished"},
    {"chapteractivate", R"({"chapteractivate_id":"7","show_in_chat":"1"})", "finished"},
    {"image", R"({"type":"link","filename":"map_link","preview":"preview_map","side":"left"})", "finished"},
};
constexpr int MIXED_KINDS = int(std::size(kMixed));
inline const MixedNode& mixedNode(int id) {
    return kMixed[(id - MIXED_FIRST) % MIXED_KINDS];
}

using benchhub::exec;
using benchhub::settle;
using benchhub::STAGE;

struct World : benchhub::Hub {
    World() {
        sqlite3* raw = begin();
        exec(raw,
             "INSERT INTO settings (language, sound, music, writingspeed) VALUES ('de', 0, 0, 'normal')");
        exec(raw,
             "INSERT INTO chat_types (id, sort, name, avatar, active, is_available, chatlist_show, "
             "online_status) VALUES (1, 1, 'Mara', 'c1', 0, 1, 1, 1), (2, 2, 'Jonas', 'jonas', 0, 1, 1, 1), "
             "(3, 3, 'Wendt', 'wendt', 0, 1, 1, 1), (4, 4, 'Albrecht', 'albrecht', 0, 1, 1, 1)");
        exec(raw,
             "INSERT INTO chapters (id, sort, chapter_id, chat_type_id, is_active) VALUES (1, 10, 1, 1, 1), "
             "(2, 20, 2, 2, 1), (3, 21, 3, 2, 1), (7, 70, 7, 4, 0)");
        const QString text =
            QStringLiteral("INSERT INTO texts (identifier, language, text) VALUES (?, 'de', ?)");
        for (const char* key : {"Mara", "Jonas", "Wendt", "Albrecht", "Nachricht entfernt",
                                "Chatverlauf weitergeleitet", "Neue Nachricht", "Du"})
            exec(raw, text, {QString::fromUtf8(key), QString::fromUtf8(key)});
        exec(raw, "INSERT INTO texts (identifier, language, text) VALUES ('status', 'de', 'Verbindung "
                  "unterbrochen'), ('contact_add', 'de', 'Kontakt hinzufügen')");
        for (int i = 0; i < LINES; ++i)
            exec(raw, text, {QStringLiteral("line%1").arg(i), QString::fromUtf8(kLines[i])});
        const QString node = QStringLiteral(
            "INSERT INTO nodes (id, chapter_id, type, type_default, payload, status, sort, date_start, "
            "chat_type_id) VALUES (?1, ?2, ?3, ?3, ?4, ?5, ?1, ?6, ?7)");
        exec(raw, "BEGIN");
        for (int i = 1; i <= PLAYED; ++i)
            exec(raw, node,
                 {i, 10, QString::fromLatin1(i % 3 == 1 ? "textuser" : "text"),
                  QStringLiteral("{\"text_id\":\"line%1\"}").arg(i % LINES), QStringLiteral("finished"),
                  QStringLiteral("23:%1").arg(10 + i % 50), 1});
        for (int i = 0; i < PLAYED; ++i) {
            const int id = MIXED_FIRST + i;
            const MixedNode& kind = mixedNode(id);
            exec(raw, node,
                 {id, i < PLAYED - 12 ? 20 : 21, QString::fromLatin1(kind.type),
                  QString::fromLatin1(kind.payload).replace("%1", QString::number(i % LINES)),
                  QString::fromLatin1(kind.status), QStringLiteral("23:%1").arg(10 + i % 50), 2});
        }
        exec(raw, "COMMIT");
        sqlite3_close(raw);
        // The shipped pictures of the build.
        device::Storage::setApplicationFolder(QStringLiteral(BENCH_ASSETS_DIR "/.."));
        device::Storage::setApplicationStorage(dir.filePath("storage"));

        start();
    }

    // A new chat page of the chat type, built, its history in, shown: what opening it costs.
    Chat* openChat(int chatType = 1) {
        auto* page = new Chat(*app->chatTypesModel()->getTypeById(chatType));
        app->bottomLayer()->addChild(page);
        timekeeping::Clock& clock = timekeeping::Clock::instance();
        while (!page->chatContainer()->isReady())
            clock.advance(0);
        page->show();
        return page;
    }

    // The chat the player read before this one, left off the stage as the hub's chat cache leaves
    // it: its header and parked entries hold the pictures every chat page shares, so an open
    // finds them in memory as it does in the game (and as the floor has them).
    void readBefore(int chatType) {
        if (earlier && earlierType == chatType) return;
        delete earlier;
        earlier = openChat(chatType);
        earlierType = chatType;
        earlier->removeFromParent(false);
        timekeeping::Clock::instance().advance(0);
    }
    Chat* earlier = nullptr;
    int earlierType = 0;
};

inline World& world() {
    static World instance;
    return instance;
}

} // namespace chatbench
