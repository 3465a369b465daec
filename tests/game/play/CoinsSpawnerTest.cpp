/*
 * Checks that a spawner creates coins under a given parent, that they burst apart from one point,
 * and that they are gone after their flight. The Spawner fixture builds the parent, the spawner
 * and an in-memory coin template, then the tests call InstantiateCoins and step frames. Two
 * further tests cover a template that lacks its flight component and a spawner with no template,
 * both of which must leave a log message.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "game/effects/NewCoinAnim.h"
#include "game/play/CoinsSpawner.h"
#include "tests/support/GameEngine.h"

using namespace rc;

namespace {

// Builds the prefab from a JSON string, so the tests need no resource file and can leave a
// component out.
std::shared_ptr<const Prefab> Template(const char* json) {
    auto p = std::make_shared<Prefab>();
    p->doc = Json::parse(json);
    p->file = "test coin";
    p->path = "CoinSprite";
    return p;
}

const char* kCoin = R"({"name":"CoinSprite","components":[{"type":"NewCoinAnim"}]})";

struct Spawner {
    test::GameEngine g;
    Engine& e = *g.engine;
    GameObject* parent = nullptr;
    game::CoinsSpawner* spawner = nullptr;

    explicit Spawner(const char* coin = kCoin) {
        parent = e.CreateObject("CoinLayer");
        // The parent is off the origin on purpose: a start point wrongly taken as local would put
        // a coin at (310, 520) instead of (300, 500).
        parent->transform().SetPosition({10, 20, 0});
        spawner = e.CreateObject("Spawner")->AddComponent<game::CoinsSpawner>();
        spawner->coinSingle = Template(coin);
        spawner->coinParent = &parent->transform();
        spawner->animTime = 0.5f;
        e.Frame(1.0 / 60);
    }
};

} // namespace

TEST(CoinsSpawner, SpawnsCoinsUnderTheParentThatAllArriveAndGo) {
    Spawner s;
    const Vec3 from(300, 500, 0), to(900, 1700, 0);
    s.spawner->InstantiateCoins(5, from, to);
    ASSERT_EQ(s.parent->transform().childCount(), 5u);
    // The Refs turn false when their coins are destroyed, so they can still be tested after the
    // flight, when raw pointers would dangle.
    std::vector<Ref<GameObject>> coins;
    for (Transform* t : s.parent->transform().children()) {
        coins.emplace_back(&t->gameObject());
        EXPECT_EQ(t->position(), from) << "all start on the same point";
        EXPECT_EQ(t->rotation(), Quat(1, 0, 0, 0));
    }
    test::Frames(s.e, 9);  // in the pause after the burst
    // A set keeps distinct points only. If all five coins shared one burst point its size would be
    // 1.
    std::set<std::pair<float, float>> burstPoints;
    for (auto& c : coins) {
        ASSERT_TRUE(c);
        Vec3 p = c->transform().position();
        burstPoints.insert({p.x, p.y});
        EXPECT_LE(std::abs(p.x - from.x), 40.f);
        EXPECT_LE(std::abs(p.y - from.y), 40.f);
    }
    EXPECT_GT(burstPoints.size(), 1u) << "each coin draws its own burst point";
    // With the 9 frames before, this makes 59, just under 1 s, for a burst, a pause and a flight
    // with animTime at 0.5 s.
    test::Frames(s.e, 50);
    for (auto& c : coins) EXPECT_FALSE(c);
    EXPECT_EQ(s.parent->transform().childCount(), 0u);
}

TEST(CoinsSpawner, ACoinTemplateWithoutItsFlightGetsOneAndSaysSo) {
    Spawner s(R"({"name":"CoinSprite"})");
    s.spawner->InstantiateCoins(2, Vec3(0), Vec3(100, 0, 0));
    EXPECT_TRUE(s.g.log.Contains("CoinsSpawner: coin template 'CoinSprite' has no NewCoinAnim, adding one"));
    test::Frames(s.e, 60);
    EXPECT_EQ(s.parent->transform().childCount(), 0u) << "the coins still flew and went";
}

TEST(CoinsSpawner, WithoutATemplateSpawnsNothingAndSaysSo) {
    Spawner s;
    // Clears the template the fixture has set, so the call meets a null one with its parent still
    // valid.
    s.spawner->coinSingle = nullptr;
    s.spawner->InstantiateCoins(3, Vec3(0), Vec3(1));
    EXPECT_TRUE(s.g.log.Contains("CoinsSpawner 'Spawner': no coinSingle, no coins spawned"));
    EXPECT_EQ(s.parent->transform().childCount(), 0u);
}
