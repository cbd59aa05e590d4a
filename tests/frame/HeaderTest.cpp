// The header bar and its parts: the bar's height on a tall screen, the back button's label and
// hit area, the icon buttons' events, and which call of a title block sets its subtitle.
#include "FrameStage.h"

#include "frame/BackButton.h"
#include "frame/ContactAddButton.h"
#include "frame/Header.h"
#include "frame/HeaderAvatar.h"
#include "frame/HitArea.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

namespace {

// Fixture that puts header parts on a running stage. Its texts give the expected strings of the
// tests, such as the name chattype_1, which reads Mara and shows as MARA in a title.
class HeaderTest : public FrameStage {
protected:
    void SetUp() override {
        FrameStage::SetUp();
        addText("Online", "Online");
        addText("Offline", "Offline");
        addText("Beobachtungsmodus", "Beobachtungsmodus");
        addText("chattype_1", "Mara");
        start();
    }
    void TearDown() override {
        // Config is one shared object, so the tall screen's metrics would carry over into the next
        // test and scale its views.
        Config::getInstance()->updateMetrics(640, 1136);
        FrameStage::TearDown();
    }
    // Adding to the layer puts the view on the stage, where its parts are built, so what place()
    // returns can be asked for its ground, label or hit area at once.
    template <class T> T* place(T* view) { return app->bottomLayer()->addChild(view); }
};

TEST_F(HeaderTest, TheBarCountsTheSafeSpaceOfATallScreen) {
    Config::getInstance()->updateMetrics(1080, 2340); // 1.6875 both ways, 84.375 kept free
    auto* bar = place(new Header());
    EXPECT_DOUBLE_EQ(bar->safeSpace(), 84.375);
    // 324 less the 84.375 of safe space is 239.625, or 142 times 1.6875, so the height includes
    // the safe space on top of the scaled bar.
    EXPECT_DOUBLE_EQ(bar->height(), 324);
    EXPECT_FALSE(bar->ground()->visible());
    EXPECT_EQ(bar->ground()->color(), QColor(0x0A0A0A));
}

TEST_F(HeaderTest, AColourSetBeforeTheBarIsBuiltIsTakenByItsGround) {
    auto* bar = new Header(0x0A0A0A, true);
    // No ground exists yet at this point; the bar has to keep the colour and give it to the ground
    // when place() builds it.
    bar->setBgColor(0x123456);
    place(bar);
    EXPECT_TRUE(bar->ground()->visible());
    EXPECT_EQ(bar->ground()->color(), QColor(0x123456));
}

TEST_F(HeaderTest, TheBackButtonKeepsItsColourAndSizeForTheSameLabel) {
    auto* back = place(new BackButton());
    back->setLabel("Chat", 0xff0000, true);
    EXPECT_TRUE(back->isActive());
    back->setLabel("Chat"); // colour 0: the label keeps red; the normal arrow again
    EXPECT_EQ(back->label()->format().color, QColor(0xff0000));
    EXPECT_FALSE(back->isActive());
    // Taken after the label is already Chat, so the repeats below show a width that does not grow
    // with each call; the longer text then proves that the width does follow the label.
    const double width = back->hitArea()->width();
    back->setLabel("Chat");
    back->setLabel("Chat");
    EXPECT_DOUBLE_EQ(back->hitArea()->width(), width);
    back->setLabel("Ein viel längerer Text");
    EXPECT_GT(back->hitArea()->width(), width);
    EXPECT_DOUBLE_EQ(back->hitArea()->height(), 142);
}

TEST_F(HeaderTest, ButtonsReportATouchThatEndsOnThem) {
    auto* back = place(new BackButton());
    auto* add = place(new ContactAddButton());
    // Moves this button aside so that the tap on one hit area does not land on the other's.
    add->setX(300);
    int backs = 0, adds = 0;
    back->addEventListener(BackButton::BACK_CLICKED, [&](const display::Event&) { ++backs; });
    add->addEventListener(ContactAddButton::CONTACTADD_CLICKED, [&](const display::Event&) { ++adds; });
    tap(back->hitArea());
    tap(add->hitArea());
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(adds, 1);
    EXPECT_DOUBLE_EQ(add->hitArea()->width(), 65);
}

struct SubtitleCase {
    int observer;
    QStringList calls; // "name", "online", "offline" in order
    const char* subtitle;
};

TEST_F(HeaderTest, TheLastCallSetsTheSubtitle) {
    const SubtitleCase cases[] = {
        {1, {"name", "offline"}, "Offline"},
        {1, {"online", "name"}, "Beobachtungsmodus"},
        {0, {"online", "name"}, "Online"},
        {0, {"name"}, "header_subtitle_chat"}, // a normal contact keeps the first text
    };
    for (const SubtitleCase& c : cases) {
        // With beforeBuild the calls run on a block without its labels, which must remember them
        // and end with the same title and subtitle.
        for (bool beforeBuild : {false, true}) {
            auto* block = new HeaderAvatar(
                QVariantMap{{"id", 1}, {"name", "chattype_1"}, {"is_beobachtung", c.observer}});
            if (!beforeBuild) place(block);
            for (const QString& call : c.calls) {
                if (call == "name")
                    block->setName("chattype_1");
                else
                    block->isOnline(call == "online");
            }
            if (beforeBuild) place(block);
            EXPECT_EQ(block->titleLabel()->text(), "MARA");
            EXPECT_EQ(block->subtitleLabel()->text(), c.subtitle)
                << c.calls.join(",").toStdString() << (beforeBuild ? " before the build" : "");
        }
    }
}

} // namespace
