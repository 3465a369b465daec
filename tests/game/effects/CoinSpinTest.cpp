/*
 * Tests the turning and glinting of coins at three levels. The static functions of CoinSpin are
 * checked as plain arithmetic on time, interval and phase. A small world with one coin then shows
 * how they drive rotation, colour and sparkle particles frame by frame, including a pause and a
 * collected coin. Last, the shipped levels are loaded to see that their coins carry the needed
 * components.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "game/effects/CoinSpin.h"
#include "tests/support/GameEngine.h"

using namespace rc;
using game::CoinSpin;

namespace {

// Spin and glint of one coin at a moment of play (interval 2.4 s, glint 0.3 s, 150 deg/s).
struct CoinMoment {
    const char* name;
    float seconds;
    float phase;
    float angle;     // degrees
    float glint;     // 0..1
    long glints;     // glints begun since the start
};

// At 150 degrees per second, one 2.4 s interval is exactly one turn, so angle and glint repeat
// together. A phase of 0.25 puts a coin 0.6 s or 90 degrees ahead: 1.95 s then acts like 2.55 s,
// which is 0.15 s into the second glint, at 22.5 degrees and full brightness.
const CoinMoment kMoments[] = {
    {"AtTheStart", 0, 0, 0, 0, 0},
    {"HalfWayThroughTheFirstGlint", 0.15f, 0, 22.5f, 1, 0},
    {"AfterTheFirstGlint", 0.3f, 0, 45, 0, 0},
    {"BetweenGlints", 1.2f, 0, 180, 0, 0},
    {"SecondGlintBegins", 2.4f, 0, 0, 0, 1},
    {"SecondGlintPeak", 2.55f, 0, 22.5f, 1, 1},
    {"PhaseTurnsTheCoinAhead", 0, 0.25f, 90, 0, 0},
    {"PhaseBringsTheGlintForward", 1.95f, 0.25f, 22.5f, 1, 1},
    {"SameMomentOtherPhaseIsDark", 2.55f, 0.25f, 112.5f, 0, 1},
    {"AfterTenMinutes", 600.15f, 0, 22.5f, 1, 250},
};

class CoinSpinMoments : public ::testing::TestWithParam<CoinMoment> {};

TEST_P(CoinSpinMoments, AngleGlintAndCount) {
    const CoinMoment& m = GetParam();
    float angle = CoinSpin::SpinAngle(m.seconds, 150, m.phase);
    // The remainder lies between -180 and 180, so angles a whole number of turns apart compare as
    // equal.
    float off = std::remainder(angle - m.angle, 360.f);  // 359.99 is as good as 0
    EXPECT_NEAR(off, 0, 0.05f) << angle;
    EXPECT_NEAR(CoinSpin::GlintAt(m.seconds, 2.4f, 0.3f, m.phase), m.glint, 1e-3f);
    EXPECT_EQ(CoinSpin::GlintsBegun(m.seconds, 2.4f, m.phase), m.glints);
}

INSTANTIATE_TEST_SUITE_P(Moments, CoinSpinMoments, ::testing::ValuesIn(kMoments),
                         [](const auto& info) { return std::string(info.param.name); });

// A zero interval or duration switches the glint off, and with no interval the count stays 0 even
// after 5 seconds.
TEST(CoinSpin, NoIntervalOrDurationMeansNoGlint) {
    EXPECT_EQ(CoinSpin::GlintAt(1, 0, 0.3f, 0), 0);
    EXPECT_EQ(CoinSpin::GlintAt(1, 2, 0, 0), 0);
    EXPECT_EQ(CoinSpin::GlintsBegun(5, 0, 0), 0);
}

// Coins laid a couple of metres apart along the track must not all flash together.
TEST(CoinSpin, NeighbouringCoinsGetSpreadPhases) {
    std::vector<float> phases;
    for (int i = 0; i < 5; ++i) phases.push_back(CoinSpin::PhaseOf(Vec3(0, 0.3f, 9.f + 2.f * static_cast<float>(i))));
    for (size_t i = 0; i < phases.size(); ++i) {
        EXPECT_GE(phases[i], 0.f);
        EXPECT_LT(phases[i], 1.f);
        for (size_t j = i + 1; j < phases.size(); ++j) {
            float apart = std::abs(phases[i] - phases[j]);
            // Phases lie on a circle, so the shorter way round counts: 0.95 and 0.05 are 0.1
            // apart, not 0.9.
            EXPECT_GT(std::min(apart, 1 - apart), 0.125f / 2) << i << " and " << j << " glint within a glint of each other";
        }
    }
}

struct CoinWorld {
    test::GameEngine g;
    Engine& e = *g.engine;
    GameObject* coin = nullptr;
    CoinSpin* spin = nullptr;
    ParticleSystem* sparkle = nullptr;
    MeshRenderer* look = nullptr;

    explicit CoinWorld(float phase = 0) {
        coin = e.CreateObject("Coin");
        coin->tag = "PickUp";
        coin->transform().SetPosition({1, 0.3f, 9});
        look = coin->AddComponent<MeshRenderer>();
        look->color = Color(1, 0.82f, 0.15f, 1);
        sparkle = coin->AddComponent<ParticleSystem>();
        // The particle system neither starts by itself nor emits over time, so the particles
        // counted in the tests come from glints.
        sparkle->playOnAwake = false;
        sparkle->rateOverTime = 0;
        sparkle->startLifetime = 0.3f;
        spin = coin->AddComponent<CoinSpin>();
        spin->phase = phase;
        spin->glintInterval = 1;
        spin->glintDuration = 0.25f;
        spin->degreesPerSecond = 90;
    }
};

TEST(CoinSpin, TurnsOnGameTimeAndStandsStillWhenPaused) {
    // With phase 0.5 and a 1 s interval, the next glint is due at about 0.5 s, so the pause falls
    // just where a glint begins.
    CoinWorld w(0.5f);
    test::Frames(w.e, 30);  // half a second at 60 Hz
    Quat turned = w.coin->transform().rotation();
    EXPECT_NEAR(w.spin->seconds(), 0.5f, 1e-4f);
    w.e.time().timeScale = 0;
    int sparkles = w.sparkle->particleCount();
    Color colour = w.look->color;
    // Ten seconds of frames with timeScale 0 would show up as further turns and glints if the coin
    // ran on real time.
    test::Frames(w.e, 600);
    EXPECT_EQ(w.coin->transform().rotation(), turned) << "a paused game holds the coin";
    EXPECT_NEAR(w.spin->seconds(), 0.5f, 1e-4f);
    EXPECT_EQ(w.look->color, colour);
    EXPECT_EQ(w.sparkle->particleCount(), sparkles) << "nor do its sparkles age or new ones come";
    w.e.time().timeScale = 1;
    test::Frames(w.e, 1);
    EXPECT_NE(w.coin->transform().rotation(), turned);
}

// Glint at 1 s intervals from phase 0: one sparkle per glint after the start, and a
// brighter colour only while a glint shows.
TEST(CoinSpin, EachGlintSparklesOnceAndBrightens) {
    CoinWorld w(0);
    const Color rest = w.look->color;
    int emitted = 0, brightFrames = 0;
    int before = 0;
    // 210 frames are 3.5 s, enough for the glints at 1, 2 and 3 s but short of the one at 4 s.
    for (int frame = 0; frame < 60 * 3 + 30; ++frame) {
        test::Frames(w.e, 1);
        int now = w.sparkle->particleCount();
        // Only rises are added up. Sparkles live 0.3 s and glints come 1 s apart, so the old one
        // is gone before the next and cannot hide it.
        if (now > before) emitted += now - before;
        before = now;
        // Blue rests at 0.15, the lowest of the three colour channels, which leaves it the most
        // room to show a brightening.
        if (w.look->color.z > rest.z + 0.05f) ++brightFrames;
    }
    EXPECT_EQ(emitted, 3) << "glints at 1, 2 and 3 s";
    EXPECT_GT(brightFrames, 3 * 10);
    // Four glints show, counting the one at the start that makes no sparkle. At 0.25 s, or 15
    // frames, each, that is about 60 bright frames.
    EXPECT_LT(brightFrames, 4 * 16) << "dark between glints";
}

TEST(CoinSpin, ACollectedCoinIsLeftToItsHop) {
    CoinWorld w;
    test::Frames(w.e, 10);
    // Losing the PickUp tag is what marks the coin as collected here; from then on its rotation
    // must stay put.
    w.coin->tag = "Untagged";
    Quat at = w.coin->transform().rotation();
    test::Frames(w.e, 10);
    EXPECT_EQ(w.coin->transform().rotation(), at);
}

// The shipped courses: every coin spins and can glint.
TEST(CoinSpin, EveryCourseCoinCarriesIt) {
    test::GameEngine g;
    for (int level = 1; level <= 6; ++level) {
        SCOPED_TRACE(level);
        auto prefab = g.engine->resources().Load<Prefab>("Levels/Level" + std::to_string(level));
        ASSERT_NE(prefab, nullptr);
        GameObject* placed = g.engine->Instantiate(prefab.get());
        int coins = 0;
        for (Transform* part : placed->transform().children()) {
            if (part->gameObject().tag != "PickUp") continue;
            ++coins;
            EXPECT_NE(part->gameObject().GetComponent<CoinSpin>(), nullptr) << part->gameObject().name;
            EXPECT_NE(part->gameObject().GetComponent<ParticleSystem>(), nullptr) << part->gameObject().name;
        }
        // Without this, a level with no tagged coin would pass with nothing checked.
        EXPECT_GT(coins, 0);
        g.engine->Destroy(placed);
        test::Frames(*g.engine, 1);
    }
}

} // namespace
