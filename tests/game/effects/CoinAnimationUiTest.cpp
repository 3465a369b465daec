/*
 * Exercises the coin pool that flies coins from a collected place to a counter. A fixture builds
 * the pool from a small in-memory template, and the tests then ask for bursts and step frames past
 * known flight times. Idle coins sit inactive in coinsQueue, flying ones are active children, and
 * a landed coin goes back to the queue. The static instance is shared state: the first pool holds
 * it and a later one is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/effects/CoinAnimationUi.h"
#include "tests/support/GameEngine.h"

using namespace rc;

namespace {

std::shared_ptr<const Prefab> CoinTemplate() {
    auto p = std::make_shared<Prefab>();
    // The template has a position of its own, far from the pool's 540, 960, so a coin moved along
    // with its parent would be noticed.
    p->doc = Json::parse(R"({"name":"AnimatedCoin","transform":{"position":[7,7,0]}})");
    p->file = "test coin";
    p->path = "AnimatedCoin";
    return p;
}

// A pool under a canvas-like parent, its fields set before it wakes as content would set them.
struct Pool {
    test::GameEngine g;
    // Bound to the engine inside g, so g has to stay declared above it: members are initialised in
    // declaration order.
    Engine& e = *g.engine;
    game::CoinAnimationUi* pool = nullptr;

    explicit Pool(int coins, std::shared_ptr<const Prefab> coin = CoinTemplate()) { pool = Make("CoinPool", coins, std::move(coin)); }
    game::CoinAnimationUi* Make(const char* name, int coins, std::shared_ptr<const Prefab> coin) {
        GameObject* go = e.CreateObject(name);
        go->transform().SetPosition({540, 960, 0});
        // The object is inactive while the component is added and filled, so the pool wakes only
        // at SetActive(true) and sees the template and maxCoins. Waking earlier would build it
        // from unset fields.
        go->SetActive(false);
        auto* p = go->AddComponent<game::CoinAnimationUi>();
        p->animatedCoinTemplate = std::move(coin);
        p->maxCoins = coins;
        p->minAnimDuration = 0.5f;
        p->maxAnimDuration = 1.0f;
        p->easeType = Ease::InOutQuad;
        p->targetPosition = {100, 1800};
        go->SetActive(true);
        return p;
    }
    // Relies on idle coins being inactive children, so the active ones are those in flight.
    int ActiveCoins() const {
        int n = 0;
        for (Transform* t : pool->transform().children()) n += t->gameObject().activeSelf();
        return n;
    }
};

} // namespace

TEST(CoinAnimationUi, BuildsItsPoolOnceAtCreation) {
    Pool p(6);
    EXPECT_EQ(game::CoinAnimationUi::instance.get(), p.pool);
    EXPECT_EQ(p.pool->coinsQueue.size(), 6u);
    ASSERT_EQ(p.pool->transform().childCount(), 6u);
    EXPECT_EQ(p.ActiveCoins(), 0);
    EXPECT_EQ(p.pool->transform().GetChild(0)->position(), Vec3(7, 7, 0)) << "parented keeping its world placement";
    test::Frames(p.e, 3);
    EXPECT_EQ(p.pool->transform().childCount(), 6u) << "nothing more is built later";
}

struct BurstCase {
    const char* name;
    int pool;
    int amount;
    int flown;
};

class CoinAnimationUiBurst : public ::testing::TestWithParam<BurstCase> {};

TEST_P(CoinAnimationUiBurst, FliesIdleCoinsDropsTheRestAndRecyclesThem) {
    const BurstCase& c = GetParam();
    Pool p(c.pool);
    // Counted after the pool is built, so the comparison at the end shows only what the burst
    // itself created.
    size_t objects = p.e.objectCount();
    p.pool->AddCoin({300, 400}, c.amount);
    EXPECT_EQ(p.ActiveCoins(), c.flown);
    EXPECT_EQ(p.pool->coinsQueue.size(), static_cast<size_t>(c.pool - c.flown));
    // The flying coins are remembered now, because after landing they are inactive and look the
    // same as coins that never flew.
    std::vector<Transform*> flying;
    for (Transform* t : p.pool->transform().children())
        if (t->gameObject().activeSelf()) flying.push_back(t);
    for (Transform* t : flying) EXPECT_EQ(t->position(), Vec3(300, 400, 0)) << "starts at the collected place";

    test::Frames(p.e, 27);  // 0.45 s: shorter than the shortest flight
    EXPECT_EQ(p.ActiveCoins(), c.flown);
    // 27 + 36 = 63 frames make 1.05 s, past maxAnimDuration of 1.0 s, so even the slowest coin has
    // landed.
    test::Frames(p.e, 36);  // 1.05 s: longer than the longest
    EXPECT_EQ(p.ActiveCoins(), 0);
    EXPECT_EQ(p.pool->coinsQueue.size(), static_cast<size_t>(c.pool)) << "every coin is back in the queue";
    for (Transform* t : flying) EXPECT_EQ(t->position(), Vec3(100, 1800, 0)) << "arrived on the counter";
    // One more second gives a burst that had been put off, rather than dropped, time to show: of
    // 10 coins asked from a pool of 6, the other 4 must not appear.
    test::Frames(p.e, 60);
    EXPECT_EQ(p.ActiveCoins(), 0) << "dropped coins are not shown later";
    EXPECT_EQ(p.e.objectCount(), objects) << "a burst makes no objects";
}

INSTANTIATE_TEST_SUITE_P(Effects, CoinAnimationUiBurst,
                         ::testing::Values(BurstCase{"FitsThePool", 6, 4, 4},
                                           BurstCase{"MoreThanThePool", 6, 10, 6},
                                           BurstCase{"EmptyPool", 0, 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CoinAnimationUi, ARecycledCoinFliesAgain) {
    Pool p(1);
    p.pool->Animated({0, 0, 0}, 1);
    // 20 frames are 0.33 s, less than the shortest flight of 0.5 s, so the only coin is still out
    // when the second burst comes.
    test::Frames(p.e, 20);
    p.pool->Animated({0, 0, 0}, 1);
    EXPECT_TRUE(p.pool->coinsQueue.empty()) << "the only coin is still flying: the second burst is dropped";
    // 65 frames in all, about 1.08 s, cover the longest flight. A remembered second burst would
    // have taken the coin again and left the queue empty.
    test::Frames(p.e, 45);
    ASSERT_EQ(p.pool->coinsQueue.size(), 1u);
    p.pool->Animated({0, 0, 0}, 1);
    EXPECT_EQ(p.ActiveCoins(), 1);
}

TEST(CoinAnimationUi, ADuplicateIsDestroyedAndTheFirstStaysInstance) {
    Pool p(2);
    // No frame runs before the check, so the reference must already read as empty when Make
    // returns.
    Ref<GameObject> second = &p.Make("SecondPool", 2, CoinTemplate())->gameObject();
    EXPECT_FALSE(second);
    EXPECT_EQ(game::CoinAnimationUi::instance.get(), p.pool);
}

TEST(CoinAnimationUi, WithoutATemplateThePoolIsEmptyAndSaysSo) {
    Pool p(4, nullptr);
    EXPECT_TRUE(p.g.log.Contains("CoinAnimationUi 'CoinPool': no animatedCoinTemplate, the pool stays empty"));
    p.pool->AddCoin({1, 2}, 3);
    EXPECT_EQ(p.pool->transform().childCount(), 0u);
}

TEST(CoinAnimationUi, ContentFieldsAreSetBeforeThePoolIsBuilt) {
    test::GameEngine g;
    auto pool = std::make_shared<Prefab>();
    pool->doc = Json::parse(R"({"name":"CoinPool","components":[{"type":"CoinAnimationUi","fields":{
        "animatedCoinTemplate":"Spark","maxCoins":3,"minAnimDuration":0.2,"maxAnimDuration":0.4,
        "easeType":"OutBack","targetPosition":[12,34]}}]})");
    pool->file = "test pool";
    GameObject* go = g.engine->Instantiate(pool.get());
    ASSERT_NE(go, nullptr) << g.FirstLine();
    auto* p = go->GetComponent<game::CoinAnimationUi>();
    // Three queued coins show that maxCoins and the template name were read from the content
    // before the pool was built.
    EXPECT_EQ(p->coinsQueue.size(), 3u);
    EXPECT_EQ(p->easeType, Ease::OutBack);
    EXPECT_EQ(p->targetPosition, Vec2(12, 34));
    EXPECT_EQ(g.log.Count(LogLevel::Error), 0) << g.FirstLine();
}
