// The advert layer over the scripted advert service: slots by ad-unit type, readiness, each
// video's one result through the hub's playAd, the refusals, and the interstitial timer.
#include "AdvertStage.h"

#include <QJsonArray>

namespace {

using testsupport::AdvertScript;
using testsupport::FakeAdvert;

// Drives the advert layer from request to result on the manual clock, with the scripted service
// deciding when each video loads, pays and closes. Tests write their settings and ad-unit rows
// first, then call start(), script the service through prepare, make the layer and step the clock
// to the moment under test. Results are read where the hub's listeners get them, and the recorded
// events and the popup text show what else a call did. The parameterised fixtures further down
// derive from this one and share that order.
class AdvertsAdsTest : public AdvertStage {
protected:
    // The results that reached the hub's listeners, with the clock time each arrived at.
    struct Result {
        QString result;
        // Milliseconds since startClock(), because t0 is subtracted when the result is caught.
        qint64 at;
    };
    // Called once per test, after start(): each call adds another listener, so a second one would
    // record every result twice and break the checks for exactly one.
    void listen() {
        app->addEventListener(App::AD_FINISHED, [this](const display::Event& e) {
            results.append({e.data.toMap().value("result").toString(), clock().elapsed() - t0});
        });
    }
    // Comes after readyLayer(), which moves the clock by the load time; taken earlier, that time
    // would count as part of the show.
    void startClock() { t0 = clock().elapsed(); }
    // A layer whose one video (the "default" slot) is loaded.
    void readyLayer(const AdvertScript& script) {
        // Has to be set before layer(), since installing the layer is what runs prepare and the
        // slot asks for its video at once. The script is captured by value, as the function stays
        // in the fixture after this call.
        prepare = [script](testsupport::FakeAdvertService& s) { s.defaultScript = script; };
        layer();
        advance(script.loadMs);
        // A fatal failure here leaves this helper but not the test that called it; the test goes
        // on and fails at its own playAd check.
        ASSERT_TRUE(app->isAdReady("duze"));
    }
    QList<Result> results;
    qint64 t0 = 0;
};

TEST_F(AdvertsAdsTest, WithoutUnitsOneDefaultSlotServesEveryType) {
    start();
    // This local hides the fixture's member of the same name: below, ads is the layer under test
    // and this->ads the scripted service behind it. Several later tests do the same.
    AdvertsAds* ads = layer();
    EXPECT_EQ(this->ads->initialiseCalls, 1);
    EXPECT_EQ(ads->slotTypes(), QStringList{"default"});
    FakeAdvert* video = this->ads->video(Config::getInstance()->adUnitVideo());
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->loadRequests, 1) << "the new slot asks for its video at once";
    EXPECT_TRUE(video->lastRequest.personalized);
    EXPECT_EQ(video->lastRequest.maxContentRating, "T") << "Android gets the content rating";
    EXPECT_FALSE(ads->isAdReady("reward")) << "still loading";
    advance(100);
    for (const char* type : {"duze", "reward", "bonusturns", "galleryentry", "default"})
        EXPECT_TRUE(ads->isAdReady(type)) << type;
}

// Slots are compared by the identity of their video objects, not just by type: an equal pointer
// shows that a slot survived the refresh, a new object that it was replaced. The default slot
// stays although neither refresh names it.
TEST_F(AdvertsAdsTest, ARefreshKeepsUnchangedSlotsReplacesChangedOnesAndKeepsTheDefault) {
    start();
    AdvertsAds* ads = layer();
    advance(100);
    FakeAdvert* fallback = this->ads->video("");
    ASSERT_TRUE(fallback && fallback->isLoaded());

    // The server names two types.
    ASSERT_TRUE(app->adunitsModel()->storeAdunits(
        QJsonObject{{"adunits", QJsonArray{QJsonObject{{"type", "duze"}, {"adunit", "u-duze"}},
                                           QJsonObject{{"type", "reward"}, {"adunit", "u-reward"}}}}}));
    advance(500); // the transaction and the rows read again: the new slots ask for their videos
    EXPECT_EQ(ads->slotTypes(), (QStringList{"default", "duze", "reward"}));
    advance(100);
    FakeAdvert* duze = this->ads->video("u-duze");
    FakeAdvert* reward = this->ads->video("u-reward");
    ASSERT_TRUE(duze && reward && duze->isLoaded());
    EXPECT_EQ(this->ads->video(""), fallback) << "the default made while the table was empty stays";
    EXPECT_EQ(ads->getRewardedAd("bonusturns"), fallback) << "a type without a slot plays through it";

    // The same identifier keeps slot and video; a new one replaces the slot and loads.
    ASSERT_TRUE(app->adunitsModel()->storeAdunits(
        QJsonObject{{"adunits", QJsonArray{QJsonObject{{"type", "duze"}, {"adunit", "u-duze"}},
                                           QJsonObject{{"type", "reward"}, {"adunit", "u-reward-2"}}}}}));
    // Scripted after the store but before the clock moves, because the replacing video is made
    // during the advance below. With a load of 5000 ms it is still loading 500 ms later, which
    // tells a fresh video from one that was kept.
    AdvertScript slow;
    slow.loadMs = 5000;
    this->ads->scripts.insert("u-reward-2", slow);
    advance(500);
    EXPECT_EQ(this->ads->video("u-duze"), duze);
    EXPECT_TRUE(duze->isLoaded());
    // Looked up by identifier again rather than through the earlier reward pointer, whose video
    // has been replaced.
    EXPECT_EQ(this->ads->video("u-reward"), nullptr) << "the old video is gone";
    FakeAdvert* replaced = this->ads->video("u-reward-2");
    ASSERT_NE(replaced, nullptr);
    EXPECT_FALSE(replaced->isLoaded());
    EXPECT_EQ(replaced->loadRequests, 1);
    EXPECT_EQ(ads->slotTypes(), (QStringList{"default", "duze", "reward"}));
    EXPECT_EQ(value("SELECT adunit FROM adunits WHERE type = 'reward'"), "u-reward-2");
}

// The rows are there before the layer is made, so no default slot is created and a type without a
// row has nothing to fall back on. The refresh test above differs because its table was empty when
// the layer started.
TEST_F(AdvertsAdsTest, OnTheNextStartATypeWithoutASlotIsNeverReady) {
    sql("INSERT INTO adunits (type, adunit) VALUES ('duze', 'u-duze'), ('reward', 'u-reward')");
    start();
    AdvertsAds* ads = layer();
    advance(100);
    EXPECT_EQ(ads->slotTypes(), (QStringList{"duze", "reward"}));
    EXPECT_TRUE(ads->isAdReady("duze"));
    EXPECT_FALSE(ads->isAdReady("bonusturns"));
    // Long enough for the layer's twenty-second round to pass, so the round does not make a slot
    // for the missing type either.
    advance(20000);
    EXPECT_FALSE(ads->isAdReady("bonusturns"));
    EXPECT_FALSE(app->playAd("bonusturns"));
    EXPECT_EQ(popupText(), "ads_loading");
}

struct VideoCase {
    const char* name;
    AdvertScript script;
    // What the hub's listeners hear, "success" or "closed"; the tracking event words the second as
    // "no_success".
    QString result;
    qint64 arrivesAt; // ms after playAd
};

// googletest finds this overload through the namespace of the parameter's type, so it has to stay
// beside the struct. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const VideoCase& c, std::ostream* os) {
    *os << c.name;
}

// Both times count from the start of the show. rewardMs may be larger than dismissMs, which
// scripts a reward that arrives after the video was closed. The load settings keep their defaults.
AdvertScript shown(AdvertScript::Show show, qint64 rewardMs, qint64 dismissMs) {
    AdvertScript s;
    s.show = show;
    s.rewardMs = rewardMs;
    s.dismissMs = dismissMs;
    return s;
}

class AdvertsAdsVideoTest : public AdvertsAdsTest, public ::testing::WithParamInterface<VideoCase> {};

// The arrival is pinned to the millisecond: nothing one step before arrivesAt, one result at it.
// The ten seconds afterwards would expose a second result from a late reward or a leftover timer.
TEST_P(AdvertsAdsVideoTest, EachVideoEndsInExactlyOneResultForItsCaller) {
    const VideoCase& c = GetParam();
    start();
    listen();
    readyLayer(c.script);
    startClock();
    ASSERT_TRUE(app->playAd("duze"));
    EXPECT_TRUE(app->isAdPlaying());
    EXPECT_EQ(eventKinds(), QStringList{"play_add"});
    EXPECT_EQ(events.first().value("network").toString(), "ironsource");
    advance(c.arrivesAt - 1);
    EXPECT_TRUE(results.isEmpty());
    advance(1);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.first().result, c.result);
    EXPECT_FALSE(app->isAdPlaying()) << "sounds are back";
    advance(10000);
    EXPECT_EQ(results.size(), 1) << "one result, whatever comes later";
    ASSERT_EQ(eventKinds(), (QStringList{"play_add", "play_add_finished"}));
    const QJsonObject finished = events.last();
    EXPECT_EQ(finished.value("reason").toString(), c.result == "success" ? "success" : "no_success");
    EXPECT_EQ(finished.value("type").toString(), "duze");
    EXPECT_EQ(finished.value("network").toString(), "ironsource");
    EXPECT_FALSE(popupText().size()) << "no popup for a video that started";
}

// The expected times follow two waits. A reward is heard 300 ms after it comes: 3000 gives 3300,
// and 3200 gives 3500 although the video closed at 3000. A dismissal without a reward first waits
// 500 ms for a late one, then the same 300 ms: 2000 gives 2800. In the fourth case that wait ends
// at 3500, so the reward at 3600 is too late and "closed" arrives at 3800. A failed show has no
// such wait and is heard after 300 ms.
INSTANTIATE_TEST_SUITE_P(
    Shows, AdvertsAdsVideoTest,
    ::testing::Values(
        VideoCase{"reward, then dismissal", shown(AdvertScript::Show::Reward, 3000, 3100), "success", 3300},
        VideoCase{"closed early", shown(AdvertScript::Show::ClosedEarly, 0, 2000), "closed", 2800},
        VideoCase{"reward 200 ms after dismissal", shown(AdvertScript::Show::Reward, 3200, 3000), "success",
                  3500},
        VideoCase{"reward 600 ms after dismissal", shown(AdvertScript::Show::Reward, 3600, 3000), "closed",
                  3800},
        VideoCase{"loaded but fails to show", shown(AdvertScript::Show::FailsToShow, 0, 0), "closed", 300}));

TEST_F(AdvertsAdsTest, ASoundGateClosesForTheVideoAndOpensWithItsResult) {
    // The stage's settings start with sound at 0, where the gate could not be seen closing.
    sql("UPDATE settings SET sound = 1");
    start();
    stage()->start();
    AdvertScript s;
    s.show = AdvertScript::Show::FailsToShow;
    readyLayer(s);
    EXPECT_TRUE(app->isSoundActive());
    ASSERT_TRUE(app->playAd("reward"));
    EXPECT_FALSE(app->isSoundActive());
    // No time has to pass: the sounds return as soon as the layer reports the failed show, while
    // the result event for listeners follows later, at 300 ms in the table above.
    advance(0);
    EXPECT_TRUE(app->isSoundActive()) << "a video that never showed gives the sounds back";
    stage()->stop();
}

// A refused call is not kept for later. Once the 8000 ms load is over the caller has to ask again,
// and the single result belongs to that second call.
TEST_F(AdvertsAdsTest, ASlowVideoIsRefusedUntilItHasLoaded) {
    start();
    listen();
    AdvertScript slow;
    slow.loadMs = 8000;
    prepare = [slow](testsupport::FakeAdvertService& s) { s.defaultScript = slow; };
    layer();
    EXPECT_FALSE(app->playAd("duze"));
    EXPECT_EQ(popupText(), "ads_loading");
    EXPECT_FALSE(app->isAdPlaying());
    EXPECT_TRUE(events.isEmpty()) << "nothing recorded for a refusal";
    advance(8000);
    app->hidePopup();
    EXPECT_TRUE(app->playAd("duze"));
    advance(4000);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.first().result, "success");
}

struct RefusalCase {
    const char* name;
    const char* settings;
    // Picks the latest_ad value written before the start: 60 s ahead of the clock for "running", 1
    // ms behind it for "over".
    const char* coolDown; // "running", "over" or "" (latest_ad left alone)
    bool withLayer;
    // Passed on to playAd; when false, a running cool-down does not hold the video back.
    bool checkCd;
    // The text key of the expected popup. Empty means that the video is expected to start, and the
    // test derives its other expectations from that.
    QString popup;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class AdvertsAdsRefusalTest : public AdvertsAdsTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(AdvertsAdsRefusalTest, RefusalsSayWhyAndStartNoVideo) {
    const RefusalCase& c = GetParam();
    // latest_ad is in ms since the epoch; the manual clock starts in 2027.
    const qint64 now = clock().now();
    // Wrapped in QByteArray so that the characters are compared and not the two pointers.
    if (QByteArray(c.coolDown) == "running")
        sql(("UPDATE settings SET latest_ad = " + QByteArray::number(now + 60000)).constData());
    else if (QByteArray(c.coolDown) == "over")
        sql(("UPDATE settings SET latest_ad = " + QByteArray::number(now - 1)).constData());
    // Looks at the first character, so a case without a statement uses "" and must not pass a null
    // pointer.
    if (*c.settings) sql(c.settings);
    start();
    if (c.withLayer) {
        layer();
        advance(100);
    }
    const bool started = app->playAd("duze", c.checkCd);
    EXPECT_EQ(started, c.popup.isEmpty());
    EXPECT_EQ(popupText(), c.popup);
    EXPECT_EQ(app->isAdPlaying(), started);
    if (c.withLayer) {
        // A refusal must not reach the video at all, so the number of shows is checked and not
        // just the return value.
        EXPECT_EQ(ads->video("")->shows, started ? 1 : 0);
    }
    // The cases that name this column all switch adverts off, so finding the name in the statement
    // stands for "off". A case that set it to 1 would need another condition here. A running
    // cool-down leaves adverts active.
    EXPECT_EQ(app->adsActive(), c.withLayer && QByteArray(c.settings).indexOf("ads_ironsource_active") < 0);
}

// The switch outranks the video: with adverts off the answer is "ads_novideo" although a video has
// loaded. With the switch on but no layer it is "ads_loading", the same text as for a video still
// on its way. The two cool-down cases without a popup differ in their reason: one does not ask for
// the check, the other has a latest_ad that lies in the past.
INSTANTIATE_TEST_SUITE_P(
    Refusals, AdvertsAdsRefusalTest,
    ::testing::Values(RefusalCase{"adverts switched off", "UPDATE settings SET ads_ironsource_active = 0", "",
                                  true, false, "ads_novideo"},
                      RefusalCase{"adverts unset", "UPDATE settings SET ads_ironsource_active = NULL", "",
                                  true, false, "ads_novideo"},
                      RefusalCase{"no advert layer", "", "", false, false, "ads_loading"},
                      RefusalCase{"cool-down running", "", "running", true, true,
                                  "ads_nextvideo_unavailable"},
                      RefusalCase{"cool-down not asked for", "", "running", true, false, ""},
                      RefusalCase{"cool-down over", "", "over", true, true, ""}));

struct ServiceCase {
    const char* name;
    QString os;
    bool supported;
    // Makes the service's initialise throw; the layer has to absorb that and end up unsupported,
    // as it does on a desktop.
    bool throws;
};

void PrintTo(const ServiceCase& c, std::ostream* os) {
    *os << c.name;
}

class AdvertsAdsServiceTest : public AdvertsAdsTest, public ::testing::WithParamInterface<ServiceCase> {};

TEST_P(AdvertsAdsServiceTest, OffPhonesOrWithAFailingServiceThereAreNoAdverts) {
    const ServiceCase& c = GetParam();
    start();
    prepare = [c](testsupport::FakeAdvertService& s) {
        s.supported = c.supported;
        s.initialiseThrows = c.throws;
    };
    AdvertsAds* ads = layer(c.os);
    // Runs through a twenty-second round as well, so a slot or a ready video that turned up late
    // would be noticed.
    advance(20000);
    EXPECT_FALSE(ads->isSupported());
    EXPECT_TRUE(ads->slotTypes().isEmpty());
    EXPECT_FALSE(app->isAdReady("duze"));
    // Asks the layer directly, so its own refusal is checked apart from the hub's. The callback
    // can stay empty because the return value is what counts.
    EXPECT_FALSE(ads->playRewardedVideo("duze", [](const QString&, const QString&, const QString&) {}));
    EXPECT_FALSE(app->playAd("duze"));
    EXPECT_EQ(popupText(), "ads_loading");
}

// Each case fails for one reason alone. On "win" the service itself claims support, so the
// system's name decides; on "ios" the service declines; on "android" both agree and the start
// throws.
INSTANTIATE_TEST_SUITE_P(Services, AdvertsAdsServiceTest,
                         ::testing::Values(ServiceCase{"desktop", "win", true, false},
                                           ServiceCase{"service unsupported", "ios", false, false},
                                           ServiceCase{"service fails to start", "android", true, true}));

// The rounds fall at 20000 and 40000 ms after the layer is made. "duze" is announced in both, so a
// type that stays ready is announced again each time and not just when it becomes ready.
TEST_F(AdvertsAdsTest, EveryTwentySecondsReadyTypesAreAnnouncedAndFailedLoadsAskedAgain) {
    sql("INSERT INTO adunits (type, adunit) VALUES ('duze', 'u-duze'), ('reward', 'u-reward')");
    start();
    QStringList announced;
    app->addEventListener(App::AD_READY, [&](const display::Event& e) {
        announced << e.data.toMap().value("type").toString();
    });
    AdvertScript failing;
    failing.loads = false;
    prepare = [failing](testsupport::FakeAdvertService& s) { s.scripts.insert("u-reward", failing); };
    layer();
    advance(19999);
    EXPECT_TRUE(announced.isEmpty());
    FakeAdvert* reward = ads->video("u-reward");
    EXPECT_EQ(reward->loadRequests, 1);
    advance(1);
    EXPECT_EQ(announced, QStringList{"duze"});
    EXPECT_EQ(reward->loadRequests, 2) << "the failed load is asked for again";
    // Switched right after the first round, while the load that round asked for is still pending.
    // That load now succeeds, which is why "reward" is ready in time for the round at 40000.
    reward->script.loads = true;
    advance(20000);
    EXPECT_EQ(announced, (QStringList{"duze", "duze", "reward"}));
}

// The timeout is in seconds of running time. The timer runs 30 s, is held for 20 s and runs
// another 60 s, so the first show comes at 110 s on the clock. It is dismissed at 115 s, and a
// full period from there puts the second at 205 s.
TEST_F(AdvertsAdsTest, TheInterstitialComesEveryPeriodAndALevelStartHoldsItsPeriod) {
    sql("UPDATE settings SET interstitial_timeout = 90, adunit_android = 'i-1'");
    start();
    AdvertScript interstitial;
    interstitial.dismissMs = 5000;
    prepare = [interstitial](testsupport::FakeAdvertService& s) { s.scripts.insert("i-1", interstitial); };
    AdvertsAds* ads = layer();
    FakeAdvert* advert = this->ads->currentInterstitial();
    ASSERT_NE(advert, nullptr);
    EXPECT_EQ(advert->adUnitId(), "i-1");
    EXPECT_GE(advert->loadRequests, 1);

    // A level starts after 30 s and is lost 20 s later: the period goes on where it stopped.
    advance(30000);
    ads->stopInterstitialTimeout();
    advance(20000);
    ads->startInterstitialTimeout();
    advance(59999);
    EXPECT_EQ(advert->shows, 0);
    advance(1);
    EXPECT_EQ(advert->shows, 1) << "due 90 s of running after the start";
    EXPECT_EQ(eventKinds(), QStringList{"play_interstitial"});
    EXPECT_FALSE(ads->interstitialTimer().isRunning()) << "paused while it shows";
    advance(5000); // dismissed: the timer runs again and the next is loaded
    EXPECT_TRUE(ads->interstitialTimer().isRunning());
    advance(89999);
    EXPECT_EQ(advert->shows, 1);
    advance(1);
    EXPECT_EQ(advert->shows, 2);
}

TEST_F(AdvertsAdsTest, AnInterstitialNotLoadedAtItsTimeWaitsAFullPeriod) {
    sql("UPDATE settings SET interstitial_timeout = 60, adunit_android = 'i-1'");
    start();
    AdvertScript notLoading;
    notLoading.loads = false;
    prepare = [notLoading](testsupport::FakeAdvertService& s) { s.scripts.insert("i-1", notLoading); };
    AdvertsAds* ads = layer();
    FakeAdvert* advert = this->ads->currentInterstitial();
    ASSERT_NE(advert, nullptr);
    advance(60000);
    EXPECT_EQ(advert->shows, 0);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(ads->interstitialTimer().isRunning());
    // The whole 60 s remain at the very moment of the missed show: the period starts over at once
    // and does not wait for a load.
    EXPECT_EQ(ads->interstitialTimer().remainingMs(), 60000);
    advert->script.loads = true;
    // Completes the load by hand. The advert is then shown by the end of the second period, 120 s
    // after the start.
    advert->makeLoaded();
    advance(60000);
    EXPECT_EQ(advert->shows, 1);
}

struct InterstitialCase {
    const char* name;
    const char* settings;
    // Whether the layer holds an interstitial at all, which is not the same as showing one: with a
    // timeout of 0 it exists but never comes due.
    bool object;
};

void PrintTo(const InterstitialCase& c, std::ostream* os) {
    *os << c.name;
}

class AdvertsAdsInterstitialTest : public AdvertsAdsTest,
                                   public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(AdvertsAdsInterstitialTest, WithoutATimeoutOrAUnitThereIsNoInterstitial) {
    const InterstitialCase& c = GetParam();
    sql(c.settings);
    start();
    AdvertsAds* ads = layer();
    EXPECT_EQ(ads->hasInterstitial(), c.object);
    // Four periods of the 30 s cases, so a timer running without a usable unit would have come due
    // several times.
    advance(120000);
    EXPECT_FALSE(eventKinds().contains("play_interstitial"));
    if (FakeAdvert* advert = this->ads->currentInterstitial()) {
        EXPECT_EQ(advert->shows, 0);
    }
}

// The text 'null' counts as no unit, just like a database NULL. In the last case only the iOS
// column is filled, and the layer made here is an Android one, so it finds no unit.
INSTANTIATE_TEST_SUITE_P(
    Settings, AdvertsAdsInterstitialTest,
    ::testing::Values(
        InterstitialCase{"timeout 0", "UPDATE settings SET interstitial_timeout = 0, adunit_android = 'i-1'",
                         true},
        InterstitialCase{"no unit", "UPDATE settings SET interstitial_timeout = 30, adunit_android = NULL",
                         false},
        InterstitialCase{"unit null",
                         "UPDATE settings SET interstitial_timeout = 30, adunit_android = 'null'", false},
        InterstitialCase{"the other system's unit",
                         "UPDATE settings SET interstitial_timeout = 30, adunit_ios = 'i-1'", false}));

// Calls the layer directly, so the hub's delay plays no part. The first video closes at 1000 ms
// and its wait for a late reward would run until 1500; the second play at 1100 cuts that short and
// delivers "closed" to the first callback before it returns.
TEST_F(AdvertsAdsTest, AResultOwedToAnEarlierShowReachesItBeforeTheNextVideoStarts) {
    start();
    AdvertScript closed;
    closed.show = AdvertScript::Show::ClosedEarly;
    closed.dismissMs = 1000;
    readyLayer(closed);
    AdvertsAds* layer = app->advertsService();
    QStringList first, second;
    ASSERT_TRUE(layer->playRewardedVideo(
        "duze", [&](const QString& r, const QString&, const QString&) { first << r; }));
    advance(1100); // dismissed 100 ms ago; its result is not due yet, but the next video loads
    // Both plays go through the one default slot, so its video has to be loaded again before the
    // second can be accepted.
    ads->video("")->makeLoaded();
    ASSERT_TRUE(layer->playRewardedVideo(
        "duze", [&](const QString& r, const QString&, const QString&) { second << r; }));
    EXPECT_EQ(first, QStringList{"closed"});
    // Passes the 1500 ms mark of the first show as well as the whole second one, so a leftover
    // wait that answered the first caller twice, or ended the second early, would show here.
    advance(2000);
    EXPECT_EQ(first, QStringList{"closed"});
    EXPECT_EQ(second, QStringList{"closed"});
}

TEST_F(AdvertsAdsTest, AVideoWhoseSlotIsReplacedWhileItShowsEndsAsClosed) {
    start();
    listen();
    readyLayer(AdvertScript{});
    ASSERT_TRUE(app->playAd("duze"));
    advance(1000);
    // The unit refresh names another identifier for the type that is playing.
    ASSERT_TRUE(app->adunitsModel()->storeAdunits(
        QJsonObject{{"adunits", QJsonArray{QJsonObject{{"type", "default"}, {"adunit", "u-new"}}}}}));
    advance(500);
    EXPECT_EQ(ads->video(""), nullptr) << "the old video is gone";
    EXPECT_FALSE(app->isAdPlaying()) << "sounds are back";
    // The layer's report has already freed the sounds; the hub passes the result to its listeners
    // this much later.
    advance(App::AD_FINISHED_DELAY_MS);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.first().result, "closed");
    // Covers the time at which the replaced video would have paid its reward, which must not
    // become a second result.
    advance(10000);
    EXPECT_EQ(results.size(), 1);
}

// Starts no advert layer, since the counting lives in the hub and the settings. With first node 10
// and interval 3, node 5 is ignored, node 10 is due at once and sets the count to 0, nodes 11 and
// 12 raise it to 2, and node 13 completes the interval and sets it back to 0.
TEST_F(AdvertsAdsTest, TheBannerCountsStoryNodesFromItsFirstNode) {
    sql("UPDATE settings SET bannerads_active = 1, bannerads_node_first = '10', bannerads_node_interval = "
        "'3'");
    start();
    app->setActivePageName("ContainerPage");
    app->checkBannerads(5);
    EXPECT_FALSE(app->isBanneradReady()) << "before its first node nothing counts";
    EXPECT_EQ(value("SELECT bannerads_start_reached FROM settings"), "0");
    app->checkBannerads(10);
    EXPECT_TRUE(app->isBanneradReady()) << "the first node is due at once; off the chat it waits";
    EXPECT_EQ(value("SELECT bannerads_start_reached FROM settings"), "1");
    EXPECT_EQ(value("SELECT bannerads_node_count FROM settings"), "0");
    // Cleared by hand so that the next true can come from node 13 alone and is not left over from
    // node 10.
    app->setBanneradReady(false);
    app->checkBannerads(11);
    app->checkBannerads(12);
    EXPECT_FALSE(app->isBanneradReady());
    EXPECT_EQ(value("SELECT bannerads_node_count FROM settings"), "2");
    app->checkBannerads(13);
    EXPECT_TRUE(app->isBanneradReady()) << "every third node after it";
    EXPECT_EQ(value("SELECT bannerads_node_count FROM settings"), "0");
    EXPECT_EQ(app->advertsService(), nullptr);
    app->loadBannerad(); // no layer, no banner view: nothing
}

} // namespace
