// The apps tab with the shipped story: every tile opens its app, the notes tile counts the
// story's unread notes down as they are read, the profile stores avatar, status, favourites and
// mood, and the media grids show what the story handed over. Screenshots of each app in the
// three languages go to the build folder's test output.
#include "PhoneAppsStage.h"

#include "apps/AppTile.h"
#include "apps/AppsBadge.h"
#include "apps/NoteApp.h"
#include "apps/diarynotelist/DiaryNotelist.h"
#include "apps/diarynotelist/DiaryNotelistEntry.h"
#include "apps/theme/ThemeChoiceList.h"
#include "apps/usermedia/Usermedia.h"
#include "apps/usermedia/UsermediaEntry.h"
#include "apps/usermedia/UsermediaGrid.h"
#include "apps/userprofile/UserProfileInfo.h"
#include "apps/userprofile/UserProfileMood.h"
#include "apps/userprofile/Userprofile.h"
#include "apps/userprofile/UserprofileAvatarEdit.h"
#include "apps/userprofile/UserprofileHeader.h"
#include "apps/userprofile/UserprofileMedia.h"
#include "apps/userprofile/UserprofileStatusEdit.h"
#include "contacts/DetailsTile.h"
#include "data/SettingsModel.h"
#include "data/TextKeys.h"
#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "media/ChatAudioPlayer.h"
#include "media/PictureShow.h"
#include "minigame/GamecategoriesModel.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/ui/TextInput.h"
#include "support/FindAll.h"

using testsupport::findAll;

namespace {

class AppsScreenTest : public PhoneAppsStage {
protected:
    void startWith(const char* language = "de", const char* gender = "male") {
        useShippedStory(language, gender);
        for (const char* picture : {"story_window", "story_map"})
            copyPicture(picture, QStringLiteral(TEST_ASSETS_DIR "/picture/%1.png").arg(picture));
        start();
        apps = openApps();
        ASSERT_NE(apps, nullptr);
    }
    AppTile* tile(const char* kind) {
        for (AppTile* t : apps->tiles())
            if (t->kind() == QLatin1String(kind)) return t;
        return nullptr;
    }
    QString variable(const char* name) {
        return value("SELECT value FROM variables WHERE name = ?", {QString::fromLatin1(name)});
    }
    Userprofile* openProfile() {
        tapOn(tile("userprofile"));
        advance(1000); // slide in, first listing of the own media, stacking
        return apps->userprofile();
    }
    // Scrolls the profile so that obj stands in the middle of the screen.
    void scrollTo(ui::ScrollContainer* area, display::DisplayObject* obj) {
        const double y = obj->getBounds(area->content()).center().y() - area->viewHeight() / 2;
        area->setVerticalScrollPosition(std::clamp(y, 0.0, area->maxVerticalScrollPosition()));
        advance(100);
    }

    Apps* apps = nullptr;
};

TEST_F(AppsScreenTest, EveryTileOpensItsAppAndTheBackControlOrTheTabClosesIt) {
    startWith();
    ASSERT_EQ(apps->tiles().size(), 3);
    EXPECT_LT(tile("notes")->y(), tile("userprofile")->y());
    EXPECT_LT(tile("userprofile")->y(), tile("themes")->y());

    tapOn(tile("notes"));
    advance(100);
    ASSERT_NE(apps->notelist(), nullptr);
    EXPECT_EQ(apps->currentApp(), apps->notelist());
    EXPECT_TRUE(apps->notelist()->visible());
    // The back control answers in its whole corner, not only on the arrow.
    stage()->tap(QPointF(130, apps->notelist()->getBounds(nullptr).top() + 110));
    advance(50);
    EXPECT_EQ(apps->currentApp(), nullptr);
    EXPECT_FALSE(apps->notelist()->visible());

    Userprofile* profile = openProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(apps->currentApp(), profile);
    EXPECT_DOUBLE_EQ(profile->x(), 0) << "slid in";
    EXPECT_EQ(profile->header()->headerTitle()->text(), "Robin");

    // The profile covers the tiles and has no back control: the tab shown again closes it, and
    // the theme tile opens its chooser.
    app->activeContainerPage()->showSubPage("apps");
    EXPECT_EQ(apps->currentApp(), nullptr);
    EXPECT_FALSE(profile->visible());
    tapOn(tile("themes"));
    ASSERT_NE(apps->themeChoice(), nullptr);
    EXPECT_EQ(apps->currentApp(), apps->themeChoice());

    // The tab shown again closes the open app and keeps it for the next opening.
    tapOn(tile("notes"));
    app->activeContainerPage()->showSubPage("apps");
    EXPECT_EQ(apps->currentApp(), nullptr);
    DiaryNotelist* notes = apps->notelist();
    tapOn(tile("notes"));
    EXPECT_EQ(apps->notelist(), notes);

    // With no story category the minigame's app is the phone's file app.
    apps->showApp("minigames");
    ASSERT_NE(apps->usermedia(), nullptr);
    EXPECT_EQ(apps->currentApp(), apps->usermedia());
}

// While the story waits for a category the minigame tile carries the games still needed as its
// badge; once the category is done the next layout of the tab takes the badge away.
TEST_F(AppsScreenTest, TheMinigameTilesBadgeGoesOnceTheStoryNoLongerWaitsForItsCategory) {
    run("INSERT INTO gamecategories (id, name, type) VALUES (1, 'Test', 'stars')");
    startWith();
    GamecategoriesModel& categories = *app->gamecategoriesModel();
    categories.activateCategory(900, {{"gamecategory_id", "1"}, {"goal", "1"}});
    app->activeContainerPage()->showSubPage("apps");
    advance(100);
    AppTile* minigame = tile("minigames");
    ASSERT_NE(minigame, nullptr);
    EXPECT_EQ(apps->tiles().first(), minigame) << "first on the tab";
    EXPECT_TRUE(minigame->badge()->visible());
    EXPECT_EQ(minigame->badgeLabel()->text().toStdString(), "1");

    // The goal reached: the category is no longer active, and the tile leads to the files.
    categories.changeCategory(*categories.getCategoryById(1), {{"active", 0}});
    app->activeContainerPage()->showSubPage("apps");
    advance(100);
    EXPECT_FALSE(minigame->badge()->visible());
    EXPECT_EQ(minigame->buttonLabel()->text(), app->langModel()->getLang("zu Dateien"));
}

TEST_F(AppsScreenTest, TheStorysNotesAreCountedOnTheTileAndReadInTheApp) {
    startWith();
    auto* notesTile = dynamic_cast<NoteApp*>(tile("notes"));
    ASSERT_NE(notesTile, nullptr);
    EXPECT_FALSE(notesTile->badge()->visible());

    tapOn(notesTile);
    advance(100);
    DiaryNotelist* list = apps->notelist();
    EXPECT_TRUE(list->noContentView()->visible());
    EXPECT_FALSE(list->infoText()->visible());

    // The notes arrive while the app is open: the list replaces the empty view.
    playDiaryNotes();
    advance(200);
    EXPECT_EQ(notesTile->badge()->label()->text(), "2");
    EXPECT_TRUE(notesTile->badge()->visible());
    EXPECT_EQ(notesTile->buttonLabel()->format().color, viewsupport::themeColor("ChatBadge.BadgeColor"));
    EXPECT_FALSE(list->noContentView()->visible());
    ASSERT_EQ(list->notelistEntrys().size(), 2);
    DiaryNotelistEntry* newest = list->notelistEntrys()[0];
    DiaryNotelistEntry* older = list->notelistEntrys()[1];
    EXPECT_EQ(newest->headline()->text(), "Die Tür, die es nicht gibt") << "newest first";
    EXPECT_LT(newest->y(), older->y());

    const double olderTop = older->y();
    tapOn(newest->headline());
    advance(100);
    EXPECT_TRUE(newest->isExpanded());
    EXPECT_TRUE(newest->text()->visible());
    EXPECT_GT(older->y(), olderTop) << "the entries below move down";
    EXPECT_EQ(value("SELECT read FROM diarynotes WHERE headline = 'diary_2_head'"), "1");
    EXPECT_EQ(notesTile->badge()->label()->text(), "1");
    EXPECT_EQ(newest->headline()->format().font, "Lato-Bold");
    EXPECT_EQ(newest->headline()->format().color, viewsupport::themeColor("Color"));
    screenshot("apps_notes_read_de");

    // Collapsing waits for the fade before the entries move up; it stays read.
    tapOn(newest->headline());
    advance(200);
    EXPECT_GT(older->y(), olderTop);
    advance(400);
    EXPECT_DOUBLE_EQ(older->y(), olderTop);
    tapOn(newest->headline());
    advance(100);
    EXPECT_EQ(notesTile->badge()->label()->text(), "1");

    // The last unread one: the badge goes and the button is back in the normal colour.
    tapOn(older->headline());
    advance(100);
    EXPECT_FALSE(notesTile->badge()->visible());
    EXPECT_EQ(notesTile->buttonLabel()->format().color, viewsupport::themeColor("Color"));
}

TEST_F(AppsScreenTest, AnAvatarChosenByTouchIsStoredAndShown) {
    startWith();
    Userprofile* profile = openProfile();
    UserprofileAvatarEdit* edit = profile->avatarEdit();
    EXPECT_EQ(profile->avatar()->texture()->name(), "avatar_user_m") << "the default before a choice";
    const double statusTop = profile->statusLine()->y();

    tapOn(profile->avatar());
    advance(700);
    EXPECT_TRUE(edit->visible());
    ASSERT_EQ(edit->tileContainer()->numChildren(), 20);
    EXPECT_GT(profile->statusLine()->y(), statusTop) << "the blocks below move with the grid";
    display::DisplayObject* fifth = edit->tileContainer()->getChildAt(4);
    EXPECT_EQ(fifth->name(), "avatar_user05");
    EXPECT_LT(std::abs(fifth->x()), 1.0) << "four to a row";
    scrollTo(profile->scrollArea(), fifth);
    tapOn(fifth);
    advance(700);
    EXPECT_EQ(variable("user_avatar"), "avatar_user05");
    EXPECT_EQ(profile->avatar()->texture()->name(), "avatar_user05");
    EXPECT_FALSE(edit->visible()) << "a choice closes the grid";
    EXPECT_DOUBLE_EQ(profile->statusLine()->y(), statusTop);

    // A second opening makes no new tiles.
    tapOn(profile->avatar());
    advance(700);
    EXPECT_EQ(edit->tileContainer()->numChildren(), 20);
}

TEST_F(AppsScreenTest, StatusFavouritesAndMoodAreStoredInTheirVariables) {
    startWith("de", "female");
    Userprofile* profile = openProfile();
    EXPECT_EQ(profile->statusLine()->text(), "Keine Statusmeldung");
    UserprofileStatusEdit* block = profile->statusEdit();

    struct Row {
        UserProfileInfo* row;
        const char* variable;
        QString typed;
    };
    const Row rows[] = {{block->statusRow(), "user_status", "Wach. Schon wieder."},
                        {block->filmRow(), "user_film", "Das 'Haus' am Ende der Straße"},
                        {block->musicRow(), "user_musik", QString(250, 'x')}};
    for (const Row& r : rows) {
        scrollTo(profile->scrollArea(), r.row);
        tapOn(r.row->input());
        for (const QChar c : r.typed)
            stage()->injectKey(0, QString(c));
        stage()->injectKey(Qt::Key_Return, QString());
        settle();
        const QString expected = r.typed.left(UserProfileInfo::MAX_CHARS);
        EXPECT_EQ(variable(r.variable), expected) << r.variable;
    }
    advance(50);
    EXPECT_EQ(profile->statusLine()->text(), "Wach. Schon wieder.");

    // The mood: the picker of the female set, a smiley stored and shown in the row.
    UserProfileMood* mood = block->moodRow();
    scrollTo(profile->scrollArea(), mood);
    tapOn(mood);
    ASSERT_TRUE(mood->picker()->visible());
    EXPECT_EQ(mood->picker()->getChildAt(2)->name(), "smiley17") << "second place of the female set";
    screenshot("apps_profile_moodpicker_de");
    tapOn(mood->picker()->getChildAt(6)); // smiley31
    settle();
    EXPECT_EQ(variable("user_stimmung"), "smiley31");
    EXPECT_FALSE(mood->picker()->visible());
    ASSERT_NE(mood->currentMood(), nullptr);
    EXPECT_EQ(mood->currentMood()->texture()->name(), "smiley31");

    // Clearing the status brings the placeholder back.
    scrollTo(profile->scrollArea(), block->statusRow());
    tapOn(block->statusRow()->input());
    block->statusRow()->input()->setText(QString());
    stage()->injectKey(Qt::Key_Return, QString());
    advance(50);
    EXPECT_EQ(variable("user_status"), "");
    EXPECT_EQ(profile->statusLine()->text(), "Keine Statusmeldung");
}

TEST_F(AppsScreenTest, TheMediaGridsShowWhatTheStoryHandedOver) {
    startWith();
    Userprofile* profile = openProfile();
    EXPECT_TRUE(findAll<DetailsTile>(profile->media()).isEmpty());
    playMedia(-1); // the own media follow new rows at once, also while the profile is open
    advance(300);
    QList<DetailsTile*> own = findAll<DetailsTile>(profile->media());
    ASSERT_EQ(own.size(), 2);
    EXPECT_EQ(own[0]->media().value("filename").toString(), "story_map") << "newest first";
    EXPECT_EQ(own[0]->preview()->texture()->name(), "story_map");

    playMedia(0);
    apps->showApp("minigames");
    advance(300);
    Usermedia* files = apps->usermedia();
    const QList<UsermediaEntry*> tiles = findAll<UsermediaEntry>(files);
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_EQ(tiles[1]->caption()->text(), "Fenster");
    EXPECT_DOUBLE_EQ(tiles[0]->y(), tiles[1]->y()) << "three to a row";
    tapOn(tiles[0]);
    advance(100);
    EXPECT_NE(app->activePageName(), QString()) << "the picture viewer opened";
}

// The phone's grids play an audio row over its picture at the bottom of the screen; in the file
// app a drag that starts between two tiles scrolls the grid.
TEST_F(AppsScreenTest, TheGridsAudioPlaysOverItsPictureAndADragBetweenTilesScrolls) {
    startWith();
    for (int owner : {-1, 0})
        Start::current().mediaModel().addMedia(QVariantMap{{"type", "audio"},
                                                           {"chat_type_id", QString::number(owner)},
                                                           {"filename", "voice_cellar"},
                                                           {"background", "bg_chat"}});
    for (int i = 0; i < 20; ++i)
        Start::current().mediaModel().addMedia(QVariantMap{
            {"type", "picture"}, {"chat_type_id", "0"}, {"filename", QStringLiteral("pic_%1").arg(i)}});
    settle();
    auto expectPlayerAtTheBottomOverItsPicture = [&](const char* grid) {
        SCOPED_TRACE(grid);
        auto* player = dynamic_cast<ChatAudioPlayer*>(app->audioPlayer());
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->node().nodePayload.value("filename").toString(), "voice_cellar");
        EXPECT_EQ(player->node().nodePayload.value("background").toString(), "bg_chat");
        EXPECT_EQ(player->node().nodePayload.value("position").toString(), "bottom");
        player->removeFromParent(true);
        app->forgetAudioPlayer();
        advance(50);
    };

    Userprofile* profile = openProfile();
    QList<DetailsTile*> own = findAll<DetailsTile>(profile->media());
    ASSERT_FALSE(own.isEmpty());
    ASSERT_EQ(own[0]->media().value("kind").toString(), "audio");
    scrollTo(profile->scrollArea(), own[0]);
    tapOn(own[0]);
    advance(100);
    expectPlayerAtTheBottomOverItsPicture("own media");

    apps->showApp("minigames");
    advance(300);
    Usermedia* files = apps->usermedia();
    QList<UsermediaEntry*> tiles = findAll<UsermediaEntry>(files);
    ASSERT_GE(tiles.size(), 21);
    ASSERT_EQ(tiles[20]->media().value("kind").toString(), "audio") << "the oldest row of the file app";
    // Between the first two tiles of the top row.
    const QRectF a = tiles[0]->preview()->getBounds(nullptr), b = tiles[1]->preview()->getBounds(nullptr);
    const QPointF between((a.right() + b.left()) / 2, a.center().y());
    ASSERT_NE(files->grid()->ground(), nullptr);
    EXPECT_EQ(stage()->hitTestStage(between), files->grid()->ground());
    ASSERT_GT(files->scrollArea()->maxVerticalScrollPosition(), 0);
    stage()->injectTouch(display::TouchPhase::Began, between);
    for (int step = 1; step <= 10; ++step) {
        advance(16);
        stage()->injectTouch(display::TouchPhase::Moved, between - QPointF(0, 30 * step));
    }
    stage()->injectTouch(display::TouchPhase::Ended, between - QPointF(0, 300));
    advance(1500);
    EXPECT_GT(files->scrollArea()->verticalScrollPosition(), 100) << "the drag scrolled the grid";

    tiles = findAll<UsermediaEntry>(files);
    files->scrollArea()->setVerticalScrollPosition(files->scrollArea()->maxVerticalScrollPosition());
    advance(700);
    tapOn(tiles[20]);
    advance(100);
    expectPlayerAtTheBottomOverItsPicture("file app");
}

// The pictures the story gave, as the game itself finds them (nothing put into the store here):
// the map ships in every language, the window only as the base picture; both grids show each
// one, and a tap opens the map in the player's language.
class StoryPicturesTest : public AppsScreenTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(StoryPicturesTest, TheGridsShowTheStorysPicturesInThePlayersLanguage) {
    const QString lang = QString::fromLatin1(GetParam());
    const QString map = lang == "de" ? QStringLiteral("story_map") : "story_map_" + lang;
    useShippedStory(GetParam());
    start();
    apps = openApps();
    ASSERT_NE(apps, nullptr);
    playMedia(-1);
    playMedia(0);
    if (lang != "de") {
        // Earlier in this run the player read in German: the German map is in the store too.
        SettingsModel& settings = Start::current().settingsModel();
        settings.setSetting("language", "de", false);
        bool loaded = false;
        app->loadPicture("story_map", [&](const QVariant&) { loaded = true; });
        advance(100);
        ASSERT_TRUE(loaded);
        ASSERT_TRUE(assets()->checkStandaloneTextureName("story_map"));
        settings.setSetting("language", lang, false);
    }
    auto textures = [](const QList<DetailsTile*>& tiles) {
        QStringList names;
        for (DetailsTile* t : tiles)
            names << (t->preview() && t->preview()->texture() ? t->preview()->texture()->name() : "<none>");
        return names;
    };
    auto opensTheMap = [&](DetailsTile* tile, const char* grid) {
        SCOPED_TRACE(grid);
        ASSERT_EQ(tile->media().value("filename").toString(), "story_map");
        tile->showContent();
        advance(600);
        auto* viewer = dynamic_cast<PictureShow*>(app->currentFullscreenPicture());
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->actualTextureName(), map);
        viewer->removeFromParent(true);
        advance(50);
    };

    Userprofile* profile = openProfile();
    advance(500);
    const QList<DetailsTile*> own = findAll<DetailsTile>(profile->media());
    ASSERT_EQ(own.size(), 2);
    EXPECT_EQ(textures(own), QStringList({map, "story_window"}));
    scrollTo(profile->scrollArea(), profile->media());
    screenshot("apps_storypictures_own_" + lang);
    opensTheMap(own[0], "own media");

    apps->showApp("minigames");
    advance(500);
    QList<DetailsTile*> files;
    for (UsermediaEntry* e : findAll<UsermediaEntry>(apps->usermedia()))
        files << e;
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(textures(files), QStringList({map, "story_window"}));
    screenshot("apps_storypictures_files_" + lang);
    opensTheMap(files[0], "file app");
}

INSTANTIATE_TEST_SUITE_P(Languages, StoryPicturesTest, ::testing::Values("de", "en", "fr"));

// Each app in each language, for the eye: nothing cut, no text key on screen.
class AppsScreenshotTest : public AppsScreenTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AppsScreenshotTest, EachAppInTheLanguage) {
    const QString lang = QString::fromLatin1(GetParam());
    startWith(GetParam());
    // Shows what a player sees now under name, and checks that every text on screen reads.
    auto shot = [&](const QString& name) {
        expectReadable(app->activeContainerPage(), kRequiredTextKeys);
        screenshot("apps_" + name + "_" + lang);
    };
    auto backToTiles = [&] {
        app->activeContainerPage()->showSubPage("apps");
        advance(100);
    };

    tapOn(tile("notes"));
    advance(200);
    shot("notes_empty");
    backToTiles();

    playDiaryNotes();
    playMedia(-1);
    playMedia(0);
    shot("tiles");

    tapOn(tile("notes"));
    advance(200);
    tapOn(apps->notelist()->notelistEntrys()[1]->headline());
    advance(1500);
    shot("notes");
    backToTiles();

    Userprofile* profile = openProfile();
    ASSERT_NE(profile, nullptr);
    advance(500);
    shot("profile");
    tapOn(profile->avatar());
    advance(800);
    ASSERT_TRUE(profile->avatarEdit()->visible());
    shot("profile_avatars");
    tapOn(profile->avatar());
    advance(800);
    scrollTo(profile->scrollArea(), profile->media());
    shot("profile_ownmedia");
    UserProfileMood* mood = profile->statusEdit()->moodRow();
    scrollTo(profile->scrollArea(), mood);
    tapOn(mood);
    ASSERT_TRUE(mood->picker()->visible());
    shot("profile_moodpicker");
    tapOn(mood->picker()->getChildAt(1));
    settle();
    profile->scrollArea()->setVerticalScrollPosition(profile->scrollArea()->maxVerticalScrollPosition());
    advance(100);
    shot("profile_status");
    backToTiles();

    apps->showApp("minigames");
    advance(800);
    shot("files");
    backToTiles();

    tapOn(tile("themes"));
    advance(800);
    ASSERT_NE(apps->themeChoice(), nullptr);
    shot("themes");
}

INSTANTIATE_TEST_SUITE_P(Languages, AppsScreenshotTest, ::testing::Values("de", "en", "fr"));

} // namespace
