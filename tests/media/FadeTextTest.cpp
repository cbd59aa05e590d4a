// The fade text: the language rule for its pictures, its timeline in both timing modes, the
// story day it moves on, the page it returns to, and the pictures it holds only while shown.
#include "frame/PopupTestSupport.h"

#include "media/FadeText.h"
#include "platform/display/Image.h"

#include <QJsonDocument>

namespace {

// Plays a fade text from a JSON payload and checks its state at fixed points of the manual clock.
// Settings and text rows go into the database before start(), and play() then puts the fade on the
// overlay layer and collects its end events in ends. That list is what tells the tests that a run
// is over, because the fade stays on its layer after the event. Payloads with pictures need a
// clock step before the pictures can be looked at, unless the store already holds them.
class FadeTextTest : public PopupStage {
protected:
    void SetUp() override {
        PopupStage::SetUp();
        run("INSERT INTO texts (identifier, language, text) VALUES ('fade_nacht', 'de', 'Die Nacht danach')");
    }
    static Node nodeWith(const char* payload) {
        Node n;
        n.id = 700;
        n.type = NodeType::Fadetext;
        n.status = NodeStatus::Open;
        // A payload that is not valid JSON gives an empty object here, not an error, so a typing
        // mistake shows up as a node without any settings.
        n.nodePayload = QJsonDocument::fromJson(payload).object();
        return n;
    }
    // Added to the overlay layer as the chat does; the end event is counted.
    FadeText* play(const char* payload, bool returnToList = true) {
        auto* fade = new FadeText(nodeWith(payload), returnToList);
        // The listener is added before the fade reaches the stage, so no end event can be missed.
        fade->addEventListener(FadeText::HIDDEN,
                               [this](const display::Event& e) { ends.append(e.data.toMap()); });
        app->addOverlay(fade);
        return fade;
    }
    QList<QVariantMap> ends;
};

TEST_F(FadeTextTest, TheLanguageRuleForPictureNames) {
    // The first "_de" is replaced wherever it stands: in "bild_demo_de" that is the one at the
    // start of "_demo", which gives "bild_en" followed by "mo_de". A name without "_de" stays as
    // it is.
    const struct {
        const char* name;
        const char* language;
        const char* expected;
    } cases[] = {
        {"fadetext_tag2_de", "fr", "fadetext_tag2_fr"},
        {"fadetext_tag2_de", "de", "fadetext_tag2_de"},
        {"fadetext_nebel", "en", "fadetext_nebel"},
        {"bild_demo_de", "en", "bild_enmo_de"}, // the first "_de", inside a word all the same
    };
    for (const auto& c : cases)
        EXPECT_EQ(FadeText::localName(c.name, c.language), c.expected) << c.name;
}

TEST_F(FadeTextTest, ATextLineAloneRunsItsTimelineAndReturnsToTheList) {
    start();
    FadeText* fade = play(R"({"text_id":"fade_nacht"})");
    ASSERT_NE(fade->textLine(), nullptr) << "set up at once: nothing to load";
    EXPECT_EQ(fade->textPicture(), nullptr);
    EXPECT_EQ(fade->bgPicture(), nullptr);
    EXPECT_EQ(fade->textLine()->text(), "Die Nacht danach");
    advance(1000);
    EXPECT_NEAR(fade->ground()->alpha(), 1, 1e-9);
    EXPECT_EQ(fade->textLine()->alpha(), 0) << "the text waits 1.5 s";
    // The wait of 1.5 s and a fade in of 2 s add up to 3.5 s, the sum of this step and the one
    // before.
    advance(2500);
    EXPECT_NEAR(fade->textLine()->alpha(), 1, 1e-9) << "fully shown at 3.5 s";
    EXPECT_EQ(app->activePageName(), "ContainerPage") << "the hide starts at once, back to the list";
    advance(5000);
    EXPECT_NEAR(fade->textLine()->alpha(), 0, 1e-9) << "gone 5 s later";
    EXPECT_TRUE(ends.isEmpty());
    // The whole run therefore takes 3.5 + 5 + 0.5 = 9 s.
    advance(500);
    ASSERT_EQ(ends.size(), 1) << "the end 5.5 s after the hide began";
    // The event carries the node as a map, so a listener can tell which node has ended.
    EXPECT_EQ(ends[0].value("node").toMap().value("id").toInt(), 700);
    EXPECT_FALSE(ends[0].value("bgload_cancelled").toBool());
    EXPECT_EQ(fade->parent(), app->middleLayer()) << "its owner removes it";
}

TEST_F(FadeTextTest, SkipDelaysShortenTheWaits) {
    run("UPDATE settings SET skip_delays = 1");
    start();
    play(R"({"text_id":"fade_nacht"})", false);
    // With the setting on, the run is over after 3.3 s in place of 9 s.
    advance(2200 + 600 + 500);
    EXPECT_EQ(ends.size(), 1);
    EXPECT_EQ(app->activePageName(), "") << "returnToList false stays where it is";
}

TEST_F(FadeTextTest, PicturesInTheLanguageOfThePlayer) {
    run("UPDATE settings SET language = 'fr'");
    start();
    FadeText* fade = play(R"({"bg":"fadetext_nebel","text_image":"fadetext_tag2_de"})");
    EXPECT_EQ(fade->textImageName(), "fadetext_tag2_fr");
    EXPECT_EQ(fade->bgName(), "fadetext_nebel");
    // A step of zero lets the pending load finish without moving the timeline.
    advance(0);
    ASSERT_NE(fade->textPicture(), nullptr) << "loaded from the French folder";
    ASSERT_NE(fade->bgPicture(), nullptr);
    EXPECT_EQ(fade->textLine(), nullptr);
    const double s = Config::getInstance()->stageScaleY();
    EXPECT_NEAR(fade->textPicture()->getBounds(nullptr).center().y(),
                Config::getInstance()->stageHeight() * 0.3, 1);
    EXPECT_NEAR(fade->textPicture()->scaleX(), s, 1e-9);
    // A text picture is complete one second earlier than a text line, which needs 3.5 s.
    advance(2500);
    EXPECT_NEAR(fade->textPicture()->alpha(), 1, 1e-9) << "a text picture is fully shown at 2.5 s";
    screenshot("fadetext");
}

TEST_F(FadeTextTest, APictureInTheStoreIsUsedAsItIs) {
    start();
    assets()->enqueue("graphics/content/fadetexts/fadetext_tag2_de.png");
    bool loaded = false;
    assets()->loadQueue([&] { loaded = true; });
    advance(0);
    ASSERT_TRUE(loaded);
    // The count is taken after the preload, so the difference of one belongs to the fade alone.
    const int uses = assets()->useCount("fadetext_tag2_de");
    FadeText* fade = play(R"({"text_image":"fadetext_tag2_de"})");
    EXPECT_NE(fade->textPicture(), nullptr) << "no load: set up at once";
    EXPECT_EQ(assets()->queueLength(), 0);
    EXPECT_EQ(assets()->useCount("fadetext_tag2_de"), uses + 1);
    app->removeOverlay(fade, true);
    // No clock step comes between, so the texture has to be released by the removal itself.
    EXPECT_EQ(assets()->useCount("fadetext_tag2_de"), uses) << "released when it leaves";
}

TEST_F(FadeTextTest, TheNextDayBecomesTheCurrentDay) {
    start();
    // The day comes as a string and is stored as a number; 10 s is enough for the 9 s run.
    play(R"({"text_id":"fade_nacht","next_day":"3"})");
    advance(10000);
    ASSERT_EQ(ends.size(), 1);
    // The model in memory and the table are checked separately, since both must hold the new day.
    EXPECT_EQ(app->settingsModel()->getSettingInt("current_day"), 3);
    EXPECT_EQ(value("SELECT current_day FROM settings"), "3");

    ends.clear();
    play(R"({"text_id":"fade_nacht"})");
    advance(10000);
    ASSERT_EQ(ends.size(), 1);
    EXPECT_EQ(app->settingsModel()->getSettingInt("current_day"), 3) << "without a next day: unchanged";
}

TEST_F(FadeTextTest, AMissingPictureStillRunsToTheEnd) {
    start();
    // One name has no file and the other leads out of the picture folder; neither may stop the
    // timeline.
    FadeText* fade = play(R"({"bg":"gibt_es_nicht","text_image":"../../ui"})");
    advance(0);
    EXPECT_EQ(fade->bgPicture(), nullptr);
    ASSERT_NE(fade->textLine(), nullptr) << "the text line stands in for a missing text picture";
    advance(12000);
    EXPECT_EQ(ends.size(), 1);
}

} // namespace
