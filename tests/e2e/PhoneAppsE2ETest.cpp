// The phone's apps as a player meets them, in each language: the whole game from fresh storage,
// played by touch in this process. The story's pictures show in the profile's media and the file
// app (no padlock), the theme chooser closes on its back arrow, and the end page of a finished
// story waits for the player to come back to the home screen and promises no cards it has not.
#include "InProcessGame.h"

#include "apps/AppTile.h"
#include "apps/Apps.h"
#include "apps/Reflinks.h"
#include "apps/theme/ThemeChoiceList.h"
#include "apps/usermedia/Usermedia.h"
#include "apps/userprofile/Userprofile.h"
#include "apps/userprofile/UserprofileMedia.h"
#include "contacts/DetailsTile.h"
#include "contacts/MediaModel.h"
#include "core/Start.h"
#include "data/LanguageModel.h"
#include "frame/BackButton.h"
#include "frame/ContainerPage.h"
#include "frame/Popup.h"
#include "frame/Subheader.h"
#include "frame/SubheaderButton.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"
#include "story/ChatTypesModel.h"
#include "support/FindAll.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using testsupport::findAll;

QString shot(const QString& name) {
    QDir().mkpath(QStringLiteral(TEST_OUTPUT_DIR));
    return QStringLiteral(TEST_OUTPUT_DIR "/") + name + QStringLiteral(".png");
}

QStringList previews(display::DisplayObject* root) {
    QStringList names;
    for (DetailsTile* tile : findAll<DetailsTile>(root))
        names << (tile->preview() && tile->preview()->texture() ? tile->preview()->texture()->name()
                                                                : QStringLiteral("<none>"));
    return names;
}

class PhoneAppsE2E : public ::testing::TestWithParam<const char*> {};

TEST_P(PhoneAppsE2E, ThePhonesAppsAsAPlayerMeetsThem) {
    const QString lang = QString::fromLatin1(GetParam());
    QTemporaryDir storage;
    InProcessGame game(storage.path());
    ASSERT_NO_FATAL_FAILURE(game.walkToContactList(lang));
    ASSERT_NO_FATAL_FAILURE(game.declineFirstCall());

    // The story hands over its two pictures to the player and to the file app, as its media nodes do.
    for (const char* owner : {"-1", "0"})
        for (const char* picture : {"story_window", "story_map"})
            Start::current().mediaModel().addMedia(QVariantMap{{"type", "picture"},
                                                               {"chat_type_id", owner},
                                                               {"filename", picture},
                                                               {"filename_preview", picture}});
    game.run(200);
    const QString map = lang == "de" ? QStringLiteral("story_map") : "story_map_" + lang;

    ContainerPage* home = game.app->activeContainerPage();
    ASSERT_NE(home, nullptr);
    game.tap(home->subheader()->btnApps());
    game.run(800);
    Apps* apps = home->apps();
    ASSERT_NE(apps, nullptr);
    auto tile = [&](const char* kind) -> AppTile* {
        for (AppTile* t : apps->tiles())
            if (t->kind() == QLatin1String(kind)) return t;
        return nullptr;
    };

    // The profile's media: both pictures, the map in the player's language.
    ASSERT_NE(tile("userprofile"), nullptr);
    game.tap(tile("userprofile"));
    game.run(1500);
    ASSERT_NE(apps->userprofile(), nullptr);
    EXPECT_EQ(previews(apps->userprofile()->media()), QStringList({map, "story_window"}));
    apps->userprofile()->scrollArea()->setVerticalScrollPosition(
        apps->userprofile()->media()->getBounds(apps->userprofile()->scrollArea()->content()).top() - 300);
    game.run(300);
    ASSERT_TRUE(game.stage()->saveScreenshot(shot("e2e_phoneapps_ownmedia_" + lang)));

    // The file app (the minigame tile opens it while no level category is active).
    apps->showApp("minigames");
    game.run(1000);
    ASSERT_NE(apps->usermedia(), nullptr);
    EXPECT_EQ(previews(apps->usermedia()), QStringList({map, "story_window"}));
    ASSERT_TRUE(game.stage()->saveScreenshot(shot("e2e_phoneapps_files_" + lang)));

    // The theme chooser closes on a touch on its drawn arrow.
    game.tap(home->subheader()->btnApps());
    game.run(500);
    game.tap(tile("themes"));
    game.run(1000);
    ThemeChoiceList* chooser = apps->themeChoice();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(chooser->visible());
    game.stage()->tap(chooser->backButton()->arrow()->getBounds(nullptr).center());
    game.run(800);
    EXPECT_FALSE(chooser->visible());
    EXPECT_EQ(apps->currentApp(), nullptr);

    // A story that was over before: every chat closed, the end comes again while the player has
    // the profile open. Nothing slides over it; back on the tiles, the end page comes.
    game.tap(tile("userprofile"));
    game.run(1000);
    Start::current().chatTypesModel().setTypesUnavailable();
    game.app->resolveMoerderChoiceGameover();
    game.run(Hub::END_PAGE_WAIT_MS + 2000);
    EXPECT_EQ(game.app->activePageName(), "ContainerPage");
    EXPECT_EQ(apps->currentApp(), apps->userprofile());
    EXPECT_TRUE(apps->userprofile()->visible());
    ASSERT_TRUE(game.stage()->saveScreenshot(shot("e2e_phoneapps_profile_at_end_" + lang)));
    game.tap(home->subheader()->btnApps());
    ASSERT_TRUE(game.pump([&] { return game.app->activePageName() == "Reflinks"; }, 3000));
    game.run(1500);
    Reflinks* end = game.app->reflinksPage();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->carousel(), nullptr) << "no card offline";
    bool promise = false;
    for (display::TextField* t : findAll<display::TextField>(end))
        promise = promise || t->text() == Start::current().langModel().getLang("reflink_maintitle");
    EXPECT_FALSE(promise) << "no text promises cards";
    ASSERT_TRUE(game.stage()->saveScreenshot(shot("e2e_phoneapps_endpage_" + lang)));
}

INSTANTIATE_TEST_SUITE_P(Languages, PhoneAppsE2E, ::testing::Values("de", "en", "fr"));

} // namespace
