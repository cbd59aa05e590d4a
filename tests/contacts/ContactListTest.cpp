// The contact list on the offscreen stage: the order of its rows and the table's `sort`, the rows
// and badges as the story's messages arrive, new and removed contacts, and taps.
#include "ContactsStage.h"

#include "contacts/ChatBadge.h"
#include "contacts/ContactList.h"
#include "contacts/ContactListEntry.h"
#include "frame/ContainerPage.h"
#include "frame/NotificationWait.h"
#include "minigame/GamecategoriesModel.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"
#include "platform/ui/ScrollContainer.h"
#include "support/FindAll.h"

#include <QDateTime>

using testsupport::findAll;

namespace {

// Tests fill the tables with contacts, texts and nodes first, then call start(), then openList();
// changes made with run() after start() would not be in what the models have loaded. From then on
// a test drives the models, not the list, and reads the result back from the rows.
class ContactListTest : public ContactsStage {
protected:
    // Mara, Jonas and Elif loaded in that order with sort 5, 6, 7; Elif is active.
    void addThree() {
        // Each name is a text key and the contact refers to it by that key, so the rows show
        // "Mara" where the table holds chattype_1.
        addText("chattype_1", "Mara");
        addText("chattype_2", "Jonas");
        addText("chattype_3", "Elif");
        addContact(1, 5, "chattype_1", "mara");
        addContact(2, 6, "chattype_2", "jonas");
        addContact(3, 7, "chattype_3", "elif", 1, 1);
    }

    // Needs start() first, as it hangs the list on the app's bottom layer. The height is set
    // before show(), and settle() lets pending work finish so that callers can read rows at once.
    // The pointer is kept in `list`, which the helpers below read.
    ContactList* openList() {
        list = new ContactList();
        app->bottomLayer()->addChild(list);
        list->setMaxHeight(900);
        list->show();
        settle();
        return list;
    }

    // Reads the rows in the order of entries(), not by their position on the stage; a test that
    // cares about the layout has to compare y itself.
    QStringList names() const {
        QStringList out;
        for (ContactListEntry* row : list->entries())
            out << row->nameLabel()->text();
        return out;
    }

    // Gives the names of the rows with a visible badge. Every row is expected to have a badge
    // object, so a missing badge means a hidden one, not a null pointer.
    QStringList badges() const {
        QStringList out;
        for (ContactListEntry* row : list->entries())
            if (row->badge()->visible()) out << row->nameLabel()->text();
        return out;
    }

    // A node the story has just played for a contact; the chat page then announces the change.
    Node& arrive(int id, int chatTypeId, int sort, const QString& type, const QString& status,
                 const QJsonObject& payload, const QString& time = QStringLiteral("22:10")) {
        // Type and default type are set alike, and the node goes straight into the model without
        // touching the nodes table. The returned reference is the model's own node: a test can
        // change its status or payload in place and then call changed(). Each test is done with
        // one reference before it appends the next node.
        Node n;
        n.id = id;
        n.chat_type_id = chatTypeId;
        n.sort = sort;
        n.setType(type);
        n.setTypeDefault(type);
        n.setStatus(status);
        n.date_start = time;
        n.nodePayload = payload;
        Node& added = Start::current().nodesModel().appendNode(n);
        Start::current().nodesModel().dispatchEventWith(QStringLiteral("chatHasBeenChanged"), false,
                                                        QVariantMap{{"chat_type_id", chatTypeId}});
        return added;
    }

    // Writing to a node's fields announces nothing, so a test calls this after such an edit to
    // make the row read the node again.
    void changed(int chatTypeId) {
        Start::current().nodesModel().dispatchEventWith(QStringLiteral("chatHasBeenChanged"), false,
                                                        QVariantMap{{"chat_type_id", chatTypeId}});
    }

    // Finds a row by the name it shows and returns the first match, or null. Where several
    // contacts share a name, as in the message line cases, a row has to be found by chatTypeId()
    // instead.
    ContactListEntry* row(const QString& name) const {
        for (ContactListEntry* r : list->entries())
            if (r->nameLabel()->text() == name) return r;
        return nullptr;
    }

    // Null until openList() has run; names(), badges() and row() use it unchecked.
    ContactList* list = nullptr;
};

TEST_F(ContactListTest, TheActiveContactGoesOnTopAndTheOrderIsWrittenBack) {
    addThree();
    start();
    openList();
    EXPECT_EQ(names(), QStringList({"Elif", "Mara", "Jonas"}));
    // The sorts 5, 6, 7 are rewritten as places counted from 0: Elif (3) gets 0, Mara (1) gets 1,
    // Jonas (2) gets 2. The inner query orders by id so that the joined string has a fixed order.
    EXPECT_EQ(
        value("SELECT group_concat(id || '=' || sort) FROM (SELECT id, sort FROM chat_types ORDER BY id)"),
        "1=1,2=2,3=0");
    // Every row sits right below the one above it, the first 56 units into the list.
    const QList<ContactListEntry*> rows = list->entries();
    // names() only proves the order of the entries, so the positions are checked separately, each
    // from the height of the row above.
    EXPECT_DOUBLE_EQ(rows[0]->y(), ContactList::START_LIST_Y);
    EXPECT_DOUBLE_EQ(rows[1]->y(), rows[0]->y() + rows[0]->rowHeight());
    EXPECT_DOUBLE_EQ(rows[2]->y(), rows[1]->y() + rows[1]->rowHeight());
    EXPECT_EQ(badges(), QStringList({"Elif"}));
}

TEST_F(ContactListTest, RowsAndBadgesFollowTheMessagesAsTheyArrive) {
    addThree();
    addText("m1", "Bist du noch wach?");
    addText("m2", "Kein Licht im Flur.");
    addText("a1", "Ja, warum?");
    start();
    openList();
    ASSERT_NE(row("Mara"), nullptr);
    // With no node for her yet, Mara's message line reads new_contact_added; the same line returns
    // further down once all nodes are dropped.
    EXPECT_EQ(row("Mara")->messageLabel()->text(), "new_contact_added");

    // The story turns to Mara: she comes on top with the badge, Elif loses hers.
    Start::current().chatTypesModel().setTypeAvailable(1);
    settle();
    // Only the newly available contact jumps to the top; the others keep their order. So Elif
    // slides from 0 to 1 and Jonas stays at 2, which the table must show as well.
    EXPECT_EQ(names(), QStringList({"Mara", "Elif", "Jonas"}));
    EXPECT_EQ(badges(), QStringList({"Mara"}));
    EXPECT_EQ(
        value("SELECT group_concat(id || '=' || sort) FROM (SELECT id, sort FROM chat_types ORDER BY id)"),
        "1=0,2=2,3=1");

    // She types: the status word shows, nothing below it yet, the time stays.
    Node& first = arrive(11, 1, 1, "text", "writing", {{"text_id", "m1"}});
    EXPECT_EQ(row("Mara")->statusLabel()->text(), "writing");
    // The node already carries 22:10, but a row takes over a message's time only when the message
    // is finished.
    EXPECT_EQ(row("Mara")->timeLabel()->text(), "00:00");
    first.status = NodeStatus::Finished;
    changed(1);
    EXPECT_EQ(row("Mara")->statusLabel()->text(), "");
    EXPECT_EQ(row("Mara")->messageLabel()->text(), "Bist du noch wach?");
    EXPECT_EQ(row("Mara")->timeLabel()->text(), "22:10");

    // A second message being typed: the word beside the name, the last finished one below.
    Node& second = arrive(12, 1, 2, "text", "writing", {{"text_id", "m2"}}, "22:11");
    EXPECT_EQ(row("Mara")->statusLabel()->text(), "writing");
    // The row looks past the node still being written to the last finished one, so m1 stays until
    // m2 is finished.
    EXPECT_EQ(row("Mara")->messageLabel()->text(), "Bist du noch wach?");
    second.status = NodeStatus::Finished;
    changed(1);

    // She waits for the player's answer, and the answer shows with both ticks.
    Node& decision = arrive(13, 1, 3, "decision", "open", {{"text_id", "a1"}}, "22:12");
    EXPECT_EQ(row("Mara")->statusLabel()->text(), "waiting");
    // An open decision already has its text a1, yet the row must not show an answer the player has
    // not given. It keeps m2, without ticks, until the status is Chosen.
    EXPECT_EQ(row("Mara")->messageLabel()->text(), "Kein Licht im Flur.");
    EXPECT_FALSE(row("Mara")->ticksShown());
    decision.status = NodeStatus::Chosen;
    changed(1);
    EXPECT_EQ(row("Mara")->messageLabel()->text(), "Ja, warum?");
    EXPECT_TRUE(row("Mara")->ticksShown());
    EXPECT_DOUBLE_EQ(row("Mara")->messageLabel()->x(), 185);

    // The story goes back past the answer: the ticks go with it.
    Start::current().nodesModel().dropNodesFrom(0);
    // Dropping from index 0 empties the node list, and the event is sent by hand so that the row
    // notices. The references first, second and decision belong to dropped nodes and must not be
    // used from here on.
    changed(1);
    EXPECT_EQ(row("Mara")->messageLabel()->text(), "new_contact_added");
    EXPECT_FALSE(row("Mara")->ticksShown());
    EXPECT_EQ(row("Mara")->statusLabel()->text(), "");

    // Another contact's chat moves on: only that row changes, and nobody moves.
    arrive(21, 2, 4, "image", "finished", {{"type", "image"}});
    EXPECT_EQ(row("Jonas")->messageLabel()->text(), "Du hast ein Bild erhalten");
    // A message alone does not reorder the list or move the badge; in this test that happened only
    // through setTypeAvailable().
    EXPECT_EQ(names(), QStringList({"Mara", "Elif", "Jonas"}));
    EXPECT_EQ(badges(), QStringList({"Mara"}));
}

// One row of the table below: type and payload go into the arriving node, message and time are
// what the row must then show, and what names the case in a failure.
struct LatestCase {
    const char* what;
    QString type;
    QJsonObject payload;
    int secure;
    const char* message;
    const char* time;
};

TEST_F(ContactListTest, TheLatestNodeDecidesTheMessageLine) {
    const QList<LatestCase> cases = {
        {"picture", "image", {{"type", "image"}}, 0, "Du hast ein Bild erhalten", "21:00"},
        {"video", "image", {{"type", "video"}}, 0, "Du hast ein Video erhalten", "21:00"},
        {"file", "image", {{"type", "pdf"}}, 0, "Du hast eine Datei erhalten", "21:00"},
        {"secure chat", "text", {{"text_id", "m1"}}, 1, "securechat_desc", ""},
    };
    addText("m1", "Geheim");
    addText("chattype_1", "Mara");
    // Case i belongs to contact i + 1, and all contacts share one name key.
    for (int i = 0; i < cases.size(); ++i)
        addContact(i + 1, i, "chattype_1", "mara");
    // Id 4 is the contact of the fourth case, so this number has to follow if the cases are
    // reordered. It runs before start() so that the model loads the flag.
    run("UPDATE chat_types SET securechat = 1 WHERE id = 4");
    start();
    openList();
    for (int i = 0; i < cases.size(); ++i) {
        const LatestCase& c = cases[i];
        arrive(100 + i, i + 1, 10 + i, c.type, "finished", c.payload, "21:00");
        ContactListEntry* r = nullptr;
        // row("Mara") would return the first contact in every case, so the row is picked by its
        // id.
        for (ContactListEntry* e : list->entries())
            if (e->chatTypeId() == i + 1) r = e;
        ASSERT_NE(r, nullptr) << c.what;
        EXPECT_EQ(r->messageLabel()->text(), c.message) << c.what;
        // For the secure chat both the text "Geheim" and the time 21:00 must stay hidden: the row
        // shows securechat_desc and an empty time.
        EXPECT_EQ(r->timeLabel()->text(), c.time) << c.what;
    }
}

// A row shows a message's time in the one clock of the language, as the chat does: 12-hour in
// English, 24-hour otherwise; so does a new contact's row.
TEST_F(ContactListTest, TheRowsTimeIsInTheClockOfTheLanguage) {
    // An afternoon hour, where the two clocks read apart.
    timekeeping::Clock& clock = timekeeping::Clock::instance();
    const int hour = QDateTime::fromMSecsSinceEpoch(clock.now()).time().hour();
    // Moves the clock forward to hour 15, keeping the minutes. At 22 o'clock this adds (15 - 22 +
    // 24) % 24 = 17 hours, which lands on 15 the next day; at 15 it adds 0. Without the + 24 a
    // later hour would give a negative remainder and turn the clock back.
    clock.advance(qint64((15 - hour + 24) % 24) * 3600 * 1000);
    addText("m1", "Bist du wach?");
    addText("chattype_1", "Mara");
    addText("chattype_2", "Jonas");
    addContact(1, 1, "chattype_1", "mara");
    addContact(2, 2, "chattype_2", "jonas");
    start();
    for (const char* language : {"de", "en"}) {
        SCOPED_TRACE(language);
        const bool english = QLatin1String(language) == QLatin1String("en");
        Start::current().settingsModel().setSetting("language", QString::fromLatin1(language));
        openList();
        // The game's first message has no clock of its own until a chat shows it.
        const Node& first =
            arrive(english ? 2 : 1, 1, english ? 2 : 1, "text", "start", {{"text_id", "m1"}}, "-1");
        // The node's time is "-1", so the row has to take the hour from the clock: 15 in German,
        // 03 in English.
        const QString shown = row("Mara")->timeLabel()->text();
        EXPECT_EQ(shown.left(2), english ? "03" : "15") << shown.toStdString();
        // The hour alone would miss a difference in the minutes or the format, so the whole string
        // is compared with what the chat page's function returns.
        EXPECT_EQ(shown.toStdString(), Start::current().nodesModel().getChatEntryTime(first).toStdString())
            << "the chat shows another time";
        // Jonas has no node in either round, so his row covers the time of a new contact.
        const QString fresh = row("Jonas")->timeLabel()->text();
        EXPECT_EQ(fresh.left(2), english ? "03" : "15") << "new contact: " << fresh.toStdString();
        list->removeFromParent(true);
        list = nullptr;
        NodesModel& nodes = Start::current().nodesModel();
        // Drops only the last node, the one this round added, so that Mara starts the next
        // language without a message.
        nodes.dropNodesFrom(nodes.nodes().size() - 1);
    }
}

TEST_F(ContactListTest, SmileysFollowTheMessageByTheirCount) {
    addText("chattype_1", "Mara");
    addText("m1", "Gute Nacht");
    addContact(1, 1, "chattype_1", "mara");
    start();
    openList();
    // Smileys are told from the row's other images by their geometry alone, y 73 and width 36. If
    // the row's layout changes, these two numbers have to change too, or the count drops to 0.
    auto smileysOf = [&](ContactListEntry* r) {
        int n = 0;
        for (display::DisplayObject* child : r->children())
            if (auto* img = dynamic_cast<display::Image*>(child))
                if (img->y() == 73 && img->width() == 36) ++n;
        return n;
    };
    Node& n = arrive(1, 1, 1, "text", "finished",
                     {{"text_id", "m1"}, {"text_smiley", "icon_tick"}, {"text_smileycount", "3"}});
    EXPECT_EQ(smileysOf(list->entries()[0]), 3);
    // The details page's link rows show one smiley for an empty count; a list row shows none.
    n.nodePayload.insert("text_smileycount", "");
    changed(1);
    EXPECT_EQ(smileysOf(list->entries()[0]), 0); // no count: no smileys on a row
}

TEST_F(ContactListTest, NewRemovedAndResetContacts) {
    addThree();
    addContact(4, 8, "chattype_4", "nobody");
    // Contacts 4 and 5 both start unavailable and so have no row at first. They differ only in
    // chatlist_show, which decides whether becoming available brings a row.
    run("UPDATE chat_types SET is_available = 0 WHERE id = 4");
    addContact(5, 9, "chattype_5", "nobody");
    run("UPDATE chat_types SET is_available = 0, chatlist_show = 0 WHERE id = 5");
    addText("chattype_4", "Theo");
    addText("chattype_5", "Beobachter");
    start();
    openList();
    // An unlisted contact (an observation chat) gets no row; a listed one lands on top.
    Start::current().chatTypesModel().setTypeAvailable(5);
    EXPECT_EQ(names(), QStringList({"Elif", "Mara", "Jonas"}));
    Start::current().chatTypesModel().setTypeAvailable(4);
    EXPECT_EQ(names(), QStringList({"Theo", "Elif", "Mara", "Jonas"}));
    EXPECT_EQ(badges(), QStringList({"Theo"}));

    // The two removal events are sent directly, which tests the list's reaction without removing
    // anything from the model.
    Start::current().chatTypesModel().dispatchEventWith(QStringLiteral("chatTypesRemoved"), false,
                                                        QVariantMap{{"id", "x"}});
    EXPECT_EQ(list->entries().size(), 4); // no usable id: nothing
    Start::current().chatTypesModel().dispatchEventWith(QStringLiteral("chatTypesRemoved"), false,
                                                        QVariantMap{{"id", 1}});
    EXPECT_EQ(names(), QStringList({"Theo", "Elif", "Jonas"}));
    Start::current().chatTypesModel().dispatchEventWith(QStringLiteral("chatTypesReset"));
    EXPECT_TRUE(list->entries().isEmpty());
}

TEST_F(ContactListTest, AnActiveObservationChatOpensBySelfASecondAfterBuilding) {
    addThree();
    // Clears Elif's active flag before contact 9 is added, which leaves 9 as the only active
    // contact.
    run("UPDATE chat_types SET active = 0, online_status_list = 0");
    addContact(9, 1, "chattype_9", "nobody", 1, 1);
    run("UPDATE chat_types SET chatlist_show = 0 WHERE id = 9");
    start();
    openList();
    EXPECT_EQ(names(), QStringList({"Mara", "Jonas", "Elif"})); // no row for it, nobody moved
    QStringList pages;
    app->addEventListener(App::CHANGE_PAGE, [&](const display::Event&) { pages << app->activePageName(); });
    // 999 ms and then 1 more pin the delay to exactly 1000 ms; any advance() added before this
    // would eat into the wait.
    advance(999);
    EXPECT_TRUE(pages.isEmpty());
    advance(1);
    EXPECT_EQ(pages, QStringList({"Chat"}));
    list->reload(); // a reload does not look again
    advance(2000);
    EXPECT_EQ(pages.size(), 1);
}

TEST_F(ContactListTest, ATapSendsOneEventUntilTheListIsShownAgain) {
    addThree();
    start();
    openList();
    advance(20);
    QList<int> clicked;
    list->addEventListener(ContactList::LISTENTRY_CLICKED,
                           [&](const display::Event& e) { clicked << e.data.toMap().value("id").toInt(); });
    // The same row object is tapped again after hide() and show(), so the test also relies on the
    // list keeping its rows across them.
    ContactListEntry* mara = row("Mara");
    tap(mara);
    tap(mara);
    EXPECT_EQ(clicked, QList<int>({1}));
    list->hide();
    list->show();
    tap(mara);
    EXPECT_EQ(clicked, QList<int>({1, 1}));
}

// The story's "minigame" node opens its category: the wait banner comes at once, meets the screen's
// lower edge at the next show with the list running on 40 units under it, and goes with the
// resolve, the list taking back its height at once.
TEST_F(ContactListTest, TheWaitBannerFollowsTheCategoryAMinigameNodeOpens) {
    addThree();
    addText("stars_collecttocontinue", "Sammle %s Sterne, dann geht’s weiter.");
    addMessage(20, 3, 20, "", "22:00", "minigame");
    // The goal is set in the node's payload and not in the category's row, so the 4 in the banner
    // text must have come through the node.
    run("UPDATE nodes SET payload = '{\"gamecategory_id\":\"1\",\"goal\":\"4\"}' WHERE id = 20");
    run("INSERT INTO gamecategories (id, name, type) VALUES (1, 'a', 'stars')");
    start();
    openList();
    const double sy = Config::getInstance()->stageScaleY();
    // The lower edge of the list's visible part, measured afresh at each call; the value without a
    // banner is kept to compare with at the end.
    const auto listBottom = [this] {
        return list->listContainer()->y() + list->listContainer()->viewHeight();
    };
    const double fullBottom = listBottom();
    EXPECT_TRUE(findAll<NotificationWait>(list).isEmpty());

    // As the chat page plays the node.
    Node* minigame = Start::current().nodesModel().getNodeById(20);
    ASSERT_NE(minigame, nullptr);
    Start::current().gamecategoriesModel().activateCategory(minigame->id, minigame->nodePayload);
    QList<NotificationWait*> banners = findAll<NotificationWait>(list);
    ASSERT_EQ(banners.size(), 1);
    EXPECT_EQ(banners[0]->label()->text(), "Sammle 4 Sterne, dann geht’s weiter.");
    list->hide();
    list->show();
    // Both offsets scale with the stage height: the banner ends 22 units below the list's 900
    // limit, and the list ends 40 units below the banner's top, so the two overlap.
    EXPECT_DOUBLE_EQ(banners[0]->y() + banners[0]->getRealHeight(), list->maxHeight() + 22 * sy);
    EXPECT_DOUBLE_EQ(listBottom(), banners[0]->y() + 40 * sy);
    advance(500);
    screenshot(QStringLiteral("contacts_wait_banner"));
    // A second activation event builds no second banner.
    Start::current().gamecategoriesModel().dispatchEventWith(GamecategoriesModel::CATEGORY_ACTIVATED);
    EXPECT_EQ(findAll<NotificationWait>(list).size(), 1);

    ASSERT_TRUE(Start::current().gamecategoriesModel().resolveActiveCategory(true));
    EXPECT_TRUE(findAll<NotificationWait>(list).isEmpty());
    // No hide() and show() in between: unlike the banner's placing, the height must come back
    // without them.
    EXPECT_DOUBLE_EQ(listBottom(), fullBottom);
}

// The banner's one line fits the screen in each of our languages, for every kind of goal.
TEST_F(ContactListTest, TheWaitBannerTextFitsOnOneLineInEveryLanguage) {
    shippedTexts();
    run("INSERT INTO gamecategories (id, name, type, goal, active, unlocked) VALUES (1, 'a', 'stars', 1, 1, "
        "1)");
    start();
    // Points at the model's own row. The loop overwrites type and goal in it, and each new banner
    // builds its text from them.
    DBRow* category = Start::current().gamecategoriesModel().getCategoryById(1);
    ASSERT_NE(category, nullptr);
    const struct {
        const char* type;
        int goal;
    } goals[] = {{"stars", 1}, {"stars", 12}, {"pct", 100}};
    for (const char* language : {"de", "en", "fr"}) {
        Start::current().settingsModel().setSetting("language", QString::fromLatin1(language));
        bool loaded = false;
        Start::current().langModel().reloadEntries([&loaded] { loaded = true; });
        // The reload reports back through the callback, so settle() has to run before loaded is
        // checked; otherwise the banner could be measured in the previous language.
        settle();
        ASSERT_TRUE(loaded);
        for (const auto& g : goals) {
            category->insert("type", QString::fromLatin1(g.type));
            category->insert("goal", g.goal);
            auto* banner = app->bottomLayer()->addChild(new NotificationWait());
            const QString shown = banner->label()->text();
            // A bare key or an unfilled %s could be short enough to pass the width checks below,
            // so these are ruled out first.
            EXPECT_FALSE(shown.contains("collecttocontinue") || shown.contains("%s")) << shown.toStdString();
            EXPECT_EQ(banner->label()->numLines(), 1) << shown.toStdString();
            EXPECT_LE(banner->label()->textBounds().width(), Config::getInstance()->stageWidth() - 20)
                << shown.toStdString();
            banner->removeFromParent(true);
        }
    }
}

TEST_F(ContactListTest, ScreenshotOfTheHomeScreenList) {
    addTutorial("popup_firststart", 2);
    const char* const people[][3] = {
        {"Mara", "mara", "Bist du noch wach? Im Treppenhaus brennt wieder kein Licht."},
        {"Jonas", "placeholder", "Ich hab's auch gehört. Bleib, wo du bist."},
        {"Elif", "placeholder", "Die Tür war von innen verriegelt."},
        {"Theo", "placeholder", "Ruf mich an, sobald du kannst."}};
    addText("Chat", "Chat");
    addText("header_subtitle_chat", "Deine Kontakte");
    addText("CHATS", "CHATS");
    addText("APPS", "APPS");
    addText("PROFIL", "PROFIL");
    for (int i = 0; i < 4; ++i) {
        // key and text are named variables because constData() points into them and they must
        // outlive the calls below.
        const QByteArray key = "chattype_" + QByteArray::number(i + 1);
        const QByteArray text = "text_" + QByteArray::number(i + 1);
        addText(key.constData(), people[i][0]);
        addText(text.constData(), people[i][2]);
        addContact(i + 1, i + 1, key.constData(), people[i][1], i == 0, i == 0);
        // The times run backwards from 23:49 for Mara to 23:46 for Theo, so the top row is also
        // the latest.
        addMessage(100 + i, i + 1, 10 + i, text.constData(),
                   QByteArray("23:4" + QByteArray::number(9 - i)).constData());
    }
    start();
    // The app builds its own list inside the home page here, so `list` stays null and the helpers
    // that read it cannot be used in this test.
    app->addPage(QStringLiteral("ContainerPage"));
    advance(2000);
    ContainerPage* home = app->activeContainerPage();
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(home->contactList()->entries().size(), 4);
    EXPECT_TRUE(home->contactList()->entries()[0]->badge()->visible());
    screenshot(QStringLiteral("contacts_list"));
}

} // namespace
