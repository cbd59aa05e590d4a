// Name recordings: which recording speaks a player's name, by exact entries of a comma list.
#include "../data/LocalDataDb.h"

#include "core/Start.h"
#include "data/SettingsModel.h"
#include "platform/device/Storage.h"
#include "story/UsernamesoundsModel.h"
#include "support/FakeGameServer.h"
#include "support/GameStage.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Checks the lookup of names against database rows, then the fetching of recordings against a fake
// server and a temporary storage folder. The lookups use a model alone, except for the player's
// own name, which needs the settings of a complete start. In the fetch tests fetch() collects the
// path each callback gets in answers, and waitFor() waits until enough have come. An empty path
// there means that no recording was had.
TEST(UsernamesoundsModelTest, ExactEntriesOfTheFirstRowThatHoldsTheName) {
    LocalDataDb db;
    // Rows the table may already hold are cleared, so only the five below can match.
    db.run("DELETE FROM usernamesounds");
    db.run("INSERT INTO usernamesounds (id, filename, usernames) VALUES (1, 'a', 'lea,ben, tom'), "
           "(2, 'b', 'ben'), (3, 'c', NULL), (4, 'd', 'x,,y'), (5, 'e', 'Max')");
    UsernamesoundsModel model;
    int inits = 0;
    model.addEventListener(MainModel::INIT, [&](const display::Event&) { ++inits; });
    LocalDataDb::settle();
    EXPECT_EQ(inits, 1);
    // Entries are split at commas and compared unchanged: " tom" matches with its blank while
    // "tom" does not, and "max" is not "Max". "ben" stands in rows 1 and 2 and gets the first. The
    // empty name matches the gap in 'x,,y' of row 4; the NULL list of row 3 comes earlier but
    // holds no entry.
    const QList<QPair<QString, QString>> cases{
        {"ben", "a"},       {"lea", "a"}, {"tom", QString()}, {" tom", "a"},         {"", "d"},
        {"max", QString()}, {"Max", "e"}, {"y", "d"},         {"nobody", QString()},
    };
    for (const auto& [name, file] : cases) {
        EXPECT_EQ(model.getFilenameByUsername(name), file) << name.toStdString();
        // QString's == takes a null and an empty string as equal, so only isNull() tells "no
        // match" from an empty file name.
        EXPECT_EQ(model.getFilenameByUsername(name).isNull(), file.isNull()) << name.toStdString();
    }
    EXPECT_EQ(UsernamesoundsModel::recordingPath("usernameaudios2", "a"), "usernameaudios2/a.mp3");
}

// The player's name is the start's setting: a complete start with that settings row.
class UsernamesoundsPlayerTest : public testsupport::GameStage {
protected:
    // The leading blank, the accent and the two inner blanks must all be gone before the name can
    // equal the entry 'lea-marie'.
    UsernamesoundsPlayerTest()
        : GameStage(
              Options::ownRows("INSERT INTO settings (language, username) VALUES ('de', ' Léa  Marie')")) {}
};

TEST_F(UsernamesoundsPlayerTest, ThePlayersNameIsLookedUpAsItsSlug) {
    run("INSERT INTO usernamesounds (id, filename, usernames) VALUES (1, 'lea_rec', 'lea-marie')");
    start();
    UsernamesoundsModel& model = Start::current().usernamesoundsModel();
    EXPECT_EQ(model.getFilenameForPlayer(), "lea_rec");
    // The name changes after the model has loaded and the next lookup follows it, so the setting
    // is read at each call.
    Start::current().settingsModel().setSetting("username", "Unbekannt", false);
    EXPECT_TRUE(model.getFilenameForPlayer().isNull());
}

TEST(UsernamesoundsModelTest, AFailedLoadFindsNoRecording) {
    LocalDataDb db;
    db.run("ALTER TABLE usernamesounds RENAME TO usernamesounds_gone");
    UsernamesoundsModel model;
    int inits = 0;
    model.addEventListener(MainModel::INIT, [&](const display::Event&) { ++inits; });
    LocalDataDb::settle();
    db.run("ALTER TABLE usernamesounds_gone RENAME TO usernamesounds");
    EXPECT_EQ(inits, 1);
    // The empty name could match an empty entry, so it is the one to ask for: without rows even
    // that must give null.
    EXPECT_TRUE(model.getFilenameByUsername("").isNull());
}

// Fetching a recording from the fake server into a temporary storage folder.
class RecordingFetchTest : public ::testing::Test {
protected:
    // Storage folder and server address are shared by the whole program, so the old values are
    // kept for TearDown.
    void SetUp() override {
        previousStorage = device::Storage::applicationStorage();
        device::Storage::setApplicationStorage(storage.path());
        previousUrl = Config::getInstance()->url();
        Config::getInstance()->setUrl(server.baseUrl());
        model = std::make_unique<UsernamesoundsModel>();
        LocalDataDb::settle();
    }
    void TearDown() override {
        // The model goes first, while answers still exists: members are destroyed in reverse
        // order, so left to the destructor the model would outlive answers, and a fetch dropped
        // with it would write into a dead list.
        model.reset();
        Config::getInstance()->setUrl(previousUrl);
        device::Storage::setApplicationStorage(previousStorage);
    }
    // Starts a fetch; the answers land in `answers`.
    void fetch(const QString& folder, const QString& name) {
        model->fetchRecording(folder, name, [this](const QString& path) { answers << path; });
    }
    // True as soon as n answers are there. More than n also pass, so the tests compare the whole
    // list or its size afterwards.
    bool waitFor(int n) {
        return testsupport::waitUntil([&] { return answers.size() >= n; });
    }

    LocalDataDb db;
    QTemporaryDir storage;
    testsupport::FakeGameServer server{QString()};
    std::unique_ptr<UsernamesoundsModel> model;
    QStringList answers;
    QString previousStorage, previousUrl;
};

TEST_F(RecordingFetchTest, ARecordingIsFetchedOnceAndThenTakenFromStorage) {
    server.setReply("usernameaudios/lea_rec.mp3", testsupport::FakeReply::rawBody("ID3 spoken name"));
    fetch(UsernamesoundsModel::FOLDER_VOICE, "lea_rec");
    EXPECT_TRUE(answers.isEmpty()) << "never inside the call";
    ASSERT_TRUE(waitFor(1));
    const QString expected = storage.path() + "/usernameaudios/lea_rec.mp3";
    EXPECT_EQ(answers, QStringList{expected});
    QFile file(expected);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "ID3 spoken name");

    fetch(UsernamesoundsModel::FOLDER_VOICE, "lea_rec");
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(answers.last(), expected);
    // One request for two fetches: the second answer came from the stored file.
    EXPECT_EQ(server.count("usernameaudios/lea_rec.mp3"), 1);
}

TEST_F(RecordingFetchTest, EveryFailureAnswersOnceWithNothing) {
    server.setReply("usernameaudios2/gone.mp3", testsupport::FakeReply::rawBody("missing").withStatus(404));
    server.setReply("usernameaudios2/cut.mp3", testsupport::FakeReply::closed());
    // The first two reach the server and fail there, one by a 404 and one by a closed connection.
    // The other six must be refused beforehand: names that are empty, ".." or hold a slash, and
    // folders other than the model's own.
    const QList<QPair<QString, QString>> cases{
        {UsernamesoundsModel::FOLDER_CALL, "gone"},  {UsernamesoundsModel::FOLDER_CALL, "cut"},
        {UsernamesoundsModel::FOLDER_CALL, "../up"}, {UsernamesoundsModel::FOLDER_CALL, "a/b"},
        {UsernamesoundsModel::FOLDER_CALL, ""},      {UsernamesoundsModel::FOLDER_CALL, ".."},
        {QStringLiteral("../usernameaudios"), "x"},  {QStringLiteral("pictures"), "x"},
    };
    for (const auto& [folder, name] : cases)
        fetch(folder, name);
    ASSERT_TRUE(waitFor(int(cases.size())));
    testsupport::waitUntil([] { return false; }, 200); // room for a second answer that must not come
    // The fetches overlap and may end in any order, which does not matter here as all eight
    // expected answers are the same.
    EXPECT_EQ(answers, QStringList(QList<QString>(cases.size(), QString())));
    // The body of a 404 must not stay in storage, where a later fetch would take it for the
    // recording.
    EXPECT_FALSE(QFile::exists(storage.path() + "/usernameaudios2/gone.mp3"));
    // Unfit names are never asked for (a cut connection may be tried twice by the transport).
    for (const auto& request : server.requests())
        EXPECT_TRUE(request.path == "usernameaudios2/gone.mp3" || request.path == "usernameaudios2/cut.mp3")
            << request.path.toStdString();
}

TEST_F(RecordingFetchTest, OfflineOrDroppedTheCallerStillHearsOnce) {
    // Without an address there is no server to ask, and nothing is stored yet, so the only
    // possible answer is the empty path.
    Config::getInstance()->setUrl(QString());
    fetch(UsernamesoundsModel::FOLDER_VOICE, "lea_rec");
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(answers, QStringList{QString()});

    Config::getInstance()->setUrl(server.baseUrl());
    server.setReply("usernameaudios/slow.mp3", testsupport::FakeReply::rawBody("x").stalled());
    fetch(UsernamesoundsModel::FOLDER_VOICE, "slow");
    // The request has to be at the server before the reset, or no download would be under way to
    // be dropped.
    ASSERT_TRUE(testsupport::waitUntil([&] { return server.stalledCount() == 1; }));
    model.reset(); // a reload drops the model mid-download
    // Nothing is waited for before this check: the second answer is given inside reset(), while
    // the model is being destroyed.
    EXPECT_EQ(answers, (QStringList{QString(), QString()}));
    // The held reply is let go only now, when it must find no callback left to call.
    server.releaseStalled();
    testsupport::waitUntil([] { return false; }, 200);
    EXPECT_EQ(answers.size(), 2);
}

} // namespace
