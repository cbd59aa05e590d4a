// The board on screen: the views the canvas makes of the board's records and files in its layers,
// their effects and removals, chain lines, pulses, water fills, falls, and a finger mapped by
// pixel to cells. The board is a real one, its events passed to the view as the controller does.
#include "support/BoardHarness.h"

#include "board/Block.h"
#include "board/ChainBlock.h"
#include "board/DefaultBlock.h"
#include "board/FireBlock.h"
#include "boardview/MinigameCanvas.h"
#include "boardview/PlayingFieldBg.h"
#include "boardview/PlayingFieldView.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

using testsupport::boardLevel;

namespace {

// The clock is one shared instance, so manual mode, pending timers and the elapsed time all carry
// over between tests unless the fixture resets them.
timekeeping::Clock& clock() {
    return timekeeping::Clock::instance();
}

// Runs the clock in frames of at most 16 ms, with the remainder as the last step, so animations
// see a sequence of frames instead of one jump. The total stays exact: 40 becomes 16, 16 and 8,
// and 179 becomes eleven steps of 16 and one of 3. Zero still makes one call to the clock.
void advance(qint64 ms) {
    while (ms > 16) {
        clock().advance(16);
        ms -= 16;
    }
    clock().advance(ms);
}

// The controller's part: the board's events go to its view.
class BoardOnStage : public ::testing::Test, public PlayingFieldListener {
protected:
    // Old timers are cancelled and the clock is made manual before anything is built, so nothing
    // started here depends on real time. The clock, juggler, configuration and asset manager are
    // shared instances and are brought to a known state for each test. The atlas is queued before
    // any board is built, because the views take their pictures from it.
    void SetUp() override {
        clock().cancelAll();
        clock().useManual();
        anim::Juggler::main().purge();
        Config::getInstance()->updateMetrics(640, 1136);
        MyAssetManager* assets = MyAssetManager::getInstance();
        assets->purge();
        assets->setAssetsRoot(TEST_ASSETS_DIR);
        assets->enqueue("graphics/atlases/minigame.json");
        assets->loadQueue([] {});
        clock().advance(0);
    }
    // The stage goes before the board because the view on it was built on that board. The shared
    // instances are then emptied, and the clock returns to real time last, once its timers are
    // cancelled.
    void TearDown() override {
        stage.reset();
        board.reset();
        anim::Juggler::main().purge();
        MyAssetManager::getInstance()->purge();
        clock().cancelAll();
        clock().useReal();
    }

    void build(const QString& layout, const QString& colors = QStringLiteral("BGR")) {
        build(boardLevel(layout, colors));
    }
    // The board of that level on a stage of its own, its view 200 down.
    void build(const BoardLevel& of) {
        // The level is copied into the fixture first, because the board is constructed from the
        // member and not from the caller's object, which may be a temporary, as in the overload
        // above.
        level = of;
        // Seeded before the board is constructed, so its random colours and spawns come out the
        // same on each run.
        Config::getInstance()->seed(3);
        board = std::make_unique<PlayingField>(level, *Config::getInstance(), clock(), this);
        // Without step timers a move resolves completely inside the touch that ends it. The
        // records are then already final, and advancing the clock only plays the views'
        // animations.
        board->setStepTimers(false);
        stage = std::make_unique<display::Stage>(QSize(640, 1136));
        auto* root = new display::Sprite;
        stage->setRootObject(root);
        view = root->addChild(new PlayingFieldView(*board, look));
        view->setPosition(0, 200);
        view->setup();
    }

    // The board is constructed before the view, so in the first build the pointer is still null
    // while the board starts up, and what it reports then is dropped.
    void boardEvent(const BoardEvent& event) override {
        if (view) view->boardEvent(event);
    }
    void viewsMoved(std::span<const BoardEvent::Moved> moved, BoardEvent::Motion motion) override {
        if (view) view->viewsMoved(moved, motion);
    }
    bool isGameOver() const override { return false; }

    MinigameCanvas* canvas() const { return view->canvas(); }
    // Returns the list index of the first live record of a kind, or -1. Dead records stay in the
    // list and are passed over. An index is not an id: the canvas looks up views by the record's
    // id.
    int recordOf(RecordKind kind) const {
        for (int i = 0; i < int(board->blocks().size()); ++i)
            if (board->record(i).kind == kind && board->record(i).live()) return i;
        return -1;
    }
    // The result of the search is used unchecked, so the kind must be present in the layout.
    Block* viewOf(RecordKind kind) const {
        return canvas()->getBlockElement(board->record(recordOf(kind)).id);
    }
    // The cell must hold a block, since its index is used unchecked. The cast gives null when the
    // canvas has no view for the id or the view is of another class, so callers can test for that.
    DefaultBlock* blockAt(int col, int row) const {
        return dynamic_cast<DefaultBlock*>(
            canvas()->getBlockElement(board->record(board->getBlockByIndex(col, row)).id));
    }
    // Touches enter through the stage in stage coordinates, so they pass through the view's own
    // mapping back to cells, including its offset of 200 down.
    void finger(display::TouchPhase phase, int col, int row) {
        stage->injectTouch(phase, view->cellCenterOnStage(col, row));
    }

    // Members are destroyed in reverse order, so the stage with its view would go first, then the
    // board, then the look and the level they were built with.
    BoardLevel level;
    BoardLook look;
    std::unique_ptr<PlayingField> board;
    std::unique_ptr<display::Stage> stage;
    // Not owned here: the object is handed to the root sprite, so the pointer is only good while
    // the current stage lives.
    PlayingFieldView* view = nullptr;
};

TEST_F(BoardOnStage, EveryKindLiesInItsLayerCentredOnItsCell) {
    build(QStringLiteral("g2 c1 l1 o1 chain-t ank / wass fire cs b-1-0 porte-1 porta-1 / 1 1 1 1 1 1"));
    struct Case {
        RecordKind kind;
        display::Sprite* (MinigameCanvas::*layer)() const;
    };
    // Each kind is paired with a pointer to the canvas method that returns its layer, so one loop
    // can compare it with the view's parent.
    const Case cases[] = {
        {RecordKind::Default, &MinigameCanvas::blockLayer},
        {RecordKind::Ice, &MinigameCanvas::overlayLayer},
        {RecordKind::Cross, &MinigameCanvas::overlayLayer},
        {RecordKind::Lock, &MinigameCanvas::overlayLayer},
        {RecordKind::Obstacle, &MinigameCanvas::overlayLayer},
        {RecordKind::Chain, &MinigameCanvas::overlayLayer},
        {RecordKind::Anker, &MinigameCanvas::overlayLayer},
        {RecordKind::Water, &MinigameCanvas::groundLayer},
        {RecordKind::Fire, &MinigameCanvas::groundLayer},
        {RecordKind::Colorshift, &MinigameCanvas::groundLayer},
        {RecordKind::Bomb, &MinigameCanvas::overlayLayer},
        {RecordKind::PortalEntry, &MinigameCanvas::overlayLayer},
        {RecordKind::PortalExit, &MinigameCanvas::overlayLayer},
    };
    // Kept as a double so that half of it is not cut to a whole number. A cell in column 2 has its
    // centre at 2 * pitch + pitch / 2.
    const double pitch = board->pitch();
    for (const Case& c : cases) {
        const int index = recordOf(c.kind);
        ASSERT_GE(index, 0) << BoardRecord::kindName(c.kind);
        Block* block = canvas()->getBlockElement(board->record(index).id);
        ASSERT_NE(block, nullptr) << BoardRecord::kindName(c.kind);
        EXPECT_EQ(block->parent(), (canvas()->*c.layer)()) << BoardRecord::kindName(c.kind);
        const BoardRecord& r = board->record(index);
        EXPECT_DOUBLE_EQ(block->x(), r.col * pitch + pitch / 2) << BoardRecord::kindName(c.kind);
        EXPECT_DOUBLE_EQ(block->y(), r.row * pitch + pitch / 2) << BoardRecord::kindName(c.kind);
    }
    // Layers from the bottom: lines, ground, blocks, pulses, overlays.
    EXPECT_LT(canvas()->getChildIndex(canvas()->lineLayer()),
              canvas()->getChildIndex(canvas()->groundLayer()));
    EXPECT_LT(canvas()->getChildIndex(canvas()->blockLayer()),
              canvas()->getChildIndex(canvas()->animationLayer()));
    EXPECT_LT(canvas()->getChildIndex(canvas()->animationLayer()),
              canvas()->getChildIndex(canvas()->overlayLayer()));
    // The broken side names the rock's picture; the background has a square per position.
    EXPECT_EQ(viewOf(RecordKind::Chain)->image()->texture()->name(),
              QStringLiteral("minigame_fels_riss_oben"));
    // The layout has 6 columns and 3 rows, which makes 18.
    EXPECT_EQ(view->background()->cellCount(), 18);
}

TEST_F(BoardOnStage, ARemovedIdIsDeadAtOnceWhileItsEffectRunsForAsLongAsItsKindSays) {
    struct Case {
        RecordKind kind;
        bool animated;
        qint64 goneAfterMs; // 0: at once
    };
    const Case cases[] = {
        {RecordKind::Default, true, 300},  {RecordKind::Default, false, 0},
        {RecordKind::Ice, true, 300},      {RecordKind::Lock, true, 300},
        {RecordKind::Obstacle, true, 300}, {RecordKind::Anker, true, 150},
        {RecordKind::Chain, true, 150},    {RecordKind::Cross, true, 0},
        {RecordKind::Water, true, 0},      {RecordKind::Fire, true, 0},
        {RecordKind::Bomb, true, 0},       {RecordKind::PortalEntry, true, 0},
    };
    for (const Case& c : cases) {
        // Rebuilt for each case, so every removal starts from a complete board with no effect
        // still running from the case before.
        build(QStringLiteral("g2 c1 l1 o1 chain-t ank / wass fire cs b-1-0 porte-1 porta-1"));
        const int id = board->record(recordOf(c.kind)).id;
        // A QPointer turns null when its object is deleted. That lets the test tell a view that is
        // merely no longer found by its id from one that is really gone.
        QPointer<Block> gone(canvas()->getBlockElement(id));
        ASSERT_TRUE(gone);
        EXPECT_TRUE(canvas()->removeBlock(id, c.animated)) << BoardRecord::kindName(c.kind);
        EXPECT_EQ(canvas()->getBlockElement(id), nullptr);
        EXPECT_FALSE(canvas()->removeBlock(id, c.animated)) << "a second removal finds nothing";
        // No clock time has passed since the call, so a kind listed with 0 must be deleted inside
        // the removal itself.
        if (c.goneAfterMs == 0) {
            EXPECT_FALSE(gone) << BoardRecord::kindName(c.kind) << " leaves at once";
            continue;
        }
        // Checks 20 ms on either side of the end: an effect of 300 ms must still be running at 280
        // and be gone at 320, one of 150 at 130 and 170.
        advance(c.goneAfterMs - 20);
        EXPECT_TRUE(gone && gone->parent()) << BoardRecord::kindName(c.kind) << " runs its effect";
        advance(40);
        EXPECT_FALSE(gone) << BoardRecord::kindName(c.kind) << " leaves when its effect ends";
    }
}

TEST_F(BoardOnStage, MovesSelectionsAndShiftsReachOnlyWhatTheyAreFor) {
    build(QStringLiteral("fire g1 1 / 1 1 1"));
    const int blockId = board->record(board->getBlockByIndex(2, 0)).id;
    canvas()->moveBlockTo(blockId, 100.7, 50.2);
    Block* block = canvas()->getBlockElement(blockId);
    // The position passed in is a corner and its fraction is dropped: 100.7 becomes 100. Half the
    // block and half the padding are then added to reach the centre, which is where a view's own
    // position lies.
    EXPECT_DOUBLE_EQ(block->x(), 100 + board->size() / 2 + board->padding() / 2);
    EXPECT_DOUBLE_EQ(block->y(), 50 + board->size() / 2 + board->padding() / 2);
    // An overlay is no coloured block: nothing happens to it.
    const int iceId = board->record(recordOf(RecordKind::Ice)).id;
    canvas()->playBlockSelect(iceId);
    canvas()->shiftColorTo(iceId, BlockKind::plain(1), false);
    EXPECT_EQ(canvas()->getBlockElement(iceId)->image()->texture()->name(), QStringLiteral("minigame_glas4"));
    // The block under the layout's fire was hidden when it came: it never lights up.
    DefaultBlock* underFire = blockAt(0, 0);
    ASSERT_NE(underFire, nullptr);
    EXPECT_FALSE(underFire->visible());
    canvas()->playBlockSelect(board->record(board->getBlockByIndex(0, 0)).id);
    EXPECT_FALSE(underFire->selectedImage()->visible());
}

TEST_F(BoardOnStage, ColourBlindPicturesAreMarkedExceptAWildcardsAndAPulsesAndFollowTheSwitchOnRebuild) {
    bool colorblind = true;
    // Set before the build, which passes the look to the view. The lambda refers to the local
    // flag, so changing the flag later changes the answer without touching the look.
    look.colorblind = [&colorblind] { return colorblind; };
    build(QStringLiteral("color-2 wc / 1 1"), QStringLiteral("R"));
    DefaultBlock* red = blockAt(0, 0);
    EXPECT_EQ(red->textureName(), QStringLiteral("minigame_form_red_c"));
    EXPECT_EQ(red->selectedTextureName(), QStringLiteral("minigame_form_red-light_c"));
    DefaultBlock* wild = blockAt(1, 0);
    EXPECT_EQ(wild->textureName(), QStringLiteral("minigame_wildcard"));
    // A wildcard that takes the chain's colour keeps its unmarked pictures.
    finger(display::TouchPhase::Began, 0, 0);
    finger(display::TouchPhase::Moved, 1, 0);
    EXPECT_EQ(wild->textureName(), QStringLiteral("minigame_form_red"));
    // A pulse glows in the plain picture.
    const int pulse =
        canvas()->addAnimation(board->record(board->getBlockByIndex(0, 0)).id, board->size(), 1);
    ASSERT_GT(pulse, 0);
    EXPECT_EQ(canvas()->animationCount(), 3) << "the two blocks of the chain pulse, and this one";
    // The switch counts for pictures built from now on.
    colorblind = false;
    // Changing the switch repaints nothing by itself; the name only changes when the next colour
    // shift builds it anew.
    EXPECT_EQ(red->textureName(), QStringLiteral("minigame_form_red_c"));
    red->shiftColorTo(BlockKind::plain(0));
    EXPECT_EQ(red->textureName(), QStringLiteral("minigame_form_blue"));
}

// The random wildcards of the start come after the views were made: in colour-blind mode they
// still show the wildcard's own pictures, and every block shows a picture the atlas has.
TEST_F(BoardOnStage, RandomStartWildcardsShowTheirPicturesInColourBlindModeLikeEveryBlock) {
    look.colorblind = [] { return true; };
    BoardLevel wild = boardLevel(QStringLiteral("1 1 1 / 1 1 1 / 1 1 1"));
    // Three of the nine cells turn into wildcards at the start; the count at the end proves that
    // none was missed and none was added.
    wild.wildcard_startrng = 3;
    build(wild);
    // Gives the start-up effects time to finish, so that a block still hidden afterwards is a real
    // failure.
    advance(500);
    int wildcards = 0;
    for (const BoardRecord& r : board->blocks()) {
        if (r.kind != RecordKind::Default || !r.live()) continue;
        auto* block = dynamic_cast<DefaultBlock*>(canvas()->getBlockElement(r.id));
        ASSERT_NE(block, nullptr);
        const std::string at = QStringLiteral("%1,%2").arg(r.col).arg(r.row).toStdString();
        EXPECT_TRUE(MyAssetManager::getInstance()->getTexture(block->textureName())) << at;
        EXPECT_TRUE(MyAssetManager::getInstance()->getTexture(block->selectedTextureName())) << at;
        EXPECT_TRUE(block->visible()) << at;
        // Ordinary blocks have had their pictures and visibility checked by now; only wildcards go
        // on to be counted and compared by name.
        if (!r.is_wildcard) continue;
        ++wildcards;
        EXPECT_EQ(block->textureName().toStdString(), "minigame_wildcard") << at;
    }
    EXPECT_EQ(wildcards, 3);
}

TEST_F(BoardOnStage, TheSelectedLookComesAndGoesAsTheCallerAsks) {
    build(QStringLiteral("color-0 wc / 1 1"), QStringLiteral("B"));
    DefaultBlock* blue = blockAt(0, 0);
    struct Case {
        bool playUnselect, animateUnselect;
        qint64 litUntilMs; // -1: stays lit
    };
    // An animated unselect keeps the light for 400 ms and then fades it over 300, so it ends at
    // 700. Without the animation it ends at 300. With no unselect at all it stays lit until told
    // otherwise.
    for (const Case c : {Case{true, true, 400 + 300}, Case{true, false, 300}, Case{false, true, -1}}) {
        blue->shiftColorTo(BlockKind::plain(0), c.playUnselect, c.animateUnselect);
        advance(200);
        EXPECT_TRUE(blue->selectedImage()->visible());
        if (c.litUntilMs < 0) {
            advance(2000);
            EXPECT_TRUE(blue->selectedImage()->visible()) << "stays lit in the chain";
            // The shift left the light on, so it is put out by hand, and the wait outlasts the
            // fade before the block is left.
            blue->playBlockUnselect();
            advance(400);
            continue;
        }
        // 200 ms have already passed, so this lands 40 ms before the end and the next step 40 ms
        // after it: for 700 the checks fall at 660 and 740, for 300 at 260 and 340.
        advance(c.litUntilMs - 200 - 40);
        EXPECT_TRUE(blue->selectedImage()->visible());
        advance(80);
        EXPECT_FALSE(blue->selectedImage()->visible());
    }
    // A wildcard showing a borrowed colour drops its light at once; a white one fades.
    DefaultBlock* wild = blockAt(1, 0);
    wild->playBlockSelect();
    advance(400);
    wild->playBlockUnselect();
    EXPECT_TRUE(wild->selectedImage()->visible());
    advance(320);
    EXPECT_FALSE(wild->selectedImage()->visible());
    // Passing false leaves the wildcard lit in the borrowed colour. The unselect below is then
    // checked with no clock time in between, so the light has to go within that call, unlike the
    // fade just tested.
    wild->shiftColorTo(BlockKind::plain(0), false);
    advance(400);
    wild->playBlockUnselect();
    EXPECT_FALSE(wild->selectedImage()->visible());
}

TEST_F(BoardOnStage, AFingerIsMappedByPixelToItsCellAndDrawsTheLines) {
    build(QStringLiteral("color-0 color-0 color-0 / color-1 0 color-1"), QStringLiteral("BG"));
    const int pitch = board->pitch();
    struct Case {
        QPointF at;
        int col, row;
    };
    // A cell owns its left and top edge but not its right and bottom one: pitch - 0.5 is still
    // column 0, while pitch itself is column 1. With three columns, 3 * pitch is already outside,
    // and leaving the board on one axis gives -1 for both. Because fractions are cut toward zero,
    // -0.5 counts as 0 but -1 does not.
    const Case cases[] = {
        {{0, 0}, 0, 0},
        {{pitch - 0.5, 1}, 0, 0},
        {{double(pitch), 0}, 1, 0},
        {{2.0 * pitch + 79, pitch + 1.0}, 2, 1},
        {{-0.5, 10}, 0, 0}, // cut toward zero first
        {{-1, 10}, -1, -1},
        {{3.0 * pitch, 0}, -1, -1},
        {{10, 2.0 * pitch}, -1, -1},
    };
    for (const Case& c : cases) {
        const auto cell = view->cellAt(c.at);
        EXPECT_EQ(cell, std::make_pair(c.col, c.row)) << c.at.x() << "," << c.at.y();
    }
    finger(display::TouchPhase::Began, 0, 0);
    EXPECT_TRUE(canvas()->hasActiveLine());
    // The line that follows the finger is not counted; only lines fixed between two joined blocks
    // are. One block therefore gives 0 and three blocks give 2.
    EXPECT_EQ(canvas()->lineCount(), 0);
    finger(display::TouchPhase::Moved, 1, 0);
    finger(display::TouchPhase::Moved, 2, 0);
    ASSERT_EQ(canvas()->lineCount(), 2);
    // A fixed line runs from centre to centre, as wide as the line size, with no caps.
    const double half = MinigameCanvas::lineSize() / 2;
    ASSERT_EQ(board->snapshot().connectionLines.size(), 2u);
    const QRectF box = canvas()->linePolygon(board->snapshot().connectionLines[1].lineId).boundingRect();
    EXPECT_DOUBLE_EQ(box.left(), view->blockCenter(board->connections()[1]).x());
    EXPECT_DOUBLE_EQ(box.right(), view->blockCenter(board->connections()[2]).x());
    EXPECT_DOUBLE_EQ(box.height(), 2 * half);
    // The hole at (1, 1) is no cell: the chain stays as it was.
    finger(display::TouchPhase::Moved, 1, 1);
    EXPECT_EQ(board->connections().size(), 3u);
    // Lifting the finger over the hole still ends the touch and plays the chain of three collected
    // so far.
    finger(display::TouchPhase::Ended, 1, 1);
    EXPECT_FALSE(canvas()->hasActiveLine());
    EXPECT_EQ(canvas()->lineCount(), 0);
    EXPECT_EQ(level.turns_count, 0) << "the harness counts no turns; the board resolved the move";
    EXPECT_TRUE(board->connections().empty());
}

TEST_F(BoardOnStage, ALineWhoseEndsMeetDrawsNothingUntilItsEndMoves) {
    build(QStringLiteral("1 1"));
    // Start and end are both (40, 40), so the line has no direction from which to lay out its
    // width, and its shape is empty. Moving the end to (40, 120) makes it vertical, running from
    // 40 to 120.
    canvas()->addLine(900, 40, 40, 40, 40, 0x437DC0);
    EXPECT_TRUE(canvas()->linePolygon(900).isEmpty());
    canvas()->moveLineTo(900, 40, 120);
    const QRectF box = canvas()->linePolygon(900).boundingRect();
    EXPECT_DOUBLE_EQ(box.top(), 40);
    EXPECT_DOUBLE_EQ(box.bottom(), 120);
    EXPECT_DOUBLE_EQ(box.width(), MinigameCanvas::lineSize());
    // Both calls must leave the existing line alone when the id is unknown, hence the count of 1
    // below.
    canvas()->replaceLine(901, 0xFFFFFF); // an id no line has
    canvas()->removeLine(901);
    EXPECT_EQ(canvas()->lineCount(), 1);
}

TEST_F(BoardOnStage, DirectedWaterFillsFollowEachOtherAndTheLayoutsStandAtOnce) {
    build(QStringLiteral("wass wass wass / 1 1 1"));
    // The layout's own water is there without any clock time, unlike the directed fills added
    // next.
    EXPECT_EQ(view->background()->waterLayer()->numChildren(), 3);
    PlayingFieldBg* bg = view->background();
    for (int k = 0; k < 3; ++k)
        bg->addWaterblock(k * 80, 80, 80, PlayingField::COLOR_WATERBLOCK, QStringLiteral("bottom"));
    // Of the three fills the first starts at once, giving 3 + 1. The others wait in a queue, 180
    // ms apart, so there are 5 children at 180 ms and 6 at 360.
    EXPECT_EQ(bg->waterLayer()->numChildren(), 4);
    advance(179);
    EXPECT_EQ(bg->waterLayer()->numChildren(), 4);
    advance(1);
    EXPECT_EQ(bg->waterLayer()->numChildren(), 5);
    advance(180);
    EXPECT_EQ(bg->waterLayer()->numChildren(), 6);
    EXPECT_EQ(bg->pendingWaterCount(), 0);
    // A fill grows from the side it comes in at: "bottom" hangs from its top edge.
    display::DisplayObject* growing = bg->waterLayer()->getChildAt(-1);
    EXPECT_DOUBLE_EQ(growing->getBounds(bg).top(), 80);
    EXPECT_LT(growing->getBounds(bg).height(), 80);
    advance(300);
    EXPECT_DOUBLE_EQ(growing->getBounds(bg).height(), 80);
}

TEST_F(BoardOnStage, APulseGrowsAndFadesOnceAndThenGoes) {
    build(QStringLiteral("color-0 1"), QStringLiteral("B"));
    const int id = board->record(board->getBlockByIndex(0, 0)).id;
    // An id without a view returns -1 and adds no pulse, so the count below starts from zero.
    EXPECT_EQ(canvas()->addAnimation(987654, 56, 1), -1);
    canvas()->startPulse(id);
    canvas()->startPulse(id); // one at a time over a block
    ASSERT_EQ(canvas()->animationCount(), 1);
    auto* glow = dynamic_cast<display::Image*>(canvas()->animationLayer()->getChildAt(0));
    ASSERT_NE(glow, nullptr);
    // The glow is tinted with the colour of the block it lies over, here blue.
    EXPECT_EQ(glow->color(), QColor::fromRgb(0x437DC0));
    // Halfway through, the pulse must be over one and a half times the block's size and less than
    // half opaque. By 620 ms it has been taken out of its layer.
    advance(300);
    EXPECT_GT(glow->width(), board->size() * 1.5);
    EXPECT_LT(glow->alpha(), 0.5);
    advance(320);
    EXPECT_EQ(canvas()->animationCount(), 0);
}

TEST_F(BoardOnStage, FallingBlocksGlideIntoTheirCellsAndRefillsComeFromAbove) {
    build(QStringLiteral("color-1 / color-0 / color-0"), QStringLiteral("BG"));
    const int topId = board->record(board->getBlockByIndex(0, 0)).id;
    Block* top = canvas()->getBlockElement(topId);
    const double home = top->y();
    finger(display::TouchPhase::Began, 0, 1);
    finger(display::TouchPhase::Moved, 0, 2);
    finger(display::TouchPhase::Ended, 0, 2);
    // The green block falls two rows; the new blocks come from above the board.
    const double pitch = board->pitch();
    // The record has already reached its new row, but the view has not moved, because no clock
    // time has passed since the finger was lifted.
    EXPECT_DOUBLE_EQ(top->y(), home);
    // At 125 ms the block is on its way; at 325 it must rest exactly two cells lower, with nothing
    // left over from the animation.
    advance(125);
    EXPECT_GT(top->y(), home);
    advance(200);
    EXPECT_DOUBLE_EQ(top->y(), home + 2 * pitch);
    const int refilled = board->record(board->getBlockByIndex(0, 0)).id;
    // The top cell now belongs to another block with its own id, so the two views can be followed
    // separately.
    EXPECT_NE(refilled, topId);
    EXPECT_DOUBLE_EQ(canvas()->getBlockElement(refilled)->y(), home);
}

TEST_F(BoardOnStage, EffectsOfTheirOwn) {
    // A rock hit from the wrong side swings and ends where it started.
    auto* rock = new ChainBlock('t', 80);
    std::unique_ptr<display::Stage> holder = std::make_unique<display::Stage>(QSize(640, 1136));
    auto* root = new display::Sprite;
    holder->setRootObject(root);
    root->addChild(rock);
    rock->playShake();
    advance(100);
    EXPECT_GT(rock->image()->rotation(), 0.1);
    advance(520);
    EXPECT_NEAR(rock->image()->rotation(), 0, 1e-9);
    // A fire that spreads bursts where it stands; one of the layout shows without.
    QStringList bursts;
    BoardLook sparks;
    // Stands in for the particle effect by writing down the name, position and duration of each
    // burst. The third argument is ignored.
    sparks.particle = [&bursts](const QString& name, QPointF at, double, double seconds) {
        bursts << QStringLiteral("%1 %2,%3 %4").arg(name).arg(at.x()).arg(at.y()).arg(seconds);
    };
    auto* spread = root->addChild(new FireBlock(56, false, sparks));
    // The position is set after construction, yet the burst reports 120,40. It must therefore
    // start on a later pass of the clock and not in the constructor, where the block would still
    // be unplaced.
    spread->setPosition(120, 40);
    auto* layout = root->addChild(new FireBlock(56, true, sparks));
    // A zero advance is enough to let the burst go off, while the fade-in of the spreading fire is
    // still at its very start.
    advance(0);
    EXPECT_EQ(bursts, QStringList{QStringLiteral("bomb_particle 120,40 0.4")});
    EXPECT_DOUBLE_EQ(layout->image()->alpha(), 1);
    EXPECT_DOUBLE_EQ(spread->image()->alpha(), 0);
    advance(420);
    EXPECT_DOUBLE_EQ(spread->image()->alpha(), 1);
}

} // namespace

// A full board of every kind, played for a few moves: every view glides to the cell its record
// reached, and frames along the way are written under the build folder to be looked at.
TEST_F(BoardOnStage, AfterEachMoveEveryViewRestsOnItsRecordsCell) {
    // One string per row from the top, eight codes each. A code of 0 leaves a hole and gets no
    // colour below.
    const char* rows[BoardLevel::MAX_ROWS] = {"0 1 porta-1 1 1 2 1 fire",
                                              "1 1 1 1 1 1 1 fire",
                                              "c1 1 1 1 1 b-1-0 b-2-1 1",
                                              "1 1 1 0 1 1 1 1",
                                              "1 l1 1 1 1 1 1 1",
                                              "1 1 1 1 1 1 cs 1",
                                              "g1 1 1 1 1 1 1 1",
                                              "1 1 1 1 1 1 1 1",
                                              "1 chain-b fire ank l2 1 1 1",
                                              "wass 1 g2 1 c2 o1 porte-1 l1_wc"};
    QStringList layout;
    for (int row = 0; row < BoardLevel::MAX_ROWS; ++row) {
        QStringList codes = QString::fromLatin1(rows[row]).split(u' ');
        for (int col = 0; col < codes.size(); ++col)
            if (codes[col] != QLatin1String("0")) {
                // Columns 1 to 4 of the bottom row share colour 2, so the first move is certain to
                // exist. Elsewhere the formula steps by 1 along a row and by 2 down a column, so
                // neighbours differ: (3, 4) gets 11 % 5 = 1, the cell to its right 2 and the one
                // below 3.
                const int color = row == 9 && col >= 1 && col <= 4 ? 2 : (col + 2 * row) % 5;
                codes[col] += QStringLiteral("_color-%1").arg(color);
            }
        layout.append(codes.join(u' '));
    }
    build(layout.join(QStringLiteral(" / ")), QStringLiteral("BGRYV"));
    const QString dir = QStringLiteral(TEST_OUTPUT_DIR "/board-moves");
    QDir().mkpath(dir);
    const double pitch = board->pitch();
    // Plays a chain as touches, saves pictures while the views move, and then compares each view
    // with its record. The move is already resolved when the finger lifts, so the pictures show
    // only the animation catching up.
    auto play = [&](const std::vector<std::pair<int, int>>& chain, int move) {
        finger(display::TouchPhase::Began, chain.front().first, chain.front().second);
        for (std::size_t k = 1; k < chain.size(); ++k)
            finger(display::TouchPhase::Moved, chain[k].first, chain[k].second);
        finger(display::TouchPhase::Ended, chain.back().first, chain.back().second);
        qint64 at = 0;
        // These are times since the finger was lifted, so the clock advances by the difference
        // from the previous one, for example 48 from 48 to 96. The last, at 1000, leaves time for
        // the falls to finish before the positions are checked.
        for (qint64 frame : {0, 48, 96, 160, 240, 400, 1000}) {
            advance(frame - at);
            at = frame;
            stage->renderToImage().save(QStringLiteral("%1/move%2-%3ms.png").arg(dir).arg(move).arg(frame));
        }
        for (int i = 0; i < int(board->blocks().size()); ++i) {
            const BoardRecord& r = board->record(i);
            // A dead record is not looked up, and a live one without a view is passed over, so
            // only what is on screen is compared.
            Block* shown = r.live() ? canvas()->getBlockElement(r.id) : nullptr;
            if (!shown) continue;
            EXPECT_DOUBLE_EQ(shown->x(), r.col * pitch + pitch / 2) << "move " << move << ", record " << i;
            EXPECT_DOUBLE_EQ(shown->y(), r.row * pitch + pitch / 2) << "move " << move << ", record " << i;
        }
    };
    // This chain crosses an ice and a cross cell in the bottom row, so overlays are hit as well as
    // blocks.
    play({{1, 9}, {2, 9}, {3, 9}, {4, 9}}, 1);
    // Then the first pairs the board offers, wherever they lie.
    for (int move = 2; move <= 4; ++move) {
        // Filling this ends both loops through their conditions. Only right-hand neighbours are
        // tried, so each pair is horizontal and the last column is never a start.
        std::vector<std::pair<int, int>> pair;
        for (int row = 0; row < board->rows() && pair.empty(); ++row)
            for (int col = 0; col + 1 < board->cols() && pair.empty(); ++col) {
                const int a = board->getBlockByIndex(col, row, RecordKind::Default, true);
                const int b = board->getBlockByIndex(col + 1, row, RecordKind::Default, true);
                // A negative index means there is no usable block. The first cell must be able to
                // start a chain and the second to join one, which are separate questions to the
                // board.
                if (a >= 0 && b >= 0 && board->isBlockSelectable(col, row) &&
                    board->isBlockConnectable(col + 1, row) &&
                    board->colorOf(board->record(a)) == board->colorOf(board->record(b)))
                    pair = {{col, row}, {col + 1, row}};
            }
        // With no horizontal pair left the test ends early, having checked the moves it could
        // play.
        if (pair.empty()) break;
        play(pair, move);
    }
}
