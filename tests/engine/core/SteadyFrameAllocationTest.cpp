// A steady gameplay frame allocates nothing: every system keeps and reuses its buffers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "bench/support/GameplayRig.h"
#include "engine/camera/CameraSystem.h"
#include "engine/input/Input.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestEngine.h"

namespace rc {
namespace {

using support::AllocationCounter;
using support::AllocationScope;
using support::GameplayRig;

struct SteadyFrameCase {
    const char* name;
    int level;
    bool steer;
};

// Left alone, the scene still moves: traffic, spinning hazards, animations, the UI and the
// camera. (Steered runs pick up coins and break crates, which builds objects; the frame
// benchmark reports those.)
constexpr SteadyFrameCase kSteadyFrameCases[] = {
    {"Level1Idle", 1, false}, {"Level2Idle", 2, false}, {"Level3Idle", 3, false},
    {"Level4Idle", 4, false}, {"Level5Idle", 5, false}, {"Level6Idle", 6, false},
};

class SteadyFrameAllocationTest : public ::testing::TestWithParam<SteadyFrameCase> {};

TEST_P(SteadyFrameAllocationTest, FramesAfterWarmUpAllocateNothing) {
    ASSERT_TRUE(AllocationCounter::Active());
    test::TempDir data;
    GameplayRig rig({.level = GetParam().level, .steer = GetParam().steer, .headless = true, .dataDir = data.path(), .beforeLoad = {}});
    ASSERT_EQ(rig.error(), "");
    // Long enough for every moving part to have met what it meets (the physics world's pair
    // lists grow to their size the first time).
    constexpr int kWarmUpFrames = 300;
    constexpr int kMeasuredFrames = 240;
    for (int i = 0; i < kWarmUpFrames; ++i) rig.Frame();
    // Set the variable to a number to see where the first allocations come from (sanitizer builds).
    if (const char* trace = std::getenv("ROLLCOURSE_TRACE_ALLOCATIONS")) AllocationCounter::Trace(std::atoi(trace));
    std::string allocating;  // frames that allocated, as "frame: count"
    uint64_t total = 0;
    for (int i = 0; i < kMeasuredFrames; ++i) {
        AllocationScope scope;
        rig.Frame();
        if (uint64_t n = scope.count()) {
            total += n;
            // Appends, not operator+: GCC 12 at -O3 warns falsely (stringop-overflow) on the chain.
            if (allocating.size() < 200) {
                allocating += ' ';
                allocating += std::to_string(kWarmUpFrames + i);
                allocating += ':';
                allocating += std::to_string(n);
            }
        }
    }
    AllocationCounter::Trace(0);
    EXPECT_EQ(total, 0u) << "frames that allocated (frame:count):" << allocating;
}

INSTANTIATE_TEST_SUITE_P(EveryTemplate, SteadyFrameAllocationTest, ::testing::ValuesIn(kSteadyFrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each per-frame pass on its own, run again and again over the gameplay scene once it has
// warmed up: none of them may allocate (their buffers are kept from frame to frame).
struct FramePassState {
    NullRenderer renderer;
    FontAtlas font;
    std::vector<TextVertex> vertices;
    std::vector<UiDrawRange> ranges;
    UiPainter::Scratch scratch;
    float finger = 400;
};

struct FramePassCase {
    const char* name;
    bool steer;
    void (*run)(Engine& engine, FramePassState& state);
};

const FramePassCase kFramePassCases[] = {
    {"UiLayout", false, [](Engine& e, FramePassState&) { e.Service<UiSystem>()->Layout(e); }},
    {"CameraRigs", false, [](Engine& e, FramePassState&) { e.Service<CameraSystem>()->UpdateCameras(1.f / 60, e.Service<Input>()); }},
    {"InputWithAMovingFinger", true, [](Engine& e, FramePassState& s) {
         Input& input = *e.Service<Input>();
         s.finger = s.finger > 1500 ? 400 : s.finger + 7;
         input.PointerMove(0, {540, s.finger});
         input.Poll(1.f / 60);
     }},
    {"DrawListBuild", false, [](Engine& e, FramePassState& s) { s.renderer.Render(e); }},
    {"UiPaint", false, [](Engine& e, FramePassState& s) {
         const UiSystem& ui = *e.Service<UiSystem>();
         UiPainter::Paint(ui.elements(), ui.screenSize(), s.renderer.drawList().labels(), s.font, {540, 960}, s.vertices,
                          &s.renderer.drawList(), &s.ranges, &s.scratch);
     }},
    {"RoutineStartedAndFinished", false, [](Engine& e, FramePassState&) {
         // A routine that ends at its first step: its frame and its entry are recycled.
         auto once = []() -> Routine { co_return; };
         e.routines().Start(&e, once(), e.routineNow());
         e.routines().ResumeAfterUpdate(e.routineNow());
     }},
};

class FramePassAllocationTest : public ::testing::TestWithParam<FramePassCase> {};

TEST_P(FramePassAllocationTest, RepeatedPassAllocatesNothing) {
    test::TempDir data;
    GameplayRig rig({.level = 6, .steer = GetParam().steer, .headless = true, .dataDir = data.path(), .beforeLoad = {}});
    ASSERT_EQ(rig.error(), "");
    for (int i = 0; i < 60; ++i) rig.Frame();
    FramePassState state;
    std::string error;
    ASSERT_TRUE(state.font.Load(test::ContentFontFile(), error)) << error;
    Input& input = *rig.engine().Service<Input>();
    input.PointerDown(0, {540, state.finger});
    input.Poll(1.f / 60);
    GetParam().run(rig.engine(), state);  // the first pass may size the buffers
    AllocationScope scope;
    for (int i = 0; i < 50; ++i) GetParam().run(rig.engine(), state);
    EXPECT_EQ(scope.count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(GameplayScene, FramePassAllocationTest, ::testing::ValuesIn(kFramePassCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The counter itself sees what it is there to see.
TEST(AllocationCounterTest, CountsAnAllocationOnThisThread) {
    static int* volatile kept = nullptr;  // volatile: the allocation cannot be optimised away
    AllocationScope scope;
    kept = new int(7);
    delete kept;
    EXPECT_EQ(scope.count(), 1u);
}

} // namespace
} // namespace rc
