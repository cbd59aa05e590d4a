// The hub's own operations: the contact-details stack, the flow-test panel switches and their
// announcements, the queue of purchases waiting for currency, the advert start, and the story and
// minigame hooks.
#include "AppHubTestSupport.h"
#include "apps/AblauftestPanel.h"

#include "contacts/ContactDetails.h"
#include "core/hub/DeviceServices.h"
#include "core/hub/Downloads.h"
#include "core/hub/EconomyCalls.h"
#include "core/hub/FlowTestHooks.h"
#include "core/hub/MinigameCalls.h"
#include "core/hub/Navigation.h"
#include "core/hub/Overlays.h"
#include "core/hub/SoundAndVideo.h"
#include "core/hub/StoryHandovers.h"
#include "economy/Economy.h"
#include "frame/BackButton.h"
#include "frame/Settings.h"
#include "platform/Trace.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "support/TraceFile.h"

#include <QTemporaryDir>

namespace {

// Adds three chat types to the database: two single contacts and, as type 3, a group that is not
// in the online list. The hub is not started here, so that a test can insert further rows before
// it calls start().
class HubTest : public HubStage {
protected:
    void SetUp() override {
        HubStage::SetUp();
        sql("INSERT INTO chat_types (id, sort, name, avatar, active, is_available, online_status_list, "
            "is_groupchat) "
            "VALUES (1, 1, 'chattype_1', 'mara', 1, 1, 1, 0), (2, 2, 'chattype_2', 'jonas', 1, 1, 1, 0), "
            "(3, 3, 'chattype_3', 'gruppe', 1, 1, 0, 1);"
            "INSERT INTO texts (identifier, language, text) VALUES ('chattype_1', 'de', 'Mara'), "
            "('chattype_2', 'de', 'Jonas'), ('chattype_3', 'de', 'Die Gruppe');");
    }
};

// --- the services ---

// Each service is the hub seen through it, there exactly while the hub is: one missing from the
// hub's bases would stop every caller of it.
template <class... Services> void expectEveryServiceIsTheHub(App* app) {
    // The null pointer only carries the type into the lambda, and the fold calls it once for each
    // service. The static_cast compiles only while App derives from the service, and it moves the
    // pointer to that base, whose address may differ from that of the App itself.
    auto one = [app]<class Service>(Service*) {
        EXPECT_EQ(&Service::current(), static_cast<Service*>(app)) << typeid(Service).name();
    };
    (one(static_cast<Services*>(nullptr)), ...);
}
template <class... Services> void expectNoServiceWithoutAHub() {
    // Asks active(), which can answer with null; current() gives a reference and so has no way to
    // say that there is no hub.
    auto one = []<class Service>(Service*) {
        EXPECT_EQ(Service::active(), nullptr) << typeid(Service).name();
    };
    (one(static_cast<Services*>(nullptr)), ...);
}

// One list for both checks, so that a service added here is tested with the hub and after it.
#define VESPERINE_HUB_SERVICES                                                                               \
    Navigation, Overlays, SoundAndVideo, EconomyCalls, MinigameCalls, StoryHandovers, Downloads,             \
        DeviceServices, FlowTestHooks

TEST_F(HubTest, EachServiceIsTheHubSeenThroughItAndNoneOutlivesIt) {
    start();
    expectEveryServiceIsTheHub<VESPERINE_HUB_SERVICES>(app);
    // The app pointer is not to be used from here on, which is why the second check takes none.
    quit();
    expectNoServiceWithoutAHub<VESPERINE_HUB_SERVICES>();
}

// --- contact details ---

TEST_F(HubTest, DetailsSlideInAndBackShowsTheChatTheyWereOpenedFrom) {
    start();
    FakeChat* chat = addChat(1);
    chat->hide(); // the chat hides itself when it opens the details
    int pageChanges = 0;
    // Opening the details counts as a change of page, although they only lie over the pages and
    // the chat below stays cached.
    app->addEventListener(App::CHANGE_PAGE, [&](const display::Event&) { ++pageChanges; });

    app->pushContactDetails(chatType(1));
    ASSERT_EQ(app->contactDetailStack().size(), 1);
    ContactDetails* details = app->contactDetailStack().last().data();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(pageChanges, 1);
    EXPECT_EQ(app->bottomLayer()->getChildAt(-1), details); // above the pages
    EXPECT_EQ(details->nameLabel()->text(), "Mara");
    EXPECT_DOUBLE_EQ(details->x(), 640); // waits 0.1 s, then 0.3 s in from the right
    advance(100);
    EXPECT_DOUBLE_EQ(details->x(), 640);
    advance(300);
    EXPECT_DOUBLE_EQ(details->x(), 0);
    EXPECT_TRUE(app->contactGroupStack().isEmpty());

    tap(details->backButton());
    // Taken after the tap on purpose: the page leaves the stack at once but lives until its slide
    // has ended, so the pointer is still valid here.
    QPointer<ContactDetails> gone(details);
    EXPECT_TRUE(app->contactDetailStack().isEmpty());
    EXPECT_TRUE(chat->visible());
    EXPECT_FALSE(chat->isHidden());
    EXPECT_TRUE(gone); // still sliding out
    advance(400);
    EXPECT_TRUE(gone.isNull()); // out to the right, off the page layer
}

// The two stacks are not kept in step: a page opened without a group adds nothing to the group
// stack. After both pushes the details are [2, 1] and the groups [3]. The first pop closes page 1
// but takes group 3, so the group chat appears; the second closes page 2, finds no group left and
// shows the chat of type 2.
TEST_F(HubTest, PopsTakeTheLatestGroupWhateverPageItCameWith) {
    start();
    FakeChat* group = addChat(3);
    FakeChat* jonas = addChat(2);
    group->hide();
    jonas->hide();
    app->pushContactDetails(chatType(2), chatType(3)); // a member opened from the group
    app->pushContactDetails(chatType(1));              // then a contact without a group
    ASSERT_EQ(app->contactDetailStack().size(), 2);
    ASSERT_EQ(app->contactGroupStack().size(), 1);

    app->popContactDetails();
    EXPECT_TRUE(group->visible()) << "the second page takes the group entry";
    EXPECT_FALSE(jonas->visible());
    // Hidden again, so that the check after the second pop can tell whether that pop showed it.
    group->hide();

    app->popContactDetails();
    EXPECT_TRUE(jonas->visible()) << "the first page falls back to its own chat type";
    EXPECT_FALSE(group->visible());
    EXPECT_TRUE(app->contactDetailStack().isEmpty());
    EXPECT_TRUE(app->contactGroupStack().isEmpty());

    app->popContactDetails(); // an empty stack: nothing
}

TEST_F(HubTest, PopWithoutACachedChatShowsNothingAndPopAllClosesEveryPage) {
    start();
    for (int id : {1, 2, 3})
        app->pushContactDetails(chatType(id));
    // Lets all three pages finish sliding in and rest at 0. An x above 0 further down can then
    // only come from sliding out.
    advance(400);
    // Copied before the pop, which empties the hub's own stack. The QPointers follow the pages
    // until they are deleted.
    QList<QPointer<ContactDetails>> pages = app->contactDetailStack();
    app->popContactDetails(true);
    EXPECT_TRUE(app->contactDetailStack().isEmpty());
    // Half of the 400 ms after which the pages are gone: they have moved but must still exist.
    advance(200);
    for (const auto& page : pages) {
        ASSERT_TRUE(page);
        EXPECT_GT(page->x(), 0) << "each slides out to the right";
    }
    advance(200);
    for (const auto& page : pages)
        EXPECT_TRUE(page.isNull());
}

// A message toast tapped while a contact's details are open: the new page must not slide in
// under the details, or "back" would show the old chat while the navigation names the new page.
TEST_F(HubTest, AnotherPageClosesTheOpenDetailsUnlessTheCurrentPageStays) {
    start();
    FakeChat* mara = addChat(1);
    // Brings the hub to the same state twice: the chat as the active page, hidden, with two
    // details pages at rest above it. What it returns is a copy of the stack, so the pages can be
    // followed after the hub has emptied its own.
    auto openDetails = [&] {
        app->setActivePage(mara, QStringLiteral("Chat"));
        mara->hide(); // the chat hides itself when it opens the details
        app->pushContactDetails(chatType(1));
        app->pushContactDetails(chatType(2)); // a member's details opened from the first
        advance(400);
        return app->contactDetailStack();
    };

    const QList<QPointer<ContactDetails>> details = openDetails();
    ASSERT_EQ(details.size(), 2);
    app->addPage("Settings", {}, "left");
    EXPECT_TRUE(app->contactDetailStack().isEmpty()) << "every open details page closes";
    advance(400);
    for (const auto& page : details)
        EXPECT_TRUE(page.isNull()) << "slid out and gone";
    EXPECT_EQ(app->activePageName(), "Settings");
    ASSERT_NE(app->settingsPage(), nullptr);
    EXPECT_EQ(app->activePage(), static_cast<Page*>(app->settingsPage()));
    EXPECT_TRUE(app->settingsPage()->visible());
    // Index -1 is the topmost child; a details page left behind would be found here instead of the
    // chat.
    EXPECT_EQ(app->bottomLayer()->getChildAt(-1), mara) << "nothing but the pages on the layer";
    EXPECT_FALSE(mara->visible()) << "the chat the details showed again left as well";

    // Without a direction the current page stays where it is, and so do the details over it.
    const QList<QPointer<ContactDetails>> kept = openDetails();
    // An empty direction, in contrast to "left" above, is the whole difference between the two
    // halves of this test.
    app->addPage("Settings", {}, QString());
    EXPECT_EQ(app->contactDetailStack(), kept);
    advance(400);
    EXPECT_DOUBLE_EQ(kept.last()->x(), 0);
}

// From strongest to weakest: first_chapterend, first_diarynote, first_call, chatdetails,
// first_minigame, first_chatcode. Each case with two or more kinds sets a kind against its next
// weaker neighbour, so together they fix the whole order. The winner stands first in one list,
// last in others and in the middle of the longest, so its place in the list can't be what decides.
TEST_F(HubTest, TheTutorialOfTheDetailsFollowsItsPrecedence) {
    start();
    struct Case {
        QStringList on;
        QString kind;
    };
    const QList<Case> cases{
        {{}, ""},
        {{"first_chatcode"}, "first_chatcode"},
        {{"first_minigame", "first_chatcode"}, "first_minigame"},
        {{"first_minigame", "chatdetails"}, "chatdetails"},
        {{"chatdetails", "first_call"}, "first_call"},
        {{"first_call", "first_diarynote"}, "first_diarynote"},
        {{"first_diarynote", "first_chapterend", "first_minigame"}, "first_chapterend"},
    };
    for (const Case& c : cases) {
        QList<Tutorial> tutorials;
        int id = 1;
        for (const QString& kind : c.on)
            tutorials.append(Tutorial{id++, kind, 1});
        // The strongest kind, but with 2 where the others have 1, so it must not count. If it did,
        // even the first case, with nothing switched on, would answer first_chapterend.
        tutorials.append(Tutorial{id++, QStringLiteral("first_chapterend"), 2});
        app->tutorialsModel()->replaceTutorials(tutorials);
        EXPECT_EQ(app->contactDetailsTutorialKind(), c.kind) << c.on.join(',').toStdString();
    }
}

TEST_F(HubTest, AReloadForgetsTheStacks) {
    start();
    // A single push with a group puts an entry on both stacks, so the reload has something to
    // clear in each.
    app->pushContactDetails(chatType(2), chatType(3));
    ASSERT_EQ(app->contactGroupStack().size(), 1);
    app->reload();
    EXPECT_TRUE(app->contactDetailStack().isEmpty());
    EXPECT_TRUE(app->contactGroupStack().isEmpty());
}

// --- flow-test panel ---

class Panel : public display::Quad, public AblauftestPanel {
public:
    Panel() : display::Quad(100, 40, Qt::red) { setName(QStringLiteral("ablauftest")); }
    // The hub reads this text to tell whether a flow test is active: "running" counts, "stopped"
    // does not. The tests set the state directly.
    QString status() const override { return state; }
    QString state = QStringLiteral("stopped");
};

// Goes through the switches in order: no factory, a factory without force, a forced build, a
// second request and the removal. Each step starts from the state the one before has left, so the
// order matters.
TEST_F(HubTest, PanelSwitches) {
    start();
    app->toggleAblauftest(false); // no panel, no factory: nothing
    EXPECT_EQ(app->ablauftestPanel(), nullptr);
    app->showAblauftest(true); // no factory yet: still nothing to build
    EXPECT_EQ(app->ablauftestPanel(), nullptr);
    EXPECT_FALSE(app->ablauftestActive());

    int built = 0;
    App::ablauftestFactory() = [&built]() -> display::DisplayObject* {
        ++built;
        return new Panel();
    };
    app->showAblauftest(); // without force a missing panel is not built
    EXPECT_EQ(built, 0);
    // The forced toggle builds the panel because none is there; the same call further down removes
    // it because one is.
    app->toggleAblauftest(true);
    ASSERT_NE(app->ablauftestPanel(), nullptr);
    EXPECT_EQ(app->ablauftestPanel()->parent(), app->topLayer());
    auto* panel = dynamic_cast<Panel*>(app->ablauftestPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(app->ablauftestActive());
    panel->state = QStringLiteral("running");
    EXPECT_TRUE(app->ablauftestActive());

    app->showAblauftest(true); // shown already: the same panel
    EXPECT_EQ(built, 1);
    // Tells a deleted panel from one that was only taken off the layer.
    QPointer<display::DisplayObject> first(app->ablauftestPanel());
    app->toggleAblauftest(true); // on the top layer: it goes
    EXPECT_EQ(app->ablauftestPanel(), nullptr);
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(app->ablauftestActive());
}

TEST_F(HubTest, WithoutAPanelTheDataLayersSwitchAnswers) {
    start();
    EXPECT_FALSE(app->ablauftestActive());
    // This hook is asked only because there is no panel; a panel would answer with its own status.
    AppServices::hooks().ablauftestActive = [] { return true; };
    EXPECT_TRUE(app->ablauftestActive());
    // Pointed back at the hub, the question does not go round in circles.
    AppServices::hooks().ablauftestActive = [this] { return app->ablauftestActive(); };
    // The hub asks the hook and the hook asks the hub again. That inner question has to be
    // answered with false instead of being passed on, or the calls would nest until the stack ran
    // out.
    EXPECT_FALSE(app->ablauftestActive());
}

TEST_F(HubTest, AnnouncementsReachThePanelsListener) {
    start();
    QVariantList heard;
    app->addEventListener(App::ABLAUFTEST_UPDATE, [&](const display::Event& e) { heard << e.data; });
    app->dispatchAblauftestUpdate({{"kind", "log"}, {"message", "missing file"}});
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard[0].toMap().value("kind"), "log");
    EXPECT_EQ(heard[0].toMap().value("message"), "missing file");
}

TEST_F(HubTest, GotoCurrentChatWithoutCurrentNodesStaysPut) {
    // The only node is finished, so no node counts as current and there is no chat to go to.
    sql("INSERT INTO nodes (id, chapter_id, day, chat_type_id, payload, sort, type, type_default, status, "
        "date_start) VALUES (10, 50000, 1, 1, '{}', 1, 'text', 'text', 'finished', '12:00')");
    start();
    // A page name that gotoCurrentChat() would not set itself, so any unwanted change shows.
    app->setActivePageName(QStringLiteral("ContainerPage"));
    app->gotoCurrentChat();
    EXPECT_EQ(app->activePageName(), "ContainerPage");
}

TEST_F(HubTest, GotoCurrentChatOpensTheChatOfTheFirstCurrentNodeOrTheChatKind) {
    // The same kind of row as in the test before, but open and for chat type 2, which makes it the
    // current node.
    sql("INSERT INTO nodes (id, chapter_id, day, chat_type_id, payload, sort, type, type_default, status, "
        "date_start) VALUES (10, 50000, 1, 2, '{}', 1, 'text', 'text', 'open', '12:00')");
    start();
    app->gotoCurrentChat();
    EXPECT_EQ(app->activePageName(), "Chat");
    // The node stays as it was; the setting alone turns the target from "Chat" into
    // "chat_alternative".
    app->settingsModel()->setSetting("current_chatkind", 3);
    app->gotoCurrentChat();
    EXPECT_EQ(app->activePageName(), "chat_alternative");
}

// --- purchases and adverts ---

TEST_F(HubTest, PendingPurchasesKeepTheirOrderAndTheirCallbacks) {
    start();
    QList<bool> results;
    app->addPendingPurchase("hearts", 5, 50);
    app->addPendingPurchase("turns", 5, 20, [&](bool ok) { results << ok; });
    app->addPendingPurchase("turns", 10, 35);
    const QList<PendingPurchase>& queued = app->economy().pendingPurchases();
    ASSERT_EQ(queued.size(), 3);
    EXPECT_EQ(queued[0].kind, "hearts");

    // Looks up by kind and not by position: the hearts entry stands in front, and of the two turns
    // entries the earlier one (5 for 20) is found, not the later (10 for 35). A kind that is not
    // queued gives null.
    const PendingPurchase* turns = app->getPendingPurchase("turns");
    ASSERT_NE(turns, nullptr);
    EXPECT_EQ(turns->amount, 5) << "the first of its kind";
    EXPECT_EQ(turns->price, 20);
    // A purchase may be queued without a callback, so it is tested before it is called.
    ASSERT_TRUE(bool(turns->cb));
    turns->cb(false);
    EXPECT_EQ(results, QList<bool>{false});
    EXPECT_FALSE(bool(app->getPendingPurchase("hearts")->cb));
    EXPECT_EQ(app->getPendingPurchase("bomb"), nullptr);

    app->reload(); // every start begins with an empty queue
    EXPECT_TRUE(app->economy().pendingPurchases().isEmpty());
}

TEST_F(HubTest, OnADesktopTheAdvertStartBuildsNothing) {
    start();
    // The rest says something only on a desktop, so any other system ends the test here.
    ASSERT_EQ(Config::getInstance()->os(), "win");
    app->initAdverts();
    app->initAdverts(0);
    // Time for a start put off by a timer to show itself; without it, a delayed build would go
    // unnoticed.
    advance(600);
    EXPECT_TRUE(app->advertsService() == nullptr);
    EXPECT_EQ(app->attributionSDK(), nullptr);
    EXPECT_FALSE(app->adsActive());
}

// --- story and minigame hooks ---

TEST_F(HubTest, ALevelWinPaysItsRoundedRewardAndAnnouncesIt) {
    start();
    int announced = 0;
    app->addEventListener(App::CURRENCY_CHANGED, [&](const display::Event&) { ++announced; });
    struct Case {
        QVariantMap level;
        double modifier;
        int paid;
    };
    // In the cases with a level the payment is the modifier rounded to a whole number, 2.5 to 3
    // and 1.4 to 1, whether stars_earned is 0, 3 or absent. The empty level pays 0 in spite of its
    // modifier of 5.
    const QList<Case> cases{
        {{{"id", 4}, {"stars_earned", 0}}, 1, 1},
        {{{"id", 4}, {"stars_earned", 3}}, 2.5, 3}, // halves go up
        {{{"id", 4}}, 1.4, 1},
        {{}, 5, 0}, // no level: no win
    };
    // Counts on from the stored balance, so the test does not depend on what a new game starts
    // with.
    qint64 expected = app->settingsModel()->getSettingInt("currency");
    for (const Case& c : cases) {
        const int before = announced;
        EXPECT_EQ(app->rewardLevelWin(c.level, c.modifier), c.paid);
        expected += c.paid;
        EXPECT_EQ(app->settingsModel()->getSettingInt("currency"), expected);
        EXPECT_EQ(announced, before + 1) << "a change is announced even when nothing was paid";
    }
}

// The parameter is the list of value rows for the reflinks table, ready to be put behind VALUES.
class StoryEndTest : public HubTest, public ::testing::WithParamInterface<const char*> {};

// Without a downloader no picture can come, so the end page opens 50 ms later whatever the cards
// are (those whose pictures wait are fetched first where there is a downloader: tests/apps).
TEST_P(StoryEndTest, EveryChatClosesAndTheEndPageOpens) {
    // Looks at the first character: the empty text means no rows, and an INSERT with nothing
    // behind VALUES would not be valid SQL.
    if (*GetParam())
        sql(QByteArray("INSERT INTO reflinks (filename, status, loadtries) VALUES ")
                .append(GetParam())
                .constData());
    start();
    app->setActivePageName(QStringLiteral("ContainerPage"));
    int changed = 0;
    app->chatTypesModel()->addEventListener(ChatTypesModel::CHAT_TYPE_CHANGED,
                                            [&](const display::Event&) { ++changed; });
    app->resolveMoerderChoiceGameover();
    // One announcement for all three chat types together, not one for each.
    EXPECT_EQ(changed, 1);
    for (const auto& row : app->chatTypesModel()->rows()) {
        EXPECT_EQ(row.value("active").toInt(), 0);
        EXPECT_EQ(row.value("online_status_list").toInt(), 0);
    }
    // Asks the database as well, since the loop above sees only the model's rows; a change made in
    // one alone would bring the chats back later or leave them on show now.
    EXPECT_EQ(value("SELECT COUNT(*) FROM chat_types WHERE active = 1 OR online_status_list = 1"), "0");
    advance(49);
    EXPECT_EQ(app->activePageName(), "ContainerPage");
    advance(1);
    EXPECT_EQ(app->activePageName(), "Reflinks");
}

INSTANTIATE_TEST_SUITE_P(Reflinks, StoryEndTest,
                         ::testing::Values("", // none at all
                                           "('a.png', 'loaded', 0), ('b.png', 'notloaded', 1)",
                                           "('a.png', 'loaded', 0), ('b.png', 'notloaded', 5)",
                                           "('a.png', 'loaded', 0), ('b.png', 'loaded', 0)"));

// The chat answers whether the entry is of the same type as its last one, and the hub turns that
// answer round.
TEST_F(HubTest, NextNodeNewTypeAsksTheChatWithTheEntryKind) {
    start();
    EXPECT_FALSE(app->isNextNodeNewType(node(5, 2))) << "no chat page: the same-block delay";
    FakeChat* chat = addChat(2);
    struct Case {
        QString type;
        QJsonObject payload;
        QString kind;
    };
    // The hub translates the node's type into an entry kind before it asks. A decision is the
    // player's own text, and an image goes by its side: "left" is "text", while "right" and no
    // side at all are both "textuser". Other types, such as delay, keep their name.
    const QList<Case> cases{
        {"text", {}, "text"},
        {"decision", {}, "textuser"},
        {"image", {{"side", "left"}}, "text"},
        {"image", {{"side", "right"}}, "textuser"},
        {"image", {}, "textuser"},
        {"delay", {}, "delay"},
    };
    for (const Case& c : cases) {
        chat->calls.clear();
        // The same node is asked about twice with opposite answers from the chat, so a constant
        // result from the hub would fail one of the two.
        chat->sameType = true;
        EXPECT_FALSE(app->isNextNodeNewType(node(7, 2, c.type, c.payload)));
        chat->sameType = false;
        EXPECT_TRUE(app->isNextNodeNewType(node(7, 2, c.type, c.payload)));
        // Both calls are recorded; the first is enough, as the kind depends on the node and not on
        // the chat's answer.
        EXPECT_EQ(chat->calls.first(), QStringLiteral("same? %1 7").arg(c.kind));
    }
}

// Two pages are open, so a call that went to every chat, or just to the first, would leave a trace
// in the wrong one.
TEST_F(HubTest, ListAndOnlineStatusGoToTheChatOfThatTypeOnly) {
    start();
    FakeChat* one = addChat(1);
    FakeChat* two = addChat(2);
    app->updateChatlist(chatType(2));
    app->uploadOnlineStatus(chatType(2));
    app->updateChatlist(chatType(3)); // no page: nothing
    EXPECT_TRUE(one->calls.isEmpty());
    EXPECT_EQ(two->calls, (QStringList{"fix 1", "online"}));
}

} // namespace
