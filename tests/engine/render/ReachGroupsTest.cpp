// A batch's instances are drawn in groups by what their pixels can need: shadows only reach the
// first metres of the view and the fog starts further out. A wrong group shows at once in the
// picture (a shadow cut off, fog missing far away), so the edges are what these cases hold.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/ReachGroups.h"

namespace rc {
namespace {

// The camera at the origin looking along +z: a point's depth is its z.
ReachGroups::Limits Limits(bool shadows = true, float coarseBelow = 0) { return {Vec4(0, 0, 1, 0), shadows, 40, 45, coarseBelow}; }

InstanceData At(float depth, float scale = 1) {
    return {glm::scale(glm::translate(Mat4(1), Vec3(0, 0, depth)), Vec3(scale)), Color(depth, 0, 0, 1)};
}

const MeshBounds kUnitSphere{Vec3(0), 1};

struct ReachCase {
    const char* name;
    InstanceData instance;
    bool shadows;
    ReachGroups::Reach reach;
};

std::ostream& operator<<(std::ostream& os, const ReachCase& c) { return os << c.name; }

const ReachCase kReachCases[] = {
    {"Near", At(10), true, {true, false}},
    {"ReachingIntoTheShadowsFromBeyond", At(40.5f), true, {true, false}},
    {"BetweenShadowsAndFog", At(42.5f), true, {false, false}},
    {"ReachingIntoTheFog", At(44.5f), true, {false, true}},
    {"Far", At(100), true, {false, true}},
    {"SpanningBoth", At(42.5f, 5), true, {true, true}},
    {"ScaledUpFromFarAway", At(60, 25), true, {true, true}},
    {"BehindTheCamera", At(-20), true, {true, false}},
    {"NearInAFrameWithoutShadows", At(10), false, {false, false}},
    {"FarInAFrameWithoutShadows", At(100), false, {false, true}},
};

class ReachOfInstance : public ::testing::TestWithParam<ReachCase> {};

TEST_P(ReachOfInstance, FollowsItsBoundsDepth) {
    const ReachCase& c = GetParam();
    EXPECT_EQ(ReachGroups::ReachOf(c.instance, kUnitSphere, Limits(c.shadows)), c.reach);
}

INSTANTIATE_TEST_SUITE_P(Instances, ReachOfInstance, ::testing::ValuesIn(kReachCases), [](const auto& info) { return std::string(info.param.name); });

// Small on the screen: a bounding radius under 5 % of the depth (20 pixels of a 400-pixel focal length).
struct CoarseCase {
    const char* name;
    InstanceData instance;
    float coarseBelow;
    bool coarse;
};

std::ostream& operator<<(std::ostream& os, const CoarseCase& c) { return os << c.name; }

const CoarseCase kCoarseCases[] = {
    {"Near", At(10), 0.05f, false},
    {"SmallAhead", At(30), 0.05f, true},
    {"SmallFarAway", At(100), 0.05f, true},
    {"JustTooLarge", At(20), 0.05f, false},
    {"ScaledUpFarAway", At(60, 25), 0.05f, false},
    {"BehindTheCamera", At(-30), 0.05f, false},
    {"AMeshWithoutACoarseBuild", At(100), 0, false},
};

class CoarseOfInstance : public ::testing::TestWithParam<CoarseCase> {};

TEST_P(CoarseOfInstance, FollowsItsSizeOnTheScreen) {
    const CoarseCase& c = GetParam();
    EXPECT_EQ(ReachGroups::ReachOf(c.instance, kUnitSphere, Limits(true, c.coarseBelow)).coarse, c.coarse);
}

INSTANTIATE_TEST_SUITE_P(Instances, CoarseOfInstance, ::testing::ValuesIn(kCoarseCases), [](const auto& info) { return std::string(info.param.name); });

TEST(ReachOfInstance, UsesTheMeshsOwnCentre) {
    // A mesh whose sphere sits 30 m ahead of its origin: the instance at 20 m lies at 50 m.
    EXPECT_EQ(ReachGroups::ReachOf(At(20), MeshBounds{Vec3(0, 0, 30), 1}, Limits()), (ReachGroups::Reach{false, true}));
}

std::vector<float> DepthsOf(std::span<const InstanceData> instances) {
    std::vector<float> depths;
    for (const InstanceData& i : instances) depths.push_back(i.color.x);
    return depths;
}

TEST(ReachGroups, OneReachIsOneGroupOfTheInstancesThemselves) {
    const std::vector<InstanceData> instances{At(5), At(20), At(12)};
    ReachGroups groups;
    groups.Split(instances, kUnitSphere, Limits());
    ASSERT_EQ(groups.groups().size(), 1u);
    EXPECT_EQ(groups.groups()[0].reach, (ReachGroups::Reach{true, false}));
    EXPECT_EQ(groups.groups()[0].count, 3u);
    EXPECT_EQ(groups.instances().data(), instances.data()) << "one group needs no copy";
}

TEST(ReachGroups, GroupsNearestFirstAndKeepsTheOrderWithinEach) {
    const std::vector<InstanceData> instances{At(100), At(5), At(42.5f, 5), At(60), At(20), At(42.5f)};
    ReachGroups groups;
    groups.Split(instances, kUnitSphere, Limits());
    const auto g = groups.groups();
    ASSERT_EQ(g.size(), 4u);
    const ReachGroups::Reach expected[] = {{true, false}, {false, false}, {true, true}, {false, true}};
    const size_t counts[] = {2, 1, 1, 2};
    size_t first = 0;
    for (size_t i = 0; i < g.size(); ++i) {
        EXPECT_EQ(g[i].reach, expected[i]) << "group " << i;
        EXPECT_EQ(g[i].first, first) << "group " << i;
        EXPECT_EQ(g[i].count, counts[i]) << "group " << i;
        first += g[i].count;
    }
    EXPECT_EQ(DepthsOf(groups.instances()), (std::vector<float>{5, 20, 42.5f, 42.5f, 100, 60}));
}

TEST(ReachGroups, CoarseInstancesFollowTheFullOnesOfTheirReach) {
    const std::vector<InstanceData> instances{At(100), At(30), At(5), At(42.5f)};
    ReachGroups groups;
    groups.Split(instances, kUnitSphere, Limits(true, 0.05f));
    const auto g = groups.groups();
    ASSERT_EQ(g.size(), 4u);
    const ReachGroups::Reach expected[] = {{true, false, false}, {true, false, true}, {false, false, true}, {false, true, true}};
    for (size_t i = 0; i < g.size(); ++i) EXPECT_EQ(g[i].reach, expected[i]) << "group " << i;
    EXPECT_EQ(DepthsOf(groups.instances()), (std::vector<float>{5, 30, 42.5f, 100}));
}

// Only what lies within a lamp's range pays for its light: those instances are drawn apart,
// first, whatever else their reach; one touching the range's edge with its bounds is in.
TEST(ReachGroups, InstancesInALampsRangeGroupApartAndFirst) {
    ReachGroups::Limits limits = Limits();
    limits.lampPosition = Vec3(0, 0, 20);
    limits.lampRange = 6;
    const std::vector<InstanceData> instances{At(5), At(24), At(100), At(26.5f), At(12)};
    ReachGroups groups;
    groups.Split(instances, kUnitSphere, limits);
    const auto g = groups.groups();
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].reach, (ReachGroups::Reach{true, false, false, true}));
    EXPECT_EQ(g[0].count, 2u);
    EXPECT_EQ(g[1].reach, (ReachGroups::Reach{true, false, false, false}));
    EXPECT_EQ(g[2].reach, (ReachGroups::Reach{false, true, false, false}));
    EXPECT_EQ(DepthsOf(groups.instances()), (std::vector<float>{24, 26.5f, 5, 12, 100}));
    limits.lampRange = 0;
    groups.Split(instances, kUnitSphere, limits);
    for (const ReachGroups::Group& group : groups.groups()) EXPECT_FALSE(group.reach.lamp) << "no lamp, no lamp's light";
}

TEST(ReachGroups, ASecondSplitForgetsTheFirst) {
    ReachGroups groups;
    const std::vector<InstanceData> mixed{At(5), At(100)};
    groups.Split(mixed, kUnitSphere, Limits());
    ASSERT_EQ(groups.groups().size(), 2u);
    const std::vector<InstanceData> far{At(90)};
    groups.Split(far, kUnitSphere, Limits());
    ASSERT_EQ(groups.groups().size(), 1u);
    EXPECT_EQ(groups.groups()[0].reach, (ReachGroups::Reach{false, true}));
    EXPECT_EQ(DepthsOf(groups.instances()), (std::vector<float>{90}));
    groups.Split({}, kUnitSphere, Limits());
    EXPECT_TRUE(groups.groups().empty());
}

} // namespace
} // namespace rc
