// The dial page: typing on the keypad, dialling the pending number, the wrong numbers, the end of
// the dialled call (the pending call cleared, the chat opened, the story moved on once) and the
// flow test's own dial, and a dial still pending when the page goes.
#include "contacts/ContactCall.h"
#include "CallStage.h"

#include "contacts/PhoneCall.h"
#include "contacts/PhoneNumberpad.h"
#include "platform/display/Button.h"

class ContactCallTest : public CallStage {
protected:
    void SetUp() override {
        CallStage::SetUp();
        addContact(3, 1, "Mara", "mara");
        addChapter(20, 2, "", 0, 1, 3);
        addNode(
            50, 20, 3, "anruf",
            R"({"kind":"ausgehend","nummer":"012","name_anruf":"Mara","filename":"rueckruf","children":[51]})",
            "open", 5);
        addNode(51, 20, 3, "text", R"({"text_id":"after_call"})");
        addTutorial("first_call", 1);
    }

    ContactCall* openDialPage() {
        app->addPage("ContactCall");
        auto* page = dynamic_cast<ContactCall*>(app->activePage());
        settle();
        return page;
    }

    void type(ContactCall* page, const QString& digits) {
        for (QChar d : digits)
            tap(page->numpad()->key(QString(d)));
    }

    void dial(ContactCall* page) { page->numpad()->callKey()->dispatchEventWith(display::Button::TRIGGERED); }

    Node* node(int id) { return Start::current().nodesModel().getNodeById(id); }
};

TEST_F(ContactCallTest, ThePlayerDialsThePendingNumberAndTheStoryMovesOnOnceTheCallHasEnded) {
    shippedTexts({"first_call_tut"}); // the screenshots show what a player reads; the hint is checked by key
    startStory();
    Start::current().settingsModel().setSetting("activationcode_call", "012");
    int updates = 0;
    bool updateHadNumber = true;
    app->addEventListener(App::CONTACTCALL_UPDATE, [&](const display::Event& e) {
        ++updates;
        updateHadNumber = e.data.toMap().contains("nummer");
    });

    ContactCall* page = openDialPage();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->visible());
    EXPECT_EQ(page->calleeLine()->text(), "Mara (012)");
    // The first visit explains the page once.
    EXPECT_EQ(popupText(), "first_call_tut");
    EXPECT_EQ(Start::current().tutorialsModel().getStatusByKind("first_call"), 2);
    closePopup();

    type(page, "012");
    EXPECT_EQ(page->typedNumber(), "012");
    EXPECT_FALSE(page->promptLine()->visible());
    screenshot("contactcall_dialpad");

    dial(page);
    EXPECT_TRUE(page->numpad()->isLoading());
    EXPECT_FALSE(page->numpad()->callKey()->visible());
    advance(499);
    EXPECT_EQ(app->activePhoneCall(), nullptr);
    advance(1);
    auto* call = static_cast<PhoneCall*>(app->activePhoneCall());
    ASSERT_TRUE(call);
    EXPECT_EQ(call->node().id, 50);
    EXPECT_EQ(call->callerLine()->text(), "012");
    EXPECT_EQ(page->typedNumber(), "");
    EXPECT_TRUE(page->promptLine()->visible());
    EXPECT_FALSE(page->numpad()->isLoading());

    advance(400 + 2500); // faded in, then connected by itself
    EXPECT_TRUE(call->isConnected());
    screenshot("phonecall_outgoing");
    advance(10000 + 1100); // the recording, the hang-up and the fade
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(updateHadNumber);
    EXPECT_EQ(Start::current().settingsModel().getSettingString("activationcode_call"), "");
    EXPECT_EQ(app->activePageName(), "Chat");
    // No chat page held the call: the engine moved past it, once, and the chat page typed out
    // the message after it.
    EXPECT_EQ(node(50)->status, NodeStatus::Finished);
    EXPECT_EQ(node(51)->status, NodeStatus::Finished) << node(51)->statusName().toStdString();
    const int sortAfter = node(51)->sort;
    advance(20000);
    EXPECT_EQ(node(51)->sort, sortAfter);
}

TEST_F(ContactCallTest, WrongNumbersAnswerNotFoundAndStayTyped) {
    startStory();
    Start::current().settingsModel().setSetting("activationcode_call", "012");
    ContactCall* page = openDialPage();
    closePopup();
    for (const QString& wrong : {QStringLiteral("12"), QStringLiteral("0120"), QStringLiteral("")}) {
        while (!page->typedNumber().isEmpty())
            tap(page->numpad()->deleteKey());
        type(page, wrong);
        dial(page);
        advance(500);
        EXPECT_EQ(popupText(), "phonenumber_notfound") << wrong.toStdString();
        EXPECT_EQ(page->typedNumber(), wrong);
        EXPECT_EQ(app->activePhoneCall(), nullptr);
        EXPECT_FALSE(page->numpad()->isLoading());
        closePopup();
    }
    // Nothing stored: even the story's number does not connect.
    Start::current().settingsModel().setSetting("activationcode_call", "");
    while (!page->typedNumber().isEmpty())
        tap(page->numpad()->deleteKey());
    type(page, "012");
    dial(page);
    advance(500);
    EXPECT_EQ(popupText(), "phonenumber_notfound");
    EXPECT_EQ(app->activePhoneCall(), nullptr);
}

TEST_F(ContactCallTest, DeleteStarAndHash) {
    startStory();
    ContactCall* page = openDialPage();
    closePopup();
    tap(page->numpad()->deleteKey()); // on an empty number: nothing to take away
    EXPECT_EQ(page->typedNumber(), "");
    type(page, "47");
    tap(page->numpad()->key("star"));
    tap(page->numpad()->key("hash"));
    EXPECT_EQ(page->typedNumber(), "47");
    tap(page->numpad()->deleteKey());
    EXPECT_EQ(page->typedNumber(), "4");
    // A wrong number typed before is still there on the next visit.
    app->addPage("ContainerPage");
    advance(500);
    page = openDialPage();
    EXPECT_EQ(page->typedNumber(), "4");
}

TEST_F(ContactCallTest, TheFlowTestDialsTheStoredNumberByItself) {
    setFlowTest(true);
    startStory();
    Start::current().settingsModel().setSetting("activationcode_call", "012");
    ContactCall* page = openDialPage();
    closePopup();
    EXPECT_EQ(page->typedNumber(), "012");
    advance(50);
    auto* call = static_cast<PhoneCall*>(app->activePhoneCall());
    ASSERT_TRUE(call);
    advance(400); // faded in: the flow test accepts at once and hangs up 200 ms into the recording
    advance(200);
    EXPECT_TRUE(call->isHungUp());
    advance(1100);
    EXPECT_EQ(Start::current().settingsModel().getSettingString("activationcode_call"), "");
    EXPECT_EQ(node(50)->status, NodeStatus::Finished);
}

// Taken off the display (a reload) or destroyed: the delayed dial goes with the page.
class ContactCallLeaveTest : public ContactCallTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ContactCallLeaveTest, ADialStillPendingWhenThePageGoesStartsNoCall) {
    const bool destroyed = GetParam();
    startStory();
    Start::current().settingsModel().setSetting("activationcode_call", "012");
    ContactCall* page = openDialPage();
    ASSERT_TRUE(page);
    closePopup();
    type(page, "012");
    dial(page);
    advance(200);
    page->removeFromParent(destroyed);
    advance(1000);
    EXPECT_EQ(app->activePhoneCall(), nullptr);
    if (!destroyed) delete page;
}

INSTANTIATE_TEST_SUITE_P(Pages, ContactCallLeaveTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Destroyed" : "TakenOffTheDisplay";
                         });
