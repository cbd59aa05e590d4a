// The add-contact page: what each code length means, the story's contact codes and their three
// answers, the hidden test codes, one check per confirm, and the pending code it shows.
#include "contacts/ContactAdd.h"
#include "CallStage.h"
#include "apps/AblauftestPanel.h"

#include "contacts/MyNumberpad.h"
#include "frame/BackButton.h"
#include "frame/HitArea.h"
#include "support/FakeGameServer.h"

namespace {
// A stand-in for the flow-test panel, which the phone apps provide.
class PanelStub : public HitArea, public AblauftestPanel {
public:
    QString status() const override { return QStringLiteral("stopped"); }
};
} // namespace

class ContactAddTest : public CallStage {
protected:
    void SetUp() override {
        CallStage::SetUp();
        addContact(4, 1, "Jonas", "jonas");
        addContact(5, 2, "Gruppe", "gruppe");
        run("UPDATE chat_types SET is_groupchat = 1 WHERE id = 5");
        // Pending and not started; pending and started; a code used long ago.
        addChapter(30, 3, "4711", 1, 0, 4);
        addChapter(40, 4, "123456", 1, 1, 4);
        addChapter(50, 5, "2024", 0, 0, 4);
        addNode(300, 30, 4, "text", R"({"is_chapterstart":1,"text_id":"hallo"})");
        addTutorial("first_chatcode", 1);
    }

    ContactAdd* openPage() {
        app->addPage("ContactAdd");
        auto* page = dynamic_cast<ContactAdd*>(app->activePage());
        advance(600); // the pad has slid in
        return page;
    }

    void type(ContactAdd* page, const QString& digits) {
        for (QChar d : digits)
            tap(page->numpad()->key(QString(d)));
    }
    void confirm(ContactAdd* page) { tap(page->numpad()->key("confirm")); }
    void clear(ContactAdd* page) {
        while (!page->typedText().isEmpty())
            tap(page->numpad()->key("x"));
    }

    Chapter* chapter(int sort) { return Start::current().chaptersModel().getChapterBySort(sort); }
};

TEST_F(ContactAddTest, ThePageShowsThePendingCodeAndItsContact) {
    shippedTexts(); // the screenshot shows what a player reads
    startStory();
    ContactAdd* page = openPage();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->nameLine()->visible());
    EXPECT_EQ(page->nameLine()->text(), "Jonas");
    EXPECT_EQ(page->codeLine()->text(), "4711");
    EXPECT_TRUE(page->promptLine()->visible());
    // Opening the page takes the hint back to 0, so the next code points here again.
    EXPECT_EQ(Start::current().tutorialsModel().getStatusByKind("first_chatcode"), 0);
    EXPECT_LT(page->numpad()->y() + page->numpad()->height(), stage()->stageHeight());
    type(page, "47");
    screenshot("contactadd_pad");
}

TEST_F(ContactAddTest, AGroupsCodeNamesTheMemberWhoseArrivalItTells) {
    addChapter(25, 9, "555", 1, 0, 5);
    addNode(250, 25, 5, "textstatus", R"({"chat_type_id":4,"status_type":"addgroupmember"})");
    startStory();
    ContactAdd* page = openPage();
    EXPECT_EQ(page->nameLine()->text(), "Jonas (Gruppe)");
    EXPECT_EQ(page->codeLine()->text(), "555");
}

TEST_F(ContactAddTest, EachCodeGetsItsAnswer) {
    startStory();
    ContactAdd* page = openPage();
    const struct {
        const char* code;
        qint64 wait; // until the answer
        const char* popup;
        bool emptied;
    } cases[] = {
        {"999", 2500, "code_notfound", false},        // no chapter has it
        {"2024", 2500, "code_notfound", false},       // a chapter's, but not pending
        {"123456", 2500, "code_alreadyadded", false}, // pending, chapter already running
        {"4711", 2500, "code_success_contact", true}, // pending: the chapter starts
        {"4711", 2500, "code_notfound", false},       // used: no longer pending
        {"", 2500, "code_notfound", false},           // nothing typed
        {"12345", 0, "code_notfound", false},         // five digits: a theme code, never a chapter
        {"1234567", 0, "code_notfound", false},       // seven digits mean nothing
        {"12345678901", 0, "code_notfound", false},   // nor do ten and more
        {"12345678", 0, "code_notfound", false},      // eight: no such test code
    };
    for (const auto& c : cases) {
        clear(page);
        type(page, c.code);
        confirm(page);
        if (c.wait > 0) {
            EXPECT_TRUE(page->isChecking()) << c.code;
            EXPECT_TRUE(page->numpad()->isLoading()) << c.code;
            advance(c.wait - 1);
            EXPECT_EQ(popupText(), "") << c.code;
            advance(1);
        }
        EXPECT_EQ(popupText(), c.popup) << c.code;
        EXPECT_EQ(page->typedText(), c.emptied ? QString() : QString::fromUtf8(c.code)) << c.code;
        EXPECT_FALSE(page->isChecking()) << c.code;
        EXPECT_FALSE(page->numpad()->isLoading()) << c.code;
        closePopup();
    }
    // The success started the chapter and used its code up, in memory and in the table.
    EXPECT_EQ(chapter(30)->activationcode_active, 0);
    EXPECT_EQ(value("SELECT activationcode_active FROM chapters WHERE sort = 30"), "0");
    advance(1000);
    EXPECT_TRUE(Start::current().nodesModel().getNodeById(300)->isCurrent())
        << Start::current().nodesModel().getNodeById(300)->statusName().toStdString();
    // The chapter that was running and the unused code changed nothing.
    EXPECT_EQ(chapter(40)->activationcode_active, 1);
    EXPECT_EQ(chapter(50)->is_active, 0);
}

TEST_F(ContactAddTest, AConfirmWhileTheCheckIsPendingIsNotASecondCode) {
    startStory();
    ContactAdd* page = openPage();
    type(page, "47");
    confirm(page);
    // The confirm key is hidden while waiting; a confirm that still arrives is ignored.
    page->onNumpadClicked("confirm", "");
    page->onNumpadClicked("confirm", "");
    type(page, "11"); // digits typed during the wait are part of the code
    advance(2500);
    EXPECT_EQ(popupText(), "code_success_contact");
    closePopup();
    advance(10000);
    EXPECT_EQ(popupText(), ""); // no second answer
    EXPECT_EQ(chapter(30)->activationcode_active, 0);
}

TEST_F(ContactAddTest, TheHiddenTestCodes) {
    App::ablauftestFactory() = []() -> display::DisplayObject* { return new PanelStub(); };
    startStory();
    ContactAdd* page = openPage();

    type(page, ContactAdd::CODE_ABLAUFTEST);
    confirm(page);
    ASSERT_TRUE(app->ablauftestPanel());
    EXPECT_EQ(app->ablauftestPanel()->parent(), app->topLayer());
    EXPECT_EQ(page->typedText(), "");
    EXPECT_FALSE(page->numpad()->isLoading());
    type(page, ContactAdd::CODE_ABLAUFTEST);
    confirm(page);
    EXPECT_TRUE(!app->ablauftestPanel() ||
                app->ablauftestPanel()->parent() != app->topLayer()); // the second time takes it away

    const qint64 skipBefore = Start::current().settingsModel().getSettingInt("skip_delays");
    type(page, ContactAdd::CODE_SKIPDELAYS);
    confirm(page);
    EXPECT_NE(Start::current().settingsModel().getSettingInt("skip_delays"), skipBefore);
    EXPECT_EQ(page->typedText(), "");

    type(page, ContactAdd::CODE_RENDERSTATS);
    confirm(page);
    ASSERT_TRUE(ContactAdd::renderStats());
    type(page, ContactAdd::CODE_RENDERSTATS);
    confirm(page);
    settle();
    EXPECT_EQ(ContactAdd::renderStats(), nullptr);

    type(page, ContactAdd::CODE_BGLOADRESET);
    confirm(page);
    EXPECT_EQ(page->typedText(), "");
    EXPECT_EQ(popupText(), "");
    App::ablauftestFactory() = nullptr;
}

TEST_F(ContactAddTest, BackLeavesForTheContainerPageAndAVisitStartsEmpty) {
    startStory();
    ContactAdd* page = openPage();
    type(page, "99");
    page->backButton()->dispatchEventWith(BackButton::BACK_CLICKED);
    EXPECT_EQ(app->activePageName(), "ContainerPage");
    advance(500);
    EXPECT_FALSE(page->visible());
    EXPECT_EQ(page->numpad()->y(), stage()->stageHeight()); // parked again
    page = openPage();
    EXPECT_EQ(page->typedText(), "");
    EXPECT_TRUE(page->promptLine()->visible());
}

// Nine digits go to the game server; without an answer the code matches nothing and the pad is
// free again. (The server's answers themselves are the chapters' tests.)
TEST_F(ContactAddTest, ASkipCodeThatNoServerConfirmsMatchesNothing) {
    Config::getInstance()->setUrl(QString());
    startStory();
    ContactAdd* page = openPage();
    type(page, "123456789");
    confirm(page);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        timekeeping::Clock::instance().advance(10);
        return !page->isChecking();
    }));
    EXPECT_EQ(popupText(), "code_notfound");
    EXPECT_EQ(page->typedText(), "123456789");
    EXPECT_FALSE(page->numpad()->isLoading());
}
