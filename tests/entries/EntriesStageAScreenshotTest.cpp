// One chat's worth of the player-side entries, the lines and the voice messages, stacked as the
// list would stack them on the dark theme, and saved as a screenshot to look at.
#include "EntriesStageA.h"
#include "entries/ChatAudioplayer.h"
#include "entries/ChatAudioplayerRight.h"
#include "entries/ChatMessageRemoved.h"
#include "entries/ChatMessageRight.h"
#include "entries/ChatMessageStatus.h"
#include "entries/ChatMessageVcfCardRight.h"
#include "entries/ImageDisplay.h"
#include "platform/display/Image.h"

// Adds nothing to its base; the subclass only gives the screenshot test a suite name of its own.
class EntriesStageAScreenshotTest : public EntriesStageA {};

// Builds two screens in turn on one host, taps a voice message on each, and checks the player
// states and the total height before each screenshot. The texts and rows go in before begin()
// starts the hub.
TEST_F(EntriesStageAScreenshotTest, EveryPlayerSideEntryInOneChat) {
    addContact(1, 1, "mira", "mira");
    addContact(2, 2, "jonas", "jonas");
    run("UPDATE chat_types SET color_groupchat = '0x5fe0d2' WHERE id = 1");
    addText("mira", "Mira");
    addText("jonas", "Jonas Albrecht");
    addText("offline", "%chat_type_name% ist offline");
    addText("kurz", "Bin gleich bei dir.");
    addText("lang",
            "Ich habe die Tür abgeschlossen, aber unten im Treppenhaus geht das Licht immer wieder an "
            "und aus, obwohl niemand da ist.");
    addText("antwort", "Bleib, wo du bist.");
    addText("warnung", "Nachricht konnte nicht zugestellt werden");
    addText("Nachricht entfernt", "Nachricht entfernt");
    addText("verbessert", "Beziehung verbessert");
    addText("verschlechtert", "Beziehung verschlechtert");
    addText("Chatverlauf weitergeleitet", "Chatverlauf weitergeleitet");
    begin();
    QDir().mkpath(storagePath() + "/assets/picture");
    QImage map(256, 256, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so the fill has to come before the painting.
    map.fill(QColor(0x26, 0x33, 0x52));
    {
        // The painter lives in its own block so that its destructor ends the painting before the
        // image is saved.
        QPainter p(&map);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x6b, 0x75, 0x91), 6));
        p.drawLine(20, 200, 230, 40);
        p.drawLine(40, 30, 210, 220);
        p.setBrush(QColor(0xc8, 0x28, 0x3c));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(150, 110), 18, 18);
    }
    // The file name has to match the filename_preview of the ImageDisplay node further down, or
    // that view finds no picture.
    map.save(storagePath() + "/assets/picture/karte_klein.png");

    // The background is the host's first child. Clearing the host for the second screen starts at
    // index 1 and so leaves it in place.
    display::Image* bg = host->addChild(playerSideLook::image("bg_chat2", 640, 1136));
    Q_UNUSED(bg);
    Chat* page = chat(1);
    double y = 20;
    // Here y is the bottom edge of the last entry. The height is read only after addChild, once
    // the entry has been built. With y at 20, a gap of 0 and an entry 60 high, y becomes 80, and a
    // next entry with a gap of 23 starts at 103.
    auto stack = [&](ChatEntry* entry, double gap) {
        entry->setGap(gap);
        entry->setY(y + gap);
        host->addChild(entry);
        y = entry->y() + entry->height();
    };
    stack(new ChatMessageStatus(
              page, node("textstatus", R"({"offline_text":"offline","status_icon":"icon-offline"})")),
          0);
    auto* voice =
        new ChatAudioplayer(page, node("audioplayer", R"({"filename":"voice_mira_01"})"), false, true);
    stack(voice, 23);
    stack(new ChatMessageRight(page, node("textuser", R"({"text_id":"kurz"})"), false), 23);
    // This message follows another one from the player, so it sits 8 below it instead of the 23
    // used between the other entries.
    stack(new ChatMessageRight(page,
                               node("decision",
                                    R"({"text_id":"lang","beziehungsstatus":"-5",)"
                                    R"("beziehungsstatus_art":"additiv","beziehungsstatus_chattypeid":"1"})"),
                               false, false),
          8);
    stack(new ChatMessageRemoved(page, node("removed", "{}")), 23);
    stack(new ChatMessageVcfCardRight(page, node("linkchattype", R"({"link_chat_type_id":"2","type":"1"})"),
                                      false),
          23);
    auto* own = new ChatAudioplayerRight(
        page, node("audioplayer", R"({"filename":"voice_player_01","side":"right"})"), false, true);
    stack(own, 23);
    // This view hangs on the app and not on the host, so it takes no part in the stacking and
    // moves no entry.
    auto* floating = app->addChild(
        new ImageDisplay(node("imagedisplay", R"({"filename":"karte","filename_preview":"karte_klein"})")));

    advance(1);
    // The bounds are taken in stage coordinates, which is what a tap on the stage needs.
    stage()->tap(voice->playField()->getBounds(nullptr).center());
    advance(2100);
    EXPECT_EQ(voice->playerState(), ChatAudioplayer::PlayerState::Playing);
    // The second voice message was not tapped: in the same time it has become ready to play but
    // has not started.
    EXPECT_EQ(own->playerState(), ChatAudioplayer::PlayerState::Ready);
    EXPECT_LT(y, 1136) << "the whole chat fits on the screen";
    screenshot("entries_a_chat");

    // The second screen: the other states, in an observation chat.
    host->removeChildren(1, -1, true);
    // Clearing the host does not reach this view, since its parent is the app, so it is removed
    // separately.
    floating->removeFromParent(true);
    run("UPDATE chat_types SET is_beobachtung = 1 WHERE id = 2");
    // The hub is already running and holds its own copy of the row, so the flag is set in the
    // loaded model as well as in the table.
    app->chatTypesModel()->getTypeById(2)->insert("is_beobachtung", 1);
    Chat* watched = chat(2);
    y = 20;
    stack(new ChatMessageStatus(
              watched, node("textstatus", R"({"text_id":"warnung","status_icon":"icon-warning-red"})", 2)),
          0);
    stack(new ChatMessageRight(watched, node("textuser", R"({"text_id":"antwort","tick_status":"1"})", 2),
                               false),
          23);
    stack(new ChatMessageRight(
              watched, node("textuser", R"({"text_id":"","text_smiley":"icon-warning-yellow"})", 2), false),
          23);
    stack(new ChatMessageRight(watched,
                               node("decision",
                                    R"({"text_id":"kurz","beziehungsstatus":"3",)"
                                    R"("beziehungsstatus_art":"additiv","beziehungsstatus_chattypeid":"1"})",
                                    2),
                               false),
          23);
    stack(new ChatMessageRemoved(watched, node("removed", "{}", 2)), 23);
    // The payload names chat type 1 while the node belongs to chat type 2, the observed chat.
    auto* paused = new ChatAudioplayer(
        watched, node("audioplayer", R"({"filename":"voice_mira_02","chat_type_id":"1"})", 2), false, true);
    stack(paused, 23);
    auto* missing =
        new ChatAudioplayerRight(watched, node("audioplayer", R"({"filename":"voice_gone"})", 2), false);
    stack(missing, 23);
    advance(1);
    stage()->tap(paused->playField()->getBounds(nullptr).center());
    advance(1600);
    // The pause comes 1600 ms after the tap on play. The 2100 ms that follow show that the player
    // stays paused.
    stage()->tap(paused->pauseField()->getBounds(nullptr).center());
    advance(2100);
    EXPECT_EQ(paused->playerState(), ChatAudioplayer::PlayerState::Paused);
    // The player whose sound file does not exist is still preparing after 1 + 1600 + 2100 = 3701
    // ms, whereas the untapped one on the first screen was ready within 2101 ms.
    EXPECT_EQ(missing->playerState(), ChatAudioplayer::PlayerState::Preparing);
    EXPECT_LT(y, 1136);
    screenshot("entries_a_chat_states");
}
