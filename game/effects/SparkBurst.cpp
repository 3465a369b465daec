/*
 * Turns an impact speed into a particle burst: Strength maps the speed to a fraction from 0 to 1,
 * CountFor scales the spark count by it, and Fire applies the same fraction to the launch speed.
 */
#include "game/effects/SparkBurst.h"

#include <algorithm>
#include <cmath>

namespace game {

float SparkBurst::Strength(float impactSpeed) const {
    float span = fullImpactSpeed - minImpactSpeed;
    // Equal or reversed thresholds leave no range to divide by, so the strength is full.
    if (span <= 0) return 1;
    return std::clamp((std::abs(impactSpeed) - minImpactSpeed) / span, 0.f, 1.f);
}

int SparkBurst::CountFor(float impactSpeed) const {
    float speed = std::abs(impactSpeed);
    if (!(speed >= minImpactSpeed)) return 0;  // NaN throws none either
    float k = Strength(speed);
    // With the defaults, 6 m/s gives k = 4 / 8 = 0.5 and 6 + 0.5 * 24 = 18 sparks.
    return std::max(0, static_cast<int>(std::lround(static_cast<float>(minCount) + k * static_cast<float>(maxCount - minCount))));
}

int SparkBurst::Fire(float impactSpeed) {
    int n = CountFor(impactSpeed);
    auto* sparks = gameObject().GetComponent<rc::ParticleSystem>();
    if (!sparks || n == 0) return 0;
    // Set before Emit so that this burst's sparks leave at the new speed.
    sparks->startSpeed = minFlySpeed + Strength(impactSpeed) * (maxFlySpeed - minFlySpeed);
    sparks->Emit(n);
    return n;
}

void SparkBurst::Register(rc::TypeRegistry& types) {
    types.Add<SparkBurst>("SparkBurst")
        .Field("minImpactSpeed", &SparkBurst::minImpactSpeed, rc::FieldRange::AtLeast(0))
        .Field("fullImpactSpeed", &SparkBurst::fullImpactSpeed, rc::FieldRange::AtLeast(0))
        .Field("minCount", &SparkBurst::minCount, rc::FieldRange::Between(0, 1000))
        .Field("maxCount", &SparkBurst::maxCount, rc::FieldRange::Between(0, 1000))
        .Field("minFlySpeed", &SparkBurst::minFlySpeed, rc::FieldRange::AtLeast(0))
        .Field("maxFlySpeed", &SparkBurst::maxFlySpeed, rc::FieldRange::AtLeast(0));
}

} // namespace game
