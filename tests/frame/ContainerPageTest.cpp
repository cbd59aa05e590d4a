// The home screen on the offscreen stage: its tabs and their slides, the header's rules, the tab
// bar's badges, the contact list's rows and order, the first-start message, and how it looks.
#include "FrameStage.h"

#include "apps/Apps.h"
#include "apps/UserProfile.h"
#include "apps/UserProfileTogglebutton.h"
#include "contacts/ChatBadge.h"
#include "contacts/ContactList.h"
#include "contacts/ContactListEntry.h"
#include "contacts/PhoneCall.h"
#include "core/DateUtil.h"
#include "frame/ContactAddButton.h"
#include "frame/ContactCallButton.h"
#include "frame/ContainerPage.h"
#include "frame/Popup.h"
#include "frame/Settings.h"
#include "frame/Subheader.h"
#include "frame/SubheaderBadge.h"
#include "frame/SubheaderButton.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

#include <ctime>

namespace {

// Drives the home screen through App on an offscreen stage whose clock moves when a test moves it.
// A test seeds the database first, calls start(), opens the page with openHome(), then taps,
// switches tabs or dispatches model events and reads labels, positions and visibility back from
// the page. Rows that shape the first show have to be inserted before start(). A popup_firststart
// row with status 2 marks the first-start message as done and keeps it out of tests about
// something else; the test of that message inserts 0.
class ContainerPageTest : public FrameStage {
protected:
    // FrameStage leaves the shipped texts out, so the header and the tab bar find just these.
    // Titles and tab labels use separate keys: "Chat" is a header title, "CHATS" a tab label. One
    // test deletes two of the label rows again, so a rename here has to be carried over there.
    void SetUp() override {
        FrameStage::SetUp();
        addText("Chat", "Chat");
        addText("Apps", "Apps");
        addText("Profil", "Profil");
        addText("header_subtitle_chat", "Deine Kontakte");
        addText("header_subtitle_apps", "Deine Apps");
        addText("header_subtitle_media", "Dein Profil");
        addText("CHATS", "CHATS");
        addText("APPS", "APPS");
        addText("PROFIL", "PROFIL");
    }

    // Six contacts with a message each; Mara is the active one and has news.
    void addContacts() {
        // The position in both arrays ties a contact to its message: index i becomes contact id i
        // + 1, text keys chattype_(i + 1) and text_(i + 1), and node 100 + i.
        const char* const names[] = {"Mara", "Jonas", "Elif", "Theo", "Nora", "Lukas"};
        const char* const messages[] = {
            "Bist du noch wach? Im Treppenhaus brennt wieder kein Licht.",
            "Ich hab's auch gehört. Bleib, wo du bist.",
            "Die Tür war von innen verriegelt. Wie ist er reingekommen?",
            "Ruf mich an, sobald du kannst.",
            "Kanal vier zeigt das Treppenhaus. Schau selbst.",
            "Wer hat dir diese Nummer gegeben?",
        };
        QStringList avatars;
        for (int i = 0; i < 6; ++i) {
            const QByteArray key = QByteArray("chattype_") + QByteArray::number(i + 1);
            const QByteArray text = QByteArray("text_") + QByteArray::number(i + 1);
            addText(key.constData(), names[i]);
            addText(text.constData(), messages[i]);
            // Index 3 gets active and flagged set to 1, which is Theo with id 4 and sort 8; the
            // other five get 0. Tests that expect a row at a certain index depend on this.
            addContact(i + 1, i + 5, key.constData(), QByteArray(names[i]).toLower().constData(),
                       i == 3 ? 1 : 0, i == 3 ? 1 : 0);
            // Times fall by three minutes per contact: index 0 gives 23:41, index 3 gives 23:32,
            // index 5 gives 23:26.
            addMessage(100 + i, i + 1, 10 + i, text.constData(), QString("23:%1").arg(41 - i * 3).toUtf8());
            avatars << QString(names[i]).toLower();
        }
        // The pictures are written and queued here, so this has to run before start(), which loads
        // the queue. The lower-case names match the avatar column filled above.
        drawAvatars(avatars);
    }

    // Needs start() to have run. settle() lets the entry transition finish, so callers find the
    // page at rest and can check positions at once.
    ContainerPage* openHome(const QVariantMap& options = {}) {
        app->addPage(QStringLiteral("ContainerPage"), {}, QStringLiteral("left"), options);
        settle();
        return app->activeContainerPage();
    }

    static QString tabOf(ContainerPage* page) { return page->currentSelection(); }
};

// Nothing is advanced after openHome(), so the chats page has to stand at x 0 without a tab slide
// having been played.
TEST_F(ContainerPageTest, TheFirstShowIsTheChatsTabWithoutASlide) {
    addTutorial("popup_firststart", 2);
    addContacts();
    start();
    ContainerPage* home = openHome();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(app->activePage(), home);
    EXPECT_EQ(app->activePageName(), "ContainerPage");
    EXPECT_EQ(tabOf(home), "chats");
    EXPECT_TRUE(home->visible());
    EXPECT_TRUE(home->contactList()->visible());
    EXPECT_DOUBLE_EQ(home->contactList()->x(), 0);
    EXPECT_EQ(home->titleLabel()->text(), "Chat");
    EXPECT_EQ(home->subtitleLabel()->text(), "Deine Kontakte");
    EXPECT_TRUE(home->subheader()->btnChats()->isActive());
    EXPECT_FALSE(home->contactCallButton()->visible()); // no number to call
}

// Checks the order on screen and the order stored in chat_types, since building the list changes
// both.
TEST_F(ContainerPageTest, TheRowsShowTheStoryWithTheActiveContactOnTop) {
    addTutorial("popup_firststart", 2);
    addContacts();
    addText("new_contact_added", "Neuer Kontakt");
    // Ids 7 to 10 get sort 12 to 15 and no nodes. They supply the rows without messages and make
    // the list longer than its visible part.
    for (int id = 7; id <= 10; ++id)
        addContact(id, id + 5, "chattype_7", "nobody");
    start();
    ContainerPage* home = openHome();
    const QList<ContactListEntry*> rows = home->contactList()->entries();
    ASSERT_EQ(rows.size(), 10);
    // By sort Theo (8) would come fourth, after Mara (5), Jonas (6) and Elif (7). Being active
    // moves him to the front, and the others keep their order behind him.
    EXPECT_EQ(rows[0]->nameLabel()->text(), "Theo");
    EXPECT_TRUE(rows[0]->badge()->visible());
    EXPECT_FALSE(rows[1]->badge()->visible());
    EXPECT_EQ(rows[1]->nameLabel()->text(), "Mara");
    EXPECT_EQ(rows[1]->timeLabel()->text(), "23:41");
    EXPECT_TRUE(rows[1]->messageLabel()->text().startsWith("Bist du noch wach?"));
    // The new order is written back: the active one first, the others after it.
    EXPECT_EQ(value("SELECT group_concat(id) FROM (SELECT id FROM chat_types ORDER BY sort)"),
              "4,1,2,3,5,6,7,8,9,10");
    // A contact without messages says so, and shows the time a moment from now.
    EXPECT_EQ(rows[9]->messageLabel()->text(), "Neuer Kontakt");
    // The expected text is formatted from the test clock, so the check does not depend on the time
    // of day it runs at.
    EXPECT_EQ(rows[9]->timeLabel()->text(), DateUtil().getTime(timekeeping::Clock::instance().now() + 5000));
    // Rows below the visible part are not drawn, and come back when scrolled to.
    EXPECT_TRUE(rows[0]->visible());
    EXPECT_FALSE(rows[9]->visible());
    // No advance() follows, so the rows' visibility has to be updated within scrollTo() itself and
    // not on a later frame.
    home->contactList()->scrollTo(1000);
    EXPECT_TRUE(rows[9]->visible());
    EXPECT_FALSE(rows[0]->visible());
}

// One tab switch. With sign -1 both pages move left. The table using it is walked in order, so a
// case has to start on the tab where the one before it ended.
struct SlideCase {
    const char* from;
    const char* to;
    double sign;       // +1: both pages move right
    const char* title; // the header's title afterwards
};

// The six cases cover every ordered pair of the three tabs in one closed walk that starts and ends
// on chats. The signs follow the tab order chats, apps, media: going to a later tab moves the
// pages right, going to an earlier one moves them left.
TEST_F(ContainerPageTest, TabSwitchesSlideBothPagesTheWayOfTheTabs) {
    addTutorial("popup_firststart", 2);
    start();
    ContainerPage* home = openHome();
    const SlideCase cases[] = {
        {"chats", "media", +1, "Profil"}, {"media", "apps", -1, "Apps"},   {"apps", "chats", -1, "Chat"},
        {"chats", "apps", +1, "Apps"},    {"apps", "media", +1, "Profil"}, {"media", "chats", -1, "Chat"},
    };
    for (const SlideCase& c : cases) {
        ASSERT_EQ(tabOf(home), c.from);
        Page* leaving = home->tabPage(c.from);
        home->showSubPage(c.to);
        Page* arriving = home->tabPage(c.to);
        // Half of the 200 ms slide, so both pages are caught on the way.
        advance(100);
        // Multiplying by sign lets one comparison serve both directions. From media to apps (sign
        // -1) the leaving page is at a negative x, which gives a positive product, while the
        // arriving page still stands at a positive x and gives a negative one.
        EXPECT_GT(leaving->x() * c.sign, 0) << c.from << " to " << c.to;
        EXPECT_LT(arriving->x() * c.sign, 0) << c.from << " to " << c.to;
        EXPECT_TRUE(leaving->visible());
        advance(100);
        EXPECT_DOUBLE_EQ(arriving->x(), 0);
        // The leaving page comes to rest exactly one page width away on the side it moved to.
        EXPECT_DOUBLE_EQ(leaving->x(), c.sign * leaving->width());
        EXPECT_FALSE(leaving->visible()) << "hidden when its slide ends";
        EXPECT_TRUE(arriving->visible());
        EXPECT_EQ(home->titleLabel()->text(), c.title);
        EXPECT_EQ(tabOf(home), c.to);
    }
}

// Two paths set the button. A CONTACTCALL_UPDATE event shows or hides it by its number, whatever
// the tab; a tab switch decides again from the stored activationcode_call and keeps it hidden on
// apps.
TEST_F(ContainerPageTest, TheCallButtonFollowsTheNumberAndTheTabsRule) {
    addTutorial("popup_firststart", 2);
    start();
    ContainerPage* home = openHome();
    home->showSubPage("apps");
    app->dispatchEventWith(App::CONTACTCALL_UPDATE, false, QVariantMap{{"nummer", "0171 555"}});
    EXPECT_TRUE(home->contactCallButton()->visible()); // also on the apps tab
    // An event without data carries no number and hides the button.
    app->dispatchEventWith(App::CONTACTCALL_UPDATE);
    EXPECT_FALSE(home->contactCallButton()->visible());

    // Storing the number is followed by a tab switch before anything is checked, because it is the
    // switch that applies the stored value.
    app->settingsModel()->setSetting("activationcode_call", "0171 555");
    home->showSubPage("media");
    EXPECT_TRUE(home->contactCallButton()->visible());
    home->showSubPage("apps");
    EXPECT_FALSE(home->contactCallButton()->visible());
    // The stored text "null" has to count as no number, although it is not an empty string.
    app->settingsModel()->setSetting("activationcode_call", "null");
    home->showSubPage("chats");
    EXPECT_FALSE(home->contactCallButton()->visible());
}

// The tab is kept by the page across being hidden: the second show passes no subpage option, so
// "apps" can come from nowhere but the earlier switch.
TEST_F(ContainerPageTest, TheNextShowReturnsToTheTabShownLast) {
    addTutorial("popup_firststart", 2);
    start();
    ContainerPage* home = openHome();
    home->showSubPage("apps");
    advance(300);
    app->addPage("Settings");
    // Longer than the 0.4 s page slide, so the home screen has fully left. Its tab page is then
    // checked on its own, as it has to be hidden too and not just its parent.
    advance(500);
    EXPECT_FALSE(home->visible());
    EXPECT_FALSE(home->apps()->visible());
    app->addPage("ContainerPage", {}, "fade");
    advance(500);
    EXPECT_EQ(tabOf(home), "apps");
    EXPECT_TRUE(home->apps()->visible());
    EXPECT_DOUBLE_EQ(home->x(), 0);
}

// The name of the page being left decides the tab. Leaving "Chat" overrides the remembered media
// tab, and a subpage option in turn overrides the tab now shown.
TEST_F(ContainerPageTest, ComingBackFromAChatShowsTheChatsAndASubpageIsSlidTo) {
    addTutorial("popup_firststart", 2);
    start();
    ContainerPage* home = openHome();
    home->showSubPage("media");
    advance(300);
    app->setActivePageName("Chat"); // as the chat page leaves it
    // The empty transition name lets the tab be checked without moving the clock.
    app->addPage("ContainerPage", {}, "");
    EXPECT_EQ(tabOf(home), "chats");

    app->addPage("ContainerPage", {}, "", {{"subpage", "apps"}, {"activeApp", "minigames"}});
    EXPECT_EQ(tabOf(home), "apps");
    EXPECT_TRUE(home->contactAddButton()->visible());
    advance(0); // the app opens on the next turn: the lives counter takes the button's place
    EXPECT_FALSE(home->contactAddButton()->visible());
    // Calling showSubPage() for the shown tab is not a no-op: it resets the header, so the add
    // button returns in place of the lives counter.
    home->showSubPage("apps"); // pressing the shown tab again undoes it
    EXPECT_TRUE(home->contactAddButton()->visible());
}

// Chats is already active after opening, so the first tap covers the report without a switch and
// the second covers the report with one.
TEST_F(ContainerPageTest, PressingATabReportsItsNameAlsoWhenItIsTheActiveOne) {
    addTutorial("popup_firststart", 2);
    start();
    ContainerPage* home = openHome();
    QStringList pressed;
    home->subheader()->addEventListener(Subheader::MENUBUTTON_CLICKED,
                                        [&](const display::Event& e) { pressed << e.data.toString(); });
    tap(home->subheader()->btnChats()->label());
    tap(home->subheader()->btnMedia()->label());
    EXPECT_EQ(pressed, QStringList({"chats", "media"}));
    EXPECT_EQ(tabOf(home), "media");
    // The underline moves to the pressed tab over time, so its position is compared once 200 ms
    // have passed.
    advance(200);
    EXPECT_DOUBLE_EQ(home->subheader()->underline()->x(), home->subheader()->btnMedia()->getRealX());
}

// Two sources compete for the chats badge: the flagged contact shows it, and an activated category
// hides it until the category finishes. The events are dispatched straight on the models and the
// test changes no rows after start(), so what differs between the checks is the order of the
// events.
TEST_F(ContainerPageTest, TheTabBadgesFollowTheContactAndTheCategory) {
    addTutorial("popup_firststart", 2);
    addContact(1, 1, "chattype_1", "mara", 1, 1);
    run("INSERT INTO gamecategories (name, type, goal, active) VALUES ('Keller', 'stars', 3, 1)");
    start();
    ContainerPage* home = openHome();
    Subheader* bar = home->subheader();
    EXPECT_TRUE(bar->btnChats()->badge()->visible());
    EXPECT_TRUE(bar->btnApps()->badge()->visible());
    EXPECT_FALSE(bar->btnMedia()->badge()->visible());

    app->gamecategoriesModel()->dispatchEventWith(GamecategoriesModel::CATEGORY_ACTIVATED);
    EXPECT_FALSE(bar->btnChats()->badge()->visible());
    app->chatTypesModel()->dispatchEventWith("chatTypeNowActive");
    EXPECT_TRUE(bar->btnChats()->badge()->visible()); // the contact rule can show it again
    // Hides the chats badge once more, so that the finish event that follows has something to
    // bring back.
    app->gamecategoriesModel()->dispatchEventWith(GamecategoriesModel::CATEGORY_ACTIVATED);
    app->gamecategoriesModel()->dispatchEventWith(GamecategoriesModel::CATEGORY_FINISHED);
    EXPECT_FALSE(bar->btnApps()->badge()->visible());
    EXPECT_TRUE(bar->btnChats()->badge()->visible()); // back with the text it had
    EXPECT_EQ(bar->btnChats()->badge()->label()->text(), "1");
}

// The counterpart to the test above: finishing a category restores a badge that was there before
// and must not create one when no contact is flagged.
TEST_F(ContainerPageTest, WithoutAFlaggedContactTheChatsBadgeStaysHiddenAfterACategory) {
    addTutorial("popup_firststart", 2);
    start();
    ContainerPage* home = openHome();
    Subheader* bar = home->subheader();
    EXPECT_FALSE(bar->btnChats()->badge()->visible());
    app->gamecategoriesModel()->dispatchEventWith(GamecategoriesModel::CATEGORY_FINISHED);
    EXPECT_FALSE(bar->btnChats()->badge()->visible());
}

TEST_F(ContainerPageTest, AMissingChatsTextLeavesTheLabelEmptyButOtherKeysShowThemselves) {
    addTutorial("popup_firststart", 2);
    // SetUp() has already inserted both rows. They have to go before start(), so that the tab bar
    // is built without them.
    run("DELETE FROM texts WHERE identifier IN ('CHATS', 'APPS')");
    start();
    ContainerPage* home = openHome();
    EXPECT_EQ(home->subheader()->btnChats()->label()->text(), "");
    EXPECT_EQ(home->subheader()->btnApps()->label()->text(), "APPS");
}

// The second tap comes with no time in between, while the first is still opening the chat, and
// must not be reported again.
TEST_F(ContainerPageTest, ARowTapIsReportedOnceAndOpensThatChat) {
    addTutorial("popup_firststart", 2);
    addContacts();
    start();
    ContainerPage* home = openHome();
    int clicked = 0;
    QVariantMap chatType;
    home->contactList()->addEventListener(ContactList::LISTENTRY_CLICKED, [&](const display::Event& e) {
        ++clicked;
        chatType = e.data.toMap();
    });
    // Index 1 is Mara, contact id 1, because the active Theo takes index 0.
    ContactListEntry* row = home->contactList()->entries()[1];
    tap(row->nameLabel());
    tap(row->nameLabel());
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(chatType.value("id").toInt(), 1);
    advance(500);
    // The chat page of the tapped row takes the screen; the home screen has slid away.
    EXPECT_EQ(app->activePageName(), "Chat");
    EXPECT_FALSE(home->visible());
}

// Once a touch has moved the list it must not end as a click on the row where it began, yet a
// plain tap afterwards has to work again.
TEST_F(ContainerPageTest, ADragThroughTheListIsNoTap) {
    addTutorial("popup_firststart", 2);
    addContacts();
    // Six more rows make twelve, enough for the list to have somewhere to scroll.
    for (int id = 7; id <= 12; ++id)
        addContact(id, id + 5, "chattype_7", "nobody");
    start();
    ContainerPage* home = openHome();
    int clicked = 0;
    home->contactList()->addEventListener(ContactList::LISTENTRY_CLICKED,
                                          [&](const display::Event&) { ++clicked; });
    // The touch is injected in stage coordinates, so the label's bounds are taken in those as
    // well.
    const QPointF at = home->contactList()->entries()[2]->nameLabel()->getBounds(nullptr).center();
    stage()->injectTouch(display::TouchPhase::Began, at);
    // Ten moves of 20 upwards, one per 16 ms, make a drag of 200 in 160 ms. The clock moves before
    // each touch, so the moves carry different times.
    for (int step = 1; step <= 10; ++step) {
        advance(16);
        stage()->injectTouch(display::TouchPhase::Moved, at - QPointF(0, step * 20));
    }
    stage()->injectTouch(display::TouchPhase::Ended, at - QPointF(0, 200));
    // Gives any movement left after the release time to run out, so the row tapped below stands
    // still.
    advance(2000);
    EXPECT_EQ(clicked, 0);
    EXPECT_GT(home->contactList()->scrollPosition(), 100);
    // Index 6 is contact 7, the first of the added ones, since the order begins 4, 1, 2, 3, 5, 6.
    ContactListEntry* below = home->contactList()->entries()[6];
    EXPECT_TRUE(below->visible()); // scrolled into view
    tap(below->nameLabel());
    EXPECT_EQ(clicked, 1);
}

// Follows the chain from the first show to the call, the decline, the popup and the stored status.
// The status may become 2 no earlier than the popup appears, so a start broken off before that
// still has its message to come.
TEST_F(ContainerPageTest, TheFirstStartPlaysItsMessageOnceAndStoresThatItDid) {
    addTutorial("popup_firststart", 0);
    addText("new_message_popup", "Du hast eine neue Nachricht.");
    start();
    ContainerPage* home = openHome();
    app->addPage("Settings");
    app->addPage("ContainerPage"); // a second show before the end rings no second call
    // 999 ms and then 1 ms pin the ring to exactly one second: no call may exist just before it.
    advance(999);
    EXPECT_EQ(app->activePhoneCall(), nullptr);
    advance(1);
    // The unknown caller rings; the player declines, and a second later the popup follows.
    auto* call = dynamic_cast<PhoneCall*>(app->activePhoneCall());
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->node().nodePayload.value("filename").toString(), "firstcall");
    call->hide();
    int waited = 0;
    // Polls in steps of 100 ms. The popup object may not exist yet, hence the null check first.
    // The limit of 5000 ms ends the loop if no popup comes, and the checks after it then fail.
    while ((app->popup() == nullptr || !app->popup()->visible()) && waited < 5000) {
        EXPECT_NE(value("SELECT status FROM tutorials WHERE kind = 'popup_firststart'"), "2");
        advance(100);
        waited += 100;
    }
    EXPECT_GE(waited, 1000);
    ASSERT_NE(app->popup(), nullptr);
    EXPECT_TRUE(app->popup()->visible());
    EXPECT_TRUE(app->popup()->label()->text().contains("Du hast eine neue Nachricht."));
    EXPECT_EQ(value("SELECT status FROM tutorials WHERE kind = 'popup_firststart'"), "2");
    app->hidePopup();
    // A popup queued twice by the two shows would turn up within these five seconds.
    advance(5000);
    EXPECT_FALSE(app->popup()->visible());
    (void)home;
}

// The starting icons come from the settings row in FrameStage: sound 1 and writingspeed "faster".
// A tap has to change the stored row without a save step and dim the icon chosen before.
TEST_F(ContainerPageTest, TheProfileRowsWriteTheChoicesAtOnce) {
    addTutorial("popup_firststart", 2);
    start();
    ContainerPage* home = openHome();
    home->showSubPage("media");
    advance(300);
    UserProfile* profile = home->userProfile();
    ASSERT_NE(profile, nullptr);
    ASSERT_EQ(profile->rows().size(), 6);
    UserProfileTogglebutton* sound = profile->rows()[0];
    UserProfileTogglebutton* speed = profile->rows()[4];
    EXPECT_DOUBLE_EQ(sound->iconImage("soundon")->alpha(), 1); // sound 1 in the row
    EXPECT_DOUBLE_EQ(sound->iconImage("soundoff")->alpha(), UserProfileTogglebutton::INACTIVE_ALPHA);
    EXPECT_DOUBLE_EQ(speed->iconImage("faster")->alpha(), 1);
    tap(sound->iconImage("soundoff"));
    tap(speed->iconImage("fastest"));
    settle();
    // Both columns are joined into one string, so sound 0 and writingspeed "fastest" read
    // "0fastest".
    EXPECT_EQ(value("SELECT sound || writingspeed FROM settings"), "0fastest");
    EXPECT_DOUBLE_EQ(sound->iconImage("soundon")->alpha(), UserProfileTogglebutton::INACTIVE_ALPHA);
}

// The frames of a page slide on the offscreen stage, each under 8 ms with the tweens moved on.
TEST_F(ContainerPageTest, SlidesKeepEveryFrameShort) {
    addTutorial("popup_firststart", 2);
    addContacts();
    start();
    ContainerPage* home = openHome();
    app->setSettingsPage(new Settings());
    // Index 0 puts the settings page beneath the home screen, so the page slide uncovers real
    // content instead of an empty stage.
    app->bottomLayer()->addChildAt(app->settingsPage(), 0);
    app->settingsPage()->show();
    // One full rendering before the timing starts, so whatever a first drawing has to set up is
    // not charged to the first measured frame.
    stage()->renderToImage();

    // The thread's own CPU time: what a frame costs, whatever else the machine is busy with.
    auto cpuMs = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    };
    auto frames = [&](qint64 ms) {
        double worst = 0;
        // Runs 32 ms past the given time, so the frames in which a slide ends and its page is
        // hidden are measured as well.
        for (qint64 t = 0; t < ms + 32; t += display::Stage::FRAME_MS) {
            const double begin = cpuMs();
            // The clock goes first, so that the frame sees the new time and its tweens have a step
            // to compute.
            timekeeping::Clock::instance().advance(display::Stage::FRAME_MS);
            stage()->advanceFrame();
            worst = std::max(worst, cpuMs() - begin);
        }
        return worst;
    };
    home->hide("left"); // 0.4 s over the page under it
    const double pageSlide = frames(400);
    // Calls that start a slide lie outside the measured stretch; the limit applies to the frames
    // that follow them.
    home->show();
    home->showSubPage("media"); // 0.2 s, both tab pages moving
    const double tabSlide = frames(200);
    std::printf("worst frame: page slide %.2f ms, tab slide %.2f ms\n", pageSlide, tabSlide);
    EXPECT_LT(pageSlide, 8);
    EXPECT_LT(tabSlide, 8);
}

// The 300 ms after a switch outlast the 200 ms tab slide, so the pictures show pages at rest.
TEST_F(ContainerPageTest, Screenshots) {
    addTutorial("popup_firststart", 2);
    addContacts();
    addText("new_contact_added", "Neuer Kontakt");
    shippedTexts({"new_contact_added"});
    start();
    ContainerPage* home = openHome();
    advance(100);
    screenshot("frame_container_chats");
    home->showSubPage("apps");
    advance(300);
    screenshot("frame_container_apps");
    home->showSubPage("media");
    advance(300);
    screenshot("frame_container_profile");
}

} // namespace
