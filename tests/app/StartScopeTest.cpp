// One owner per start: everything a start builds goes with it, the start in progress is asked
// for in one place, and asking when there is none stops the process instead of going on with a
// missing model.
#include "AppStartupTestSupport.h"

#include "chat/WritingQueue.h"
#include "core/Start.h"
#include "frame/ContainerPage.h"
#include "frame/Popup.h"
#include "frame/Toast.h"
#include "platform/Guard.h"
#include "platform/ui/TextInput.h"
#include "story/NodesModel.h"

#include <QPointer>

namespace {

// A view of the start that notes whether it was disposed, and whether the start and its model
// were still there when it was.
class DisposeProbe : public display::Sprite {
public:
    DisposeProbe(QObject* model, bool& disposed, bool& modelThen)
        : model_(model), disposed_(disposed), modelThen_(modelThen) {}
    void dispose() override {
        disposed_ = true;
        modelThen_ = Start::active() && model_;
        display::Sprite::dispose();
    }

private:
    QPointer<QObject> model_;
    bool& disposed_;
    bool& modelThen_;
};

class StartScopeTest : public StartStage {
protected:
    void startToFirstPage() {
        returningPlayer();
        startGame();
        ASSERT_TRUE(pump([&] { return started(); }));
    }

    // Every model of the start in progress, by class name, as its scope holds it.
    QList<QPair<QString, QPointer<QObject>>> startModels() const {
        QList<QPair<QString, QPointer<QObject>>> out;
#define VESPERINE_TEST_MODEL(Type, name)                                                                     \
    out << qMakePair(QStringLiteral(#Type), QPointer<QObject>(app->startScope()->findChild<QObject*>(        \
                                                QStringLiteral(#Type), Qt::FindDirectChildrenOnly)));
        VESPERINE_FIRST_MODEL(VESPERINE_TEST_MODEL)
        VESPERINE_START_MODELS(VESPERINE_TEST_MODEL)
#undef VESPERINE_TEST_MODEL
        return out;
    }
};

TEST_F(StartScopeTest, AStartHandsOutEveryModelAndServiceItBuilt) {
    startToFirstPage();
    Start* start = Start::active();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(&Start::current(), start);
    EXPECT_EQ(&start->settingsModel(), app->settingsModel());
    EXPECT_EQ(&start->nodesModel(), app->nodesModel());
    EXPECT_EQ(&start->episodesettingsModel(), app->episodesettingsModel());
    EXPECT_EQ(&start->writingQueue(), app->writingQueue());
    const auto models = startModels();
    EXPECT_EQ(models.size(), 28);
    for (const auto& [name, model] : models)
        EXPECT_FALSE(model.isNull()) << name.toStdString() << " is not the start's";
}

TEST_F(StartScopeTest, AReloadLeavesNoObjectOfTheOldStart) {
    startToFirstPage();
    const auto oldModels = startModels();
    QPointer<QObject> oldScope(app->startScope());
    QPointer<WritingQueue> oldQueue(app->writingQueue());
    QPointer<ContainerPage> oldPage(app->activeContainerPage());
    app->showPopup(QStringLiteral("x"));
    QPointer<Popup> oldPopup(app->popup());
    QPointer<Toast> oldToast(app->toast());
    QList<QPointer<display::DisplayObject>> oldLayers{app->bottomLayer(), app->middleLayer(),
                                                      app->topLayer()};
    ASSERT_TRUE(oldPage && oldPopup && oldToast && oldQueue);
    // Waits of the old start: its scope's, a model's and a page's.
    timekeeping::Clock& clock = timekeeping::Clock::instance();
    const timekeeping::TimerId scoped = clock.singleShot(
        60000, [] {}, app->startScope());
    const timekeeping::TimerId modelOwned = clock.singleShot(
        60000, [] {}, app->nodesModel());
    const timekeeping::TimerId pageOwned = clock.singleShot(
        60000, [] {}, oldPage.data());
    ASSERT_TRUE(clock.isActive(scoped) && clock.isActive(modelOwned) && clock.isActive(pageOwned));

    // While the old start goes, the hub has none: the slots read null, Start has no start.
    bool seenBetween = false;
    bool nullBetween = false;
    QObject::connect(oldScope.data(), &QObject::destroyed, [&] {
        seenBetween = true;
        nullBetween = !Start::active() && !app->startScope() && !app->settingsModel() && !app->nodesModel() &&
                      !app->gamelevelsModel() && !app->writingQueue() && !app->activeContainerPage() &&
                      !app->activePage() && app->chats().isEmpty() && !app->bottomLayer();
    });

    app->reload();
    EXPECT_TRUE(seenBetween);
    EXPECT_TRUE(nullBetween);
    EXPECT_TRUE(oldScope.isNull());
    for (const auto& [name, model] : oldModels)
        EXPECT_TRUE(model.isNull()) << name.toStdString() << " outlived its start";
    EXPECT_TRUE(oldQueue.isNull());
    EXPECT_TRUE(oldPage.isNull());
    EXPECT_TRUE(oldPopup.isNull());
    EXPECT_TRUE(oldToast.isNull());
    for (const auto& layer : oldLayers)
        EXPECT_TRUE(layer.isNull());
    EXPECT_FALSE(clock.isActive(scoped));
    EXPECT_FALSE(clock.isActive(modelOwned));
    EXPECT_FALSE(clock.isActive(pageOwned));

    // The next start is a start of its own.
    ASSERT_TRUE(pump([&] { return started(); }));
    ASSERT_NE(Start::active(), nullptr);
    EXPECT_NE(app->startScope(), nullptr);
    EXPECT_EQ(&Start::current().settingsModel(), app->settingsModel());
    for (const auto& [name, model] : startModels())
        EXPECT_FALSE(model.isNull()) << name.toStdString();
}

TEST_F(StartScopeTest, AfterQuitThereIsNoStartAndNoHub) {
    startToFirstPage();
    QPointer<QObject> scope(app->startScope());
    quitGame();
    EXPECT_TRUE(scope.isNull());
    EXPECT_EQ(Start::active(), nullptr);
    EXPECT_EQ(App::existingInstance(), nullptr);
}

TEST_F(StartScopeTest, AnErrorReportedAfterQuitIsOnlyLogged) {
    startToFirstPage();
    quitGame();
    // A database answer that was still on its way reports its error: no hub is there to trace it.
    platform::reportError(QStringLiteral("DBConnection.report"), QStringLiteral("disk I/O error"));
    EXPECT_EQ(App::existingInstance(), nullptr);
}

TEST_F(StartScopeTest, QuitTakesTheStartDownLikeAReload) {
    startToFirstPage();
    // A page of the start with a field that has the keyboard: dropping it hands the stage's
    // input method back, which must still stand when the hub goes with the stage.
    bool disposed = false;
    bool modelThen = false;
    QPointer<QObject> model(app->nodesModel());
    auto* probe = app->activeContainerPage()->addChild(new DisposeProbe(model, disposed, modelThen));
    auto* field = probe->addChild(new ui::TextInput(200, 40));
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());

    quitGame();
    EXPECT_TRUE(disposed) << "the pages were not disposed";
    EXPECT_TRUE(modelThen) << "the models went before the pages";
    EXPECT_TRUE(model.isNull());
    EXPECT_EQ(ui::TextInput::focused(), nullptr);
    EXPECT_EQ(App::existingInstance(), nullptr);
}

TEST_F(StartScopeTest, AModelAskedForBeforeItIsBuiltStopsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scope exists once the stage shows the hub; the start-up has built no model yet.
    EXPECT_DEATH(
        {
            startGame();
            Start::current().nodesModel();
        },
        "NodesModel asked for before it was built");
}

TEST_F(StartScopeTest, APollingRunObjectHearsWhetherTheModelsAreBuiltYet) {
    startToFirstPage();
    EXPECT_TRUE(Start::current().modelsBuilt());
    // A reload begins the next start with its settings model only; the others follow its row.
    app->reload();
    ASSERT_NE(Start::active(), nullptr);
    EXPECT_FALSE(Start::active()->modelsBuilt());
    ASSERT_TRUE(pump([&] { return started(); }));
    EXPECT_TRUE(Start::current().modelsBuilt());
}

TEST(StartScopeDeathTest, AskingForTheStartWithNoneStopsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(Start::active(), nullptr);
    EXPECT_DEATH(Start::current(), "no start in progress");
}

TEST(StartScopeDeathTest, AskingForAHubThatDoesNotExistStopsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(App::existingInstance(), nullptr);
    EXPECT_DEATH(App::getInstance(), "no hub exists");
    EXPECT_EQ(App::existingInstance(), nullptr) << "asking made none";
}

} // namespace
