// The orientation question: each tile gives its answer once, the flow test answers "none" at
// once, and a popup taken off the display never calls back.
#include "PopupTestSupport.h"

#include "frame/PopupOrientation.h"
#include "platform/display/Button.h"

namespace {

// The callback appends to answers, so an empty list means no call and two entries would mean a
// tile answered twice. Each test opens its own popup and decides how it is taken down.
class PopupOrientationTest : public PopupStage {
protected:
    void SetUp() override {
        PopupStage::SetUp();
        run(R"sql(INSERT INTO texts (identifier, language, text) VALUES
            ('popuporientation_desc', 'de', 'Wen findest du anziehend?'),
            ('popuporientation_male', 'de', 'Männer'), ('popuporientation_female', 'de', 'Frauen'),
            ('popuporientation_none', 'de', 'Keine Angabe'))sql");
        start();
    }
    // Hands back a popup 800 ms into its show, ready to be tapped. It is a raw pointer, which the
    // caller has to remove or delete.
    PopupOrientation* open() {
        auto* popup = new PopupOrientation([this](const QString& a) { answers << a; });
        app->addOverlay(popup);
        popup->show();
        advance(800);
        return popup;
    }
    QStringList answers;
};

TEST_F(PopupOrientationTest, EachTileGivesItsAnswerOnce) {
    for (const char* answer : {"male", "female", "none"}) {
        answers.clear();
        PopupOrientation* popup = open();
        ASSERT_NE(popup->tile(answer), nullptr);
        tap(popup->tile(answer));
        // The popup is already closing here. In the first round this hits the same tile again, in
        // the others a different one, and neither may add an answer.
        tap(popup->tile("male"));
        EXPECT_EQ(answers, QStringList{answer});
        advance(700);
        EXPECT_FALSE(popup->visible());
        app->removeOverlay(popup, true);
    }
}

TEST_F(PopupOrientationTest, TextsAndLayout) {
    PopupOrientation* popup = open();
    // The stored text is in mixed case; the popup shows it in capitals.
    EXPECT_EQ(popup->description()->text(), "WEN FINDEST DU ANZIEHEND?");
    const QRectF content = popup->content()->getBounds(nullptr);
    EXPECT_NEAR(content.center().x(), 320, 1);
    EXPECT_NEAR(content.center().y(), 568, 1);
    const QRectF m = popup->tile("male")->getBounds(nullptr), f = popup->tile("female")->getBounds(nullptr);
    EXPECT_NEAR(f.left() - m.right(), 20 * Config::getInstance()->stageScaleY(), 1e-6);
    screenshot("popup-orientation");
}

TEST_F(PopupOrientationTest, TheFlowTestAnswersNoneAtOnce) {
    // Set before open(), because the answer must already be there when it returns, without a tap.
    AppServices::hooks().ablauftestActive = [] { return true; };
    open();
    EXPECT_EQ(answers, QStringList{"none"});
}

TEST_F(PopupOrientationTest, ARemovedPopupNeverCallsBack) {
    PopupOrientation* popup = open();
    // Taken while the popup is still laid out on the stage; the later tap goes to the bare place.
    const QPointF at = centreOf(popup->tile("female"));
    // Without the second argument the popup stays alive, so hide() can still be called on it and
    // the test deletes it itself.
    app->removeOverlay(popup);
    popup->hide();
    EXPECT_TRUE(answers.isEmpty());
    tap(at);
    EXPECT_TRUE(answers.isEmpty());
    delete popup;
}

} // namespace
