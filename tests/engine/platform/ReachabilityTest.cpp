/*
 * Checks how network state is turned into a yes or no, both through an engine's service and on
 * ManualReachability directly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Reachability.h"
#include "tests/support/TestEngine.h"

namespace {

using rc::NetworkReachability;

struct ReachabilityCase {
    const char* name;
    NetworkReachability state;
    bool reachable;
};

class ReachabilityState : public ::testing::TestWithParam<ReachabilityCase> {};

// Carrier data and a local network both count: anything but none reaches the network.
TEST_P(ReachabilityState, ReadsAsReachableUnlessNone) {
    rc::Log log;
    rc::Engine engine(rc::test::CapturingConfig(log));
    // Registered under the base type, which is the type the static Reachable has to find in the
    // engine.
    engine.AddService<rc::Reachability>(std::make_unique<rc::ManualReachability>(GetParam().state));
    EXPECT_EQ(rc::Reachability::Reachable(engine), GetParam().reachable);
}

const ReachabilityCase kStates[] = {
    {"None", NetworkReachability::NotReachable, false},
    {"Carrier", NetworkReachability::ViaCarrierDataNetwork, true},
    {"LocalNetwork", NetworkReachability::ViaLocalAreaNetwork, true},
};

INSTANTIATE_TEST_SUITE_P(Network, ReachabilityState, ::testing::ValuesIn(kStates), [](const auto& info) { return info.param.name; });

TEST(Reachability, AnEngineWithoutTheServiceReadsAsReachable) {
    rc::Log log;
    rc::Engine engine(rc::test::CapturingConfig(log));
    // With no service to ask, the answer is yes, so code that checks first is not held back.
    EXPECT_TRUE(rc::Reachability::Reachable(engine));
}

TEST(Reachability, ASwitchIsSeenAtTheNextRead) {
    // A default one starts out reachable. Switching it back on gives the local network state, so
    // carrier data has to be set through the constructor.
    rc::ManualReachability network;
    EXPECT_TRUE(network.Reachable());
    network.SetReachable(false);
    EXPECT_EQ(network.Current(), NetworkReachability::NotReachable);
    network.SetReachable(true);
    EXPECT_EQ(network.Current(), NetworkReachability::ViaLocalAreaNetwork);
}

} // namespace
