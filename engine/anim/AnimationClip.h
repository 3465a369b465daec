#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/ContentFault.h"
#include "engine/core/Object.h"

namespace rc {

class Log;
class Transform;

// The transform values a clip can drive.
enum class ClipProperty { PositionX, PositionY, PositionZ, ScaleX, ScaleY, ScaleZ, EulerX, EulerY, EulerZ, Active };
constexpr int kClipPropertyCount = 10;

struct ClipCurve {
    std::string path;  // child path from the animated object; empty: the object itself
    ClipProperty property = ClipProperty::PositionX;
    AnimationCurve curve;
};

// Keyframed local transform values over a duration.
// Content: {"duration": 1, "curves": {"localPosition.y": curve, "localScale.x": curve,
// "localEulerAngles.z": curve, "active": curve, "Child/Sub:localPosition.x": curve}}.
// The property names are localPosition.x/y/z, localScale.x/y/z, localEulerAngles.x/y/z (degrees)
// and active (a switch: on while the last key at or before the time is 0.5 or more; no
// blending between keys). Without "duration" the clip lasts until its last key.
struct AnimationClip {
    float duration = 0;
    std::vector<ClipCurve> curves;

    static std::optional<AnimationClip> FromJson(const Json& j, const std::string& basePath, ContentFault& fault);
};

// Writes one clip onto the objects under a root. Children are found by path on first use and
// again when they are gone; a child that is missing gets one error line per sampler.
// Components a clip does not drive keep what they are, so a clip on localPosition.y leaves x
// and z to other code.
class ClipSampler {
public:
    ClipSampler() = default;
    explicit ClipSampler(const AnimationClip& clip);

    // who names the player in error lines ("Animator on 'Canvas/Banner'"); it is called only
    // when there is an error to report, so a frame without one builds no name.
    using Who = std::function<std::string()>;
    void Apply(Transform& root, float time, Log& log, const Who& who);

private:
    struct Target {
        std::string path;
        std::array<int, kClipPropertyCount> curve;  // index into the clip's curves, or -1
        Ref<Transform> bound;
        bool reported = false;
        bool wroteEuler = false;
        Vec3 lastEuler{0};
        Quat lastRotation{1, 0, 0, 0};
    };
    Transform* Resolve(Target& target, Transform& root, Log& log, const Who& who);
    void Write(Target& target, Transform& t, float time);

    const AnimationClip* clip_ = nullptr;
    std::vector<Target> targets_;
};

} // namespace rc
