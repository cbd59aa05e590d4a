// The reload: everything of the dropped start goes with its scope (models, pages, their timers,
// delayed calls and pending answers), so nothing of the old start acts on the new one; what
// belongs to the run (the flow-test panel, particles, a running effect's picture) stays.
#include "AppStartupTestSupport.h"

#include "app/StartScope.h"
#include "chat/Chat.h"
#include "chat/ChatList.h"
#include "economy/FirebaseUtil.h"
#include "entries/ChatEntry.h"
#include "frame/ContainerPage.h"
#include "platform/display/Quad.h"
#include "platform/ui/ScrollContainer.h"
#include "story/ChatTypesModel.h"
#include "story/Node.h"

namespace {

class ReloadTest : public StartStage {
protected:
    void startToFirstPage() {
        returningPlayer();
        startGame();
        ASSERT_TRUE(pump([&] { return started(); }));
    }
    static Node effectNode(const QString& effect) {
        Node n;
        n.id = 41;
        n.chat_type_id = 1;
        n.type = NodeType::Filtereffect;
        n.nodePayload = QJsonObject{{"effect", effect}};
        return n;
    }
};

TEST_F(ReloadTest, AReloadDuringAPendingSettingsAnswerLeavesNothingOfTheOldStart) {
    returningPlayer();
    // The old start's answer would set the settings timer to 77 s; the new start's sets 300 s.
    server().setReply("devices/saveInfo",
                      testsupport::FakeReply::success({{"timeout_settings", 77}}).stalled());
    startGame();
    ASSERT_TRUE(pump([&] { return server().stalledCount() == 1; }))
        << traced("step").join(' ').toStdString() << " | requests " << server().requests().size()
        << " | pending " << Network::getInstance()->pendingPaths().join(',').toStdString() << " | "
        << traced("request").join(',').toStdString() << " | " << traced("answer").join(',').toStdString();
    QPointer<SettingsModel> oldStore(app->settingsModel());
    QPointer<QObject> oldScope(app->startScope());
    int oldCallbacks = 0;
    app->refreshNodeEntry(effectNode("none"), effectNode("none"), [&](const Node&) { ++oldCallbacks; });

    app->reload();
    EXPECT_TRUE(oldStore.isNull());
    EXPECT_TRUE(oldScope.isNull());
    server().setReply("devices/saveInfo", testsupport::FakeReply::success({{"timeout_settings", 300}}));
    // The new start waits for the path, held by the dropped store's request.
    ASSERT_TRUE(pump([&] { return reached("firstSettingsLoad") && traced("step").count("init") == 2; }));
    run(1000, 50);
    EXPECT_EQ(server().count("devices/saveInfo"), 1);
    EXPECT_FALSE(reached("firstSettingsLoadFinished"));

    server().releaseStalled(); // the old answer arrives: it reaches nobody
    ASSERT_TRUE(pump([&] { return started(); }));
    EXPECT_EQ(server().count("devices/saveInfo"), 2) << "the new start asked for itself";
    EXPECT_EQ(traced("step").count("firstSettingsLoadFinished"), 1);
    EXPECT_EQ(traced("step").count("startApp"), 1);
    EXPECT_EQ(traced("step").count("loadFirstPage"), 1);
    EXPECT_EQ(app->settingsModel()->getSettingInt("timeout_settings"), 300);
    EXPECT_EQ(oldCallbacks, 0);
    EXPECT_EQ(app->activePageName(), "ContainerPage");
}

TEST_F(ReloadTest, TheOldStartsPagesModelsAndWaitsGoWithIt) {
    startToFirstPage();
    QPointer<ContainerPage> oldPage(app->activeContainerPage());
    QList<QPointer<QObject>> oldModels;
    for (QObject* child : app->startScope()->children())
        oldModels << child;
    ASSERT_GE(oldModels.size(), 28);
    int fired = 0;
    // A delayed call of the old start, an effect's callback, the promotion page's 50 ms wait.
    app->refreshNodeEntry(effectNode("none"), effectNode("none"), [&](const Node&) { ++fired; });
    app->playFiltereffect(effectNode("newspaper"), [&](const Node&) { ++fired; });
    app->initAdverts(10);
    timekeeping::Clock::instance().singleShot(
        20, [&] { ++fired; }, app->startScope());

    app->reload();
    EXPECT_TRUE(oldPage.isNull());
    for (const auto& model : oldModels)
        EXPECT_TRUE(model.isNull());
    EXPECT_TRUE(app->hasFilterEffect()) << "the picture of a running effect runs on";
    ASSERT_TRUE(pump([&] { return started(); }));
    run(5000);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(app->hasFilterEffect());
    EXPECT_EQ(traced("step").count("loadFirstPage"), 2);
    ASSERT_TRUE(app->activeContainerPage());
    EXPECT_TRUE(app->activeContainerPage()->visible());
}

TEST_F(ReloadTest, AReloadWhileAContactTypesLeavesNothingOfTheOldPageActing) {
    startToFirstPage();
    // The entries of a chat page by kind, and the node ids of its bubbles in display order.
    auto kinds = [](Chat* chat) {
        QStringList out;
        for (ChatEntry* entry : chat->chatContainer()->items())
            out << entry->type();
        return out;
    };
    auto nodeIds = [](Chat* chat) {
        QList<int> out;
        for (ChatEntry* entry : chat->chatContainer()->items())
            if (entry->node() && entry->type() != QLatin1String("writing")) out << entry->node()->id;
        return out;
    };
    auto openMara = [&] {
        const ChatType* mara = app->chatTypesModel()->getTypeById(1);
        EXPECT_NE(mara, nullptr);
        if (mara) app->addPage("Chat", QVariantMap(*mara));
    };
    openMara();
    QPointer<Chat> oldChat;
    ASSERT_TRUE(pump(
        [&] {
            oldChat = app->chats().value(1).data();
            return oldChat && kinds(oldChat).contains("writing");
        },
        60000))
        << "Mara starts typing";
    int typedNode = 0;
    for (ChatEntry* entry : oldChat->chatContainer()->items())
        if (entry->type() == QLatin1String("writing") && entry->node()) typedNode = entry->node()->id;
    ASSERT_GT(typedNode, 0);
    ASSERT_FALSE(nodeIds(oldChat).contains(typedNode));
    QPointer<QObject> oldScope(app->startScope());

    app->reload();
    EXPECT_TRUE(oldChat.isNull()) << "the page goes with its layer";
    EXPECT_TRUE(oldScope.isNull());
    ASSERT_TRUE(pump([&] { return started(); }));
    openMara();
    Chat* chat = nullptr;
    // The story goes on from the tables: the message that was being typed comes, once.
    ASSERT_TRUE(pump(
        [&] {
            chat = app->chats().value(1).data();
            return chat && nodeIds(chat).contains(typedNode);
        },
        120000, 60000))
        << (chat ? kinds(chat).join(' ').toStdString() : "no page");
    run(20000);
    const QList<int> ids = nodeIds(chat);
    EXPECT_EQ(ids.count(typedNode), 1);
    EXPECT_EQ(QSet<int>(ids.begin(), ids.end()).size(), ids.size()) << "no bubble twice";
    EXPECT_TRUE(traced("error").isEmpty()) << traced("error").join(", ").toStdString();
    EXPECT_EQ(traced("step").count("loadFirstPage"), 2);
}

// The hub's own waits of a start, the end page's opening and the chat kind's page under its fade,
// go with it: armed before a reload, neither acts on the next start.
TEST_F(ReloadTest, TheHubsWaitsOfTheOldStartGoWithIt) {
    startToFirstPage();
    app->resolveMoerderChoiceGameover();
    app->showChatkind(1);
    auto* scope = dynamic_cast<StartScope*>(app->startScope());
    ASSERT_NE(scope, nullptr);
    EXPECT_TRUE(scope->endPageTimer().active());
    EXPECT_TRUE(scope->chatkindBuild().active());

    app->reload();
    ASSERT_TRUE(pump([&] { return started(); }));
    run(5000);
    EXPECT_FALSE(traced("page").contains("Reflinks"));
    EXPECT_FALSE(app->chatkind());
    EXPECT_EQ(app->activePageName(), "ContainerPage");
}

TEST_F(ReloadTest, ThePanelOfTheRunComesBackOnTheNewTopLayer) {
    App::ablauftestFactory() = [] { return new display::Quad(200, 60, Qt::red); };
    startToFirstPage();
    app->showAblauftest(true);
    QPointer<display::DisplayObject> panel(app->ablauftestPanel());
    ASSERT_TRUE(panel);
    QPointer<display::DisplayObject> oldTop(app->topLayer());
    app->reload();
    EXPECT_TRUE(oldTop.isNull());
    ASSERT_TRUE(panel) << "a run object outlives the layers";
    ASSERT_TRUE(pump([&] { return started(); }));
    EXPECT_EQ(panel->parent(), app->topLayer());
    EXPECT_EQ(app->ablauftestPanel(), panel.data());
}

TEST_F(ReloadTest, ParticlesLiveTheirTimeAcrossAReload) {
    startToFirstPage();
    app->playParticleAnimation("bomb_particle", 300, 300, 1, 1.0);
    QPointer<display::DisplayObject> burst(app->getChildAt(-1));
    ASSERT_TRUE(burst);
    app->reload();
    run(500);
    EXPECT_TRUE(burst);
    run(600);
    EXPECT_TRUE(burst.isNull());
}

TEST_F(ReloadTest, TheTrackingWrappersAreMadeOnceAndOutliveTheReload) {
    startToFirstPage();
    ASSERT_NE(app->firebaseUtil(), nullptr) << "made as soon as the settings row is in";
    EXPECT_EQ(app->firebaseUtil()->userId(), "0123456789abcdef");
    EXPECT_EQ(app->socialUtility(), nullptr) << "a desktop system has no social network";
    EXPECT_EQ(app->attributionSDK(), nullptr);
    const FirebaseUtil* analytics = app->firebaseUtil();

    app->reload();
    ASSERT_TRUE(pump([&] { return started(); }));
    EXPECT_EQ(app->firebaseUtil(), analytics);
    const int before = int(traced("log").count("analytics"));
    app->settingsModel()->saveEvent(QJsonObject{{"kind", "contact_clicked"}});
    EXPECT_EQ(traced("log").count("analytics"), before + 1) << "the desktop's analytics writes to the log";
}

} // namespace
