// The picture entry and its file tile on the offscreen stage: preview sizes and offsets, the
// reveal of history and live pictures, the two reports to the chat page, the click hint, the
// clicked state, transmission errors, missing files and the flow test's own taps.
#include "entries/Picture.h"
#include "EntriesStageB.h"
#include "entries/ChatEntryAvatar.h"
#include "entries/FileContainer.h"

#include "frame/Loading.h"
#include "platform/display/Image.h"
#include "story/Variable.h"

namespace {

// Each test writes its nodes, starts the stage with startEntries() and builds entries through
// picture(), which also counts the two events the chat page waits for.
class PictureTest : public EntriesStageB {
protected:
    void begin() {
        addChatType(1, "Mara", "mara");
        addText("Mara", "Mara");
        drawAvatars({"mara"});
    }
    Picture* picture(int id, bool sound = false, bool arrow = true) {
        auto* entry = new Picture(chat.get(), node(id), sound, arrow);
        // The listeners are attached before place() because a history picture reports ready within
        // the 1 ms that place() advances.
        entry->addEventListener(
            Picture::EVENT_PICTUREREADY, [this](const display::Event&) { ++ready; }, entry);
        entry->addEventListener(
            Picture::EVENT_PICTURECLOSED, [this](const display::Event&) { ++closed; }, entry);
        // The first entry goes to 0, a later one 23 below the content so far.
        const double y = list->content()->numChildren() ? list->content()->height() + 23 : 0;
        return place(entry, y);
    }
    // Both counters run over all entries of a test, so two pictures that report once each give 2.
    int ready = 0;
    int closed = 0;
};

// Runs five nodes through the same layout checks. The expected offsets come from the scaled
// picture size, not from the size of the file.
TEST_F(PictureTest, PreviewBoxSizesAndOffsetsTable) {
    begin();
    // At 800 by 400 the shorter side is brought to 300, a factor of 0.75, which gives the 600 by
    // 300 in the table.
    storePicture("", "wide", 800, 400);
    storePicture("", "square", 300, 300);
    storePicture("", "small", 100, 100);
    storePicture("", "tall_preview", 200, 400);
    addNode(10, 1, "image", "finished", {{"type", "picture"}, {"filename", "wide"}});
    // Half of the scaled width of 600 is 300. That is below the largest possible shift, 600 - 271
    // = 329, so it is used in full. The payload may give x as a string and y as a number.
    addNode(11, 1, "image", "finished", {{"type", "picture"}, {"filename", "wide"}, {"x", "0.5"}, {"y", 0}});
    // Half of 300 would be a shift of 150, but the picture is only 300 - 271 = 29 wider than the
    // box, so the offset stops at -29.
    addNode(12, 1, "image", "finished", {{"type", "picture"}, {"filename", "square"}, {"x", "0.5"}});
    addNode(13, 1, "image", "finished", {{"type", "picture"}, {"filename", "small"}});
    // The x of 0.9 is there to show that a video preview ignores it.
    addNode(14, 1, "image", "finished",
            {{"type", "video"}, {"filename", "clip"}, {"filename_preview", "tall_preview"}, {"x", "0.9"}});
    startEntries();
    const struct {
        int id;
        double pictureW, pictureH, boxW, boxH, offsetX;
    } cases[] = {
        {10, 600, 300, 271, 271, 0},    // a wide picture: 600 x 300 behind a 271 box
        {11, 600, 300, 271, 271, -300}, // x 0.5: the square from the middle of its width
        {12, 300, 300, 271, 271, -29},  // kept inside the picture: no empty strip
        {13, 300, 300, 271, 271, 0},    // small pictures are scaled up to 300 too
        {14, 271, 271, 271, 271, 0},    // a video preview fills the box, unmoved
    };
    for (const auto& c : cases) {
        Picture* entry = picture(c.id);
        finish();
        ASSERT_NE(entry->previewBox(), nullptr) << c.id;
        EXPECT_NEAR(entry->pictureImage()->width(), c.pictureW, 0.5) << c.id;
        EXPECT_NEAR(entry->pictureImage()->height(), c.pictureH, 0.5) << c.id;
        EXPECT_NEAR(entry->previewBox()->clipRect()->width(), c.boxW, 0.5) << c.id;
        EXPECT_NEAR(entry->previewBox()->clipRect()->height(), c.boxH, 0.5) << c.id;
        EXPECT_NEAR(entry->pictureImage()->x(), c.offsetX, 0.5) << c.id;
        // The bubble: box + 20 wide, the box 10 in; the box 5 below the name.
        EXPECT_NEAR(entry->bubble()->width(), c.boxW + 20, 0.5) << c.id;
        EXPECT_NEAR(entry->previewBox()->x(), entry->bubble()->x() + 10, 0.01) << c.id;
        EXPECT_NEAR(entry->previewBox()->y(), entry->nameLabel()->y() + entry->nameLabel()->height() + 5,
                    0.01);
        // The bubble ends 10 below the box; its width for a box of 271 is 291.
        EXPECT_NEAR(entry->bubble()->height(), entry->previewBox()->y() + c.boxH + 10, 0.5) << c.id;
        EXPECT_NEAR(entry->timeLabel()->y(), entry->bubble()->height() + 5, 0.5) << c.id;
        // Removing the entry empties the list again, so picture() places the next one at 0 as
        // well.
        entry->removeFromParent(true);
    }
}

// The status "finished" marks a picture from the history: it appears without blur, spinner, sound
// or wait.
TEST_F(PictureTest, HistoryPictureIsSharpSilentAndReady) {
    begin();
    addNode(10, 1, "image", "finished", {{"type", "picture"}, {"filename", "flur"}});
    startEntries();
    Picture* entry = picture(10);
    EXPECT_EQ(entry->blurImage(), nullptr);
    EXPECT_EQ(entry->spinner(), nullptr);
    EXPECT_DOUBLE_EQ(entry->bubbleGroup()->alpha(), 1);
    EXPECT_EQ(entry->shownTexture(), "flur") << "the shipped story picture";
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(soundsPlaying(), 0);
    // 20 s is well past the 10 s after which a waiting picture shows its click hint, so a late
    // report or hint would show up here.
    finish(20000);
    EXPECT_EQ(ready, 1) << "once";
    EXPECT_FALSE(entry->clickFinger() && entry->clickFinger()->visible());
}

// The wait comes from delay_writing, in seconds. Time is counted from the 1 ms in picture(): the
// checks fall at 4901 ms, just before the end of the 5 s, at 5011 ms, just after it, and at 5321
// ms, when the sharpening is over.
TEST_F(PictureTest, LivePictureStaysBlurredForItsWritingDelayThenSharpens) {
    begin();
    addNode(10, 1, "image", "open", {{"type", "picture"}, {"filename", "flur"}, {"delay_writing", "5"}});
    startEntries();
    Picture* entry = picture(10, true);
    ASSERT_NE(entry->blurImage(), nullptr);
    ASSERT_NE(entry->spinner(), nullptr);
    EXPECT_EQ(entry->spinner()->playing(), "white");
    EXPECT_DOUBLE_EQ(entry->blurImage()->alpha(), 1);
    EXPECT_EQ(soundsPlaying(), 1) << "the live picture's sound comes with its preview";
    advance(1000);
    screenshot(QStringLiteral("entries_picture_arriving"));
    advance(3900);
    EXPECT_EQ(ready, 0);
    // The blur keeps its full strength until the wait ends; it does not shrink gradually during
    // the 5 s.
    EXPECT_EQ(entry->current_blur(), 10);
    advance(110);
    EXPECT_EQ(ready, 1) << "ready at the end of the wait, before the sharpening ends";
    // Ready has been reported, yet the blurred image is still there, since it goes only when the
    // sharpening has finished.
    ASSERT_NE(entry->blurImage(), nullptr);
    advance(310);
    EXPECT_EQ(entry->blurImage(), nullptr);
    EXPECT_EQ(entry->spinner(), nullptr);
    EXPECT_EQ(entry->current_blur(), 0);
}

// Both nodes ask for a wait of 5 s. The setting cuts the picture's wait to 0.1 s, while the file
// tile does not use the delay at all.
TEST_F(PictureTest, SkipDelaysShortensTheWaitAndFileTilesNeverWait) {
    begin();
    // The setting is written before startEntries(), so the hub starts with it.
    run("UPDATE settings SET skip_delays = 1");
    addNode(10, 1, "image", "open", {{"type", "picture"}, {"filename", "flur"}, {"delay_writing", "5"}});
    addNode(11, 1, "image", "open",
            {{"type", "file"}, {"filename", "akte"}, {"preview", "preview_map"}, {"delay_writing", "5"}});
    startEntries();
    Picture* skipped = picture(10, true);
    // Together with the 1 ms from picture() this is 121 ms, just past the shortened wait of 100
    // ms.
    advance(120);
    EXPECT_EQ(ready, 1) << "0.1 s with the skip-delay setting";
    Picture* tile = picture(11, true);
    EXPECT_FALSE(tile->isPicture());
    ASSERT_NE(tile->tile(), nullptr);
    EXPECT_EQ(tile->tile()->shownTexture(), "preview_map");
    EXPECT_DOUBLE_EQ(tile->tile()->scaleX(), 0.7);
    // The tile is drawn at 0.7 of its size, and the bubble adds 10 on each side of the scaled
    // width.
    EXPECT_NEAR(tile->bubble()->width(), FileContainer::TILE_WIDTH * 0.7 + 20, 0.5);
    advance(1);
    EXPECT_EQ(ready, 2) << "a tile reports at once";
    advance(310);
    EXPECT_EQ(tile->blurImage(), nullptr) << "its blur goes in 0.3 s";
    Q_UNUSED(skipped);
}

// A load_next_node of "0" makes the story wait for a tap, so ready is held back although the
// picture is fully shown.
TEST_F(PictureTest, WaitingPictureShowsTheHintAndGoesOnOnlyAfterTheViewerClosed) {
    begin();
    addNode(10, 1, "image", "open", {{"type", "picture"}, {"filename", "flur"}, {"load_next_node", "0"}});
    startEntries();
    Picture* entry = picture(10, true);
    finish(1000);
    EXPECT_EQ(ready, 0) << "the story waits for the player";
    ASSERT_NE(entry->clickFinger(), nullptr);
    EXPECT_FALSE(entry->clickFinger()->visible());
    // The clock is now at 1 + 1000 + 9100 = 10101 ms, just past the 10 s.
    advance(9100);
    EXPECT_TRUE(entry->clickFinger()->visible()) << "after 10 s";
    // The finger starts to fade at about 12.5 s and is gone at about 13.1 s; this check falls at
    // 13.3 s.
    advance(2500 + 700);
    EXPECT_NEAR(entry->clickFinger()->alpha(), 0, 0.01) << "gone again 2.5 s later, over 0.6 s";
    // At 15.0 s the pause, which began at about 13.1 s, has not quite ended. The next step, to
    // 15.6 s, covers the rest of it and the 0.4 s fade.
    advance(1700);
    EXPECT_NEAR(entry->clickFinger()->alpha(), 0, 0.01) << "a pause of 2 s";
    advance(600);
    EXPECT_GT(entry->clickFinger()->alpha(), 0.99) << "back, faded in over 0.4 s";
    tap(entry->tapButton());
    advance(1);
    closeViewer();
    EXPECT_EQ(ready, 1) << "the first tap of a waiting node without clicked state";
    EXPECT_EQ(closed, 1) << "the viewer closed";
    EXPECT_EQ(node(10)->clicks, 1);
    // The click is counted in the loaded node and also written to the table, so both are checked.
    EXPECT_EQ(value("SELECT clicks FROM nodes WHERE id = 10"), "1");
    advance(300);
    EXPECT_NEAR(entry->clickFinger()->alpha(), 0, 0.01);
    // Without the tap the finger would have come back several times in 20 s.
    advance(20000);
    EXPECT_NEAR(entry->clickFinger()->alpha(), 0, 0.01) << "the finger does not come back";
}

// The node names a second picture for the clicked state. The first tap leads to a rebuild with
// that picture, and each tap raises both the node's clicks and the counter variable.
TEST_F(PictureTest, ClickedStateSwitchesPreviewAfterTheFirstTapAndCountsEveryTap) {
    begin();
    // The counter has to exist as a variable before the hub starts, as the test later reads it
    // from the variables model.
    run("INSERT INTO variables (name, type, value) VALUES ('fileclicks_count', 'counter', '0')");
    addNode(10, 1, "image", "open",
            {{"type", "picture"},
             {"filename", "flur"},
             {"filename_clicked", "tuer"},
             {"type_clicked", "picture"}});
    startEntries();
    Picture* entry = picture(10, true);
    finish();
    EXPECT_EQ(entry->shownTexture(), "flur");
    // Nothing holds this story back: the node has no load_next_node of "0", so ready comes without
    // a tap.
    EXPECT_EQ(ready, 1);
    tap(entry->tapButton());
    EXPECT_EQ(entry->shownTexture(), "flur") << "the switch comes a second later";
    closeViewer();
    // closeViewer() has already advanced 1000 ms, so this makes 1100 ms since the tap, past the
    // one-second delay of the switch.
    advance(100);
    EXPECT_TRUE(entry->isClicked());
    EXPECT_EQ(entry->shownTexture(), "tuer");
    EXPECT_EQ(ready, 2) << "ready again when rebuilt in the clicked state";
    tap(entry->tapButton());
    advance(10);
    closeViewer();
    EXPECT_EQ(node(10)->clicks, 2);
    EXPECT_EQ(app->variablesModel()->getVariableByName("fileclicks_count")->value, "2");
    // Each of the two viewers reported its closing, which is separate from the two ready reports.
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(value("SELECT value FROM variables WHERE name = 'fileclicks_count'"), "2");
}

// The payload combines an error with a load_next_node of "0". As a failed picture takes no taps,
// waiting for one would stop the story for good.
TEST_F(PictureTest, TransmissionErrorTakesNoTapsShowsItsIconAndDoesNotHoldTheStory) {
    begin();
    addNode(10, 1, "image", "open",
            {{"type", "picture"},
             {"filename", "flur"},
             {"status", "transmissionerror"},
             {"load_next_node", "0"}});
    startEntries();
    Picture* entry = picture(10, true);
    ASSERT_NE(entry->errorIcon(), nullptr);
    // The icon is built together with the entry but stays hidden until the picture has been
    // revealed.
    EXPECT_FALSE(entry->errorIcon()->visible());
    finish();
    EXPECT_TRUE(entry->errorIcon()->visible());
    EXPECT_EQ(closed, 1) << "nothing could end the chat's wait for a viewer, so it ends here";
    tap(entry->tapButton());
    advance(10);
    // The tap was not counted, and the closed count stays at the one report made without a viewer.
    EXPECT_EQ(node(10)->clicks, 0);
    EXPECT_EQ(closed, 1);
}

// Covers two ways to fail: a name with no file, used by two nodes, and a file that exists but
// cannot be decoded.
TEST_F(PictureTest, MissingPictureShowsThePlaceholderAndIsReportedOnce) {
    begin();
    addNode(10, 1, "image", "finished", {{"type", "picture"}, {"filename", "verschwunden"}});
    addNode(11, 1, "image", "finished", {{"type", "picture"}, {"filename", "verschwunden"}});
    const QString damaged = storePicture("", "kaputt", 10, 10);
    // Cut to 12 bytes, the PNG keeps little more than its 8-byte signature, so the file is found
    // but yields no image.
    QFile::resize(damaged, 12);
    addNode(12, 1, "image", "finished", {{"type", "picture"}, {"filename", "kaputt"}});
    startEntries();
    // The flow test is switched on before the entries are built, so that their reports reach
    // flowLog.
    flowTestOn();
    Picture* first = picture(10);
    picture(11);
    Picture* broken = picture(12);
    finish();
    EXPECT_EQ(first->shownTexture(), "picture_missing");
    EXPECT_EQ(broken->shownTexture(), "picture_missing") << "a damaged file shows the placeholder too";
    // Each of the three entries reports ready despite its failure; otherwise the chat would stand
    // still at a lost picture.
    EXPECT_EQ(ready, 3) << "the chat goes on";
    QStringList messages;
    // flowLog collects events of all kinds, so only those of kind "log" are compared.
    for (const QVariantMap& m : flowLog)
        if (m.value("kind") == "log") messages << m.value("message").toString();
    EXPECT_EQ(messages.count("Picture is missing: verschwunden"), 1) << messages.join(" | ").toStdString();
    EXPECT_TRUE(messages.contains("Picture is missing: kaputt")) << messages.join(" | ").toStdString();
}

// Three cases: a name stored both plain and in English, one stored only plain, and one that is not
// stored at all and comes from the shipped pictures.
TEST_F(PictureTest, LanguageVariantIsPreferredAndThePlainNameIsTheFallback) {
    begin();
    run("UPDATE settings SET language = 'en'");
    // The English version lies in its own subfolder and also carries the suffix, so the payload's
    // "schild" leads to en/schild_en.
    storePicture("en/", "schild_en", 300, 300, Qt::red);
    storePicture("", "schild", 300, 300, Qt::blue);
    storePicture("", "nurde", 300, 300, Qt::blue);
    addNode(10, 1, "image", "finished", {{"type", "picture"}, {"filename", "schild"}});
    addNode(11, 1, "image", "finished", {{"type", "picture"}, {"filename", "nurde"}});
    addNode(12, 1, "image", "finished", {{"type", "picture"}, {"filename", "karte"}});
    startEntries();
    Picture* variant = picture(10);
    Picture* plain = picture(11);
    Picture* shipped = picture(12);
    finish();
    EXPECT_EQ(variant->shownTexture(), "schild_en");
    EXPECT_EQ(plain->shownTexture(), "nurde");
    EXPECT_EQ(shipped->shownTexture(), "karte_en") << "the shipped English map";
}

// The picture waits for a tap, which nobody gives here. With the flow test on, the entry makes the
// tap itself, and it counts like a player's.
TEST_F(PictureTest, FlowTestTapsAWaitingPictureItself) {
    begin();
    addNode(10, 1, "image", "open", {{"type", "picture"}, {"filename", "flur"}, {"load_next_node", "0"}});
    startEntries();
    flowTestOn();
    Picture* entry = picture(10, true);
    advance(1);
    EXPECT_EQ(node(entry->node()->id)->clicks, 1);
    EXPECT_EQ(ready, 1);
    // No closeViewer() is called, so the closed report can only come from the viewer ending on its
    // own within this second.
    advance(1000);
    EXPECT_EQ(closed, 1) << "the viewer closes by itself in the flow test";
}

TEST_F(PictureTest, ADragOverThePictureOpensNothing) {
    begin();
    addNode(10, 1, "image", "finished", {{"type", "picture"}, {"filename", "flur"}});
    startEntries();
    Picture* entry = picture(10);
    finish();
    const QPointF c = entry->tapButton()->getBounds(nullptr).center();
    // The finger moves 120 down in four steps of 30, which the list takes as scrolling. Neither a
    // click nor a closed viewer may follow.
    drag(c, c + QPointF(0, 120));
    advance(10);
    EXPECT_EQ(node(10)->clicks, 0);
    EXPECT_EQ(closed, 0);
}

// The side "right" in the payload turns the entry into the player's own.
TEST_F(PictureTest, PlayerSidePictureHasNoAvatarNoNameAndHugsTheRightEdge) {
    begin();
    addNode(10, 1, "image", "finished", {{"type", "picture"}, {"filename", "flur"}, {"side", "right"}});
    startEntries();
    Picture* entry = picture(10);
    finish();
    EXPECT_FALSE(entry->isLeft());
    EXPECT_EQ(entry->avatar(), nullptr);
    EXPECT_EQ(entry->nameLabel(), nullptr);
    const QRectF bubble = entry->bubble()->getBounds(nullptr);
    // The bubble ends 22 from the edge of the 640 wide stage, at 618, and the time label lines up
    // with it.
    EXPECT_NEAR(bubble.right(), 640 - 22, 0.5);
    // With no name label above it the box starts 10 below the top of the bubble, the same as its
    // side margin.
    EXPECT_NEAR(entry->previewBox()->y(), 10, 0.01);
    EXPECT_NEAR(entry->timeLabel()->getBounds(nullptr).right(), bubble.right(), 0.5);
}

TEST_F(PictureTest, LockedFileTileAndATileWithoutPreview) {
    begin();
    addNode(10, 1, "image", "finished",
            {{"type", "file"}, {"filename", "akte"}, {"preview", "preview_diary"}, {"lock", "lock_closed"}});
    addNode(11, 1, "image", "finished", {{"type", "file"}, {"filename", "akte"}, {"lock", "normal"}});
    addNode(12, 1, "image", "finished",
            {{"type", "file"}, {"filename", "akte"}, {"preview", "preview_gone"}});
    startEntries();
    flowTestOn();
    Picture* locked = picture(10);
    Picture* plain = picture(11);
    // This check has to come before the third tile is built, because that one does cause a report.
    EXPECT_TRUE(flowLog.isEmpty()) << "a tile that names no picture is no miss";
    Picture* gone = picture(12);
    finish();
    // A preview that cannot be found falls back to the same default tile as one that was not
    // named; only the report tells them apart.
    EXPECT_EQ(gone->tile()->shownTexture(), "file_tile_default");
    ASSERT_EQ(flowLog.size(), 1);
    EXPECT_EQ(flowLog.first().value("message").toString(), "File tile picture is missing: preview_gone");
    ASSERT_NE(locked->tile()->fg(), nullptr);
    EXPECT_EQ(locked->tile()->fg()->texture()->name(), "lock_closed");
    // The overlay has the full TILE_WIDTH because it is measured inside the tile, whose own scale
    // shrinks both together.
    EXPECT_NEAR(locked->tile()->fg()->width(), FileContainer::TILE_WIDTH, 0.01);
    EXPECT_EQ(plain->tile()->fg(), nullptr) << "\"normal\" lays nothing over the tile";
    EXPECT_EQ(plain->tile()->shownTexture(), "file_tile_default");
    tap(plain->tapButton());
    advance(10);
    EXPECT_EQ(node(11)->clicks, 1) << "a kind that opens nothing still counts the tap";
}

} // namespace

namespace {

// The pictures our story's content names are shipped, with the language versions of the map.
TEST_F(PictureTest, ShippedStoryPicturesAreFoundInEveryLanguage) {
    // The table pairs names that have one file for all languages with story_map, which has its own
    // file for English and French and uses the plain name for German.
    const struct {
        const char* name;
        const char* lang;
        const char* texture;
    } cases[] = {
        {"story_window", "de", "story_window"}, {"story_key", "en", "story_key"},
        {"story_face", "fr", "story_face"},     {"story_map", "de", "story_map"},
        {"story_map", "en", "story_map_en"},    {"story_map", "fr", "story_map_fr"},
    };
    for (const auto& c : cases) {
        QString texture;
        // The lookup is called directly, without nodes or entries. It returns the files and also
        // gives the name of the texture through the pointer.
        const QStringList files = contactBubble::pictureFiles(c.name, c.lang, &texture);
        // An ASSERT is needed here, since files.first() below must not be called on an empty list.
        ASSERT_EQ(files.size(), 1) << c.name << " " << c.lang;
        EXPECT_EQ(texture, c.texture);
        // Loading the image shows that the file can be decoded, not just that its path was found.
        EXPECT_FALSE(QImage(files.first()).isNull()) << files.first().toStdString();
    }
}

} // namespace
