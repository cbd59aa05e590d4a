// The diary notes: adding, the first note's hint, marking read, and the column check that keeps
// a caller's attribute name from changing the statement.
#include "PhoneAppsStage.h"

#include <vector>

namespace {

// Drives the diary notes model through a started app and compares what it leaves in three places:
// its own list, the database rows and the events it sends. The fixture counts REINIT events and
// collects the ids that READ events carry. Each change is followed by a settle before anything is
// compared.
class DiarynotesModelTest : public PhoneAppsStage {
protected:
    void SetUp() override {
        PhoneAppsStage::SetUp();
        addTutorial("first_diarynote", 0);
        start();
        model = app->diarynotesModel();
        // The listeners are added after start(), so only events from the test's own calls are
        // counted.
        model->addEventListener(DiarynotesModel::REINIT, [this](const display::Event&) { ++reinits; });
        model->addEventListener(DiarynotesModel::READ, [this](const display::Event& e) {
            readIds.append(e.data.toMap().value("id").toInt());
        });
    }
    DiarynotesModel* model = nullptr;
    int reinits = 0;
    QList<int> readIds;
};

TEST_F(DiarynotesModelTest, NotesStandInTheOrderAddedAndOnlyTheFirstStartsTheHint) {
    EXPECT_EQ(model->getUnreadMsg(), 0);
    EXPECT_TRUE(model->diarynotes().isEmpty());
    model->insertEntry("h1", "Mara's note", 1);
    model->insertEntry("h2", "t2", 1);
    model->insertEntry("h2", "t2", 1); // the same twice: two notes
    settle();
    // One REINIT for each insert, the repeated note included.
    EXPECT_EQ(reinits, 3);
    ASSERT_EQ(model->diarynotes().size(), 3);
    EXPECT_EQ(model->diarynotes()[0].value("text").toString(), "Mara's note") << "an apostrophe is kept";
    EXPECT_EQ(model->diarynotes()[1].value("headline").toString(), "h2");
    EXPECT_EQ(model->getUnreadMsg(), 3);
    EXPECT_EQ(value("SELECT status FROM tutorials WHERE kind = 'first_diarynote'"), "1");

    // A later note leaves a hint that was already taken further alone.
    run("UPDATE tutorials SET status = 2");
    // The SQL above changes only the table, so the model's entry is set to the same status by hand
    // to keep the two in step.
    app->tutorialsModel()->getTutorialByKind("first_diarynote")->status = 2;
    model->insertEntry("h3", "t3", 1);
    settle();
    EXPECT_EQ(value("SELECT status FROM tutorials WHERE kind = 'first_diarynote'"), "2");
}

TEST_F(DiarynotesModelTest, OnlyTheTablesOwnColumnsCanBeSet) {
    model->insertEntry("h", "t", 1);
    settle();
    const int id = model->diarynotes()[0].value("id").toInt();
    struct Case {
        const char* attribute;
        bool written;
    };
    // Only the exact name "read" is accepted. Pasted into a SET clause, "read = 1, headline" would
    // mark the note read as a side effect, and "id" is a real column that is refused all the same.
    const Case cases[] = {
        {"read", true},
        {"read = 1, headline", false},
        {"read = 1; DROP TABLE diarynotes; --", false},
        {"id", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // Without this reset, the 1 written by the first case would still stand and look like a
        // write by the refused ones.
        run("UPDATE diarynotes SET read = 0");
        readIds.clear();
        model->updateEntry(id, QString::fromLatin1(c.attribute), 1);
        settle();
        EXPECT_EQ(value("SELECT read FROM diarynotes WHERE id = ?", {id}), c.written ? "1" : "0")
            << c.attribute;
        // Compared as a std::vector: Qt 6.4 compares two empty QLists with memcmp on null
        // pointers, which the undefined-behaviour sanitizer stops.
        EXPECT_EQ(std::vector<int>(readIds.begin(), readIds.end()),
                  c.written ? std::vector<int>{id} : std::vector<int>{})
            << c.attribute;
    }
    // The note's row is still there, so the DROP TABLE text never ran as a statement.
    EXPECT_EQ(value("SELECT count(*) FROM diarynotes"), "1");
}

TEST_F(DiarynotesModelTest, MarkingAReadNoteAgainStillReports) {
    // The fourth argument puts the note in as already read.
    model->insertEntry("h", "t", 1, 1);
    settle();
    const int id = model->diarynotes()[0].value("id").toInt();
    model->updateEntry(id, "read", 1);
    settle();
    // The event comes although the stored value stays 1.
    EXPECT_EQ(readIds, QList<int>{id});
    EXPECT_EQ(model->getUnreadMsg(), 0);
}

TEST_F(DiarynotesModelTest, TheStorysDiaryNodesAddTheirNotes) {
    useShippedStory();
    playDiaryNotes();
    ASSERT_EQ(model->diarynotes().size(), 2) << "one note on each day";
    EXPECT_EQ(model->diarynotes()[0].value("headline").toString(), "diary_1_head");
    EXPECT_EQ(model->diarynotes()[1].value("text").toString(), "diary_2_text");
}

} // namespace
