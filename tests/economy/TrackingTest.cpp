// Consent and tracking: the tracking-permission step of the advert layer with its pre-prompt, the
// social network and analytics wrappers, and where a recorded event goes.
#include "AdvertStage.h"

#include "economy/FbUtil.h"
#include "economy/FirebaseUtil.h"
#include "economyview/PopupAd.h"
#include "platform/display/Button.h"
#include "support/FakeSocialService.h"

#include <stdexcept>

namespace {

using Status = device::TrackingPermission::Status;
using testsupport::FakeSocial;
using testsupport::SocialLog;

// What a FakeAnalytics was told. It lives outside the fake because the wrapper takes ownership of
// the service, and the "<unset>" start tells an id that was never set from one that was.
struct AnalyticsLog {
    QStringList events;
    QString userId = QStringLiteral("<unset>");
};

// Writes through a reference, so calls may only arrive while the test's log still exists.
class FakeAnalytics : public device::AnalyticsService {
public:
    // configured is what initialise() returns. Support is reported either way, so false stands for
    // a service that is present but did not come up.
    FakeAnalytics(AnalyticsLog& log, bool configured = true) : log_(log), configured_(configured) {}
    bool isSupported() const override { return true; }
    bool initialise() override { return configured_; }
    void setUserId(const QString& userId) override { log_.userId = userId; }
    void logEvent(const QString& name) override { log_.events << name; }

private:
    AnalyticsLog& log_;
    bool configured_;
};

class TrackingTest : public AdvertStage {
protected:
    // Looks through the direct children of the overlay layer by type. It therefore gives null as
    // soon as the prompt is off the layer, even while the object itself still lives.
    PopupAd* prePrompt() const {
        for (display::DisplayObject* child : app->middleLayer()->children())
            if (auto* prompt = dynamic_cast<PopupAd*>(child)) return prompt;
        return nullptr;
    }
    // The advert layer, its tracking step 1.8 s later, and the social network beside it.
    void runStep(Status status, bool offered = true) {
        app->setSocialUtility(std::make_unique<FbUtil>(std::make_unique<FakeSocial>(social)));
        social.flags.clear(); // the wrapper's own start set them once
        layer("ios");
        permission->current = status;
        permission->offered = offered;
        // With a delay of 1800 ms this stops at 1799, which proves that neither prompt nor flags
        // come early; the last millisecond then runs the step.
        advance(AdvertsAds::IDFA_DELAY_MS - 1);
        // A failed ASSERT leaves only this helper and not the test that called it, so the callers
        // check the prompt again before they use it.
        ASSERT_EQ(prePrompt(), nullptr);
        ASSERT_TRUE(social.flags.isEmpty());
        advance(1);
    }
    SocialLog social;
};

// One row of the step's table: the server's setting and the system's state go in, then come the
// expected prompt, stored result and flags.
struct StepCase {
    const char* name;
    int askIdfa;
    bool offered;
    Status status;
    bool prompt;
    QString idfaResult; // 7: left as it was
    bool flagsSet;
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside StepCase. Without it
// a failing case would be printed as raw bytes instead of its name.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class TrackingStepTest : public TrackingTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(TrackingStepTest, TheStepReadsTheSystemsAnswerOrAsksAfterThePrePrompt) {
    const StepCase& c = GetParam();
    // The 7 is a marker that the step itself never writes: it stores 1 or 0, so a 7 read back
    // afterwards proves that nothing was stored.
    sql(QStringLiteral("UPDATE settings SET ask_idfa = %1, idfa_result = 7")
            .arg(c.askIdfa)
            .toUtf8()
            .constData());
    start();
    runStep(c.status, c.offered);
    EXPECT_EQ(prePrompt() != nullptr, c.prompt);
    EXPECT_EQ(permission->requests, 0) << "the system is asked only after the pre-prompt";
    EXPECT_EQ(value("SELECT idfa_result FROM settings"), c.idfaResult);
    using Flags = QList<std::pair<QString, bool>>;
    // The list comparison also checks order and number: collection first, then tracking, each set
    // once since runStep() cleared the log.
    const Flags on{{"collection", true}, {"tracking", true}};
    EXPECT_EQ(social.flags, c.flagsSet ? on : Flags());
    // Holds for every row, a denied or restricted permission included.
    EXPECT_TRUE(app->advertsService()->allowPersonalizedAds());
}

// The first two rows end the step before it touches anything. From there on the flags are set in
// each row, even for an unknown state and before the prompt is answered. Only the undetermined
// state opens the prompt, and denied and restricted both store 0.
INSTANTIATE_TEST_SUITE_P(
    Answers, TrackingStepTest,
    ::testing::Values(StepCase{"the server does not ask", 0, true, Status::NotDetermined, false, "7", false},
                      StepCase{"no such service (not iOS)", 1, false, Status::NotDetermined, false, "7",
                               false},
                      StepCase{"authorised already", 1, true, Status::Authorized, false, "1", true},
                      StepCase{"denied", 1, true, Status::Denied, false, "0", true},
                      StepCase{"restricted", 1, true, Status::Restricted, false, "0", true},
                      StepCase{"a state we do not know", 1, true, Status::Unknown, false, "7", true},
                      StepCase{"not determined yet", 1, true, Status::NotDetermined, true, "7", true}));

// The parameter is the answer the system gives after the pre-prompt, not the state found at the
// start.
class TrackingPrePromptTest : public TrackingTest, public ::testing::WithParamInterface<Status> {};

TEST_P(TrackingPrePromptTest, ThePrePromptsButtonTakesItAwayAtOnceAndTheAnswerIsStored) {
    const Status answer = GetParam();
    sql("UPDATE settings SET ask_idfa = 1, idfa_result = 7");
    start();
    runStep(Status::NotDetermined);
    PopupAd* prompt = prePrompt();
    ASSERT_NE(prompt, nullptr);
    advance(800); // open
    EXPECT_TRUE(prompt->visible());
    // Tells the two stages of removal apart: the press takes the prompt off its layer, but the
    // object is deleted only in the following advance(0), so it outlives the handler its own
    // button is running.
    QPointer<PopupAd> guard(prompt);
    tap(prompt->button());
    EXPECT_EQ(prePrompt(), nullptr) << "off the overlay layer within the press";
    advance(0);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(permission->requests, 1);
    EXPECT_EQ(value("SELECT idfa_result FROM settings"), "7") << "until the player answers";
    permission->answer(answer);
    EXPECT_EQ(value("SELECT idfa_result FROM settings"), answer == Status::Authorized ? "1" : "0");
    EXPECT_EQ(social.flags, (QList<std::pair<QString, bool>>{{"collection", true}, {"tracking", true}}))
        << "the flags stay on whatever the answer";
    advance(10000);
    EXPECT_EQ(permission->requests, 1) << "one step per run";
}

INSTANTIATE_TEST_SUITE_P(Answers, TrackingPrePromptTest,
                         ::testing::Values(Status::Denied, Status::Authorized));

TEST_F(TrackingTest, ThePrePromptOpensOnlyByItsButtonAndAnswersOnce) {
    start();
    // Held by the test and not by the advert layer: it is used again after removeOverlay() and
    // deleted at the end.
    auto* prompt = new PopupAd();
    app->addOverlay(prompt);
    EXPECT_FALSE(prompt->visible()) << "built invisible";
    QList<bool> answers;
    prompt->show([&](bool answer) { answers << answer; });
    advance(400);
    EXPECT_NEAR(prompt->getChildAt(0)->alpha(), 0.6, 1e-6) << "the backdrop dims in 0.4 s";
    advance(300);
    // 700 ms after show() the panel has reached its full size, which is the stage's vertical scale
    // and not simply 1.
    EXPECT_NEAR(prompt->panel()->scaleX(), Config::getInstance()->stageScaleY(), 1e-9);
    EXPECT_NEAR(prompt->panel()->alpha(), 1.0, 1e-9);
    stage()->tap(QPointF(20, 20)); // the backdrop
    EXPECT_TRUE(answers.isEmpty());
    // No time passes between the two taps, so the second meets a prompt that is still shrinking.
    // The callback must have been used up by the first.
    tap(prompt->button());
    tap(prompt->button());
    EXPECT_EQ(answers, QList<bool>{false});
    advance(700);
    EXPECT_FALSE(prompt->visible()) << "shrunk away";
    // Taken off the display it forgets its callback: a late press reaches nobody.
    prompt->show([&](bool answer) { answers << answer; });
    app->removeOverlay(prompt);
    prompt->hide();
    EXPECT_EQ(answers.size(), 1);
    delete prompt;
}

TEST_F(TrackingTest, ThePrePromptAsAPlayerSeesIt) {
    shippedTexts();
    sql("UPDATE settings SET ask_idfa = 1");
    start();
    runStep(Status::NotDetermined);
    ASSERT_NE(prePrompt(), nullptr);
    advance(800);
    PopupAd* prompt = prePrompt();
    // The panel and its button lie on the stage, the button on the panel's lower edge.
    const QRectF panel = prompt->panel()->getBounds(nullptr);
    const QRectF button = prompt->button()->getBounds(nullptr);
    EXPECT_TRUE(QRectF(0, 0, 640, 1136).contains(panel));
    EXPECT_TRUE(QRectF(0, 0, 640, 1136).contains(button));
    // Together these let the button straddle the edge: its top lies above the panel's bottom, and
    // its own bottom may end at most one unit short of it.
    EXPECT_LT(button.top(), panel.bottom());
    EXPECT_GT(button.bottom(), panel.bottom() - 1);
    EXPECT_NEAR(button.center().x(), 320, 1);
    screenshot("tracking_preprompt");
}

TEST_F(TrackingTest, AnEventGoesToTheServerTheSocialNetworkAndTheAnalytics) {
    start();
    AnalyticsLog analytics;
    app->setSocialUtility(std::make_unique<FbUtil>(std::make_unique<FakeSocial>(social)));
    app->setFirebaseUtil(std::make_unique<FirebaseUtil>(std::make_unique<FakeAnalytics>(analytics)));
    // Comes after both wrappers are installed and before the event is saved.
    app->wireTrackingServices();
    server();
    const QJsonObject payload{{"kind", "duze_ad"}, {"amount", 5}};
    app->settingsModel()->saveEvent(payload);
    // The request travels asynchronously, so the game is run until the server has counted it.
    ASSERT_TRUE(testsupport::pumpGame([&] { return server().count("devices/saveEvent") == 1; }, 5000, 5000));
    EXPECT_EQ(server().requestsFor("devices/saveEvent").first().data.toObject(), payload);
    ASSERT_EQ(social.events.size(), 1);
    // The event's kind becomes its name and the remaining fields its parameters: kind duze_ad with
    // amount 5 arrives as duze_ad with {amount: 5}.
    EXPECT_EQ(social.events.first().name, "duze_ad");
    EXPECT_EQ(social.events.first().parameters, (QJsonObject{{"amount", 5}}));
    EXPECT_EQ(social.events.first().valueToSum, std::nullopt) << "no revenue, nothing to sum";
    EXPECT_EQ(social.events.first().userId, "0123456789abcdef");
    // The analytics gets this name whatever the kind: duze_ad here and level_won in a later test
    // both arrive as add_to_cart.
    EXPECT_EQ(analytics.events, QStringList{"add_to_cart"});
    EXPECT_EQ(analytics.userId, "0123456789abcdef");
    EXPECT_FALSE(popupText().size()) << "no popup, whatever the server says";
}

// An event's revenue is the value the social network sums, and stays one of its parameters.
TEST_F(TrackingTest, AnEventsRevenueIsTheValueTheSocialNetworkSums) {
    start();
    FbUtil fb(std::make_unique<FakeSocial>(social));
    struct Case {
        const char* name;
        QJsonValue revenue;
        // nullopt means that the event carries no sum at all, which is different from a sum of 0.
        std::optional<double> summed;
    };
    // Numbers count, and so does text that reads as one once trimmed: " 2.5 " sums as 2.5 while
    // the parameter keeps its blanks. A flag is not taken for 1.
    const Case cases[] = {
        {"a number", 4.99, 4.99},         {"a whole number", 12, 12.0},
        {"a numeric text", " 2.5 ", 2.5}, {"a word", "viel", std::nullopt},
        {"a flag", true, std::nullopt},   {"null", QJsonValue::Null, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        social.events.clear();
        fb.logAppEvent(QJsonObject{{"kind", "duze_bought"}, {"revenue", c.revenue}, {"amount", 50}});
        ASSERT_EQ(social.events.size(), 1);
        EXPECT_EQ(social.events.first().name, "duze_bought");
        EXPECT_EQ(social.events.first().valueToSum, c.summed);
        EXPECT_EQ(social.events.first().parameters, (QJsonObject{{"revenue", c.revenue}, {"amount", 50}}));
    }
}

TEST_F(TrackingTest, AWrapperWithoutItsServiceGetsNothingAndTheOthersStillDo) {
    start();
    AnalyticsLog analytics, unconfigured;
    SocialLog unsupported, failing;
    // Two ways to end up inactive: an unsupported service is never initialised, a supported one is
    // tried once and fails. The counters below tell them apart.
    FbUtil none(std::make_unique<FakeSocial>(unsupported, false));
    FbUtil broken(std::make_unique<FakeSocial>(failing, true, true));
    EXPECT_FALSE(none.isActive());
    EXPECT_EQ(unsupported.initialised, 0);
    EXPECT_FALSE(broken.isActive());
    EXPECT_EQ(failing.initialised, 1);
    // Without its configuration the analytics takes events but sets no user id.
    FirebaseUtil plain(std::make_unique<FakeAnalytics>(unconfigured, false));
    EXPECT_TRUE(plain.isActive());
    EXPECT_EQ(unconfigured.userId, "<unset>");

    app->setSocialUtility(std::make_unique<FbUtil>(std::make_unique<FakeSocial>(failing, true, true)));
    app->setFirebaseUtil(std::make_unique<FirebaseUtil>(std::make_unique<FakeAnalytics>(analytics)));
    app->wireTrackingServices();
    // The checks follow without any time passing, so the event must reach the analytics within
    // saveEvent() itself, and the inactive wrapper beside it must not hold it up.
    app->settingsModel()->saveEvent(QJsonObject{{"kind", "level_won"}});
    EXPECT_TRUE(failing.events.isEmpty());
    EXPECT_EQ(analytics.events, QStringList{"add_to_cart"});
}

TEST_F(TrackingTest, AShareAnswersTheHubOnceWithItsResult) {
    start();
    auto service = std::make_unique<FakeSocial>(social);
    // Taken before the service moves into the wrapper; it stays valid as long as the app keeps
    // that wrapper.
    FakeSocial* fake = service.get();
    app->setSocialUtility(std::make_unique<FbUtil>(std::move(service)));
    QList<bool> results;
    app->addEventListener(App::SHARE_FINISHED, [&](const display::Event& e) {
        results << e.data.toMap().value("success").toBool();
    });
    // Cancelled and failed look the same to the listener; only a completed share reports success.
    for (auto [answer, expected] : {std::pair{device::SocialService::ShareResult::Completed, true},
                                    std::pair{device::SocialService::ShareResult::Cancelled, false},
                                    std::pair{device::SocialService::ShareResult::Failed, false}}) {
        app->socialUtility()->shareLink("https://vesperine.example/share", "title", "text");
        ASSERT_TRUE(fake->shareAnswer);
        fake->shareAnswer(answer);
        ASSERT_FALSE(results.isEmpty());
        EXPECT_EQ(results.last(), expected);
    }
    // Three shares, three events: no answer was reported twice.
    EXPECT_EQ(results.size(), 3);
}

} // namespace
