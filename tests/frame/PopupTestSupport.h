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

#include "support/GameStage.h"
#include "support/QueueFixture.h"
#include "support/SchemaDatabase.h"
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

class PopupStage : public testsupport::GameStage {
protected:
    PopupStage() : GameStage(options()) {}
    static Options options() {
        Options o;
        o.settings = "INSERT INTO settings (language, currency, lifes) VALUES ('de', 0, 0)";
        o.shippedTheme = false; // SetUp writes the theme the test asks for
        o.shippedTexts = false;
        return o;
    }

    // The theme the tests run with when no theme is shipped: every key these views read.
    static constexpr const char* THEME = R"json({"BackgroundColor":"0x1d1d23","Color":"0xffffff",
"Popup":{"Background":"0xffffff","OptionsBackground":"0x2b3752","TitleLabel":"0xffffff","ContentLabel":"0xe8ecf4",
"ContentLabelMinigame":"0xf6dfae","BtnOkLabel":"0x6fe0c0","BtnCloseLabel":"0xff8593"},
"Toast":{"Background":"0x1f2940","TitleLabel":"0xffffff","DescLabel":"0xb9c3d6","CountdownLabel":"0xff8593"},
"NotificationWait":{"Background":"bg_chat","DescLabel":"0xffffff"},
"FadeText":{"LabelColor":"0x000000"}})json";

    void SetUp() override {
        GameStage::SetUp();
        if (HasFatalFailure()) return;
        // The shipped theme when there is one, so that what the tests see is what the player sees.
        QByteArray theme = useShippedTheme() ? testsupport::shippedThemeDescription() : QByteArray();
        if (theme.isEmpty()) theme = THEME;
        testsupport::insertTheme(raw(), theme);
    }

    // A test that needs colours of its own (told apart where the shipped theme has them alike).
    virtual bool useShippedTheme() const { return true; }

    // One value of the first row, as text ("<none>" for no row), straight from the file once
    // the queue and the clock have settled.
    QString value(const char* sql) {
        settle();
        return GameStage::value(sql);
    }
};
