#include "game/effects/CoinSpin.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "game/common/Tags.h"

namespace game {

namespace {
constexpr float kPi = 3.14159265f;
// A glint's peak tint: past white, so a textured coin (tinted white) brightens as well.
constexpr rc::Color kGlintPeak{1.6f, 1.6f, 1.5f, 1};

float Fraction(double x) { return static_cast<float>(x - std::floor(x)); }
} // namespace

float CoinSpin::SpinAngle(float seconds, float degreesPerSecond, float phase) {
    return std::fmod(phase * 360.f + seconds * degreesPerSecond, 360.f);
}

float CoinSpin::GlintAt(float seconds, float interval, float duration, float phase) {
    if (interval <= 0 || duration <= 0) return 0;
    float into = Fraction(static_cast<double>(seconds) / interval + phase) * interval;
    if (into >= duration) return 0;
    return std::sin(kPi * into / duration);
}

long CoinSpin::GlintsBegun(float seconds, float interval, float phase) {
    if (interval <= 0) return 0;
    // A glint begins each time the cycle count passes a whole number.
    double cycles = static_cast<double>(seconds) / interval + phase;
    return static_cast<long>(std::floor(cycles) - std::floor(static_cast<double>(phase)));
}

float CoinSpin::PhaseOf(rc::Vec3 position) {
    // Coins stand about 2 m apart along the track: half the golden ratio per metre gives each
    // next coin a golden step round the cycle, so no few neighbours glint together.
    double along = 0.309017 * position.z + 0.414214 * position.x + 0.732051 * position.y;
    return Fraction(along);
}

void CoinSpin::Start() {
    rest_ = transform().rotation();
    if (const auto* look = gameObject().GetComponent<rc::MeshRenderer>()) restColor_ = look->color;
    phase_ = phase >= 0 ? Fraction(phase) : PhaseOf(transform().position());
    glints_ = 0;
    Pose();
}

void CoinSpin::Update() {
    if (!gameObject().CompareTag(Tags::PickUp)) return;
    float dt = engine().time().deltaTime;
    if (dt <= 0) return;
    seconds_ += dt;
    Pose();
}

void CoinSpin::Pose() {
    float angle = SpinAngle(seconds_, degreesPerSecond, phase_);
    transform().SetRotation(glm::angleAxis(angle * rc::kDegToRad, rc::Vec3(0, 1, 0)) * rest_);
    float glint = GlintAt(seconds_, glintInterval, glintDuration, phase_);
    if (auto* look = gameObject().GetComponent<rc::MeshRenderer>())
        look->color = glm::mix(restColor_, kGlintPeak, glint * glintBrightness);
    long begun = GlintsBegun(seconds_, glintInterval, phase_);
    if (begun != glints_) {
        glints_ = begun;
        if (auto* sparkle = gameObject().GetComponent<rc::ParticleSystem>()) sparkle->Emit(glintSparkles);
    }
}

void CoinSpin::Register(rc::TypeRegistry& types) {
    types.Add<CoinSpin>("CoinSpin")
        .Field("degreesPerSecond", &CoinSpin::degreesPerSecond)
        .Field("glintInterval", &CoinSpin::glintInterval, rc::FieldRange::Above(0))
        .Field("glintDuration", &CoinSpin::glintDuration, rc::FieldRange::AtLeast(0))
        .Field("glintBrightness", &CoinSpin::glintBrightness, rc::FieldRange::Between(0, 1))
        .Field("glintSparkles", &CoinSpin::glintSparkles, rc::FieldRange::Between(0, 100))
        .Field("phase", &CoinSpin::phase);
}

} // namespace game
