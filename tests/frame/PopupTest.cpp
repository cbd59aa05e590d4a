// The popup on the offscreen stage: answers by injected touches, replacement without a queue,
// the panel's height cap, colour modes, the trace, and a screenshot to look at.
#include "PopupTestSupport.h"

#include "frame/AnimationStreifen.h"
#include "frame/Popup.h"
#include "platform/Trace.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/ui/ScrollContainer.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QPointer>

namespace {

// All shows go through the app's one popup, so a test sees what an earlier show left behind in it
// as well as what the new one sets. The callback from record() writes to answers, whose length
// tells how often the popup called back and whose values tell which button was pressed.
class PopupTest : public PopupStage {
protected:
    void SetUp() override {
        PopupStage::SetUp();
        run(R"sql(INSERT INTO texts (identifier, language, text) VALUES
            ('Ok', 'de', 'Verstanden'), ('Ja', 'de', 'Ja, sicher'), ('Nein', 'de', 'Lieber nicht'),
            ('restart_desc_popup', 'de', 'Willst du das Spiel wirklich neu starten? Alles bisher Erlebte geht verloren.'))sql");
        start();
    }
    // Fetched anew on each use rather than kept in a variable, since one test removes the popup
    // from its parent with true and then goes on showing.
    Popup* popup() const { return app->popup(); }
    // Shown and fully grown: the show animation takes 0.7 s.
    void grow() { advance(800); }

    std::vector<bool> answers;
    // The returned function holds this fixture, so it is good only as long as the running test.
    std::function<void(bool)> record() {
        return [this](bool yes) { answers.push_back(yes); };
    }
};

TEST_F(PopupTest, OneButtonAnswersTrueAndCloses) {
    app->showPopup("Die Verbindung ist abgebrochen.", "info", record());
    grow();
    ASSERT_TRUE(popup()->visible());
    EXPECT_TRUE(popup()->infoBar()->visible());
    EXPECT_FALSE(popup()->choiceBar()->visible());
    EXPECT_EQ(popup()->infoButton()->text(), "Verstanden");
    // A fully grown panel ends at the stage's vertical scale, not at 1. The width uses the same
    // factor, as the check of scaleX after a second show expects.
    EXPECT_NEAR(popup()->panel()->scaleY(), Config::getInstance()->stageScaleY(), 1e-9);

    tap(popup()->infoButton());
    // No time is advanced between the tap and this check, so an answer given only after the hide
    // animation would fail it.
    EXPECT_EQ(answers, std::vector<bool>{true}) << "called synchronously within the press";
    tap(popup()->infoButton());
    EXPECT_EQ(answers.size(), 1u) << "a second press during the hide does nothing";
    EXPECT_TRUE(popup()->visible());
    advance(700);
    EXPECT_FALSE(popup()->visible()) << "invisible once the panel has shrunk, at 0.7 s";
}

TEST_F(PopupTest, TwoButtonsAnswerNoAndYes) {
    const struct {
        bool pressYes;
        bool expected;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        answers.clear();
        app->showPopup("Willst du weiterspielen?", "choice", record());
        grow();
        EXPECT_TRUE(popup()->choiceBar()->visible());
        EXPECT_FALSE(popup()->infoBar()->visible());
        EXPECT_EQ(popup()->closeButton()->text(), "Lieber nicht");
        EXPECT_EQ(popup()->confirmButton()->text(), "Ja, sicher");
        // The close button stands for false and the confirm button for true; with the bars told
        // apart above, each round presses exactly one of them.
        tap(c.pressYes ? popup()->confirmButton() : popup()->closeButton());
        EXPECT_EQ(answers, std::vector<bool>{c.expected});
        advance(1000);
        EXPECT_FALSE(popup()->visible());
    }
}

TEST_F(PopupTest, EveryModeButInfoAsksAndIgnoresBtnOk) {
    // "confirm" is no mode of its own here: whatever is not "info" gets the two-button bar, where
    // btn_ok has no button to name.
    app->showPopup("Design wechseln?", "confirm", record(), {{"btn_ok", "Weiter"}});
    grow();
    EXPECT_TRUE(popup()->choiceBar()->visible());
    EXPECT_EQ(popup()->closeButton()->text(), "Lieber nicht");
    EXPECT_EQ(popup()->confirmButton()->text(), "Ja, sicher");
    app->showPopup("Gespeichert.", "info", record(), {{"btn_ok", "Schließen"}});
    grow();
    EXPECT_EQ(popup()->infoButton()->text(), "Schließen");
    // The option belongs to one show only. Without it the button must return to the stored text,
    // and does so inside the call, before any animation has run.
    app->showPopup("Gespeichert.", "info", record());
    EXPECT_EQ(popup()->infoButton()->text(), "Verstanden");
}

TEST_F(PopupTest, ANewShowReplacesTheOldOneWithoutCallingIt) {
    std::vector<QString> calls;
    app->showPopup("erste", "choice", [&](bool) { calls.push_back("first"); });
    grow();
    app->showPopup("zweite", "info", [&](bool yes) { calls.push_back(yes ? "second yes" : "second no"); });
    // Read straight after the call: the first popup had grown to full size, so a scale of 0 proves
    // that the new show restarts the animation.
    EXPECT_EQ(popup()->panel()->scaleX(), 0) << "grows again from scale 0";
    EXPECT_EQ(popup()->label()->text(), "zweite");
    grow();
    EXPECT_FALSE(popup()->choiceBar()->visible());
    tap(popup()->infoButton());
    EXPECT_EQ(calls, std::vector<QString>{"second yes"});
}

TEST_F(PopupTest, ACallbackThatShowsAgainKeepsThePopupOnScreen) {
    // The second show runs inside the first one's button press, so closing the first and opening
    // the second overlap. The 2000 ms below go well past the 0.7 s hide, which would have made the
    // popup invisible by then if it had been left running.
    app->showPopup("Frage", "choice", [this](bool) { app->showPopup("Antwort", "info", record()); });
    grow();
    tap(popup()->confirmButton());
    advance(2000);
    ASSERT_TRUE(popup()->visible()) << "the hide of the first must not end the second";
    EXPECT_EQ(popup()->label()->text(), "Antwort");
    EXPECT_NEAR(popup()->panel()->scaleX(), Config::getInstance()->stageScaleY(), 1e-9);
    tap(popup()->infoButton());
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(PopupTest, HidePopupRemovesItAtOnceAndCallsNothing) {
    app->hidePopup(); // before any popup: nothing
    app->showPopup("weg damit", "info", record());
    grow();
    // The place is noted before the popup goes, so the tap afterwards lands where the button was.
    const QPointF button = centreOf(popup()->infoButton());
    app->hidePopup();
    EXPECT_FALSE(popup()->visible());
    tap(button);
    advance(1000);
    EXPECT_TRUE(answers.empty());
}

TEST_F(PopupTest, TheDimLayerSwallowsTouchesForWhatLiesBelow) {
    // A button as large as the stage, so any tap the popup lets through is counted. The point
    // (320, 60) lies near the top edge, and the first tap proves that it reaches the button when
    // nothing is above.
    auto* below = app->bottomLayer()->addChild(new display::Button(new display::Quad(640, 1136, Qt::gray)));
    int pressed = 0;
    below->addEventListener(display::Button::TRIGGERED, [&](const display::Event&) { ++pressed; });
    tap(QPointF(320, 60));
    EXPECT_EQ(pressed, 1);
    app->showPopup("Moment", "info", record());
    grow();
    tap(QPointF(320, 60));
    EXPECT_EQ(pressed, 0 + 1) << "the dimmed screen takes the tap";
    tap(popup()->infoButton());
    advance(1000);
    tap(QPointF(320, 60));
    EXPECT_EQ(pressed, 2) << "reachable again once the popup is gone";
}

TEST_F(PopupTest, PanelGrowsWithItsTextUpToTheCap) {
    app->showPopup("kurz");
    const double oneLine = popup()->label()->height();
    // The panel is the text's height plus a fixed 110, so a label 40 high would give 150. The
    // framed view further down follows the same sum.
    EXPECT_NEAR(popup()->panelHeight(), oneLine + 110, 1e-9);

    QString tall;
    for (int i = 0; i < 40; ++i)
        tall += QStringLiteral("Zeile %1\n").arg(i);
    app->showPopup(tall);
    ASSERT_GT(popup()->label()->height(), 600);
    EXPECT_EQ(popup()->panelHeight(), Popup::MAX_CONTENT_HEIGHT);
    // The bar's top sits 80 above the panel's lower edge, and must do so at the cap too, where the
    // text no longer sets the height.
    EXPECT_EQ(popup()->infoBar()->y() + 80, Popup::MAX_CONTENT_HEIGHT) << "the bar keeps to the bottom";
    EXPECT_EQ(popup()->textArea()->viewHeight(), 620);
    EXPECT_TRUE(popup()->textArea()->canScrollVertically()) << "tall texts are not cut: they scroll";
    EXPECT_FALSE(popup()->textArea()->canScrollHorizontally());

    // The same text area is used again, so the scroll range of the tall text must be gone after a
    // short one.
    app->showPopup("wieder kurz");
    EXPECT_FALSE(popup()->textArea()->canScrollVertically());
    EXPECT_EQ(popup()->textArea()->verticalScrollPosition(), 0);
}

TEST_F(PopupTest, ACallersViewIsFramedAndGivenBack) {
    // The test owns the view throughout. The popup may only take it as a child for the showing and
    // detach it afterwards; deleting it would leave the unique_ptr to free it a second time.
    auto view = std::make_unique<display::Quad>(400, 250, Qt::darkRed);
    app->showPopupSprite(view.get(), "choice", record());
    grow();
    EXPECT_TRUE(popup()->viewArea()->visible());
    EXPECT_FALSE(popup()->textArea()->visible());
    EXPECT_EQ(popup()->panelHeight(), 250 + 110);
    EXPECT_TRUE(popup()->contains(view.get()));
    tap(popup()->confirmButton());
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(view->parent(), nullptr) << "taken out of the popup, still the caller's";
    EXPECT_FALSE(view->isDisposed());

    app->showPopupSprite(view.get(), "info", record(), {{"btn_ok", "Schließen"}});
    EXPECT_EQ(popup()->infoButton()->text(), "Schließen");
    // The view is still framed from the show before, so this call lets go of it and takes it in
    // again. It must come through that alive.
    app->showPopupSprite(view.get(), "info", record());
    EXPECT_EQ(popup()->infoButton()->text(), "Verstanden");
    app->hidePopup();
    popup()->showSprite(nullptr); // nothing to frame: no crash, just the button
    EXPECT_TRUE(popup()->infoBar()->visible());
}

// A view made for one showing goes however the popup lets it go, and not before.
TEST_F(PopupTest, AViewFreedWhenLetGoGoesHoweverThePopupLetsItGo) {
    // One entry for each way a view can leave: an answer, a text show, a show with no view, and
    // the end of the popup itself.
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"answered", [this] { tap(popup()->infoButton()); }},
        {"replaced by a text", [this] { app->showPopup("Die nächste Frage"); }},
        {"replaced by a view", [this] { app->showPopupSprite(nullptr); }},
        {"the popup gone", [this] { popup()->removeFromParent(true); }},
    };
    for (const auto& [way, letGo] : ways) {
        // The QPointer turns null when the view is deleted, so its end can be checked without
        // touching freed memory.
        QPointer<display::DisplayObject> view(
            Popup::freedWhenLetGo(new display::Quad(400, 250, Qt::darkRed)));
        app->showPopupSprite(view.data(), "info", record());
        grow();
        // Runs any deletion already queued with deleteLater. Done before letGo, it catches a view
        // given up too early; the same call afterwards carries out the deletion that is then due.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(view) << way << ": still shown";
        letGo();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(view) << way;
    }
}

// Runs with the shipped theme switched off; the label colours below are those expected in that
// setting.
class PopupOwnThemeTest : public PopupTest {
protected:
    bool useShippedTheme() const override { return false; }
};

TEST_F(PopupOwnThemeTest, ColourModesPickTheLabelColour) {
    app->showPopup("a", "info", {}, {}, "minigame");
    EXPECT_EQ(popup()->label()->format().color, QColor(0xf6, 0xdf, 0xae));
    app->showPopup("b");
    EXPECT_EQ(popup()->label()->format().color, QColor(0xe8, 0xec, 0xf4)) << "back to the default";
}

TEST_F(PopupTest, MarkupFromTheServerIsShownAsWritten) {
    const QString hostile = QStringLiteral("<b>fett</b> &amp; <img src=x>");
    app->showPopup(hostile);
    // The text must come back character for character: "&amp;" stays five characters and no tag is
    // taken as formatting. The glyph runs show that something was really laid out.
    EXPECT_EQ(popup()->label()->text(), hostile);
    EXPECT_GE(popup()->label()->glyphRuns().size(), 1);
}

TEST_F(PopupTest, RayBurstOnlyWhenAskedAndTurning) {
    app->showPopup("Gewonnen!", "info", {}, {{"streifenAnimation", true}});
    grow();
    // Whether the burst is shown is decided on its parent, so that is the object to ask, here and
    // after the plain show.
    ASSERT_TRUE(popup()->streifen()->parent()->visible());
    EXPECT_TRUE(popup()->streifen()->isTurning());
    const double before = popup()->streifen()->turnAngle();
    advance(3000);
    // The angle is in radians: 3 s of a 30 s turn is a tenth, about 0.628. The tolerance of 0.02
    // equals roughly a tenth of a second of turning.
    EXPECT_NEAR(popup()->streifen()->turnAngle() - before, 2 * M_PI / 10, 0.02) << "a turn every 30 s";
    app->showPopup("ohne");
    EXPECT_FALSE(popup()->streifen()->parent()->visible());
}

TEST_F(PopupTest, ShowsAreTracedByTheirTextKey) {
    const QString path = QDir(QStringLiteral(TEST_OUTPUT_DIR)).filePath("popup-trace.jsonl");
    QDir().mkpath(QStringLiteral(TEST_OUTPUT_DIR));
    ASSERT_TRUE(platform::Trace::instance().open(path));
    // Shown by key, the trace carries the key and not the long text; a freely worded popup has no
    // key and is traced by its text.
    app->showPopupKey("restart_desc_popup", "choice");
    EXPECT_EQ(popup()->label()->text(),
              "Willst du das Spiel wirklich neu starten? Alles bisher Erlebte geht verloren.");
    app->showPopup("frei formuliert");
    // Closed before the file is read back, so that the lines are written out and later tests do
    // not add to it.
    platform::Trace::instance().close();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList popups;
    // Each line is one JSON object. The empty piece after the last line break parses to an empty
    // object, has no kind, and drops out with the other kinds of entry.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.value("kind").toString() == "popup") popups << o.value("name").toString();
    }
    EXPECT_EQ(popups, (QStringList{"restart_desc_popup", "frei formuliert"}));
}

TEST_F(PopupTest, ScreenshotsOfBothKinds) {
    app->bottomLayer()->addChild(assets()->getTextureAsImage("bg_chat"));
    app->showPopupKey("restart_desc_popup", "choice", record());
    grow();
    screenshot("popup-choice");
    app->showPopup("Der Code ist falsch.\nVersuch es noch einmal.", "info", record(),
                   {{"streifenAnimation", true}});
    grow();
    screenshot("popup-info");
}

} // namespace
