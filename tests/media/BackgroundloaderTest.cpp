// The download queue against the fake file store: a story day downloaded in the background into
// storage, and every bad download (404, 500, short body, stall, unwritable storage, a name that
// escapes storage) ending as it should, with nothing half-written under a final name.
#include "DownloadStage.h"

#include "core/NetworkUtil.h"
#include "data/Network.h"
#include "frame/Popup.h"
#include "media/BgloadInline.h"
#include "media/ScrollImage.h"
#include "support/IoFaults.h"

#include <cstdio>
#include <unistd.h>

namespace {

// The lengths are the filesize values used in most rows below: 8 + 20000 = 20008, 3 + 9000 = 9003
// and 3 + 40000 = 40003. A change here has to be carried over to those rows.
const QByteArray kPicture = QByteArray("JPEGDATA") + QByteArray(20000, 'p');
const QByteArray kSound = QByteArray("ID3") + QByteArray(9000, 's');
const QByteArray kVideo = QByteArray("MP4") + QByteArray(40000, 'v');

class BackgroundloaderTest : public DownloadStage {
protected:
    // The lookup is made for a German player and also finds rows whose lang is 'default'. The map
    // it returns is what addFilesToLoad() takes.
    QVariantMap record(const QString& filename) {
        return app->backgroundloadsModel()->getFileByFilename(filename, QStringLiteral("de"));
    }
};

TEST_F(BackgroundloaderTest, ADayIsDownloadedInTheBackground) {
    // Five rows, of which three are due: the English sound has the wrong language for this player
    // and tag2.jpg belongs to day 2. The day and the language become part of the server path, as
    // in sound/de/ep1.
    run("INSERT INTO backgroundloads (day, sort, filetype, filename, filesize, status, lang, loadtries, "
        "gender) VALUES "
        "(1, 0, 'picture', 'keller.jpg', '20008', 'notloaded', 'default', 0, 'default'),"
        "(1, 0, 'sound', 'mara-ruft.mp3', '9003', 'notloaded', 'de', 0, 'default'),"
        "(1, 0, 'sound', 'mara-ruft.mp3', '9003', 'notloaded', 'en', 0, 'default'),"
        "(1, 20, 'video', 'flur.mp4', '40003', 'notloaded', 'default', 0, 'default'),"
        "(2, 0, 'picture', 'tag2.jpg', '100', 'notloaded', 'default', 0, 'default')");
    server.serveFile("backgroundloads/picture/default/ep1/keller.jpg", kPicture);
    server.serveFile("backgroundloads/sound/de/ep1/mara-ruft.mp3", kSound);
    server.serveFile("backgroundloads/video/default/ep1/flur.mp4", kVideo);
    startDownloads();
    EXPECT_FALSE(app->backgroundloadsModel()->hasDayFinishedLoading(1, true));

    loader()->startLoadingInBackground();
    EXPECT_EQ(loader()->runningCount(), 1) << "a batch starts one file; each end starts the next";
    ASSERT_TRUE(waitFor([&] { return count("finished") == 1; }));

    EXPECT_EQ(storedFiles(), (QStringList{"assets/picture/keller.jpg", "assets/sound/mara-ruft.mp3",
                                          "assets/video/flur.mp4"}))
        << "German and shared files under their plain names, nothing temporary left";
    EXPECT_EQ(stored("assets/picture/keller.jpg"), kPicture);
    EXPECT_EQ(stored("assets/video/flur.mp4"), kVideo);
    // The English row is left out here and checked by itself below, since it must stay untouched
    // even though it shares its filename with the German one.
    EXPECT_EQ(value("SELECT group_concat(status) FROM backgroundloads WHERE day = 1 AND lang <> 'en'"),
              "loaded,loaded,loaded");
    EXPECT_EQ(value("SELECT status FROM backgroundloads WHERE lang = 'en'"), "notloaded");
    EXPECT_TRUE(app->backgroundloadsModel()->hasDayFinishedLoading(1, true));
    EXPECT_TRUE(app->backgroundloadsModel()->isFileLoaded("keller.jpg", "de"));
    EXPECT_EQ(server.count("backgroundloads/picture/default/ep2/tag2.jpg"), 0) << "day 2 waits for day 2";
    EXPECT_EQ(server.count(Backgroundloader::SEND_ERROR), 0);
    // The totals are 3 and not 5: neither the English row nor the one of day 2 is counted into the
    // batch.
    const QVariantMap last = events.last();
    EXPECT_EQ(last.value("kind"), "next_file") << "the finish is followed by a last count";
    EXPECT_EQ(last.value("files_count").toInt(), 3);
    EXPECT_EQ(last.value("files_max").toInt(), 3);

    // 5 s after the finish the queue looks again and finds nothing missing.
    events.clear();
    // The events were cleared just before, so any "added" counted here could come only from this
    // second look.
    advance(Backgroundloader::RESTART_DELAY_MS);
    EXPECT_EQ(count("added"), 0);
}

// A day's downloads with the nth file operation failing, for every n they perform (the files'
// own writes and the database's): the player or the server hears of it, the database stays
// sound, no file is half-written under its name, and the next start loads the rest.
TEST_F(BackgroundloaderTest, ADaysDownloadsSurviveEveryFailingOperation) {
    using testsupport::IoFaults;
    // Only files that are due are listed here, with no other language or day, so three loaded rows
    // mean that the whole table is done.
    run("INSERT INTO backgroundloads (day, sort, filetype, filename, filesize, status, lang, loadtries, "
        "gender) VALUES "
        "(1, 0, 'picture', 'keller.jpg', '20008', 'notloaded', 'default', 0, 'default'),"
        "(1, 0, 'sound', 'mara-ruft.mp3', '9003', 'notloaded', 'de', 0, 'default'),"
        "(1, 20, 'video', 'flur.mp4', '40003', 'notloaded', 'default', 0, 'default')");
    server.serveFile("backgroundloads/picture/default/ep1/keller.jpg", kPicture);
    server.serveFile("backgroundloads/sound/de/ep1/mara-ruft.mp3", kSound);
    server.serveFile("backgroundloads/video/default/ep1/flur.mp4", kVideo);
    startDownloads();
    int dbErrors = 0;
    // Counted on the connection of every run the test starts.
    auto countErrors = [&] {
        DBConnection::getInstance()->setErrorReporter([&](const QString&, const QString&) { ++dbErrors; });
    };
    countErrors();
    // QMap keeps its keys sorted, so bodies.keys() gives picture, sound, video, the order in which
    // storedFiles() is compared at the end of each round.
    const QMap<QString, QByteArray> bodies{{"assets/picture/keller.jpg", kPicture},
                                           {"assets/sound/mara-ruft.mp3", kSound},
                                           {"assets/video/flur.mp4", kVideo}};
    // Two states count as rest: nothing running with an empty queue, or nothing running with the
    // queue paused and files still waiting. Files waiting in a queue that is not paused mean that
    // work is still to come.
    auto settled = [&] {
        return loader()->runningCount() == 0 && (loader()->queued().isEmpty() || loader()->isPaused());
    };
    // Files may be missing after a fault, but each one present must have its full body. A name not
    // in the map is compared with an empty body, so an unexpected file with content fails too.
    // Leftovers of unfinished writes are looked for separately.
    auto nothingHalfWritten = [&] {
        for (const QString& file : storedFiles())
            EXPECT_EQ(stored(file), bodies.value(file)) << file.toStdString();
        EXPECT_EQ(testsupport::unfinishedFiles(storage.path()), QStringList());
    };
    // Changes and reads are numbered in separate passes, because only a failed change has to be
    // reported; a failed read must merely do no harm.
    for (const IoFaults::Counted counted : {IoFaults::Counted::Changes, IoFaults::Counted::Reads}) {
        const int operations = testsupport::forEachFault([&](int n) {
            // Each n begins from the same state: no row loaded, no try counted, no file stored.
            // Without this reset a later round would find files already loaded and perform fewer
            // operations than the one before.
            run("UPDATE backgroundloads SET status = 'notloaded', loadtries = 0");
            QDir(storage.filePath("assets")).removeRecursively();
            restartDownloads();
            countErrors();
            dbErrors = 0;
            server.clearRequests();
            // The kind alternates with n: operation 1 fails with an I/O error, 2 with a full disk,
            // 3 with an I/O error again. Each operation therefore meets one kind per pass, not
            // both.
            const IoFaults::Kind kind = n % 2 ? IoFaults::Kind::IoError : IoFaults::Kind::DiskFull;
            // Armed only after the reset and the restart, so that the count begins with the
            // downloads and no fault hits the preparation.
            IoFaults::instance().arm(QDir::tempPath(), n, kind, counted);
            loader()->startLoadingInBackground();
            const bool ended = waitFor(settled);
            // Disarmed before anything is checked, as the integrity check and the reading of the
            // stored files are file operations themselves. It also comes before the ASSERT below,
            // which would leave the round with the fault still armed. fired() and firedAt() are
            // still asked afterwards.
            IoFaults::instance().disarm();
            SCOPED_TRACE(
                QStringLiteral("n = %1: %2").arg(n).arg(IoFaults::instance().firedAt()).toStdString());
            ASSERT_TRUE(ended) << "the queue neither finished nor paused";
            // If n lies beyond the last operation nothing has failed, and then there is nothing to
            // report.
            if (IoFaults::instance().fired() && counted == IoFaults::Counted::Changes) {
                // One of three signs is enough, depending on which write was hit: an error from
                // the database connection, a paused queue, or a report sent to the server.
                EXPECT_TRUE(dbErrors > 0 || loader()->isPaused() ||
                            server.count(Backgroundloader::SEND_ERROR) > 0)
                    << "a failed write is reported";
            }
            EXPECT_EQ(
                testsupport::integrityOf(value("SELECT file FROM pragma_database_list WHERE name = 'main'")),
                "ok");
            nothingHalfWritten();

            // This time nothing is reset. The new start has to work with the rows and files that
            // the faulty run left behind, and must still reach three loaded rows with whole files.
            restartDownloads();
            countErrors();
            loader()->startLoadingInBackground();
            EXPECT_TRUE(waitFor([&] {
                return value("SELECT count(*) FROM backgroundloads WHERE status = 'loaded'") == "3";
            })) << "the next start loads the rest";
            EXPECT_EQ(storedFiles(), QStringList(bodies.keys()));
            nothingHalfWritten();
        });
        // Guards against an empty proof: if no operation had been counted, the rounds above would
        // have tested no fault at all.
        EXPECT_GT(operations, 0);
        std::printf("day's downloads: %d %s\n", operations,
                    counted == IoFaults::Counted::Reads ? "reads" : "changes");
    }
}

// Every add, end of a download and network change starts at most one file: a batch of 4 runs one
// after the other, and files run side by side only when a further add comes while one runs.
TEST_F(BackgroundloaderTest, ABatchRunsOneAtATimeAndAFurtherAddRunsBesideIt) {
    // e.jpg belongs to day 3, so startLoading(1) leaves it out and it can be added by hand while
    // a.jpg is running.
    run("INSERT INTO backgroundloads (day, sort, filetype, filename, filesize, status, lang, loadtries, "
        "gender) VALUES "
        "(1, 0, 'picture', 'a.jpg', '20008', 'notloaded', 'default', 0, 'default'),"
        "(1, 1, 'picture', 'b.jpg', '20008', 'notloaded', 'default', 0, 'default'),"
        "(1, 2, 'picture', 'c.jpg', '20008', 'notloaded', 'default', 0, 'default'),"
        "(1, 3, 'picture', 'd.jpg', '20008', 'notloaded', 'default', 0, 'default'),"
        "(3, 0, 'picture', 'e.jpg', '20008', 'notloaded', 'default', 0, 'default')");
    // Stalled replies keep a download open until releaseStalled(), so the number of files side by
    // side can be read without a race against their ends.
    for (const char* day1 : {"a", "b", "c", "d"})
        server.setReply(QString("backgroundloads/picture/default/ep1/%1.jpg").arg(day1),
                        testsupport::FakeReply::file(kPicture).stalled());
    server.setReply("backgroundloads/picture/default/ep3/e.jpg",
                    testsupport::FakeReply::file(kPicture).stalled());
    startDownloads();
    // Lists the fetched files in the order the server saw them, as bare names: ep1/a.jpg becomes
    // "a". The path prefix keeps other requests, such as error reports, out of the list.
    auto fetched = [&] {
        QStringList names;
        for (const testsupport::ReceivedRequest& r : server.requests())
            if (r.path.startsWith("backgroundloads/")) names << QFileInfo(r.path).completeBaseName();
        return names;
    };

    loader()->startLoading(1);
    EXPECT_EQ(loader()->runningCount(), 1) << "4 files added to an idle queue start one download";
    // runningCount() rises as soon as a download is started, the stalled count only when its
    // request has reached the server. Waiting for the latter before the next add fixes the order
    // that fetched() is compared with.
    ASSERT_TRUE(waitFor([&] { return server.stalledCount() == 1; }));
    // The add puts e.jpg behind b, c and d. It triggers a second download, but the file started is
    // b, the one at the front.
    loader()->addFilesToLoad({record("e.jpg")});
    EXPECT_EQ(loader()->runningCount(), 2) << "a second add while one runs starts a second";
    ASSERT_TRUE(waitFor([&] { return server.stalledCount() == 2; }));
    EXPECT_EQ(fetched(), (QStringList{"a", "b"})) << "from the front of the queue";

    // Each of the two ends starts one more; then one end finds the queue empty.
    for (int running : {2, 1}) {
        // First round: a and b end, c and d start, so two run. Second round: c and d end, one end
        // starts e and the other finds nothing left, so one runs. The release after the loop lets
        // e finish and with it the batch.
        server.releaseStalled();
        ASSERT_TRUE(waitFor([&] { return server.stalledCount() == running; })) << running;
        EXPECT_EQ(loader()->runningCount(), running);
    }
    EXPECT_EQ(fetched(), (QStringList{"a", "b", "c", "d", "e"}));
    server.releaseStalled();
    ASSERT_TRUE(waitFor([&] { return count("finished") == 1; }));
    EXPECT_EQ(value("SELECT group_concat(status) FROM backgroundloads"),
              "loaded,loaded,loaded,loaded,loaded");
}

TEST_F(BackgroundloaderTest, BadDownloadsEndAsTheyShouldWithNothingHalfWritten) {
    const bool root = geteuid() == 0;
    struct Case {
        const char* name;
        const char* filename;
        const char* filetype;
        // Run just before the case's file is added, not when the table is built, so a blocked
        // storage folder cannot disturb the cases before it.
        std::function<void()> setUp;
        QString status;
        // The loadtries value the row must end with. It is 5 for a refused name as well, although
        // that is attempted once and never requested.
        int tries;
        // Requests for the file that reach the server: one per try for a bad reply, none if the
        // name is refused or the storage cannot be written. The checks below also use zero to tell
        // a refused name from a failed transfer.
        int requests;
        bool paused;
    };
    const QString base = "backgroundloads/picture/default/ep1/";
    const Case cases[] = {
        {"404", "fehlt.jpg", "picture",
         [&] {
             server.setReply(base + "fehlt.jpg",
                             testsupport::FakeReply::rawBody("<html>404</html>").withStatus(404));
         },
         "error", 5, 5, false},
        {"500", "kaputt.jpg", "picture",
         [&] {
             server.setReply(base + "kaputt.jpg", testsupport::FakeReply::rawBody("oops").withStatus(500));
         },
         "error", 5, 5, false},
        {"short body", "kurz.jpg", "picture",
         [&] {
             // Announces 20008 bytes but sends 3000, so the body ends early although the reply
             // itself is a success.
             server.setReply(base + "kurz.jpg",
                             testsupport::FakeReply::file(kPicture.left(3000)).announcing(kPicture.size()));
         },
         "error", 5, 5, false},
        {"stall", "haengt.jpg", "picture",
         [&] {
             // After 500 bytes nothing more comes and the connection stays open. Only the idle
             // timeout set below can end such a try.
             server.setReply(base + "haengt.jpg", testsupport::FakeReply::file(kPicture).stallingAfter(500));
         },
         "error", 5, 5, false},
        {"storage cannot be written", "voll.jpg", "picture",
         [&] {
             server.serveFile(base + "voll.jpg", kPicture);
             // assets itself must exist in either branch: as the parent of the blocking file for
             // root, or of the folder without write permission for everyone else.
             QDir().mkpath(storage.filePath("assets"));
             QDir(storage.filePath("assets/picture")).removeRecursively();
             if (root) {
                 // Permissions do not hold for root: a file where the folder must go does.
                 QFile blocker(storage.filePath("assets/picture"));
                 ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
             } else {
                 // Read and execute without write: the folder can be entered and listed, but no
                 // file can be created in it.
                 QDir().mkpath(storage.filePath("assets/picture"));
                 QFile::setPermissions(storage.filePath("assets/picture"),
                                       QFileDevice::ReadOwner | QFileDevice::ExeOwner);
             }
         },
         "notloaded", 0, 0, true},
        {"name escaping storage", "../../../../ausserhalb.jpg", "picture", [] {}, "error", 5, 0, false},
        {"folder escaping storage", "ordner.jpg", "../..", [] {}, "error", 5, 0, false},
    };
    // Ids are given out in table order, and the second loop counts again from 0 in the same way.
    // That is what ties a case to its row, so both loops must go through all the cases.
    int id = 0;
    for (const Case& c : cases) {
        ++id;
        run(QStringLiteral(
                "INSERT INTO backgroundloads (id, day, sort, filetype, filename, filesize, status, lang, "
                "loadtries, gender) VALUES (%1, 1, 0, '%2', '%3', '100', 'notloaded', 'default', 0, "
                "'default')")
                .arg(id)
                .arg(c.filetype, c.filename)
                .toUtf8()
                .constData());
    }
    startDownloads();
    // Keeps the stalled case short: five tries of 400 ms take at least 2 s, which the 8 s wait for
    // "finished" below leaves room for.
    loader()->setIdleTimeoutMs(400);
    id = 0;
    for (const Case& c : cases) {
        ++id;
        SCOPED_TRACE(c.name);
        // A report still on its way would hold back the next one (one request a path).
        ASSERT_TRUE(waitFor([] { return !Network::getInstance()->isPending(Backgroundloader::SEND_ERROR); }));
        // Cleared only after the report of the previous case is through; otherwise its events and
        // requests could be counted for this case.
        events.clear();
        server.clearRequests();
        c.setUp();
        QList<QVariantMap> outcomes;
        QVariantMap file = app->backgroundloadsModel()->getFileByFilename(c.filename, "de");
        ASSERT_FALSE(file.isEmpty());
        // The callback is attached to the map, so this has to come before the map is handed to the
        // queue. It writes to outcomes, which lives for one pass of the loop; the pass therefore
        // waits until the queue has finished before it ends.
        Backgroundloader::setCallback(file, [&](const QVariantMap& report) { outcomes << report; });
        loader()->addFilesToLoad({file});
        if (c.paused) {
            ASSERT_TRUE(waitFor([&] { return loader()->isPaused(); }));
            // Lets the event loop run on for a moment, so that a second pause or a late "finished"
            // would show up in the counts below.
            testsupport::spinFor(50);
            EXPECT_EQ(count("paused"), 1);
            EXPECT_EQ(count("finished"), 0) << "a paused queue does not finish";
            ASSERT_EQ(loader()->queued().size(), 1) << "the file waits at the front";
            ASSERT_TRUE(app->popup()) << "the player is told";
            EXPECT_TRUE(app->popup()->isOnStage());
            ASSERT_FALSE(outcomes.isEmpty());
            EXPECT_EQ(outcomes.last().value("outcome"), "write_error");
        } else {
            ASSERT_TRUE(waitFor([&] { return count("finished") == 1; }, 8000));
            // A refused name is given up at once; the others after their fifth try.
            EXPECT_EQ(count("file_finished"), c.requests ? c.tries : 1)
                << "every attempt ends with file_finished";
            EXPECT_TRUE(loader()->queued().isEmpty()) << "given up after the fifth try";
            // The callback may be called more than once, so the last report is the one that
            // decides.
            EXPECT_EQ(outcomes.last().value("outcome"), "failed");
            EXPECT_FALSE(outcomes.last().value("success").toBool());
        }
        // Status and tries are compared in one string: "error/5" for a file given up,
        // "notloaded/0" for the one held back by the storage, which must not lose a try.
        EXPECT_EQ(value(QStringLiteral("SELECT status || '/' || loadtries FROM backgroundloads WHERE id = %1")
                            .arg(id)
                            .toUtf8()
                            .constData()),
                  c.status + "/" + QString::number(c.tries));
        EXPECT_EQ(server.count(base + c.filename), c.requests);
        if (c.paused) {
            EXPECT_EQ(server.count(Backgroundloader::SEND_ERROR), 0)
                << "a full storage is not the file's fault";
        } else {
            // Reports that come while one is on its way are not sent (one request a path).
            ASSERT_TRUE(waitFor([&] { return server.count(Backgroundloader::SEND_ERROR) >= 1; }));
            // first() needs at least one report in the list, which the wait above ensures.
            const QJsonObject report =
                server.requestsFor(Backgroundloader::SEND_ERROR).first().data.toObject();
            EXPECT_EQ(report.value("kind").toString(), c.requests ? "onStreamIoError" : "unsafePath");
        }
        // For root the blocking file stands where the folder should be and is listed as a stored
        // file. In the other case the folder is empty and adds nothing to the list.
        EXPECT_EQ(storedFiles(), c.paused && root ? QStringList{"assets/picture"} : QStringList())
            << "nothing but the fixture";
        EXPECT_FALSE(QFileInfo::exists(QDir(storage.path()).filePath("../ausserhalb.jpg")));
        EXPECT_FALSE(app->backgroundloadsModel()->isFileLoaded(c.filename, "de"));
        if (c.paused) {
            // Room is made; the next add goes on where the queue stopped.
            QFile::setPermissions(storage.filePath("assets/picture"),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            // Root's obstacle is a file and has to go, so that the folder can be created in its
            // place; for others the restored write permission is enough.
            if (root) QFile::remove(storage.filePath("assets/picture"));
            app->hidePopup();
            // An empty list adds no file, but the call sets the paused queue going again, and it
            // takes up voll.jpg, which stayed at the front.
            loader()->addFilesToLoad({});
            ASSERT_TRUE(waitFor([&] { return count("finished") == 1; }));
            EXPECT_EQ(stored("assets/picture/voll.jpg"), kPicture);
            EXPECT_EQ(storedFiles(), QStringList{"assets/picture/voll.jpg"});
            // The cases that follow expect an empty storage, so the file loaded here must not
            // remain.
            QFile::remove(storage.filePath("assets/picture/voll.jpg"));
        }
    }
}

TEST_F(BackgroundloaderTest, AStopEndsTheDownloadWithStoppedAndCountsNoTry) {
    run("INSERT INTO backgroundloads (id, day, sort, filetype, filename, filesize, status, lang, loadtries, "
        "gender) "
        "VALUES (1, 1, 0, 'video', 'lang.mp4', '40003', 'notloaded', 'default', 0, 'default')");
    // 1000 of 40003 bytes arrive and then nothing, so the stop is sure to hit a download that has
    // begun and cannot have ended.
    server.setReply("backgroundloads/video/default/ep1/lang.mp4",
                    testsupport::FakeReply::file(kVideo).stallingAfter(1000));
    startDownloads();
    // The stalled download has to last until stopLoading(). An idle timeout would end it first, as
    // a failed try instead of a stop.
    loader()->setIdleTimeoutMs(0);
    QList<QVariantMap> outcomes;
    QVariantMap file = record("lang.mp4");
    Backgroundloader::setCallback(file, [&](const QVariantMap& report) { outcomes << report; });
    loader()->addFilesToLoad({file});
    // Waiting for progress makes sure that data is already coming in, so the stop has a partly
    // received file to clear away.
    ASSERT_TRUE(waitFor([&] { return count("file_progress") > 0; }));
    loader()->stopLoading();
    // Read without waiting: stopLoading() has to deliver the outcome before it returns, and
    // exactly once.
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_EQ(outcomes[0].value("outcome"), "stopped");
    EXPECT_FALSE(outcomes[0].value("success").toBool());
    EXPECT_EQ(loader()->runningCount(), 0);
    EXPECT_EQ(count("stopped"), 1);
    // Gives a late answer of the aborted transfer the chance to arrive. It must neither change the
    // row, nor send a report, nor leave a file.
    testsupport::spinFor(50);
    EXPECT_EQ(value("SELECT status || '/' || loadtries FROM backgroundloads"), "notloaded/0");
    EXPECT_EQ(server.count(Backgroundloader::SEND_ERROR), 0) << "a stop is no failure";
    EXPECT_TRUE(storedFiles().isEmpty());
}

TEST_F(BackgroundloaderTest, AnInlineDownloadDoesNotStopTheOthers) {
    // The video of day 1 is the background download that hangs; the picture of day 3 is fetched
    // inline beside it.
    run("INSERT INTO backgroundloads (id, day, sort, filetype, filename, filesize, status, lang, loadtries, "
        "gender) "
        "VALUES (1, 1, 50, 'video', 'hintergrund.mp4', '40003', 'notloaded', 'default', 0, 'default'),"
        "(2, 3, 50, 'picture', 'bild.jpg', '20008', 'notloaded', 'default', 0, 'default')");
    server.setReply("backgroundloads/video/default/ep1/hintergrund.mp4",
                    testsupport::FakeReply::file(kVideo).stallingAfter(1000));
    server.serveFile("backgroundloads/picture/default/ep3/bild.jpg", kPicture);
    startDownloads();
    loader()->setIdleTimeoutMs(0);
    loader()->startLoading(1, false, true);
    // The background download must really be receiving data before the inline one begins, or the
    // test would not show that the two run together.
    ASSERT_TRUE(waitFor([&] { return count("file_progress") > 0; }));

    bool done = false;
    // bild.png has no row in the table and bild.jpg has one, so a single file is left to load. The
    // callback stores its result in done, so an inline download that fails leaves it false and the
    // wait below runs out.
    auto* inline_ = new BgloadInline({"bild.png", "bild.jpg"}, 60, "de", [&](bool ok) { done = ok; });
    app->addOverlay(inline_);
    inline_->startBgload();
    EXPECT_EQ(inline_->filesToLoad().size(), 1) << "only the listed name takes part";
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_EQ(stored("assets/picture/bild.jpg"), kPicture);
    EXPECT_EQ(count("stopped"), 0);
    EXPECT_EQ(loader()->runningCount(), 1) << "the background download still runs";
    EXPECT_NEAR(inline_->fill()->clipMaskRight(), 273, 1e-9);
    // The video never ends by itself, as its reply stalls and no idle timeout is set, so the test
    // ends it here.
    loader()->stopLoading();
}

// A network service whose state the test sets.
class FakeNetworkService : public device::NetworkService {
public:
    bool supported() const override { return true; }
    bool isReachable() const override { return reachable; }
    bool isWWAN() const override { return false; }
    // The new state is stored before report() is called, so whoever asks isReachable() in answer
    // to the report gets the new value.
    void set(bool on) {
        reachable = on;
        report();
    }
    bool reachable = true;
};

// The language names the files of a batch: the player's as the start has it, the last start's
// for a batch asked for between two starts, and the device's before the first start.
TEST_F(BackgroundloaderTest, ABatchWithoutAStartTakesTheLastStartsLanguageOrTheDevices) {
    // The chosen language must differ from the device's, or the checks below could not tell the
    // two sources apart: it is "fr", or "it" on a French device.
    const QString device = Config::getInstance()->device_lang();
    const QString chosen = device == QLatin1String("fr") ? QStringLiteral("it") : QStringLiteral("fr");
    run("UPDATE settings SET language = ?", {chosen});
    // A queue of its own, made before the hub, so that it outlives the start it sees.
    auto queue = std::make_unique<Backgroundloader>();
    // An empty batch downloads nothing, yet it is enough for the queue to settle its language.
    // Each of the three phases therefore makes one before it reads language().
    queue->addFilesToLoad({});
    EXPECT_EQ(queue->language(), device) << "before any start";

    // The settings row was changed before this start, which is how the chosen language becomes the
    // one the start has.
    start();
    queue->addFilesToLoad({});
    EXPECT_EQ(queue->language(), chosen) << "during a start";

    quit();
    queue->addFilesToLoad({});
    EXPECT_EQ(queue->language(), chosen) << "between two starts: the last start's";
}

TEST_F(BackgroundloaderTest, AnUnreachableNetworkHoldsTheQueueUntilItComesBack) {
    run("INSERT INTO backgroundloads (id, day, sort, filetype, filename, filesize, status, lang, loadtries, "
        "gender) "
        "VALUES (1, 1, 0, 'picture', 'netz.jpg', '20008', 'notloaded', 'default', 0, 'default')");
    server.serveFile("backgroundloads/picture/default/ep1/netz.jpg", kPicture);
    startDownloads();
    auto service = std::make_unique<FakeNetworkService>();
    // A plain pointer kept for steering the service after its ownership has moved into the
    // NetworkUtil. It is valid only until that object is deleted at the end of the test.
    FakeNetworkService* network = service.get();
    app->setNetworkUtility(new NetworkUtil(app, std::move(service)));
    // The network is taken away before anything is added, so the file is queued but no download
    // begins.
    network->set(false);
    loader()->startLoading(1);
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last().value("kind"), "added");
    EXPECT_FALSE(events.last().value("networkReachable").toBool());
    EXPECT_EQ(loader()->runningCount(), 0);
    // No further add is made: the report of the returning network alone has to start the waiting
    // file, and at once, since the count is read without waiting.
    network->set(true);
    EXPECT_EQ(loader()->runningCount(), 1);
    ASSERT_TRUE(waitFor([&] { return count("finished") == 1; }));
    EXPECT_EQ(stored("assets/picture/netz.jpg"), kPicture);
    // This also ends the fake service, so network must not be used any more. The hub's pointer is
    // cleared right after, so that it does not keep the address of a deleted object.
    delete app->networkUtility();
    app->setNetworkUtility(nullptr);
}

} // namespace
