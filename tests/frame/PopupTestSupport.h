#pragma once
// The stage the popup, toast and banner tests run on: the hub as root of a 640 by 1136 stage, the
// baked art in the asset store, the manual clock, and a temporary database made from the shipped
// schema with one theme and the texts each test needs, opened on the game's connection with the
// models the views read.
#include "app/App.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "data/AppServices.h"
#include "data/DBConnection.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "frame/ThemesModel.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"
#include "story/ChatTypesModel.h"
#include "story/NodesModel.h"
#include "story/TutorialsModel.h"
#include "story/VariablesModel.h"

#include "support/HubModels.h"
#include "support/QueueFixture.h"
#include "support/TestHub.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <sqlite3.h>

// Readable failures for texts.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

class PopupStage : public ::testing::Test {
protected:
    // The theme the tests run with when no theme is shipped: every key these views read.
    static constexpr const char* THEME = R"json({"BackgroundColor":"0x1d1d23","Color":"0xffffff",
"Popup":{"Background":"0xffffff","OptionsBackground":"0x2b3752","TitleLabel":"0xffffff","ContentLabel":"0xe8ecf4",
"ContentLabelMinigame":"0xf6dfae","BtnOkLabel":"0x6fe0c0","BtnCloseLabel":"0xff8593"},
"Toast":{"Background":"0x1f2940","TitleLabel":"0xffffff","DescLabel":"0xb9c3d6","CountdownLabel":"0xff8593"},
"NotificationWait":{"Background":"bg_chat","DescLabel":"0xffffff"},
"FadeText":{"LabelColor":"0x000000"}})json";

    void SetUp() override {
        timekeeping::Clock::instance().cancelAll();
        timekeeping::Clock::instance().useManual();
        AppServices::reset();
        Config::getInstance()->updateMetrics(640, 1136);
        assets()->purge();
        assets()->setAssetsRoot(TEST_ASSETS_DIR);
        assets()->enqueue("graphics/atlases");
        assets()->enqueue("graphics/content/bgs");
        bool loaded = false;
        assets()->loadQueue([&] { loaded = true; });
        timekeeping::Clock::instance().advance(0);
        ASSERT_TRUE(loaded);

        path_ = dir_.filePath(QStringLiteral("VesperineDB.db"));
        raw_ = testsupport::createSchemaDatabase(path_);
        ASSERT_NE(raw_, nullptr);
        run("INSERT INTO settings (language, currency, lifes) VALUES ('de', 0, 0)");
        // The shipped theme when there is one, so that what the tests see is what the player sees.
        QByteArray theme = useShippedTheme() ? testsupport::shippedThemeDescription() : QByteArray();
        if (theme.isEmpty()) theme = THEME;
        testsupport::insertTheme(raw_, theme);
    }

    // A test that needs colours of its own (told apart where the shipped theme has them alike).
    virtual bool useShippedTheme() const { return true; }

    void TearDown() override {
        if (App::hasInstance()) models_.detach();
        stage_.reset(); // takes the hub and everything on it
        models_.clear();
        DBConnection::getInstance()->close();
        sqlite3_close(raw_);
        assets()->purge();
        assets()->setAssetsRoot(QString());
        timekeeping::Clock::instance().cancelAll();
        timekeeping::Clock::instance().useReal();
    }

    // Rows first (run), then start: the models load what the database holds at that moment.
    void start() {
        ASSERT_TRUE(testsupport::openGameConnection(path_));

        stage_ = std::make_unique<display::Stage>(QSize(640, 1136));
        app = testsupport::hub();
        stage_->setRootObject(app);
        models_.buildCore(app);
        models_.add(app->nodesModel);
        settle();
    }

    void run(const char* sql) { testsupport::rawExec(raw_, sql); }

    // One value of the first row, as text ("<none>" for no row), straight from the file.
    QString value(const char* sql) {
        settle();
        return testsupport::rawValue(raw_, sql);
    }

    static void settle() { testsupport::settleQueue(); }
    static void advance(qint64 ms) {
        timekeeping::Clock::instance().advance(ms);
        settle();
    }

    // The centre of obj on the stage, where a finger would tap it.
    static QPointF centreOf(const display::DisplayObject* obj) { return obj->getBounds(nullptr).center(); }
    void tap(const display::DisplayObject* obj) { stage_->tap(centreOf(obj)); }
    void tap(QPointF at) { stage_->tap(at); }

    // Writes the stage to TEST_OUTPUT_DIR/name.png for a person to look at.
    void screenshot(const QString& name) {
        QDir().mkpath(QStringLiteral(TEST_OUTPUT_DIR));
        EXPECT_TRUE(stage_->saveScreenshot(QStringLiteral(TEST_OUTPUT_DIR "/") + name + ".png"));
    }

    display::Stage* stage() const { return stage_.get(); }
    static MyAssetManager* assets() { return MyAssetManager::getInstance(); }

    App* app = nullptr;

private:
    QTemporaryDir dir_;
    QString path_;
    sqlite3* raw_ = nullptr;
    std::unique_ptr<display::Stage> stage_;
    testsupport::HubModels models_;
};
