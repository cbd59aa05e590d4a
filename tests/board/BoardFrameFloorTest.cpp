// The floor of the board frame benchmark draws exactly what the display tree draws: the same
// frame of the largest board, pixel for pixel, so the figure compares like with like.
#include "../../bench/BoardFrameScene.h"

#include "platform/anim/Juggler.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(BoardFrameFloorTest, TheFlatCallsPaintTheTreesPixels) {
    timekeeping::Clock::instance().cancelAll();
    timekeeping::Clock::instance().useManual();
    auto scene = boardframe::buildScene(TEST_ASSETS_DIR);
    EXPECT_GE(scene->chainLength, 3);
    EXPECT_NE(scene->removing, 0);
    EXPECT_GT(scene->view->canvas()->animationCount(), 0) << "the chain's pulses run";
    const QImage tree = boardframe::treeFrame(*scene->stage);
    const boardframe::Flat flat = boardframe::flatten(*scene->stage);
    QImage floor = boardframe::frameImage();
    QPainter painter(&floor);
    boardframe::paintFlat(painter, flat, scene->stage->color());
    painter.end();
    EXPECT_EQ(boardframe::differingPixels(tree, floor), 0);
    QDir().mkpath(QStringLiteral(TEST_OUTPUT_DIR));
    tree.save(QStringLiteral(TEST_OUTPUT_DIR "/board_frame.png"));
    scene.reset();
    anim::Juggler::main().purge();
    MyAssetManager::getInstance()->purge();
    timekeeping::Clock::instance().cancelAll();
    timekeeping::Clock::instance().useReal();
}
