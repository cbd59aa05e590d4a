// The defence screen: its countdown, the tap on its button, a picture found nowhere, and one end
// however the tap and the countdown meet.
#include "contacts/Abwehrscreen.h"
#include "CallStage.h"

#include "platform/display/Image.h"

class AbwehrscreenTest : public CallStage {
protected:
    void SetUp() override {
        CallStage::SetUp();
        copyPicture("abwehrpic", QStringLiteral(TEST_ASSETS_DIR "/picture/story_face.png"));
        shippedTexts();
        startStory();
    }

    // Shows the screen for a node with id 90 and settles the display. The callback can already
    // have run when this returns, as it does for a missing picture.
    Abwehrscreen* open(const QJsonObject& payload) {
        Node node;
        node.id = 90;
        node.nodePayload = payload;
        auto* screen = new Abwehrscreen(node, [this](const Node& n) { ends.append(n.id); });
        app->addOverlay(screen);
        settle();
        return screen;
    }

    // One entry per call of the end callback, so the size tells whether the screen ended more than
    // once.
    QList<int> ends;
};

TEST_F(AbwehrscreenTest, TheCountdownShowsTheTimeLeftAndEndsTheScreen) {
    Abwehrscreen* screen = open({{"filename", "abwehrpic"}, {"countdown", 5}});
    ASSERT_TRUE(screen->button());
    EXPECT_EQ(screen->countdownLine()->text(), ""); // the first check reaches nobody
    screenshot("abwehrscreen");
    // From a limit of 5, one second leaves 00:04 and three more leave 00:01. The fifth second ends
    // the screen.
    advance(1000);
    EXPECT_EQ(screen->countdownLine()->text(), "00:04");
    advance(3000);
    EXPECT_EQ(screen->countdownLine()->text(), "00:01");
    EXPECT_TRUE(ends.isEmpty());
    advance(1000);
    EXPECT_EQ(ends, QList<int>{90});
    advance(5000);
    EXPECT_EQ(ends.size(), 1);
}

TEST_F(AbwehrscreenTest, WithoutALimitOnlyTheTapEnds) {
    for (const QJsonValue& countdown : {QJsonValue(0), QJsonValue(), QJsonValue(-3)}) {
        ends.clear();
        QJsonObject payload{{"filename", "abwehrpic"}};
        // A null value stands for a payload without the key, so absent, zero and negative limits
        // are all covered.
        if (!countdown.isNull()) payload["countdown"] = countdown;
        Abwehrscreen* screen = open(payload);
        advance(60000);
        EXPECT_TRUE(ends.isEmpty());
        EXPECT_EQ(screen->countdownLine()->text(), "");
        stage()->tap(QPointF(20, 20)); // the veil outside the button does nothing
        EXPECT_TRUE(ends.isEmpty());
        tap(screen->button());
        EXPECT_EQ(ends, QList<int>{90});
        // Each round takes its screen away, so the next round's taps cannot meet an old one.
        app->removeOverlay(screen, true);
    }
}

TEST_F(AbwehrscreenTest, ALongCountdownShowsMinutesWithinTheHour) {
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. After one second 1:02:04 is left, and the
    // line shows only the minutes and seconds.
    Abwehrscreen* screen = open({{"filename", "abwehrpic"}, {"countdown", 3725}});
    advance(1000);
    EXPECT_EQ(screen->countdownLine()->text(), "02:04");
}

TEST_F(AbwehrscreenTest, APictureFoundNowhereEndsTheScreenAtOnce) {
    Abwehrscreen* screen = open({{"filename", "no_such_picture"}, {"countdown", 5}});
    // No time is advanced here: the end must not wait for the 5 second countdown, and no button is
    // made.
    EXPECT_EQ(ends, QList<int>{90});
    EXPECT_EQ(screen->button(), nullptr);
}

TEST_F(AbwehrscreenTest, ATapAsTheCountdownEndsIsOneEnd) {
    Abwehrscreen* screen = open({{"filename", "abwehrpic"}, {"countdown", 2}});
    // The tap lands one millisecond before the 2 second limit. The next advance reaches the limit
    // exactly, and the 3 seconds after it leave room for a late second end.
    advance(1999);
    tap(screen->button());
    advance(1);
    advance(3000);
    EXPECT_EQ(ends, QList<int>{90});
    // Taken off the layer, its countdown stops with it.
    app->removeOverlay(screen, true);
    advance(5000);
    EXPECT_EQ(ends.size(), 1);
}
