#pragma once
// The stage the page-frame tests run on: the game stage with the settings row the frame's pages
// read and the shipped default theme as the frame writes it, without the shipped texts; each
// test adds the contacts, nodes, texts and tutorials it needs before start().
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

#include "support/GameStage.h"
#include "support/QueueFixture.h"
#include "support/SchemaDatabase.h"
#include "support/TestHub.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

class FrameStage : public testsupport::GameStage {
protected:
    FrameStage() : GameStage(options()) {}
    static Options options() {
        Options o;
        o.settings = "INSERT INTO settings (language, currency, lifes, sound, music, writingspeed) "
                     "VALUES ('de', 0, 0, 1, 0, 'faster')";
        o.shippedTheme = false;
        o.shippedTexts = false;
        return o;
    }

    void SetUp() override {
        GameStage::SetUp();
        if (HasFatalFailure()) return;
        insertTheme(1, shippedThemeDescription(), 1, 1);
    }

    void TearDown() override {
        GameStage::TearDown();
        PageBg::bgEnques().clear();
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
            img.save(QDir(dir()).filePath(QStringLiteral("avatar_") + name + QStringLiteral(".png")));
            assets()->enqueue(
                QDir(dir()).filePath(QStringLiteral("avatar_") + name + QStringLiteral(".png")));
        }
    }

    // A plain picture file of that size, queued for the asset store (loaded by start()).
    void writePicture(const QString& name, int width, int height) {
        QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
        img.fill(QColor(200, 200, 200));
        img.save(QDir(dir()).filePath(name + QStringLiteral(".png")));
        assets()->enqueue(QDir(dir()).filePath(name + QStringLiteral(".png")));
    }
    // The same from a picture the game ships, for a screenshot that shows what a player sees.
    void copyPicture(const QString& name, const QString& shippedFile) {
        ASSERT_TRUE(QFile::copy(shippedFile, QDir(dir()).filePath(name + QStringLiteral(".png"))))
            << qPrintable(shippedFile);
        assets()->enqueue(QDir(dir()).filePath(name + QStringLiteral(".png")));
    }
};
