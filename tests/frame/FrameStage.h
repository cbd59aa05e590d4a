#pragma once
// The stage the page-frame tests run on: the hub as root of a 640 by 1136 stage, the baked art in
// the asset store, the manual clock, and a temporary database made from the shipped schema with
// the shipped default theme; each test adds the contacts, nodes, texts and tutorials it needs
// before start().
#include "app/App.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "data/AppServices.h"
#include "data/DBConnection.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "frame/PageBg.h"
#include "frame/ThemesModel.h"
#include "minigame/GamecategoriesModel.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "story/ChatTypesModel.h"
#include "story/NodesModel.h"
#include "story/TutorialsModel.h"
#include "story/VariablesModel.h"

#include "support/HubModels.h"
#include "support/QueueFixture.h"
#include "support/TestHub.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <sqlite3.h>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

class FrameStage : public ::testing::Test {
protected:
    void SetUp() override {
        timekeeping::Clock::instance().cancelAll();
        timekeeping::Clock::instance().useManual();
        AppServices::reset();
        Config::getInstance()->updateMetrics(640, 1136);
        assets()->purge();
        assets()->setAssetsRoot(TEST_ASSETS_DIR);

        path_ = dir_.filePath(QStringLiteral("VesperineDB.db"));
        raw_ = testsupport::createSchemaDatabase(path_);
        ASSERT_NE(raw_, nullptr);
        run("INSERT INTO settings (language, currency, lifes, sound, music, writingspeed) "
            "VALUES ('de', 0, 0, 1, 0, 'faster')");
        insertTheme(1, shippedThemeDescription(), 1, 1);
    }

    void TearDown() override {
        if (App::hasInstance()) models_.detach();
        stage_.reset(); // takes the hub and every page on it
        models_.clear();
        DBConnection::getInstance()->close();
        sqlite3_close(raw_);
        assets()->purge();
        assets()->setAssetsRoot(QString());
        PageBg::bgEnques().clear();
        timekeeping::Clock::instance().cancelAll();
        timekeeping::Clock::instance().useReal();
    }

    // The description of the shipped default theme (assets/db/content/themes.csv, row 1).
    static QByteArray shippedThemeDescription() {
        const QByteArray description = testsupport::shippedThemeDescription();
        return description.isEmpty() ? QByteArray("{}") : description;
    }

    void insertTheme(int sort, const QByteArray& description, int active, int isDefault,
                     const char* code = "nacht") {
        // The description as text, as the shipped rows hold it (bytes would be stored as a blob).
        run("INSERT INTO themes (name, description, code, sort, is_active, is_default, available, "
            "showinlist) VALUES ('Theme', ?, ?, ?, ?, ?, 1, 1)",
            {QString::fromUtf8(description), QString::fromUtf8(code), sort, active, isDefault});
    }

    // A contact of the list: available and listed.
    void addContact(int id, int sort, const char* name, const char* avatar, int active = 0, int flagged = 0) {
        run("INSERT INTO chat_types (id, sort, name, avatar, active, is_available, chatlist_show, "
            "online_status_list) VALUES (?, ?, ?, ?, ?, 1, 1, ?)",
            {id, sort, QString::fromUtf8(name), QString::fromUtf8(avatar), active, flagged});
    }

    void addText(const char* key, const char* text) {
        run("INSERT INTO texts (identifier, language, text) VALUES (?, 'de', ?)",
            {QString::fromUtf8(key), QString::fromUtf8(text)});
    }

    // A finished text message of a contact, shown at time.
    void addMessage(int id, int chatTypeId, int sort, const char* textKey, const char* time,
                    const char* type = "text", const char* status = "finished") {
        run("INSERT INTO nodes (id, chapter_id, type, payload, status, sort, date_start, chat_type_id) "
            "VALUES (?, 1, ?, ?, ?, ?, ?, ?)",
            {id, QString::fromUtf8(type),
             QStringLiteral("{\"text_id\":\"%1\"}").arg(QString::fromUtf8(textKey)),
             QString::fromUtf8(status), sort, QString::fromUtf8(time), chatTypeId});
    }

    void addTutorial(const char* kind, int status) {
        run("INSERT INTO tutorials (kind, status) VALUES (?, ?)", {QString::fromUtf8(kind), status});
    }

    // Portraits for the contacts, drawn here: the story's own avatars come with its content.
    void drawAvatars(const QStringList& names) {
        const QList<QColor> colors = {QColor(0x8c3b3b), QColor(0x3f5f8a), QColor(0x4a7a5a),
                                      QColor(0x7a5a8c), QColor(0x8a6a3f), QColor(0x3f7a80)};
        int i = 0;
        for (const QString& name : names) {
            QImage img(200, 200, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(colors[i++ % colors.size()]);
            p.drawEllipse(QRectF(2, 2, 196, 196));
            p.setBrush(QColor(236, 232, 225, 210));
            p.drawEllipse(QRectF(66, 40, 68, 68));
            p.drawChord(QRectF(36, 118, 128, 120), 0, 180 * 16);
            p.end();
            img.save(dir_.filePath(QStringLiteral("avatar_") + name + QStringLiteral(".png")));
            assets()->enqueue(dir_.filePath(QStringLiteral("avatar_") + name + QStringLiteral(".png")));
        }
    }

    // A plain picture file of that size, queued for the asset store (loaded by start()).
    void writePicture(const QString& name, int width, int height) {
        QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
        img.fill(QColor(200, 200, 200));
        img.save(dir_.filePath(name + QStringLiteral(".png")));
        assets()->enqueue(dir_.filePath(name + QStringLiteral(".png")));
    }
    // The same from a picture the game ships, for a screenshot that shows what a player sees.
    void copyPicture(const QString& name, const QString& shippedFile) {
        ASSERT_TRUE(QFile::copy(shippedFile, dir_.filePath(name + QStringLiteral(".png"))))
            << qPrintable(shippedFile);
        assets()->enqueue(dir_.filePath(name + QStringLiteral(".png")));
    }

    void start() {
        assets()->enqueue("graphics/atlases");
        assets()->enqueue("graphics/content/bgs");
        bool loaded = false;
        assets()->loadQueue([&] { loaded = true; });
        timekeeping::Clock::instance().advance(0);
        ASSERT_TRUE(loaded);

        // The hub on the stage builds its layers; the test's database and models take the place
        // of the start-up.
        stage_ = std::make_unique<display::Stage>(QSize(640, 1136));
        app = testsupport::hub();
        stage_->setRootObject(app);

        ASSERT_TRUE(testsupport::openGameConnection(
            path_, [this](const QString& sql, const QString&) { failedSql.append(sql); }));
        models_.buildCore(app);
        models_.add(app->nodesModel);
        models_.add(app->gamecategoriesModel);
        addModels(models_);
        settle();
    }

    // The models a fixture adds to the hub beside those above, built before start() settles.
    virtual void addModels(testsupport::HubModels&) {}

    void run(const char* sql) { testsupport::rawExec(raw_, sql); }
    void run(const char* sql, const QVariantList& values) { testsupport::rawExec(raw_, sql, values); }
    void shippedTexts(const QStringList& except = {}) { testsupport::insertShippedTexts(raw_, except); }
    // One value of the first row of a query, as text ("<none>" when there is no row).
    QString value(const char* sql) {
        DBConnection::getInstance()->waitForIdle();
        return testsupport::rawValue(raw_, sql);
    }
    QString value(const char* sql, const QVariantList& values) {
        DBConnection::getInstance()->waitForIdle();
        return testsupport::rawValue(raw_, sql, values);
    }

    static void settle() { testsupport::settleQueue(); }
    static void advance(qint64 ms) {
        timekeeping::Clock::instance().advance(ms);
        settle();
    }

    void tap(const display::DisplayObject* obj) { stage_->tap(obj->getBounds(nullptr).center()); }

    void screenshot(const QString& name) {
        QDir().mkpath(QStringLiteral(TEST_OUTPUT_DIR));
        EXPECT_TRUE(stage_->saveScreenshot(QStringLiteral(TEST_OUTPUT_DIR "/") + name + ".png"));
    }

    display::Stage* stage() const { return stage_.get(); }
    static MyAssetManager* assets() { return MyAssetManager::getInstance(); }

    App* app = nullptr;
    QStringList failedSql;

private:
    QTemporaryDir dir_;
    QString path_;
    sqlite3* raw_ = nullptr;
    std::unique_ptr<display::Stage> stage_;
    testsupport::HubModels models_;
};
