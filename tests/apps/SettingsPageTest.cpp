// The settings tab: its switches take effect at once, its sections stand in their order for each
// language, each link goes where it should, and the savegame section follows the server.
#include "AppsStage.h"

#include "apps/UserProfile.h"
#include "apps/UserProfileTogglebutton.h"
#include "apps/settings/UserProfileButtonRounded.h"
#include "apps/settings/UserProfileContact.h"
#include "apps/settings/UserProfileRestart.h"
#include "apps/settings/UserProfileSavegame.h"
#include "apps/settings/UserProfileShop.h"
#include "apps/settings/UserProfileSocial.h"
#include "apps/settings/UserProfileTitle.h"
#include "apps/settings/UserProfileWyndrel.h"
#include "core/Config.h"
#include "data/TextKeys.h"
#include "frame/HitArea.h"
#include "frame/Loading.h"
#include "media/BgMusic.h"
#include "platform/display/Image.h"
#include "platform/media/AudioOutput.h"
#include "platform/ui/ScrollContainer.h"
#include "support/FakeGameServer.h"
#include "support/FindAll.h"

namespace {

// Each test calls start() before openSettings(), and reveal() before it taps something on the page
// that may lie outside the view.
class SettingsPageTest : public AppsStage {
protected:
    // The settings are reached as the "media" sub-page of the home page; the 300 ms let the change
    // of page run before the profile is asked for.
    UserProfile* openSettings() {
        ContainerPage* home = openHome();
        home->showSubPage("media");
        advance(300);
        return home->userProfile();
    }
    // Finds a section by its type, not by its place, so a test still works when the order changes.
    // The shop is expected in German only, so a test asks for it there alone.
    template <class T> T* section(UserProfile* page) { return testsupport::findFirst<T>(page); }
    void tapButton(UserProfileButtonRounded* b) { tap(b->ground()); }
    // Brings object into view, so that a tap lands on it.
    void reveal(UserProfile* page, display::DisplayObject* object) {
        page->scrollArea()->setVerticalScrollPosition(0);
        const double y = object->getBounds(page->scrollArea()->content()).top();
        // Leaves 200 above the object where it can and keeps the position between 0 and the
        // largest one. With a maximum of 600, an object at 150 gives max(0, -50) = 0, and one at
        // 900 gives min(600, 700) = 600.
        page->scrollArea()->setVerticalScrollPosition(
            std::min(page->scrollArea()->maxVerticalScrollPosition(), std::max(0.0, y - 200)));
        advance(16);
    }
};

// The parameter is the language code; the test runs once for each with a fixture of its own.
class SettingsLanguageTest : public SettingsPageTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SettingsLanguageTest, ItsSectionsStandInOrderWithTheVersionLast) {
    const QString language = GetParam();
    QStringList expected{"social", "savegame", "restart", "contact", "wyndrel"};
    if (language == "de") expected << "shop";
    // The language is set before start(), so that the game and its pages come up in it.
    useLanguage(language);
    start();
    UserProfile* page = openSettings();
    ASSERT_NE(page, nullptr);
    QStringList shown;
    // Holds the lower edge of the section before. A section at 0 with height 120 asks the next one
    // to begin at 120 or lower; touching edges are allowed.
    double bottom = 0;
    for (UserProfileSection* s : page->sections()) {
        // A section of none of these types becomes "?", so an unexpected one fails the comparison
        // below just as a missing or misplaced one does.
        shown << (dynamic_cast<UserProfileSocial*>(s)     ? "social"
                  : dynamic_cast<UserProfileSavegame*>(s) ? "savegame"
                  : dynamic_cast<UserProfileRestart*>(s)  ? "restart"
                  : dynamic_cast<UserProfileContact*>(s)  ? "contact"
                  : dynamic_cast<UserProfileWyndrel*>(s)  ? "wyndrel"
                  : dynamic_cast<UserProfileShop*>(s)     ? "shop"
                                                          : "?");
        EXPECT_GE(s->y(), bottom) << "sections do not overlap";
        bottom = s->y() + s->height();
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(section<UserProfileSocial>(page)->icons().size(), language == "de" ? 3 : 1);
    EXPECT_EQ(page->versionLabel()->text(), "V. " + Config::APP_VERSION);
    // After the loop, bottom is the lower edge of the last section. The label belongs 20 below it,
    // with 1 allowed for rounding.
    EXPECT_NEAR(page->versionLabel()->y(), bottom + 20, 1);
    expectReadable(page, kRequiredTextKeys);

    // What a player sees, from the top down to the version label.
    ui::ScrollContainer* column = page->scrollArea();
    // A step is four fifths of the view, so neighbouring pictures overlap by a fifth and nothing
    // between them is lost.
    const double step = column->viewHeight() * 0.8;
    int shot = 0;
    // With a view of 1000 and a maximum of 1500, y runs 0, 800, 1600; the last is held at 1500, so
    // three pictures are taken. A page that fits the view gives one.
    for (double y = 0;; y += step) {
        column->setVerticalScrollPosition(std::min(y, column->maxVerticalScrollPosition()));
        advance(16);
        screenshot(QStringLiteral("apps_settings_%1_%2").arg(language).arg(++shot));
        // Tested after the picture, so that the bottom of the page is always among them.
        if (y >= column->maxVerticalScrollPosition()) break;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, SettingsLanguageTest, ::testing::Values("de", "en", "fr"));

TEST_F(SettingsPageTest, SwitchesAreWrittenAndTakeEffectAtOnce) {
    // Written before start(), so that the page is built from these stored values.
    run("UPDATE settings SET sound = NULL, music = 1, push_auth = '', writingspeed = 'slow', "
        "answerstyle = 'dark', bgsound = 'bg_track07'");
    start();
    UserProfile* page = openSettings();
    // Rows go by position: 0 sound, 1 music, 2 colour blindness, 3 push, 4 writing speed, 5 answer
    // style.
    auto row = [&](int i) { return page->rows()[i]; };
    const double off = UserProfileTogglebutton::INACTIVE_ALPHA;
    // The rows as stored: no sound counts as off, an empty push choice as on, an unknown speed
    // marks nothing.
    EXPECT_DOUBLE_EQ(row(0)->iconImage("soundoff")->alpha(), 1);
    EXPECT_DOUBLE_EQ(row(3)->iconImage("pushon")->alpha(), 1);
    for (const char* speed : {"normal", "faster", "fastest"})
        EXPECT_DOUBLE_EQ(row(4)->iconImage(speed)->alpha(), off) << speed;

    QStringList styles;
    // Collects each announced style, so that the end of the test can tell a repeated announcement
    // from a skipped one.
    app->settingsModel()->addEventListener("answerstyleChanged", [&](const display::Event& e) {
        styles << e.data.toMap().value("value").toString();
    });
    // One tap: the row, the icon to touch, the settings column it writes and the text expected
    // there afterwards.
    struct Tap {
        int row;
        const char* icon;
        const char* column;
        const char* stored;
    };
    // "pushoff" and "light" come twice in a row: a second tap on the chosen icon must keep the
    // choice and not flip it.
    for (const Tap& t :
         {Tap{0, "soundon", "sound", "1"}, Tap{2, "colorblindon", "colorblind", "1"},
          Tap{3, "pushoff", "push_auth", "denied"}, Tap{3, "pushoff", "push_auth", "denied"},
          Tap{3, "pushon", "push_auth", "authorized"}, Tap{4, "fastest", "writingspeed", "fastest"},
          Tap{5, "light", "answerstyle", "light"}, Tap{5, "light", "answerstyle", "light"}}) {
        SCOPED_TRACE(t.icon);
        reveal(page, row(t.row));
        tap(row(t.row)->iconImage(t.icon));
        settle();
        EXPECT_EQ(app->settingsModel()->getSettingString(t.column), t.stored) << "in memory at once";
        // The model and the database are both read, so a switch that changes just one of them is
        // noticed.
        EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM settings").arg(t.column).toUtf8().constData()),
                  t.stored);
        EXPECT_DOUBLE_EQ(row(t.row)->iconImage(t.icon)->alpha(), 1);
    }
    EXPECT_EQ(styles, QStringList({"light", "light"})) << "the same style again is announced again";

    // The music follows its switch at once: off stops the track, on fades it in.
    media::setAudioOutputOverride(false); // no sound card needed
    stage()->start();
    app->startMusic();
    BgMusic* music = app->bgMusic();
    // Without a playing track, the check after the tap on "musicoff" would pass without proving
    // anything.
    ASSERT_TRUE(music->hasLoopingChannel());
    reveal(page, row(1));
    tap(row(1)->iconImage("musicoff"));
    EXPECT_FALSE(music->hasLoopingChannel());
    EXPECT_EQ(value("SELECT music FROM settings"), "0");
    tap(row(1)->iconImage("musicon"));
    EXPECT_TRUE(music->hasLoopingChannel());
    EXPECT_DOUBLE_EQ(music->current_volume(), 0) << "from silence";
    // Thirty seconds are enough for the fade to end; the volume then rests at 0.7.
    advance(30000);
    EXPECT_DOUBLE_EQ(music->current_volume(), 0.7);
    // The stage and the audio override are put back, so that what was set for the music does not
    // outlast this test.
    stage()->stop();
    media::setAudioOutputOverride(std::nullopt);
}

// The field what names the thing to tap, with the icon's index joined on, as in "icon2"; expected
// is the beginning of the address.
struct LinkCase {
    const char* language;
    const char* what;
    QString expected;
};

class SettingsLinkTest : public SettingsPageTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(SettingsLinkTest, ATapOpensItsAddressForTheLanguage) {
    const LinkCase& c = GetParam();
    useLanguage(c.language);
    start();
    UserProfile* page = openSettings();
    auto* social = section<UserProfileSocial>(page);
    auto* wyndrel = section<UserProfileWyndrel>(page);
    const QString what = c.what;
    // Stays null when what matches none of the names, and the assertion below then stops the test
    // before the tap.
    display::DisplayObject* target = nullptr;
    if (what == "banner") target = social->banner();
    // "icon2" without its first four characters is "2", the third icon. An index past the end
    // yields null, which the assertion catches.
    if (what.startsWith("icon")) target = social->icons().value(what.mid(4).toInt());
    if (what == "wyndrelBanner") target = wyndrel->banner();
    if (what == "wyndrelButton") target = wyndrel->button()->ground();
    // Looked up here and not beside the other sections above, because the shop does not stand in
    // every language.
    if (what == "shop") target = section<UserProfileShop>(page)->button()->ground();
    if (what == "contact") target = section<UserProfileContact>(page)->button()->ground();
    ASSERT_NE(target, nullptr);
    reveal(page, target);
    tap(target);
    settle();
    // Exactly one address: a tap that opens nothing fails, and so does one that opens two.
    ASSERT_EQ(opened().size(), 1);
    EXPECT_TRUE(opened().first().startsWith(c.expected)) << opened().first().toStdString();
}

// French stands for the languages without addresses of their own: its contact button leads to the
// English page.
INSTANTIATE_TEST_SUITE_P(
    Links, SettingsLinkTest,
    ::testing::Values(LinkCase{"de", "banner", Config::WEBSITE_ZEMBROOK},
                      LinkCase{"en", "banner", Config::WEBSITE_ZEMBROOK_EN},
                      LinkCase{"de", "icon0", "https://pictures.zembrook.example/vesperine"},
                      LinkCase{"de", "icon1", "https://community.zembrook.example/vesperine"},
                      LinkCase{"de", "icon2", "https://clips.zembrook.example/vesperine"},
                      LinkCase{"fr", "icon0", "https://pictures.zembrook.example/vesperine"},
                      LinkCase{"de", "wyndrelBanner", Config::WEBSITE_WYNDREL},
                      LinkCase{"en", "wyndrelBanner", Config::WEBSITE_WYNDREL_EN},
                      LinkCase{"en", "wyndrelButton", Config::WEBSITE_WYNDREL_EN},
                      LinkCase{"de", "shop", Config::LINK_SHOP},
                      LinkCase{"de", "contact", Config::CONTACT_PAGE},
                      LinkCase{"fr", "contact", Config::CONTACT_PAGE_EN}));

TEST_F(SettingsPageTest, DecliningTheRestartLeavesTheGameAsItIs) {
    // A finished node is the progress that has to survive the declined restart.
    run("INSERT INTO nodes (id, chapter_id, type, status, sort, chat_type_id) VALUES (1, 1, 'text', "
        "'finished', 1, 1)");
    start();
    UserProfile* page = openSettings();
    auto* restart = section<UserProfileRestart>(page);
    reveal(page, restart->button()->ground());
    tapButton(restart->button());
    advance(800);
    ASSERT_TRUE(app->popup() && app->popup()->visible());
    answerPopup(false);
    EXPECT_EQ(value("SELECT status FROM nodes WHERE id = 1"), "finished");
    // A loading view that was never made and one that is hidden both count as no restart.
    EXPECT_FALSE(app->loadingView() && app->loadingView()->visible()) << "no restart started";
}

// The code the server holds for the device shows on the button; a new one after a generation, an
// empty one goes back to the plain state, and a failed request changes nothing.
TEST_F(SettingsPageTest, TheSavegameSectionFollowsTheServersCode) {
    testsupport::FakeGameServer server;
    ASSERT_TRUE(server.isListening());
    // The address and the first reply are set before start(), so that the first request already
    // finds them.
    Config::getInstance()->setUrl(server.baseUrl());
    server.setReply("savegames/getactive", testsupport::FakeReply::success({{"savegame_token", "48151623"}}));
    useLanguage("en");
    start();
    UserProfile* page = openSettings();
    auto* savegame = section<UserProfileSavegame>(page);
    ASSERT_NE(savegame, nullptr);
    // The code alone is not enough: for a reply that changes nothing it matches before the answer
    // has arrived. The loading animation must have ended as well. Each try moves the game's clock
    // on by 16 ms.
    auto waitFor = [&](const QString& code) {
        return testsupport::waitUntil([&] {
            advance(16);
            return savegame->activeCode() == code && savegame->loading()->playing().isEmpty();
        });
    };
    ASSERT_TRUE(waitFor("48151623"));
    EXPECT_EQ(savegame->button()->label()->text(), "48151623");
    EXPECT_EQ(savegame->description()->text(), app->langModel()->getLang("userprofile_savegamedesc1"));
    reveal(page, savegame);
    screenshot("apps_settings_savegame_code_en");

    // The order matters, as each answer starts from the code the one before left: 99990000 is set,
    // outlasts two replies without a usable token, and is cleared by the empty one.
    const struct {
        testsupport::FakeReply reply;
        QString code;
    } answers[] = {
        {testsupport::FakeReply::success({{"savegame_token", "99990000"}}), "99990000"},
        {testsupport::FakeReply::success({}), "99990000"}, // no token: no change
        {testsupport::FakeReply::rawBody("not base64 json"), "99990000"},
        {testsupport::FakeReply::success({{"savegame_token", ""}}), ""},
    };
    for (const auto& a : answers) {
        server.setReply("savegames/getactive", a.reply);
        // The event makes the section ask the server again, so the new reply has to be in place
        // before it.
        app->savegamesModel()->dispatchEventWith(SavegamesModel::SAVEGAME_CHANGED);
        ASSERT_TRUE(waitFor(a.code)) << a.code.toStdString();
    }
    EXPECT_EQ(savegame->button()->label()->text(), app->langModel()->getLang("userprofile_savegamebutton2"));
    EXPECT_EQ(savegame->description()->text(), app->langModel()->getLang("userprofile_savegamedesc2"));
    // The configuration is a single shared object, so the address must not stay set for later
    // tests.
    Config::getInstance()->setUrl(QString());
}

} // namespace
