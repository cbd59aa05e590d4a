#pragma once
// The stage the minigame page tests run on: the hub as root of a 640 by 1136 stage, the baked
// art, the manual clock, and a temporary database made from the shipped schema, theme and texts.
// A test writes its settings and levels (or takes our shipped ones) before start(), which builds
// the models the page reads and puts the page on the page layer. Everything the player does goes
// through the stage: taps on popup buttons, chains drawn by finger over the board's cells.
#include "LevelSolver.h"
#include "app/App.h"
#include "board/PlayingField.h"
#include "boardview/PlayingFieldView.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "data/AppServices.h"
#include "data/DBConnection.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "economy/AdvertsAds.h"
#include "economy/IapsLifesModel.h"
#include "frame/PageBg.h"
#include "frame/Popup.h"
#include "minigame/GameboostsModel.h"
#include "minigame/GamecategoriesModel.h"
#include "minigame/GamelevelsModel.h"
#include "minigameview/Minigame.h"
#include "minigameview/MinigameDialogFrame.h"
#include "minigameview/Outbreakgame.h"
#include "minigameview/TurnsLeft.h"
#include "platform/display/Button.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"
#include "platform/ui/ScrollContainer.h"

#include "support/FakeAdvertLayer.h"
#include "support/GameStage.h"
#include "support/QueueFixture.h"
#include "support/TestHub.h"
#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <utility>
#include <vector>

using Cell = std::pair<int, int>;

// Three rows of fixed colours: blue across the top, so the first move is known.
inline constexpr const char* THREE_BY_THREE =
    R"([["color-0","color-0","color-0"],["color-1","color-2","color-1"],)"
    R"(["color-2","color-1","color-2"]])";
// A goal no board of few turns reaches.
inline constexpr const char* MANY_BLUE = R"([{"color":"437dc0","amount":99,"kind":"block"}])";

class MinigameStage : public testsupport::GameStage {
protected:
    MinigameStage() : GameStage(options()) {}
    static Options options() {
        Options o;
        o.settings.clear(); // each test writes its own (settingsRow)
        return o;
    }

    void SetUp() override {
        Config::getInstance()->seed(7);
        GameStage::SetUp();
    }

    void TearDown() override {
        if (app) delete app->advertsService();
        GameStage::TearDown();
        PageBg::bgEnques().clear();
    }

    // The one settings row; extra is a list of "column = value" SQL pieces.
    void settingsRow(int currency = 20, int lifes = 3, const char* extra = "") {
        run(QStringLiteral(
                "INSERT INTO settings (language, currency, lifes, lifes_max, sound, music, app_id) "
                "VALUES ('de', %1, %2, 5, 0, 0, '0123456789abcdef')")
                .arg(currency)
                .arg(lifes)
                .toUtf8()
                .constData());
        if (*extra)
            run(QStringLiteral("UPDATE settings SET %1").arg(QString::fromUtf8(extra)).toUtf8().constData());
    }
    // Our category and its fourteen levels, as the game ships them.
    void shippedLevels() {
        run("ATTACH DATABASE '" TEST_ASSETS_DIR "/db/VesperineDB.db' AS shipped");
        run("INSERT INTO gamecategories SELECT * FROM shipped.gamecategories;"
            "INSERT INTO gamelevels SELECT * FROM shipped.gamelevels; DETACH DATABASE shipped;");
    }
    // The turns on sale as our content ships them (the settings row must exist).
    void shippedTurnsOffer() {
        run("ATTACH DATABASE '" TEST_ASSETS_DIR "/db/VesperineDB.db' AS shipped");
        run("UPDATE settings SET turns_buy_amount = (SELECT turns_buy_amount FROM shipped.settings), "
            "turns_buy_price = (SELECT turns_buy_price FROM shipped.settings); DETACH DATABASE shipped;");
    }
    // A level of category 1 with that layout (JSON rows), goals (JSON), colours and turns.
    void addLevel(int id, const char* layout, const char* goals, int turns, const char* colors = nullptr,
                  const char* extraColumns = "", const char* extraValues = "") {
        if (testsupport::rawValue(raw(), "SELECT COUNT(*) FROM gamecategories WHERE id = 1") == "0")
            run("INSERT INTO gamecategories (id, name, type) VALUES (1, 'Test', 'stars')");
        const QString turnsJson = QStringLiteral("{\"1\":{\"round\":\"0\",\"value\":\"%1\"}}").arg(turns);
        run(QStringLiteral(
                "INSERT INTO gamelevels (id, category_id, sort, stars_max, stars_needed, turns_max, "
                "playingfield, playingfield2, goals, colors, bonus_chance, difficulty%1) VALUES "
                "(?, 1, ?, 3, 0, ?, ?, ?, ?, ?, 0, 'schwer'%2)")
                .arg(QString::fromUtf8(extraColumns), QString::fromUtf8(extraValues))
                .toUtf8()
                .constData(),
            {id, id, turnsJson, QString::fromUtf8(layout), QString::fromUtf8(layout),
             QString::fromUtf8(goals),
             QString::fromUtf8(colors
                                   ? colors
                                   : "[{\"color\":\"437dc0\",\"pct\":100},{\"color\":\"46c17d\",\"pct\":100},"
                                     "{\"color\":\"cb6568\",\"pct\":100}]")});
    }

    void start() {
        GameStage::start();
        if (HasFatalFailure()) return;
        page = new Minigame();
        app->setMinigamePage(page);
        app->bottomLayer()->addChild(page);
        advance(0);
    }

    // Something on the currency overlay, so the missing-currency question asks "Ja" or "Nein":
    // the phone's advert layer with adverts on and the currency video's tile offered. Call it
    // after start().
    void offerCurrencyVideo() {
        testsupport::installAdvertLayer(app);
        app->settingsModel()->setSetting(QStringLiteral("ads_ironsource_active"), 1);
        app->settingsModel()->setSetting(QStringLiteral("ad_duze"), 5);
        app->settingsModel()->setSetting(QStringLiteral("ad_duze_noad"), 1);
    }

    Level* level(int id) const { return app->gamelevelsModel()->getLevelById(id); }
    Outbreakgame* game() const { return page->outbreakgame(); }
    PlayingField& board() const { return *game()->playingField(); }
    PlayingFieldView* boardView() const { return game()->boardView(); }
    Popup* popup() const { return app->popup(); }
    // The minigame dialog frame open on the overlay layer; null when none.
    MinigameDialogFrame* openFrame() const {
        for (display::DisplayObject* child : app->middleLayer()->children())
            if (auto* frame = dynamic_cast<MinigameDialogFrame*>(child); frame && frame->isOpen())
                return frame;
        return nullptr;
    }
    // The open dialog frame when it is a T; null otherwise.
    template <class T> T* openFrameOf() const { return dynamic_cast<T*>(openFrame()); }
    // The shared popup or a minigame dialog is open.
    bool popupShown() const { return (popup() && popup()->visible()) || openFrame(); }
    // Every text of what is open, one per line: the shared popup's text, the view it frames, or
    // the open dialog frame's content.
    QString popupText() const {
        if (popup() && popup()->visible()) {
            if (popup()->label() && popup()->textArea()->visible()) return popup()->label()->text();
            return textsIn(popup()->viewArea());
        }
        if (MinigameDialogFrame* frame = openFrame()) return textsIn(frame->area());
        return QString();
    }
    static QString textsIn(display::DisplayObject* root) {
        QStringList texts;
        std::function<void(display::DisplayObject*)> walk = [&](display::DisplayObject* obj) {
            if (!obj->visible()) return;
            if (auto* field = dynamic_cast<display::TextField*>(obj)) texts << field->text();
            if (auto* container = dynamic_cast<display::DisplayObjectContainer*>(obj))
                for (display::DisplayObject* child : container->children())
                    walk(child);
        };
        walk(root);
        return texts.join(u'\n');
    }
    // Answers what is open: the shared popup's confirming (or info) button, or a dialog frame's
    // "Ja"/"start"/"confirm" (yes) or "Nein"/"close"/"cancel" (no), or its single "ok". The panel
    // has grown first; afterMs passes after the tap (the panel's closing).
    void answerPopup(bool yes, qint64 afterMs = 800) {
        advance(800);
        ASSERT_TRUE(popupShown());
        display::Button* button = nullptr;
        if (popup() && popup()->visible()) {
            button = popup()->infoBar() && popup()->infoBar()->visible()
                         ? popup()->infoButton()
                         : (yes ? popup()->confirmButton() : popup()->closeButton());
        } else {
            MinigameDialogFrame* frame = openFrame();
            for (const char* name : yes ? std::vector<const char*>{"start", "confirm", "ok"}
                                        : std::vector<const char*>{"close", "cancel", "ok"}) {
                display::Button* b = frame->button(QString::fromLatin1(name));
                if (b && b->parent()->visible()) {
                    button = b;
                    break;
                }
            }
        }
        ASSERT_NE(button, nullptr);
        tap(button);
        advance(afterMs);
    }
    // Frame by frame until done holds (false after maxMs).
    static bool advanceUntil(const std::function<bool()>& done, qint64 maxMs = 5000) {
        for (qint64 t = 0; t < maxMs; t += 16) {
            if (done()) return true;
            advance(16);
        }
        return done();
    }

    // Hands the level to the page, shows it and answers the start dialog.
    void play(int levelId, bool start = true) {
        page->setLevel(level(levelId));
        app->addPage(QStringLiteral("Minigame"));
        advance(0);
        ASSERT_NE(game(), nullptr);
        answerPopup(start);
    }
    // A finger over the cells, in order, then lifted; the move's turn sequence settles.
    void drawChain(const std::vector<Cell>& cells, qint64 settleMs = 2500) {
        PlayingFieldView* view = boardView();
        stage()->injectTouch(display::TouchPhase::Began,
                             view->cellCenterOnStage(cells.front().first, cells.front().second));
        for (std::size_t k = 1; k < cells.size(); ++k)
            stage()->injectTouch(display::TouchPhase::Moved,
                                 view->cellCenterOnStage(cells[k].first, cells[k].second));
        stage()->injectTouch(display::TouchPhase::Ended,
                             view->cellCenterOnStage(cells.back().first, cells.back().second));
        advance(settleMs);
    }
    // The open play of level id, played with the level solver's chains until it is won (or its
    // turns are gone: the caller checks the outcome).
    void playWithTheSolver(int id) {
        const int turnsMax = page->play()->levelTurns();
        for (int moves = 0; moves < turnsMax && game()->gameover().isEmpty(); ++moves) {
            const auto move = chooseLevelMove(*level(id), board().snapshot(), game()->goals(),
                                              level(id)->turns_current, turnsMax);
            ASSERT_FALSE(move.empty());
            drawChain(move);
        }
    }
    // Two neighbours that make a move on the board as it is now, found the way a player looks.
    std::vector<Cell> anyMove() const {
        const PlayingField& b = board();
        for (int row = 0; row < b.rows(); ++row)
            for (int col = 0; col < b.cols(); ++col) {
                const int a = b.getBlockByIndex(col, row, RecordKind::Default, true);
                if (a < 0 || !b.isBlockSelectable(col, row)) continue;
                for (const Cell& step : {Cell{1, 0}, Cell{0, 1}, Cell{-1, 0}, Cell{0, -1}}) {
                    const int c = col + step.first, r = row + step.second;
                    const int n = b.getBlockByIndex(c, r, RecordKind::Default, true);
                    if (n >= 0 && b.isBlockConnectable(c, r) &&
                        (b.colorOf(b.record(n)) == b.colorOf(b.record(a)) || b.record(n).is_wildcard))
                        return {{col, row}, {c, r}};
                }
            }
        return {};
    }

    QString value(const char* sql) {
        settle();
        return GameStage::value(sql);
    }
    int setting(const char* key) const {
        return int(app->settingsModel()->getSettingInt(QString::fromLatin1(key)));
    }
    static timekeeping::Clock& clock() { return timekeeping::Clock::instance(); }
    static void advance(qint64 ms) {
        while (ms > 16) {
            clock().advance(16);
            ms -= 16;
        }
        clock().advance(ms);
        settle();
    }
    Minigame* page = nullptr;
};
