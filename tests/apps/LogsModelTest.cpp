// The testers' log: what the upload holds, and that only the server's yes counts as sent.
#include "AppsStage.h"

#include "support/FakeGameServer.h"

namespace {

// Checks the log upload from both ends, with a fake server standing in for the real one. One test
// reads the body that reached the server, the other varies the server's reply and looks at the
// callback's result and the popup. sendLogs reports through its callback, so both wait for that
// before comparing. Config is shared, so each test points it at its own server and empties the
// address at the end.
class LogsModelTest : public AppsStage {};

TEST_F(LogsModelTest, TheUploadListsEntriesByTimeAndNumberThenTheNodes) {
    run("INSERT INTO nodes (id, chapter_id, type, status, sort, date_start, chat_type_id) VALUES "
        "(1, 2, 'text', 'finished', 1, '10:00', 1), (2, 1, 'text', 'open', 2, '-1', 1), "
        "(3, 1, 'decision', 'closed', 5, '-1', 1)");
    start();
    EXPECT_EQ(LogsModel::buildUpload({}, {}), "<br><br><hr><br><br>") << "an empty log: the separator alone";
    app->logsModel()->insertEntry("zweiter Eintrag");
    app->logsModel()->insertEntry("Grüße – ünïcödé ✓");
    settle();
    // A row of an earlier run, an hour before: it comes first.
    run("INSERT INTO logs (log_entry, created, sort) VALUES (?, '2026-12-31 23:00:00', 9)",
        {QString::fromLatin1(QByteArray("frueher").toBase64())});
    testsupport::FakeGameServer server;
    ASSERT_TRUE(server.isListening());
    Config::getInstance()->setUrl(server.baseUrl());
    server.setReply("logs/receiveLogs", testsupport::FakeReply::success());
    bool done = false;
    app->logsModel()->sendLogs([&](bool) { done = true; });
    ASSERT_TRUE(testsupport::waitUntil([&] {
        settle();
        return done;
    }));
    const QString upload = server.requests().last().data.toObject().value("logs").toString();
    const QStringList parts = upload.split("<br><br><hr><br><br>");
    ASSERT_EQ(parts.size(), 2);
    // Skipping empty parts drops the piece a closing <br> would leave, so the size counts entries
    // alone.
    QStringList entries = parts[0].split("<br>", Qt::SkipEmptyParts);
    ASSERT_EQ(entries.size(), 3);
    // This row was inserted last and with sort 9 yet leads, because time ranks before number. It
    // was stored as Base64 and arrives as plain text.
    EXPECT_TRUE(entries[0].endsWith("] frueher"));
    EXPECT_TRUE(entries[1].endsWith("] zweiter Eintrag"));
    EXPECT_TRUE(entries[2].endsWith("] Grüße – ünïcödé ✓")) << "any text comes back unchanged";
    EXPECT_TRUE(entries[1].startsWith("[20")) << entries[1].toStdString();
    // Each node reads [id][chapter][type][date_start][sort] status, so node 3 of chapter 1 with
    // sort 5 gives "[3][1][decision][-1][5] closed". The highest id comes first.
    EXPECT_EQ(
        parts[1],
        "[3][1][decision][-1][5] closed<br>[2][1][text][-1][2] open<br>[1][2][text][10:00][1] finished<br>");
    Config::getInstance()->setUrl(QString());
}

TEST_F(LogsModelTest, OnlyTheServersYesCountsAsSent) {
    testsupport::FakeGameServer server;
    ASSERT_TRUE(server.isListening());
    Config::getInstance()->setUrl(server.baseUrl());
    start();
    // A well-formed answer holding only a message counts as not sent, just like a refusal or a
    // closed connection.
    const struct {
        testsupport::FakeReply reply;
        bool sent;
        const char* popup;
    } cases[] = {
        {testsupport::FakeReply::success(), true, "Logs erfolgreich gesendet"},
        {testsupport::FakeReply::declined("no"), false, "Fehler beim Sendne der Logs"},
        {testsupport::FakeReply::answer(QJsonObject{{"message", "ok"}}), false,
         "Fehler beim Sendne der Logs"},
        {testsupport::FakeReply::closed(), false, "Fehler beim Sendne der Logs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.popup);
        server.setReply("logs/receiveLogs", c.reply);
        // Stays empty until the callback runs, which tells "no result yet" from a result of false.
        std::optional<bool> sent;
        app->logsModel()->sendLogs([&](bool s) { sent = s; });
        ASSERT_TRUE(testsupport::waitUntil(
            [&] {
                settle();
                return sent.has_value();
            },
            20000));
        EXPECT_EQ(*sent, c.sent);
        ASSERT_TRUE(app->popup());
        EXPECT_EQ(app->popup()->label()->text(), c.popup);
        // The failing cases share one text, so a popup left open could satisfy the next round's
        // check.
        app->hidePopup();
    }
    Config::getInstance()->setUrl(QString());
}

} // namespace
