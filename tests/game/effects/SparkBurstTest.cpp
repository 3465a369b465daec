/*
 * Tests how many sparks an impact throws, first as a number from SparkBurst::CountFor and then as
 * particles made by the ball controller on a contact. The contact cases build a Collision by hand
 * and pass it straight to OnCollisionEnter, so no physics step decides the speed or the normal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/effects/SparkBurst.h"
#include "tests/game/play/BallRig.h"

using namespace rc;
using game::SparkBurst;

namespace {

// With the defaults: none below 2 m/s, 6 at 2 m/s rising to 30 at 10 m/s and above.
struct ImpactCase {
    const char* name;
    float impactSpeed;
    int sparks;
};

// Between the ends the count grows evenly: 6 m/s is half way from 2 to 10, so it gives 6 + 24 / 2
// = 18. The sign of the speed does not matter, and a NaN gives 0.
const ImpactCase kImpacts[] = {
    {"Resting", 0, 0},
    {"Graze", 1.9f, 0},
    {"AtTheThreshold", 2, 6},
    {"HalfWay", 6, 18},
    {"Full", 10, 30},
    {"HarderStaysAtTheMost", 40, 30},
    {"TowardsTheNormalCountsTheSame", -6, 18},
    {"NotANumberThrowsNone", std::numeric_limits<float>::quiet_NaN(), 0},
};

class SparkBurstImpacts : public ::testing::TestWithParam<ImpactCase> {};

TEST_P(SparkBurstImpacts, CountByImpactSpeed) {
    SparkBurst burst;
    EXPECT_EQ(burst.CountFor(GetParam().impactSpeed), GetParam().sparks);
}

INSTANTIATE_TEST_SUITE_P(Impacts, SparkBurstImpacts, ::testing::ValuesIn(kImpacts),
                         [](const auto& info) { return std::string(info.param.name); });

// The ball controller's contact spark: the shipped template, fired with the impact speed
// along the contact normal; a glancing touch of the same speed throws none.
struct ContactCase {
    const char* name;
    Vec3 relativeVelocity;
    bool sparks;
};

// Only the part of the velocity along the normal (1, 0, 0) counts. HeadOn has 8 m/s of it, while
// Glancing moves just as fast overall but has only 0.5 m/s, below the threshold of 2.
const ContactCase kContacts[] = {
    {"HeadOn", Vec3(-8, 0, 0), true},
    {"Glancing", Vec3(-0.5f, 0, 8), false},
    {"Gentle", Vec3(-1, 0, 0), false},
};

class ContactSparks : public ::testing::TestWithParam<ContactCase> {};

TEST_P(ContactSparks, ThrownByHowHardTheBallStrikes) {
    const ContactCase& c = GetParam();
    test::BallRig r({"BOX"});
    GameObject* crate = r.e.CreateObject("Crate");
    crate->tag = "BoxSound";
    Collision hit;
    hit.gameObject = crate;
    hit.relativeVelocity = c.relativeVelocity;
    hit.contacts.push_back({Vec3(2, 0, 1), Vec3(1, 0, 0), nullptr, nullptr, 0});
    r.pc->OnCollisionEnter(hit);
    GameObject* spark = r.e.FindPath("Spark");
    // The object exists even for a touch without sparks, so the cases are told apart by particle
    // count.
    ASSERT_NE(spark, nullptr) << "the template is made at every such contact";
    auto* particles = spark->GetComponent<ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    if (c.sparks) {
        EXPECT_GT(particles->particleCount(), 10);
        EXPECT_TRUE(particles->additive) << "sparks glow over what is behind them";
        r.Frames(60);
        EXPECT_EQ(particles->particleCount(), 0) << "short-lived";
    } else {
        EXPECT_EQ(particles->particleCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Contacts, ContactSparks, ::testing::ValuesIn(kContacts),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
