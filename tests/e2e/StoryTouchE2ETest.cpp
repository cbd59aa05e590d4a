// Our whole story played by touch in each language, from fresh storage to the end page: the
// language page, the intro, the episode page, the contact list, every chat the story opens with
// its decisions, typed answers, calls, dial pad and codes, the minigame gate, and the phone's apps
// once. At fixed points the shown screen is checked for what a player would call broken and
// photographed under the build folder's test-output/. The choices are the flow test's (a random
// affordable option from the game's one random source, "Ablauftest" as the name, "12345" in code
// fields), made by touching what is shown, with the flow test off; the seed makes the run replay.
#include "InProcessGame.h"
#include "MinigameTouch.h"
#include "ScreenChecks.h"

#include "apps/AppTile.h"
#include "apps/Apps.h"
#include "apps/usermedia/Usermedia.h"
#include "chat/Chat.h"
#include "chat/ChatList.h"
#include "chat/Decision.h"
#include "chat/DecisionContainer.h"
#include "chat/DecisionList.h"
#include "contacts/CodeInput.h"
#include "contacts/ContactAdd.h"
#include "contacts/ContactCall.h"
#include "contacts/ContactList.h"
#include "contacts/ContactListEntry.h"
#include "contacts/MyNumberpad.h"
#include "contacts/PhoneCall.h"
#include "contacts/PhoneNumberpad.h"
#include "core/Config.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "entries/ChatEntry.h"
#include "entries/Picture.h"
#include "frame/BackButton.h"
#include "frame/ContactAddButton.h"
#include "frame/ContactCallButton.h"
#include "frame/ContainerPage.h"
#include "frame/Header.h"
#include "frame/LanguageChoice.h"
#include "frame/LanguageChoiceOption.h"
#include "frame/Popup.h"
#include "frame/Subheader.h"
#include "frame/SubheaderButton.h"
#include "media/PictureShow.h"
#include "media/VideoContainer.h"
#include "minigame/GamecategoriesModel.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"
#include "platform/ui/TextInput.h"
#include "story/ChatTypesModel.h"
#include "story/Node.h"
#include "story/NodesModel.h"
#include "story/PayloadValues.h"
#include "storyview/Episodeinfo.h"
#include "support/FindAll.h"
#include "support/QueueFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int SEED = 3;
// Game time the whole story may take, and the test's real time for it.
constexpr qint64 STORY_CLOCK_MS = 3 * 60 * 60 * 1000;
constexpr qint64 STORY_REAL_MS = 55 * 1000;
// A player's reading moment before a touch.
constexpr qint64 READ_MS = 400;
// The flow test's name for the player, typed where the story asks for one.
const QString PLAYER_NAME = QStringLiteral("Ablauftest");

QString screenshotPath(const QString& name) {
    QDir().mkpath(QStringLiteral(TEST_OUTPUT_DIR));
    return QStringLiteral(TEST_OUTPUT_DIR "/") + name;
}

class StoryTouchE2E : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        missing = std::make_unique<screenchecks::MissingTextures>();
        game = std::make_unique<InProcessGame>(storage.path());
        pages = std::make_unique<screenchecks::PageWatch>(game->app);
        game->onTap = [this] { pages->touched(); };
        // What the story opens by itself: a new day's page, the end page, the list after a chat's
        // closing fade; the chat after the minigame gate is allowed where the gate is played.
        pages->allowAlways(QString(), QStringLiteral("Episodeinfo"));
        pages->allowAlways(QString(), QStringLiteral("Reflinks"));
        pages->allowAlways(QStringLiteral("Chat"), QStringLiteral("ContainerPage"));
        // A chat type the story opens at once when its chapter starts (asked for as the chapter
        // begins, before its first node is open).
        pages->storyAsked = [this](const QString&, const QString& to) {
            auto* chat = dynamic_cast<Chat*>(app()->activePage());
            if (to != QLatin1String("Chat") || !chat || !Start::ready()) return false;
            // Read from the game's own model: the file may be held by a write of the same turn.
            const ChatType* type = Start::current().chatTypesModel().getTypeById(chat->chatTypeId());
            return type && type->value(QStringLiteral("show_immediately")).toInt() == 1;
        };
        Config::getInstance()->seed(SEED);
    }
    void TearDown() override {
        pages.reset();
        game.reset();
        missing.reset();
    }

    QString language() const { return QString::fromLatin1(GetParam()); }
    App* app() const { return game->app; }

    // A player's touch on what is shown, after a reading moment.
    void touch(display::DisplayObject* object, const char* what = "") {
        ASSERT_NE(object, nullptr) << what << ": " << where().toStdString();
        ASSERT_TRUE(object->isOnStage()) << what << ": " << where().toStdString();
        game->tap(object);
    }

    // Whether a finger on the object's middle lands on it (a closed popup may still count as
    // visible while what lies under it takes the touch).
    bool tappable(display::DisplayObject* object) const {
        const display::DisplayObject* hit =
            game->stage()->hitTestStage(object->getBounds(game->stage()).center());
        for (; hit; hit = hit->parent())
            if (hit == object) return true;
        return false;
    }

    // The screen checks and a screenshot, at a fixed point of the walk.
    void checkpoint(const QString& name) {
        game->run(READ_MS);
        if (keys.isEmpty()) {
            keys = screenchecks::textKeys(storage.path() + "/assets/db/" + Config::DB_NAME, language());
            keys.remove(PLAYER_NAME); // what the player typed is shown as typed
        }
        const QString shot = QStringLiteral("story_touch_%1_%2_%3.png")
                                 .arg(language())
                                 .arg(++points, 2, 10, QChar('0'))
                                 .arg(name);
        EXPECT_TRUE(game->stage()->saveScreenshot(screenshotPath(shot)));
        const std::string where = name.toStdString() + " (" + shot.toStdString() + ")";
        const QStringList textures = missing->take();
        EXPECT_TRUE(textures.isEmpty())
            << where << ": missing textures: " << textures.join(", ").toStdString();
        const QStringList raw = screenchecks::rawTextKeys(game->stage(), keys);
        EXPECT_TRUE(raw.isEmpty()) << where << ":\n" << raw.join('\n').toStdString();
        const QStringList cut = screenchecks::cutTexts(game->stage());
        EXPECT_TRUE(cut.isEmpty()) << where << ":\n" << cut.join('\n').toStdString();
        const QStringList unasked = pages->take();
        EXPECT_TRUE(unasked.isEmpty())
            << where << ": pages opened on their own: " << unasked.join(", ").toStdString();
        const QStringList locked = screenchecks::padlockedMedia(game->stage());
        EXPECT_TRUE(locked.isEmpty()) << where << ":\n" << locked.join('\n').toStdString();
    }

    void walkToTheContactList();
    // One thing the player does about what is shown; false when nothing waits for a touch.
    bool act();
    bool answerPopup();
    bool answerCall();
    bool dial();
    bool typeCode();
    bool answerChat(Chat* chat);
    bool goToTheWaitingChat();
    bool playTheGate();
    bool enterChapterCode();
    bool startTheDay();
    void visitTheApps();

    // Where the walk stands, for a failure's message.
    QString where() const {
        QStringList nodes;
        if (app()->nodesModel())
            for (const Node* n : app()->nodesModel()->getCurrentNodes())
                nodes << QStringLiteral("%1:%2@%3").arg(n->id).arg(n->typeName()).arg(n->chat_type_id);
        const QStringList trail = game->traced("page");
        QString more;
        if (Start* start = Start::ready()) {
            more = QStringLiteral(", chat %1, dial \"%2\", code \"%3\", gate %4")
                       .arg(shownChat() ? shownChat()->chatTypeId() : -1)
                       .arg(start->settingsModel().pendingCallNumber(),
                            start->settingsModel().getSetting(QStringLiteral("activationcode")).toString())
                       .arg(app()->gamecategoriesModel() && app()->gamecategoriesModel()->getActiveCategory()
                                ? "on"
                                : "off");
            QStringList last;
            for (const QStringList& row :
                 testsupport::readRows(storage.path() + "/assets/db/" + Config::DB_NAME,
                                       "SELECT id, type, status, chat_type_id FROM nodes WHERE status NOT IN "
                                       "('closed') ORDER BY sort DESC LIMIT 4"))
                last << row.join(':');
            more += ", last " + last.join(' ');
        }
        return QStringLiteral("page %1 (%2), current nodes [%3], popup %4, call %5, pages %6")
                   .arg(app()->activePageName(),
                        app()->activeContainerPage() ? app()->activeContainerPage()->currentSelection()
                                                     : QString(),
                        nodes.join(' '), app()->popup() && app()->popup()->visible() ? "shown" : "none",
                        callShown() ? "on" : "off", trail.mid(std::max(0, int(trail.size()) - 6)).join(' ')) +
               more;
    }
    bool callShown() const {
        auto* call = dynamic_cast<PhoneCall*>(app()->activePhoneCall());
        return call && call->visible() && call->isOnStage() && !call->isHungUp();
    }
    Chat* shownChat() const {
        auto* chat = dynamic_cast<Chat*>(app()->activePage());
        return chat && chat->visible() && app()->activePageName() == QLatin1String("Chat") ? chat : nullptr;
    }
    bool endPageShown() const {
        return app()->activePageName() == QLatin1String("Reflinks") && app()->activePage() &&
               app()->activePage()->visible();
    }

    QTemporaryDir storage;
    std::unique_ptr<screenchecks::MissingTextures> missing;
    std::unique_ptr<InProcessGame> game;
    std::unique_ptr<screenchecks::PageWatch> pages;
    QSet<QString> keys;
    int points = 0;
    QSet<QString> seen; // the kinds of fixed points already photographed
    bool appsVisited = false;
    bool gatePlayed = false;
    qint64 callConnectedAt = -1;
    QPointer<DecisionList> decided_; // the last list answered
    QSet<int> looked_;               // the pictures opened
    QSet<QString> codesEntered_;
    QList<QPointer<CodeInput>> answered_;
};

// The kind of a fixed point checked once per kind and place; later ones of the same kind are
// played without a stop.
#define FIRST_TIME(kind) (!seen.contains(kind) && (seen.insert(kind), true))

void StoryTouchE2E::walkToTheContactList() {
    ASSERT_TRUE(game->pump(
        [&] { return app()->activeLanguageChoice() && app()->activeLanguageChoice()->isOnStage(); }));
    game->run(600);
    checkpoint(QStringLiteral("language"));
    LanguageChoiceOption* tile = nullptr;
    for (LanguageChoiceOption* option : app()->activeLanguageChoice()->options())
        if (option->language == language()) tile = option;
    ASSERT_NE(tile, nullptr);
    touch(tile);
    game->run(500);
    touch(app()->activeLanguageChoice()->confirmButton());
    auto startButton = [&]() -> display::DisplayObject* {
        auto* intro = dynamic_cast<Episodeinfo*>(app()->activePage());
        return intro && intro->startButton() && intro->startButton()->visible() ? intro->startButton()
                                                                                : nullptr;
    };
    // The intro video of a new installation; a tap leaves it, as a player who has seen enough does.
    auto video = [&] { return testsupport::findFirstShown<VideoContainer>(app()); };
    ASSERT_TRUE(game->pump([&] { return startButton() != nullptr || video() != nullptr; }, 60000, 30000));
    if (video()) {
        game->run(1500);
        checkpoint(QStringLiteral("intro"));
        if (video()) touch(video(), "intro video");
    }
    ASSERT_TRUE(game->pump([&] { return startButton() != nullptr; }, 60000, 30000))
        << game->traced("page").join(' ').toStdString();
    game->run(1000);
    checkpoint(QStringLiteral("episode"));
    touch(startButton());
    ASSERT_TRUE(game->pump([&] { return app()->activePageName() == QLatin1String("ContainerPage"); }));
    game->run(1000);
    checkpoint(QStringLiteral("contacts"));
}

bool StoryTouchE2E::answerPopup() {
    SCOPED_TRACE("answerPopup");
    Popup* popup = app()->popup();
    if (!popup || !popup->visible() || !popup->isOnStage()) return false;
    display::Button* answer = nullptr;
    for (display::Button* b : {popup->confirmButton(), popup->infoButton()})
        if (!answer && b && screenchecks::shown(b) && tappable(b)) answer = b;
    if (!answer) return false;
    game->run(800); // the popup's opening; it may also close by itself meanwhile
    if (!popup->visible() || !screenchecks::shown(answer) || !tappable(answer)) return true;
    if (FIRST_TIME("popup")) checkpoint(QStringLiteral("popup"));
    auto* dialPage = dynamic_cast<ContactCall*>(app()->activePage());
    if (dialPage) checkpoint(QStringLiteral("popup_over_dial"));
    touch(answer, "popup answer");
    return true;
}

bool StoryTouchE2E::answerCall() {
    SCOPED_TRACE("answerCall");
    auto* call = dynamic_cast<PhoneCall*>(app()->activePhoneCall());
    if (!call || !call->visible() || call->isHungUp()) {
        callConnectedAt = -1;
        return false;
    }
    const qint64 now = timekeeping::Clock::instance().elapsed();
    if (!call->isConnected() && screenchecks::shown(call->acceptButton())) {
        game->run(1000);
        checkpoint(QStringLiteral("call"));
        touch(call->acceptButton());
        return true;
    }
    if (call->isConnected()) {
        if (callConnectedAt < 0) {
            callConnectedAt = now;
            game->run(1500);
            checkpoint(QStringLiteral("call_talking"));
            return true;
        }
        // The flow test hangs up soon after the recording starts; a player listens a little.
        if (now - callConnectedAt > 4000 && screenchecks::shown(call->hangupButton())) {
            touch(call->hangupButton());
            callConnectedAt = -1;
            return true;
        }
    }
    return false;
}

bool StoryTouchE2E::dial() {
    SCOPED_TRACE("dial");
    auto* page = dynamic_cast<ContactCall*>(app()->activePage());
    const QString number = Start::current().settingsModel().pendingCallNumber();
    if (page && app()->activePageName() == QLatin1String("ContactCall") && page->visible() &&
        !page->isHidden()) {
        if (callShown() || number.isEmpty() || !page->numpad()) {
            if (number.isEmpty() && page->backButton() && screenchecks::shown(page->backButton()) &&
                !callShown()) {
                touch(page->backButton());
                return true;
            }
            return false;
        }
        if (!number.startsWith(page->typedNumber())) {
            // A digit the player did not mean: the pad's delete key (its one plain sprite) takes it.
            display::DisplayObject* del = nullptr;
            for (display::DisplayObject* child : page->numpad()->children())
                if (typeid(*child) == typeid(display::Sprite)) del = child;
            ADD_FAILURE() << "the dial page shows \"" << page->typedNumber().toStdString()
                          << "\" the player never typed";
            touch(del, "dial delete");
            game->run(150);
            return true;
        }
        if (page->typedNumber() == number) {
            touch(page->numpad()->callKey());
            game->run(1000);
            return true;
        }
        game->run(600);
        checkpoint(QStringLiteral("dial"));
        for (QChar digit : number.mid(page->typedNumber().size())) {
            touch(page->numpad()->key(QString(digit)), "dial digit");
            game->run(150);
        }
        return true;
    }
    // The story asks for a number to be dialled: the phone button of the contact list.
    if (Chat* chat = shownChat(); chat && !number.isEmpty() && !callShown()) {
        game->run(1000);
        if (!chat->backBtn() || !screenchecks::shown(chat->backBtn())) return false;
        touch(chat->backBtn(), "chat back to dial");
        game->run(800);
        return true;
    }
    ContainerPage* home = app()->activeContainerPage();
    if (number.isEmpty() || !home || app()->activePage() != home || callShown()) return false;
    if (!home->contactCallButton() || !screenchecks::shown(home->contactCallButton())) return false;
    game->run(600);
    checkpoint(QStringLiteral("dial_prompt"));
    touch(home->contactCallButton(), "phone button");
    game->run(800);
    return true;
}

bool StoryTouchE2E::typeCode() {
    SCOPED_TRACE("typeCode");
    // The code overlay over the chat that asked for it; one answer each.
    auto* code = testsupport::findFirstShown<CodeInput>(app()->middleLayer());
    if (!code || !code->isReady() || !screenchecks::shown(code) || !shownChat() || answered_.contains(code))
        return false;
    answered_ << code;
    game->run(800);
    checkpoint(QStringLiteral("code"));
    if (MyNumberpad* pad = code->numpad(); pad && !code->isKeyboard()) {
        for (QChar digit : CodeInput::FLOWTEST_ANSWER) {
            touch(pad->key(QString(digit)));
            game->run(100);
        }
        touch(pad->key(QStringLiteral("confirm")));
    } else {
        touch(code->textField());
        code->textField()->insertText(CodeInput::FLOWTEST_ANSWER);
        touch(code->confirmButton());
    }
    game->run(500);
    return true;
}

bool StoryTouchE2E::answerChat(Chat* chat) {
    SCOPED_TRACE("answerChat");
    // A picture viewer opened over the chat: closed with its button once looked at.
    auto viewerClose = [&]() -> display::DisplayObject* {
        auto* viewer = testsupport::findFirstShown<PictureShow>(app()->middleLayer());
        return viewer && viewer->closeButton() && screenchecks::shown(viewer->closeButton())
                   ? viewer->closeButton()
                   : nullptr;
    };
    if (viewerClose()) {
        game->run(1000);
        if (!viewerClose()) return true;
        if (FIRST_TIME("picture")) checkpoint(QStringLiteral("picture"));
        touch(viewerClose(), "viewer close");
        return true;
    }
    DecisionContainer* bar = chat->decisionContainer();
    if (!bar) return false;
    // The name asked for: typed on the keyboard and sent.
    if (ui::TextInput* input = bar->textInput(); input && screenchecks::shown(input) &&
                                                 bar->confirmButton() &&
                                                 screenchecks::shown(bar->confirmButton())) {
        game->run(500);
        checkpoint(QStringLiteral("name"));
        touch(input, "name field");
        input->insertText(PLAYER_NAME);
        touch(bar->confirmButton(), "name send");
        game->run(500);
        return true;
    }
    DecisionList* list = bar->decisionList();
    if (list && !list->rows().isEmpty() && screenchecks::shown(bar)) {
        if (!bar->isListOpen()) {
            if (decided_ == list) return false;
            touch(bar->writeBg(), "decision bar"); // the bar, where it shows "choose an answer"
            game->run(600);
            return true;
        }
        if (decided_ == list) return false;
        checkpoint(QStringLiteral("decision"));
        // The flow test's choice: any option the player can pay for, each equally likely.
        const double held =
            Start::current().settingsModel().getSetting(QStringLiteral("currency")).toDouble();
        QList<Decision*> affordable;
        for (Decision* row : list->rows()) {
            const std::optional<double> price =
                story::numberOf(row->node().nodePayload.value(QLatin1StringView("bitcoins")));
            if (row->node().type != NodeType::Decision || !price || *price >= 0 || held >= -*price)
                affordable << row;
        }
        if (affordable.isEmpty()) affordable = list->rows();
        affordable.removeIf([](Decision* row) { return !screenchecks::shown(row); });
        if (affordable.isEmpty()) return false; // the list of an answered decision, closing
        decided_ = list;                        // before the touch: the answer may take the list away at once
        touch(affordable[Config::getInstance()->randomRange(0, int(affordable.size()) - 1)]);
        game->run(600);
        return true;
    }
    // A picture that holds the story until it is looked at.
    for (ChatEntry* entry : chat->chatContainer()->items()) {
        auto* picture = dynamic_cast<Picture*>(entry);
        if (picture && picture->node() && !looked_.contains(picture->node()->id) && picture->arrowShown() &&
            !picture->isClicked() && screenchecks::shown(picture)) {
            looked_.insert(picture->node()->id);
            chat->chatContainer()->scrollToEnd(false, 0);
            game->run(300);
            touch(picture, "picture");
            game->run(800);
            return true;
        }
    }
    return false;
}

bool StoryTouchE2E::goToTheWaitingChat() {
    SCOPED_TRACE("goToTheWaitingChat");
    const NodeList current = app()->nodesModel()->getCurrentNodes();
    if (current.isEmpty()) return false;
    const int waiting = current.first()->chat_type_id;
    if (Chat* chat = shownChat()) {
        if (chat->chatTypeId() == waiting) return false;
        game->run(1000);
        if (chat->backBtn() && screenchecks::shown(chat->backBtn())) {
            touch(chat->backBtn());
            game->run(600);
            return true;
        }
        return false;
    }
    ContainerPage* home = app()->activeContainerPage();
    if (!home || app()->activePage() != home || !home->visible() || callShown()) return false;
    if (home->currentSelection() != QLatin1String("chats")) {
        touch(home->subheader()->btnChats()->label());
        game->run(600);
        return true;
    }
    for (ContactListEntry* entry : home->contactList()->entries())
        if (entry->chatTypeId() == waiting && screenchecks::shown(entry)) {
            game->run(800);
            if (FIRST_TIME(QStringLiteral("contacts_%1").arg(waiting)))
                checkpoint(QStringLiteral("contacts"));
            touch(entry);
            game->run(1000);
            return true;
        }
    return false;
}

bool StoryTouchE2E::playTheGate() {
    SCOPED_TRACE("playTheGate");
    GamecategoriesModel& categories = *app()->gamecategoriesModel();
    if (!categories.getActiveCategory() || !app()->nodesModel()->getCurrentNodes().isEmpty()) return false;
    if (app()->activePage() != app()->activeContainerPage() && shownChat()) {
        touch(shownChat()->backBtn());
        game->run(800);
        return true;
    }
    for (int round = 0; round < 3 && categories.getActiveCategory(); ++round) {
        SCOPED_TRACE("minigame win " + std::to_string(round + 1));
        minigametouch::openALevel(*game);
        if (::testing::Test::HasFatalFailure()) return false;
        minigametouch::playToTheWin(*game, [&](int moves) {
            if (moves == 1 && round == 0) checkpoint(QStringLiteral("minigame"));
        });
        if (::testing::Test::HasFatalFailure()) return false;
        minigametouch::collectTheWin(
            *game, [] {},
            [&] {
                if (round == 0) checkpoint(QStringLiteral("minigame_win"));
            });
        if (::testing::Test::HasFatalFailure()) return false;
    }
    pages->allow(QStringLiteral("Chat")); // the gate's end opens the new chapter's chat
    gatePlayed = true;
    return true;
}

void StoryTouchE2E::visitTheApps() {
    ContainerPage* home = app()->activeContainerPage();
    ASSERT_NE(home, nullptr);
    touch(home->subheader()->btnApps()->label());
    ASSERT_TRUE(game->pump([&] { return home->apps() && home->apps()->visible(); }));
    game->run(800);
    checkpoint(QStringLiteral("apps"));
    for (const char* kind : {"minigames", "notes", "userprofile", "themes"}) {
        SCOPED_TRACE(kind);
        AppTile* tile = nullptr;
        for (AppTile* t : home->apps()->tiles())
            if (t->kind() == QLatin1String(kind)) tile = t;
        ASSERT_NE(tile, nullptr);
        touch(tile->buttonFrame());
        game->run(2500); // the pictures it needs are loaded first
        checkpoint(QStringLiteral("app_%1").arg(kind));
        touch(home->subheader()->btnApps()->label()); // the tab again closes the app
        game->run(800);
    }
    touch(home->subheader()->btnChats()->label());
    game->run(800);
}

bool StoryTouchE2E::enterChapterCode() {
    SCOPED_TRACE("enterChapterCode");
    const QString code =
        Start::current().settingsModel().getSetting(QStringLiteral("activationcode")).toString();
    auto* page = dynamic_cast<ContactAdd*>(app()->activePage());
    if (page && app()->activePageName() != QLatin1String("ContactAdd")) page = nullptr;
    if (page && !page->isChecking() && !app()->nodesModel()->getCurrentNodes().isEmpty()) {
        // The code opened its chapter: back to the contact list, where its chat waits.
        game->run(1000);
        touch(page->backButton(), "add-contact back");
        game->run(800);
        return true;
    }
    if (code.isEmpty() || codesEntered_.contains(code) || !app()->nodesModel()->getCurrentNodes().isEmpty() ||
        callShown())
        return false;
    if (page && page->visible()) {
        if (page->isChecking() || !page->numpad()) return false;
        if (page->typedText() != code) {
            game->run(600);
            checkpoint(QStringLiteral("contact_add"));
            for (QChar digit : code) {
                touch(page->numpad()->key(QString(digit)), "code digit");
                game->run(150);
            }
        }
        codesEntered_.insert(code);
        touch(page->numpad()->key(QStringLiteral("confirm")), "code confirm");
        game->run(1500);
        return true;
    }
    if (Chat* chat = shownChat()) {
        game->run(1000);
        if (chat->backBtn() && screenchecks::shown(chat->backBtn())) {
            touch(chat->backBtn(), "chat back");
            game->run(800);
            return true;
        }
        return false;
    }
    ContainerPage* home = app()->activeContainerPage();
    if (!home || app()->activePage() != home || !home->contactAddButton() ||
        !screenchecks::shown(home->contactAddButton()))
        return false;
    touch(home->contactAddButton(), "add contact");
    game->run(800);
    return true;
}

bool StoryTouchE2E::startTheDay() {
    auto startButton = [&]() -> display::DisplayObject* {
        auto* intro = dynamic_cast<Episodeinfo*>(app()->activePage());
        return intro && intro->startButton() && screenchecks::shown(intro->startButton())
                   ? intro->startButton()
                   : nullptr;
    };
    if (!startButton()) return false;
    game->run(1000);
    checkpoint(QStringLiteral("episode"));
    // A later day's start leads on to the chat where the day begins, by itself.
    if (points > 5) pages->allow(QStringLiteral("Chat"));
    touch(startButton(), "episode start");
    game->run(1000);
    return true;
}

bool StoryTouchE2E::act() {
    if (startTheDay()) return true;
    if (answerPopup() || answerCall() || typeCode() || dial()) return true;
    if (Chat* chat = shownChat(); chat && answerChat(chat)) return true;
    if (goToTheWaitingChat() || enterChapterCode()) return true;
    if (playTheGate()) {
        if (gatePlayed && !appsVisited) {
            game->run(3000);
            // The files app has the story's pictures by now.
            if (Chat* chat = shownChat()) {
                touch(chat->backBtn());
                game->run(800);
            }
            visitTheApps();
            appsVisited = true;
        }
        return true;
    }
    return false;
}

TEST_P(StoryTouchE2E, TheWholeStoryByTouchShowsNothingBroken) {
    QElapsedTimer real;
    real.start();
    ASSERT_NO_FATAL_FAILURE(walkToTheContactList());
    const qint64 startedAt = timekeeping::Clock::instance().elapsed();
    while (!endPageShown()) {
        ASSERT_LT(timekeeping::Clock::instance().elapsed() - startedAt, STORY_CLOCK_MS)
            << "the story did not end; " << where().toStdString();
        ASSERT_LT(real.elapsed(), STORY_REAL_MS) << "out of time; " << where().toStdString();
        if (act()) continue;
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        game->run(250);
    }
    if (!appsVisited) ADD_FAILURE() << "the apps were never visited";
    game->run(1500);
    checkpoint(QStringLiteral("end"));
    EXPECT_TRUE(game->traced("error").isEmpty()) << game->traced("error").join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, StoryTouchE2E, ::testing::Values("de", "en", "fr"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
