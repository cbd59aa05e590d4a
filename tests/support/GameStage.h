#pragma once
// The one offscreen stage the view tests run on: a 640 by 1136 stage with the hub as its root,
// the baked art in the asset store, the manual clock, and a temporary database made from the
// shipped schema with one settings row, the shipped theme and the shipped texts. A test (or the
// folder's fixture) writes its rows first; start() then makes a complete start through the hub's
// own start scope: every model of the start built, wired and loaded, and the start's services.
#include "core/Hub.h"
#include "platform/display/Stage.h"

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <sqlite3.h>

class App;

class MyAssetManager;

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace display {
class DisplayObject;
}

namespace testsupport {

class GameStage : public ::testing::Test {
public:
    // What a folder's fixture changes of the database it starts from; set in its constructor.
    struct Options {
        // The one settings row; empty: none (the fixture writes its own).
        QByteArray settings = "INSERT INTO settings (language, currency, lifes, sound, music) "
                              "VALUES ('de', 0, 0, 1, 0)";
        bool shippedTheme = true; // false: the fixture writes its own theme rows
        bool shippedTexts = true; // false: texts left out (the test adds those it reads)
        QStringList textsLeftOut; // keys the shipped texts go without

        // A fixture that states its own rows: this settings row (empty: it writes its own) and no
        // shipped texts.
        static Options ownRows(QByteArray settingsRow = {}) {
            Options o;
            o.settings = std::move(settingsRow);
            o.shippedTexts = false;
            return o;
        }
    };

protected:
    GameStage() = default;
    explicit GameStage(Options options) : options_(std::move(options)) {}

    void SetUp() override;
    void TearDown() override;

    // The art the test queued loaded (the baked atlases and backgrounds are in from SetUp), the hub on the
    // stage, the game's connection on the file and the complete start, settled. Rows written before it are
    // what the models load.
    void start();

    // The start's writing queue, as the start-up makes it once the app is prepared.
    void startWritingQueue();

    // The game quits: the hub goes with its start and every page, the connection closes. start()
    // then starts the game again on what the first start left in the database.
    void quit();

    void run(const char* sql);
    void run(const char* sql, const QVariantList& values);
    void shippedTexts(const QStringList& except = {});
    // One value of the first row of a query, as text ("<none>" when there is no row), once the
    // game's queue is idle.
    QString value(const char* sql, const QVariantList& values = {});

    static void settle();
    static void advance(qint64 ms);
    static QPointF centreOf(const display::DisplayObject* obj);
    void tap(const display::DisplayObject* obj);
    void tap(QPointF at);
    // A picture of the stage under the build's test output folder.
    void screenshot(const QString& name);

    display::Stage* stage() const { return stage_.get(); }
    static MyAssetManager* assets();
    sqlite3* raw() const { return raw_; }
    QString dir() const { return dir_.path(); }
    QString dbPath() const { return path_; }

    App* app = nullptr;
    // The SQL text of every statement the game's connection reported as failed.
    QStringList failedSql;

private:
    Options options_;
    QTemporaryDir dir_;
    QString path_;
    sqlite3* raw_ = nullptr;
    std::unique_ptr<display::Stage> stage_;
};

} // namespace testsupport
