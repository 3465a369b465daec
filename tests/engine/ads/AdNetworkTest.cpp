/*
 * Walks one interstitial through its whole life on a network built without an explicit profile:
 * consent and start, load, show, close. Every callback appends to one list, so the test checks the
 * order of events as well as their arrival.
 */
#include <gtest/gtest.h>

#include "engine/ads/Ads.h"
#include "tests/support/TestEngine.h"

using namespace rc;

// The usage example: initialise, load an interstitial, show it, close it.
TEST(AdNetwork, LoadsShowsAndClosesAnInterstitial) {
    Log log;
    Engine engine(test::CapturingConfig(log));
    AdNetwork& ads = engine.AddService(std::make_unique<AdNetwork>(engine));
    std::vector<std::string> seen;

    ads.consent().Gather([&](std::optional<std::string> error) { seen.push_back(error ? "consent error" : "consent"); });
    ads.Initialize([&](std::optional<AdStartStatus> status) { seen.push_back(status ? "started" : "start failed"); });
    test::Frames(engine, 40);
    // The start was asked for second but answers first: neither request waits for the other, and
    // each runs on its own latency.
    EXPECT_EQ(seen, (std::vector<std::string>{"started", "consent"}));
    ASSERT_TRUE(ads.consent().CanRequestAds());

    std::shared_ptr<FullScreenAd> held;
    ads.LoadInterstitial("unit", AdRequest{}, [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
        // A failure here returns from the lambda alone; the check that held is set, after the
        // frames, is what stops the test.
        ASSERT_FALSE(error);
        held = ad;
        held->events.onOpened = [&] { seen.push_back("opened"); };
        held->events.onImpression = [&] { seen.push_back("impression"); };
        held->events.onPaid = [&](const AdPaid& paid) { seen.push_back("paid " + std::to_string(paid.value) + " " + paid.currencyCode); };
        held->events.onClosed = [&] { seen.push_back("closed"); };
    });
    EXPECT_FALSE(held) << "the answer waits for a later frame";
    test::Frames(engine, 31);
    ASSERT_TRUE(held);
    ASSERT_TRUE(held->CanShow());
    seen.clear();
    held->Show();
    // Show marks the ad as showing at once, but its events wait for the next frame.
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(ads.showing(), held.get());
    test::Frames(engine, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "impression", "paid 1500 USD"}));
    EXPECT_TRUE(ads.CloseShowing());
    test::Frames(engine, 1);
    EXPECT_EQ(seen.back(), "closed");
    EXPECT_FALSE(held->CanShow()) << "an ad shows once";
}
