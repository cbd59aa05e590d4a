// Notes and links as the story hands them over: the toast at once for a known contact, the row
// stored and the cache read again newest first, and the announcement after it.
#include "ContactsStage.h"

#include "frame/Toast.h"

namespace {

// Adds nothing to the stage; it gives these tests a suite name of their own.
class NotesModelTest : public ContactsStage {};

TEST_F(NotesModelTest, ANoteShowsItsToastAndJoinsTheCacheNewestFirst) {
    addText("chattype_1", "Mara");
    addText("note_unlock_toast_desc", "Neue Notiz von %s");
    // The contact has to exist before the note arrives, or the toast would have no contact to
    // refer to.
    addContact(1, 1, "chattype_1", "mara");
    run("INSERT INTO notes (id, text_id, chat_type_id, filename) VALUES (1, 'old', 1, '')");
    start();
    int announced = 0;
    Start::current().notesModel().addEventListener(NotesModel::NEW_MEDIA,
                                                   [&](const display::Event&) { ++announced; });
    // Ids and counts come as strings here, as a story payload may carry them; the note is still
    // found under the numeric contact id 1.
    Start::current().notesModel().addNote(QJsonObject{{"text_id", "n2"},
                                                      {"chat_type_id", "1"},
                                                      {"filename", "pic"},
                                                      {"text_smiley", "icon_tick"},
                                                      {"text_smileycount", "2"}});
    // The toast comes before the row is stored.
    ASSERT_NE(app->toast(), nullptr);
    EXPECT_EQ(app->toast()->kind(), "note");
    // Storing and announcing wait for pending work to run, so the count stays 0 until settle() and
    // is 1 after it.
    EXPECT_EQ(announced, 0);
    settle();
    EXPECT_EQ(announced, 1);
    const DBRows notes = Start::current().notesModel().getNoteByChatTypeId(1);
    ASSERT_EQ(notes.size(), 2);
    // The row inserted before the start has moved to index 1.
    EXPECT_EQ(notes[0].value("text_id").toString(), "n2");
    EXPECT_EQ(notes[0].value("text_smileycount").toString(), "2");
    // The payload does not mention the read state, so a new note starts as unread.
    EXPECT_EQ(value("SELECT read FROM notes WHERE text_id = 'n2'"), "0");
}

TEST_F(NotesModelTest, ALinkForAnUnknownContactIsStoredWithoutAToast) {
    start();
    int announced = 0;
    Start::current().linksModel().addEventListener(LinksModel::NEW_MEDIA,
                                                   [&](const display::Event&) { ++announced; });
    // No contact 42 has been added; the link is stored under that id all the same.
    Start::current().linksModel().addLink(
        QVariantMap{{"text_id", "l1"}, {"chat_type_id", 42}, {"link_url", "https://example.org"}});
    // The toast object is there even without a message, so the test asks whether it holds a
    // contact and not whether it is null.
    EXPECT_FALSE(app->toast()->hasChatType());
    settle();
    EXPECT_EQ(announced, 1);
    ASSERT_EQ(Start::current().linksModel().getLinkByChatTypeId(42).size(), 1);
    EXPECT_EQ(Start::current().linksModel().links()[0].value("link_url").toString(), "https://example.org");
}

} // namespace
