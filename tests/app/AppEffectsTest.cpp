// Display effects over the whole hub, particle bursts, and the relays to a chat page.
#include "AppHubTestSupport.h"

#include "platform/display/Quad.h"

#include <QImage>
#include <cmath>

namespace {

// Tests an effect by moving the clock and either reading its parameters or comparing rendered
// frames. The hub is already started when a test begins.
class EffectsTest : public HubStage {
protected:
    void SetUp() override {
        HubStage::SetUp();
        start();
        // Something to distort: a chequer of colours over the page layer.
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 5; ++col) {
                // Five cells of 128 and eight of 142 fill the 640 by 1136 stage exactly. The hue
                // runs from 0 to 39 * 9 = 351, so no two cells share one, and the brightness
                // alternates between 60 and 210, which gives every effect edges to move or smear.
                auto* cell = new display::Quad(
                    128, 142, QColor::fromHsv((row * 5 + col) * 9, 200, 60 + (row + col) % 2 * 150));
                cell->setPosition(col * 128, row * 142);
                app->bottomLayer()->addChild(cell);
            }
    }
    // An Undefined duration leaves the field out of the payload altogether, which is a different
    // case from a duration of 0.
    static Node effectNode(const QString& effect, const QJsonValue& duration = QJsonValue::Undefined) {
        QJsonObject payload{{"effect", effect}};
        if (!duration.isUndefined()) payload.insert("effect_duration", duration);
        return node(77, 1, "filtereffect", payload);
    }
    // Marking the stage dirty asks for a new paint even when nothing moved. The common format lets
    // two frames be compared pixel by pixel.
    QImage frame() {
        stage()->markDirty();
        return stage()->renderToImage().convertToFormat(QImage::Format_RGB32);
    }
};

struct PassCase {
    const char* effect;
    QJsonValue duration;
    // The whole running time, with one pass more than the duration says: blur with "2" runs three
    // passes of 1400 ms, 4200 in all, and sine with 1 runs two of 3400, 6800 in all.
    qint64 totalMs;
};

class EffectPassesTest : public EffectsTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(EffectPassesTest, LastsItsPassesThenGoesAndCallsBack) {
    const PassCase& c = GetParam();
    QList<int> called;
    app->playFiltereffect(effectNode(c.effect, c.duration), [&](const Node& n) { called << n.id; });
    EXPECT_TRUE(app->hasFilterEffect());
    EXPECT_EQ(app->filterEffectName(), c.effect);
    // Stopping one millisecond short and then adding it pins the end from both sides; a pass that
    // is slightly too long or too short fails here.
    advance(c.totalMs - 1);
    EXPECT_TRUE(app->hasFilterEffect());
    EXPECT_TRUE(called.isEmpty());
    advance(1);
    EXPECT_FALSE(app->hasFilterEffect());
    EXPECT_FALSE(app->activeFilterEffect().active());
    EXPECT_EQ(called, QList<int>{77});
    // Longer than the longest single pass (4400 ms), so a stray extra pass would have ended by now
    // and called back a second time.
    advance(5000);
    EXPECT_EQ(called.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectPassesTest,
                         ::testing::Values(PassCase{"pixelate", 3, 1600}, // four passes of 0.4 s
                                           PassCase{"newspaper", QJsonValue::Undefined, 4400}, // one pass
                                           PassCase{"blur", "2", 4200}, // a count given as text
                                           PassCase{"line", 0, 2400}, PassCase{"sine", 1, 6800}));

TEST_F(EffectsTest, EachPassRunsTheOtherWayRound) {
    app->playFiltereffect(effectNode("pixelate", 3));
    EXPECT_DOUBLE_EQ(app->filterEffectParam("pixelWidth"), 1);
    // The values at the end of the first three passes: up from 1 to 17, back to 1, and up again. A
    // pass that started over instead of turning round would end on 17 each time.
    const double expected[] = {17, 1, 17};
    for (double value : expected) {
        advance(400);
        EXPECT_NEAR(app->filterEffectParam("pixelWidth"), value, 1e-6);
        EXPECT_NEAR(app->filterEffectParam("pixelHeight"), value, 1e-6);
    }
    advance(200); // half of a coarsening pass, eased out: past half way
    // Half way between 1 and 17 is 9, so a value above it rules out a change at constant speed.
    EXPECT_GT(app->filterEffectParam("pixelWidth"), 9);
    // A parameter the running effect does not have reads as NaN. It needs isnan, because NaN
    // compares unequal even to itself.
    EXPECT_TRUE(std::isnan(app->filterEffectParam("amplitude")));
}

TEST_F(EffectsTest, AnUnknownEffectCallsBackAtOnce) {
    for (const char* effect : {"shake", ""}) {
        int called = 0;
        app->playFiltereffect(effectNode(effect), [&](const Node&) { ++called; });
        // The clock has not moved since the call, so the callback must have run inside it. Without
        // that, whoever waits for the effect to finish would wait for ever.
        EXPECT_EQ(called, 1) << effect;
        EXPECT_FALSE(app->hasFilterEffect());
    }
}

TEST_F(EffectsTest, ANewEffectCutsTheRunningOneAndDropsItsCallback) {
    QStringList called;
    app->playFiltereffect(effectNode("blur"), [&](const Node&) { called << "blur"; });
    // Half of blur's 1400 ms pass, so it is cut while still running.
    advance(700);
    app->playFiltereffect(effectNode("sine"), [&](const Node&) { called << "sine"; });
    EXPECT_EQ(app->filterEffectName(), "sine");
    EXPECT_DOUBLE_EQ(app->filterEffectParam("amplitude"), 0);
    // One full pass of sine. Blur would have been over long before, so its missing entry means
    // that the callback was dropped and not merely late.
    advance(3400);
    EXPECT_EQ(called, QStringList{"sine"});
    EXPECT_FALSE(app->hasFilterEffect());

    app->playFiltereffect(effectNode("line"), [&](const Node&) { called << "line"; });
    app->stopFilterEffect();
    // Beyond the 2400 ms of a line pass: a stopped effect does not call back later either.
    advance(3000);
    EXPECT_EQ(called, QStringList{"sine"});
}

TEST_F(EffectsTest, EveryEffectChangesThePictureAndLeavesItAsItWas) {
    const QImage plain = frame();
    for (const char* effect : {"blur", "sine", "pixelate", "line", "newspaper"}) {
        // A duration of 0 gives a single pass, so the effect is over after the pass length chosen
        // below.
        app->playFiltereffect(effectNode(effect, 0));
        const auto* spec = effect;
        const qint64 pass = QString(spec) == "pixelate" ? 400
                            : QString(spec) == "blur"   ? 1400
                            : QString(spec) == "sine"   ? 3400
                            : QString(spec) == "line"   ? 2400
                                                        : 4400;
        // Three quarters into the pass the distortion is well away from its start. The full pass
        // added further down brings the clock to 1.75 passes, safely past the end.
        advance(pass * 3 / 4);
        const QImage distorted = frame();
        EXPECT_NE(distorted, plain) << effect;
        EXPECT_EQ(distorted.size(), plain.size());
        advance(pass);
        EXPECT_EQ(frame(), plain) << effect << " leaves nothing behind";
    }
}

TEST_F(EffectsTest, PixelationPaintsBlocksOfOneColour) {
    app->playFiltereffect(effectNode("pixelate", 1));
    // A duration of 1 gives two passes, so at 400 ms the first has just reached 17 and the effect
    // is still on. With a single pass it would already be gone at this moment.
    advance(400); // the coarsest: 17 by 17
    const QImage image = frame();
    int uniform = 0, blocks = 0;
    // Samples every seventh row and fifth column of blocks, 10 by 8 = 80 in all. The steps are
    // multiples of 17, so each sample starts on a block edge counted from the top left corner; any
    // other step would straddle two blocks and find two colours.
    for (int by = 0; by + 17 <= 1136; by += 17 * 7)
        for (int bx = 0; bx + 17 <= 640; bx += 17 * 5) {
            ++blocks;
            const QRgb first = image.pixel(bx, by);
            bool same = true;
            for (int y = by; y < by + 17 && same; ++y)
                for (int x = bx; x < bx + 17 && same; ++x)
                    same = image.pixel(x, y) == first;
            uniform += same;
        }
    EXPECT_EQ(uniform, blocks);
    screenshot("effect-pixelate");
}

TEST_F(EffectsTest, TheEffectFramesStayWithinAFrameBudget) {
    for (const char* effect : {"blur", "sine", "pixelate", "line", "newspaper"}) {
        app->playFiltereffect(effectNode(effect));
        advance(300);
        double worst = 0;
        // The last of the five frames is painted at 300 + 4 * 16 = 364 ms, still inside the
        // shortest pass, pixelate's 400 ms, so every measured frame carries the effect.
        for (int i = 0; i < 5; ++i) {
            stage()->markDirty();
            stage()->renderToImage();
            worst = std::max(worst, stage()->lastPaintMs());
            advance(16);
        }
        // Generous for a debug-info build on a busy machine; the release figure is far lower.
        EXPECT_LT(worst, 120) << effect;
        if (QString(effect) == "newspaper") screenshot("effect-newspaper");
        app->stopFilterEffect();
    }
}

// --- particles ---

TEST_F(EffectsTest, ParticlesBurstAboveTheLayersForTheirTime) {
    const QImage plain = frame();
    // The last value is the time in seconds: the burst is still there at 399 ms and deleted at
    // 400.
    app->playParticleAnimation("bomb_particle", 320, 500, 0.4, 0.4);
    display::DisplayObject* burst = app->getChildAt(-1);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->name(), "particle_bomb_particle");
    EXPECT_GT(app->getChildIndex(burst), app->getChildIndex(app->topLayer()));
    EXPECT_DOUBLE_EQ(burst->x(), 320);
    EXPECT_DOUBLE_EQ(burst->scaleX(), 0.4);
    // Becomes null when the burst is deleted; the plain pointer must not be used after that.
    QPointer<display::DisplayObject> guard(burst);
    advance(200);
    EXPECT_NE(frame(), plain);
    advance(199);
    EXPECT_TRUE(guard);
    advance(1);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(frame(), plain);
}

TEST_F(EffectsTest, ABurstWithoutATimeGoesWhenItsLastSparkHas) {
    app->playParticleAnimation("no_such_texture", 100, 100); // drawn without its texture
    QPointer<display::DisplayObject> guard(app->getChildAt(-1));
    ASSERT_TRUE(guard);
    // Gives the burst at most 80 * 16 = 1280 ms of clock time and stops as soon as it is gone.
    for (int i = 0; i < 80 && guard; ++i)
        advance(16);
    EXPECT_TRUE(guard.isNull());
}

// --- relays ---

TEST_F(EffectsTest, RefreshCallsBackAfterATenthWithOrWithoutAChat) {
    QList<int> called;
    app->refreshNodeEntry(node(5, 2), node(6, 2), [&](const Node& n) { called << n.id; });
    advance(99);
    EXPECT_TRUE(called.isEmpty());
    advance(1);
    EXPECT_EQ(called, QList<int>{6});

    FakeChat* chat = addChat(2);
    app->refreshNodeEntry(node(5, 2), node(8, 2), [&](const Node& n) { called << n.id; });
    // The chat is told the old node, 5, at once, while the callback gets the new one, 8, after the
    // delay.
    EXPECT_EQ(chat->calls, QStringList{"refresh 5"});
    advance(100);
    EXPECT_EQ(called, (QList<int>{6, 8}));
    app->refreshNodeEntry(node(5, 1), node(9, 1)); // another chat type, no callback
    EXPECT_EQ(chat->calls.size(), 1);
}

TEST_F(EffectsTest, ReplaceWithoutAChatDoesNothingAndDropsTheEntry) {
    int called = 0;
    auto* entry = new display::Quad(10, 10);
    QPointer<display::DisplayObject> guard(entry);
    // The entry is handed over with the call. With no chat to take it the hub has to delete it, or
    // it would leak, and the callback is dropped as well.
    app->replaceNode(node(5, 2), entry, node(6, 2), [&](const Node&) { ++called; });
    advance(1000);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(EffectsTest, ReplaceAndRemoveAllGoToTheChatOfTheNodesType) {
    FakeChat* other = addChat(1);
    FakeChat* chat = addChat(2);
    QList<int> called;
    auto* entry = new display::Quad(10, 10);
    app->replaceNode(node(5, 2), entry, node(6, 2), [&](const Node& n) { called << n.id; });
    app->replaceNode(node(7, 2)); // the story engine's form: no entry, no callback
    app->removeAllNodes(2);
    // There is no page of type 9, so only the call for type 2 may leave a "removeAll" behind.
    app->removeAllNodes(9);
    EXPECT_EQ(chat->calls, (QStringList{"replace 5 entry", "replace 7 none", "removeAll"}));
    ASSERT_EQ(chat->entries.size(), 1u);
    // The very object passed in reaches the chat, not a copy of it.
    EXPECT_EQ(chat->entries[0], entry);
    EXPECT_TRUE(other->calls.isEmpty());
    advance(100);
    EXPECT_EQ(called, QList<int>{6});
}

} // namespace
