/*
 * Reads keyframe clips from JSON and plays them onto a tree of transforms. Parsing splits each
 * curve's key into a child path and a property. A sampler then groups the curves by child path, so
 * that an object is looked up once and its position, scale and angles are written as whole
 * vectors. Each Apply writes the transforms first and switches objects on or off afterwards. The
 * sampler keeps a pointer to the clip and indexes into its curves, so the clip must outlive it and
 * the curve list must not change meanwhile.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"

namespace rc {

namespace {

struct PropertyName {
    const char* name;
    ClipProperty property;
};
constexpr PropertyName kProperties[] = {
    {"localPosition.x", ClipProperty::PositionX},    {"localPosition.y", ClipProperty::PositionY},
    {"localPosition.z", ClipProperty::PositionZ},    {"localScale.x", ClipProperty::ScaleX},
    {"localScale.y", ClipProperty::ScaleY},          {"localScale.z", ClipProperty::ScaleZ},
    {"localEulerAngles.x", ClipProperty::EulerX},    {"localEulerAngles.y", ClipProperty::EulerY},
    {"localEulerAngles.z", ClipProperty::EulerZ},    {"active", ClipProperty::Active},
};

std::optional<ClipProperty> PropertyFromName(std::string_view name) {
    for (const auto& p : kProperties)
        if (name == p.name) return p.property;
    return std::nullopt;
}

// The enum value doubles as the index into Target::curve. Write steps from an X entry to Y and Z
// with +1 and +2, so the three axes of a group must stay adjacent in the enum.
int Index(ClipProperty p) { return static_cast<int>(p); }

} // namespace

// All or nothing: the first fault ends the parse and the half-built clip is dropped. An object
// with neither key is valid and gives a clip of length 0 that drives nothing.
std::optional<AnimationClip> AnimationClip::FromJson(const Json& j, const std::string& basePath, ContentFault& fault) {
    if (!j.is_object()) {
        fault.Set(basePath, "expected a clip: {\"duration\": seconds, \"curves\": {\"localPosition.y\": curve, ...}}");
        return std::nullopt;
    }
    AnimationClip clip;
    // Unknown keys are refused, so a misspelt "curve" is reported instead of giving a clip that
    // does nothing.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "duration" && it.key() != "curves") {
            fault.Set(basePath + PointerStep(it.key()), "unknown key (duration, curves)");
            return std::nullopt;
        }
    if (j.contains("curves")) {
        const Json& curves = j["curves"];
        if (!curves.is_object()) {
            fault.Set(basePath + "/curves", "expected an object of curves by property");
            return std::nullopt;
        }
        for (auto it = curves.begin(); it != curves.end(); ++it) {
            std::string curvePath = basePath + "/curves" + PointerStep(it.key());
            std::string_view key = it.key();
            // Splits at the last colon, so a child name may contain one: "A:B:active" drives
            // active on the child "A:B". Without a colon the whole key is the property and the
            // path stays empty.
            size_t colon = key.rfind(':');
            std::string_view child = colon == std::string_view::npos ? std::string_view{} : key.substr(0, colon);
            std::string_view prop = colon == std::string_view::npos ? key : key.substr(colon + 1);
            auto property = PropertyFromName(prop);
            if (!property) {
                fault.Set(curvePath, "unknown property '" + std::string(prop) +
                                         "' (localPosition.x/y/z, localScale.x/y/z, localEulerAngles.x/y/z, active)");
                return std::nullopt;
            }
            // Without this test ":active" would be stored with an empty path and drive the root
            // itself.
            if (colon != std::string_view::npos && child.empty()) {
                fault.Set(curvePath, "empty child path before ':'");
                return std::nullopt;
            }
            auto curve = AnimationCurve::FromJson(it.value(), curvePath, fault);
            if (!curve) return std::nullopt;
            // A curve without keys parses, but it would read 0 at all times and, on a scale,
            // shrink the object to nothing.
            if (curve->empty()) {
                fault.Set(curvePath, "a curve needs at least one key");
                return std::nullopt;
            }
            // Starts from 0, so a clip whose keys all lie before 0 gets length 0 and not a
            // negative one.
            clip.duration = std::max(clip.duration, curve->endTime());
            clip.curves.push_back({std::string(child), *property, std::move(*curve)});
        }
    }
    // Handled after the curves so that a stated duration replaces the derived one, even a longer
    // one: with keys up to 2 and "duration": 1 the clip lasts 1 second.
    if (j.contains("duration")) {
        float d = 0;
        if (!FiniteFloat(j["duration"], d) || d < 0) {
            fault.Set(basePath + "/duration", "expected a number of seconds, 0 or more");
            return std::nullopt;
        }
        clip.duration = d;
    }
    return clip;
}

ClipSampler::ClipSampler(const AnimationClip& clip) : clip_(&clip) {
    for (size_t i = 0; i < clip.curves.size(); ++i) {
        const ClipCurve& c = clip.curves[i];
        auto it = std::find_if(targets_.begin(), targets_.end(), [&](const Target& t) { return t.path == c.path; });
        if (it == targets_.end()) {
            Target t;
            t.path = c.path;
            t.curve.fill(-1);
            targets_.push_back(std::move(t));
            it = targets_.end() - 1;
        }
        // Should two curves drive the same property of the same path, the later one takes the slot
        // and the earlier is not played.
        it->curve[Index(c.property)] = static_cast<int>(i);
    }
}

Transform* ClipSampler::Resolve(Target& target, Transform& root, Log& log, const Who& who) {
    if (target.path.empty()) return &root;
    // A bound child is used without following its path again, so renaming or moving it does not
    // detach it from the clip.
    if (Transform* t = target.bound.get()) return t;
    Transform* found = root.Find(target.path);
    if (!found) {
        if (!target.reported) log.Error(who() + ": no child '" + target.path + "' to animate");
        target.reported = true;
        // Nothing is bound here, so the path is tried again on the next Apply and a child that
        // appears later is picked up.
        return nullptr;
    }
    target.bound = found;
    return found;
}

void ClipSampler::Write(Target& target, Transform& t, float time) {
    // An axis without a curve is handed back its current value, because the setters take all three
    // axes at once.
    auto value = [&](int prop, float current) {
        int c = target.curve[prop];
        return c < 0 ? current : clip_->curves[c].curve.Evaluate(time);
    };
    auto drives = [&](ClipProperty first) {
        int i = Index(first);
        return target.curve[i] >= 0 || target.curve[i + 1] >= 0 || target.curve[i + 2] >= 0;
    };
    if (drives(ClipProperty::PositionX)) {
        Vec3 p = t.localPosition();
        int i = Index(ClipProperty::PositionX);
        t.SetLocalPosition({value(i, p.x), value(i + 1, p.y), value(i + 2, p.z)});
    }
    if (drives(ClipProperty::ScaleX)) {
        Vec3 s = t.localScale();
        int i = Index(ClipProperty::ScaleX);
        t.SetLocalScale({value(i, s.x), value(i + 1, s.y), value(i + 2, s.z)});
    }
    if (drives(ClipProperty::EulerX)) {
        // Reading angles back from a rotation loses their sign and turns (-90 reads 270); reuse
        // what was written last while nothing else has turned the object since.
        Quat q = t.localRotation();
        Vec3 e = target.wroteEuler && q == target.lastRotation ? target.lastEuler : t.localEulerAngles();
        int i = Index(ClipProperty::EulerX);
        e = {value(i, e.x), value(i + 1, e.y), value(i + 2, e.z)};
        t.SetLocalEulerAngles(e);
        target.wroteEuler = true;
        target.lastEuler = e;
        // Read back after the write, since the equality test above must compare against what the
        // transform itself returns.
        target.lastRotation = t.localRotation();
    }
}

void ClipSampler::Apply(Transform& root, float time, Log& log, const Who& who) {
    if (!clip_) return;
    for (Target& target : targets_)
        if (Transform* t = Resolve(target, root, log, who)) Write(target, *t, time);
    // Switches go last and from a list of their own: showing or hiding runs hooks that may
    // change anything, even replace this sampler. The list lives on the stack (a clip
    // switches a few objects at most), spilling to the heap only past that.
    int active = Index(ClipProperty::Active);
    using Switch = std::pair<Ref<GameObject>, bool>;
    std::array<Switch, 8> inlineSwitches;
    size_t inlineCount = 0;
    std::vector<Switch> moreSwitches;
    for (Target& target : targets_) {
        if (target.curve[active] < 0) continue;
        if (Transform* t = Resolve(target, root, log, who)) {
            // Stepped, because a blended value would switch too early: with keys 0 at time 0 and 1
            // at time 1, Evaluate could pass 0.5 half way, while this reads 0 until time 1.
            Switch s{&t->gameObject(), clip_->curves[target.curve[active]].curve.EvaluateStepped(time) >= 0.5f};
            if (inlineCount < inlineSwitches.size())
                inlineSwitches[inlineCount++] = s;
            else
                moreSwitches.push_back(s);
        }
    }
    // Each reference is read again just before its switch, as an earlier switch may have destroyed
    // a later object.
    for (size_t i = 0; i < inlineCount; ++i)
        if (GameObject* go = inlineSwitches[i].first.get()) go->SetActive(inlineSwitches[i].second);
    for (auto& [go, on] : moreSwitches)
        if (go) go->SetActive(on);
}

} // namespace rc
