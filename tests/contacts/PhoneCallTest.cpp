// The call overlay: ringing, accepting, declining, connecting by itself, the counter, the
// recordings in the player's language, and the one end of a call however many ways it ends.
#include "contacts/PhoneCall.h"
#include "CallStage.h"

#include "frame/TutCircle.h"
#include "platform/display/Sprite.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/VideoView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace {

// Wraps a payload the way the story hands over a call; tests that must tell calls apart set the id
// afterwards.
Node callRecord(const QJsonObject& payload) {
    Node node;
    node.nodePayload = payload;
    return node;
}

// The basic incoming call. Tests copy it and change just the fields they are about, so it must
// stay const.
const QJsonObject kIncoming{
    {"filename", "firstcall"}, {"name_anruf", "Unbekannt"}, {"avatar_anruf", "avatar_moerder"},
    {"kind", "eingehend"},     {"filetype", "default"},     {"audiokind", "default"}};

} // namespace

// Counts the two signals of a call separately: the callback that lets the story go on, which comes
// at the hang-up, and the finished event, which comes after the fade.
class PhoneCallTest : public CallStage {
protected:
    // The story has to run before a call can be started through the hub, so every test begins with
    // it.
    void SetUp() override {
        CallStage::SetUp();
        startStory();
    }

    // Starts a call through the hub and counts its callback and its end.
    PhoneCall* startCall(const QJsonObject& payload, int id = 0) {
        // The node carries the id through the call and back out in the finished event, where the
        // listener reads it.
        Node node = callRecord(payload);
        node.id = id;
        app->startPhoneCall(node, [this](const Node&) { ++callbacks; });
        auto* call = static_cast<PhoneCall*>(app->activePhoneCall());
        // A finished call's overlay goes; each new one is listened to.
        if (call && call != listenedTo_) {
            // The overlay is reused from call to call. A second listener on the same one would
            // count every end twice, so a listener is added only when the overlay is a new one.
            listenedTo_ = call;
            call->addEventListener(PhoneCall::PHONECALL_FINISHED, [this](const display::Event& e) {
                ++finished;
                finishedIds.append(e.data.toMap().value("node").value<Node>().id);
            });
        }
        // These 400 ms count towards the ringing, which matters to tests that measure from the
        // start of the call.
        advance(400); // faded in
        return call;
    }

    // The length of a shipped recording.
    static qint64 lengthOf(const QString& relative) {
        // Measured from the shipped file, so the timings in the tests follow the recording if it
        // is exchanged.
        return media::soundDurationMs(QStringLiteral(TEST_ASSETS_DIR "/") + relative);
    }

    int callbacks = 0;
    int finished = 0;
    // Keeps the order in which the calls ended, which a plain count would not show.
    QList<int> finishedIds;

private:
    // Turns null when the overlay is deleted, so a new overlay that happens to get the same
    // address is still listened to.
    QPointer<PhoneCall> listenedTo_;
};

TEST_F(PhoneCallTest, AnIncomingCallRingsIsAcceptedPlaysItsRecordingAndEndsOnce) {
    // Held weakly because the overlay is deleted before the test ends; a plain pointer would
    // dangle in the last checks.
    QPointer<PhoneCall> call = startCall(kIncoming);
    ASSERT_TRUE(call);
    EXPECT_EQ(app->activePhoneCall(), call);
    EXPECT_EQ(call->parent(), app->middleLayer());
    EXPECT_EQ(call->callerLine()->text(), "Unbekannt");
    EXPECT_EQ(call->statusLine()->text(), "Anruf...");
    EXPECT_TRUE(call->acceptButton()->visible());
    EXPECT_TRUE(call->declineButton()->visible());
    EXPECT_FALSE(call->hangupButton()->visible());
    EXPECT_TRUE(call->ringingFile().endsWith("Klingelton.mp3")) << call->ringingFile().toStdString();
    screenshot("phonecall_incoming");

    tap(call->acceptButton());
    EXPECT_TRUE(call->isConnected());
    // The counter starts at one second and not at zero, so 3000 ms later it reads "00:04".
    EXPECT_EQ(call->statusLine()->text(), "00:01");
    EXPECT_TRUE(call->ringingFile().isEmpty());
    EXPECT_TRUE(call->hangupButton()->visible());
    EXPECT_FALSE(call->acceptButton()->visible());
    // Played from storage: the shipped recording was copied there first.
    EXPECT_TRUE(call->playingFile().startsWith(storagePath())) << call->playingFile().toStdString();
    EXPECT_TRUE(QFileInfo::exists(storagePath() + "/assets/sound/firstcall.mp3"));
    screenshot("phonecall_connected");

    advance(3000);
    EXPECT_EQ(call->statusLine()->text(), "00:04");
    const qint64 length = lengthOf("sound/firstcall.mp3");
    ASSERT_GT(length, 3000);
    // Together with the 3000 ms before, this lands exactly on the end of the recording, which
    // hangs up without a tap.
    advance(length - 3000);
    EXPECT_TRUE(call->isHungUp());
    EXPECT_EQ(call->statusLine()->text(), "Anruf beendet");
    EXPECT_EQ(callbacks, 1); // at the hang-up, before the fade
    EXPECT_EQ(finished, 0);
    // The fade lasts 1100 ms: nothing is reported at 1099, and the end is reported by 1101.
    advance(1099);
    EXPECT_EQ(finished, 0);
    advance(2);
    EXPECT_EQ(finished, 1);
    // By now the overlay may be deleted already or merely hidden; both count as gone.
    EXPECT_TRUE(!call || !call->visible());
    // A long wait shows that no timer left over from the call reports a second end, and gives the
    // overlay time to be released.
    advance(60000);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(call) << "an ended call's overlay goes with its pictures";
    EXPECT_EQ(app->activePhoneCall(), nullptr);
}

TEST_F(PhoneCallTest, DecliningEndsTheCallLikeHangingUp) {
    PhoneCall* call = startCall(kIncoming);
    tap(call->declineButton());
    EXPECT_TRUE(call->isHungUp());
    EXPECT_FALSE(call->isConnected());
    EXPECT_EQ(call->statusLine()->text(), "Anruf beendet");
    EXPECT_TRUE(call->ringingFile().isEmpty());
    EXPECT_EQ(callbacks, 1);
    // The buttons may still be fading, so a late tap on accept must not bring the ended call back.
    tap(call->acceptButton()); // no longer answers
    EXPECT_FALSE(call->isConnected());
    advance(1100);
    EXPECT_EQ(finished, 1);
}

TEST_F(PhoneCallTest, ACallWhoseRecordingIsMissingHangsUpWhenItConnects) {
    QJsonObject payload = kIncoming;
    payload["filename"] = "no_such_recording";
    PhoneCall* call = startCall(payload);
    tap(call->acceptButton());
    // Without a recording nothing could ever signal an end, so the call hangs up while connecting
    // and the story still gets its callback.
    EXPECT_TRUE(call->isHungUp());
    EXPECT_EQ(callbacks, 1);
    advance(1100);
    EXPECT_EQ(finished, 1);
}

TEST_F(PhoneCallTest, ACallWhoseRecordingIsDamagedHangsUpOnceAndTheStoryGoesOn) {
    // A file of the right name that no player can read, already in storage.
    ASSERT_TRUE(QDir().mkpath(storagePath() + "/assets/sound"));
    QFile broken(storagePath() + "/assets/sound/broken_call.mp3");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(4096, '\x5a'));
    broken.close();
    QJsonObject payload = kIncoming;
    payload["filename"] = "broken_call";
    QPointer<PhoneCall> call = startCall(payload);
    tap(call->acceptButton());
    // Unlike a missing file, a damaged one is noticed by the player, so the call gets some time to
    // hear of it. The error and any end signal together may count as one hang-up.
    advance(3000);
    EXPECT_TRUE(call->isHungUp());
    EXPECT_EQ(callbacks, 1);
    advance(1100);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(!call || !call->visible());
}

TEST_F(PhoneCallTest, AnUnansweredCallRingsUntilThePlayerDeclines) {
    PhoneCall* call = startCall(kIncoming);
    // Two minutes go by without a hang-up and the ringing file is still set: an incoming call has
    // no time limit here.
    advance(120000);
    EXPECT_FALSE(call->isHungUp());
    EXPECT_FALSE(call->ringingFile().isEmpty());
    EXPECT_EQ(finished, 0);
}

TEST_F(PhoneCallTest, AnOutgoingCallShowsTheDialledNumberAndConnectsAfterTwoAndAHalfSeconds) {
    // An outgoing call shows this stored number in place of the payload's caller name.
    Start::current().settingsModel().setSetting("activationcode_call", "012");
    QJsonObject payload = kIncoming;
    payload["kind"] = "ausgehend";
    payload["filename"] = "rueckruf";
    PhoneCall* call = startCall(payload); // 400 ms into the ringing
    EXPECT_EQ(call->callerLine()->text(), "012");
    EXPECT_FALSE(call->acceptButton()->visible());
    EXPECT_FALSE(call->declineButton()->visible());
    EXPECT_TRUE(call->hangupButton()->visible());
    EXPECT_TRUE(call->ringingFile().endsWith("freizeichen.mp3"));
    // With the 400 ms from startCall() this makes 2499 ms, one short of the 2500 at which the call
    // connects by itself.
    advance(2099);
    EXPECT_FALSE(call->isConnected());
    advance(1);
    EXPECT_TRUE(call->isConnected());
    EXPECT_EQ(call->statusLine()->text(), "00:01");
    tap(call->hangupButton());
    EXPECT_TRUE(call->isHungUp());
    advance(1100);
    EXPECT_EQ(finished, 1);
}

TEST_F(PhoneCallTest, TheCounterReadsMinutesAndSeconds) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{1, "00:01"},   {59, "00:59"},    {60, "01:00"},
                 {600, "10:00"}, {6000, "100:00"}, {61.9, "01:01"}};
    // Fractions are cut off, not rounded: 61.9 reads "01:01". Minutes do not roll over into hours,
    // so 6000 seconds read "100:00".
    for (const auto& c : cases)
        EXPECT_EQ(PhoneCall::counterText(c.seconds), c.text) << c.seconds;
}

TEST_F(PhoneCallTest, TheRecordingOfThePlayersLanguageWinsAndGermanTakesThePlainName) {
    const struct {
        const char* language;
        const char* filename;
        const char* expected;
    } cases[] = {
        {"en", "firstcall", "/assets/sound/en/firstcall_en.mp3"},
        {"fr", "firstcall.mp3", "/assets/sound/fr/firstcall_fr.mp3"}, // a media row's name with ".mp3"
        {"de", "firstcall", "/assets/sound/firstcall.mp3"},
    };
    // The language changes between calls of one run, so the path must be worked out anew for each
    // call and not kept from the last one.
    for (const auto& c : cases) {
        Start::current().settingsModel().setSetting("language", c.language);
        QJsonObject payload = kIncoming;
        payload["filename"] = c.filename;
        PhoneCall* call = startCall(payload);
        tap(call->acceptButton());
        EXPECT_EQ(call->playingFile(), storagePath() + c.expected) << c.language;
        tap(call->hangupButton());
        // Waits out the fade, so each of the three calls reports its own end before the next
        // begins.
        advance(1100);
    }
    EXPECT_EQ(finished, 3);
}

// Every pair of ends that can meet: the call still steps the story once and reports its end once.
TEST_F(PhoneCallTest, TwoEndsComingTogetherHangUpOnce) {
    const qint64 length = lengthOf("sound/firstcall.mp3");
    enum Race { TapAndRecordingEnd, DeclineTwice, FlowTestHangupAndRecordingEnd, HangupDuringFade };
    for (Race race : {TapAndRecordingEnd, DeclineTwice, FlowTestHangupAndRecordingEnd, HangupDuringFade}) {
        // All rounds share one fixture, so the counts start again from zero for each pair.
        callbacks = finished = 0;
        setFlowTest(race == FlowTestHangupAndRecordingEnd);
        PhoneCall* call = startCall(kIncoming);
        switch (race) {
        case TapAndRecordingEnd:
            tap(call->acceptButton());
            // Stops 1 ms before the recording ends, so that the hang-up comes first and the
            // recording's own end follows during the fade.
            advance(length - 1);
            call->hide(); // the button's hang-up in the very turn the recording ends
            advance(1);
            break;
        case DeclineTwice:
            tap(call->declineButton());
            call->hide();
            break;
        case FlowTestHangupAndRecordingEnd:
            // The flow test accepts at once and hangs up 200 ms into the recording; the end of a
            // recording arriving then changes nothing.
            EXPECT_TRUE(call->isConnected());
            advance(200);
            EXPECT_TRUE(call->isHungUp());
            call->hide();
            break;
        case HangupDuringFade:
            tap(call->declineButton());
            // 800 ms into the 1100 ms fade, the second hang-up must neither restart the fade nor
            // call the story again.
            advance(800);
            call->hide();
            break;
        }
        // Longer than the recording and the fade together, so a late second end would have
        // happened before the counts are read.
        advance(length + 2000);
        EXPECT_EQ(callbacks, 1) << race;
        EXPECT_EQ(finished, 1) << race;
    }
}

TEST_F(PhoneCallTest, ANewCallWhileTheLastOneFadesReportsTheLastOneFirst) {
    // The ids 7 and 8 tell which of the two calls an end belongs to.
    PhoneCall* call = startCall(kIncoming, 7);
    tap(call->declineButton());
    advance(300);
    EXPECT_EQ(finished, 0);
    // Only 300 + 400 = 700 ms have passed since the decline when this returns, less than the 1100
    // ms fade. The end of call 7 therefore comes from the new start and not from the fade running
    // out.
    PhoneCall* again = startCall(kIncoming, 8);
    EXPECT_EQ(again, call); // one overlay for the run
    EXPECT_EQ(finishedIds, QList<int>{7});
    EXPECT_FALSE(again->isHungUp());
    tap(again->declineButton());
    advance(1100);
    EXPECT_EQ(finishedIds, (QList<int>{7, 8}));
}

TEST_F(PhoneCallTest, AnOverlayDroppedWithItsLayerIsNotUsedAgain) {
    PhoneCall* call = startCall(kIncoming);
    // Deletes the overlay from outside while its call still rings. The hub must notice this and
    // build a new one for the next call, or it would use a dead object.
    call->removeFromParent(true);
    settle();
    EXPECT_EQ(app->activePhoneCall(), nullptr);
    startCall(kIncoming);
    ASSERT_TRUE(app->activePhoneCall());
    EXPECT_EQ(app->activePhoneCall()->parent(), app->middleLayer());
}

TEST_F(PhoneCallTest, AVideoCallRingsInOrangeAndItsVideosEndHangsUp) {
    QJsonObject payload = kIncoming;
    payload["filetype"] = "video";
    // No such video exists, so its end comes without any playing time. It arrives with the next
    // step of the clock and not inside the tap, which is why the call is still up right after
    // accepting.
    payload["filename"] = "no_such_video";
    PhoneCall* call = startCall(payload);
    EXPECT_EQ(call->statusLine()->text(), "Videoanruf...");
    EXPECT_EQ(call->statusLine()->format().color, QColor(0xE26A00));
    tap(call->acceptButton());
    ASSERT_TRUE(app->videoContainer()); // the video lies above the call
    EXPECT_FALSE(call->isHungUp());
    advance(1); // a video that cannot play ends at once
    EXPECT_TRUE(call->isHungUp());
    advance(1100);
    EXPECT_EQ(finished, 1);
}

TEST_F(PhoneCallTest, WithoutARecordingOfThePlayersNameTheFallbackGreets) {
    Start::current().settingsModel().setSetting("username", "Ada");
    const struct {
        const char* filename;
        const char* plays;
    } cases[] = {{"firstcall", "/assets/sound/firstcall.mp3"},
                 {"", "/assets/sound/usernamedefaultfile2.mp3"}};
    for (const auto& c : cases) {
        QJsonObject payload = kIncoming;
        payload["audiokind"] = "usernamefile";
        payload["filename"] = c.filename;
        PhoneCall* call = startCall(payload);
        tap(call->acceptButton());
        EXPECT_EQ(call->playingFile(), storagePath() + c.plays) << c.filename;
        // Ends the round's call and lets it fade, so the next one starts from a finished call.
        tap(call->hangupButton());
        advance(1100);
    }
}

// The labels under the round buttons are part of them: a touch on "Annehmen" accepts, one on
// "Ablehnen" declines.
TEST_F(PhoneCallTest, ATouchOnAButtonsLabelAnswersAsOneOnItsPicture) {
    PhoneCall* call = startCall(kIncoming);
    ASSERT_TRUE(call);
    auto label = [](display::Sprite* button) {
        // The label is the button's last child; if that child were no text field, the cast gives
        // null and the assertion below stops the test.
        return dynamic_cast<display::TextField*>(button->getChildAt(-1));
    };
    ASSERT_TRUE(label(call->acceptButton()));
    EXPECT_EQ(label(call->acceptButton())->text(), "Annehmen");
    tap(label(call->acceptButton()));
    EXPECT_TRUE(call->isConnected()) << "the accept label did not answer";
    tap(call->hangupButton());
    // Outlasts the fade, so the second call begins with fresh buttons on the same overlay.
    advance(2000);

    call = startCall(kIncoming);
    EXPECT_EQ(label(call->declineButton())->text(), "Ablehnen");
    tap(label(call->declineButton()));
    EXPECT_TRUE(call->isHungUp()) << "the decline label did not answer";
    EXPECT_FALSE(call->isConnected());
}

// A tutorial circle shown since the last call stays beneath the next call's screen.
TEST_F(PhoneCallTest, TheCallCoversATutorialCircleShownSinceTheLastCall) {
    // This first call puts the overlay into the middle layer before the circle exists, so the
    // circle is added above it.
    PhoneCall* call = startCall(kIncoming);
    tap(call->declineButton());
    advance(2000);
    app->setActivePageName(QStringLiteral("ContainerPage"));
    app->showTutCircle(QStringLiteral("first_call"));
    advance(1000);
    ASSERT_TRUE(app->tutCircle() && app->tutCircle()->visible());
    ASSERT_EQ(app->tutCircle()->parent(), app->middleLayer());

    call = startCall(kIncoming);
    // Within one layer a higher index is drawn later and so lies on top. The reused overlay has to
    // move up again when the new call starts.
    EXPECT_GT(app->middleLayer()->getChildIndex(call), app->middleLayer()->getChildIndex(app->tutCircle()))
        << "the circle is drawn over the call";
    screenshot("phonecall_over_tutorial_circle");
}
