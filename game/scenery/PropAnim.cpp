#include "game/scenery/PropAnim.h"

#include <algorithm>

namespace game {

namespace {

// The fields of one channel, read in place: the three channels run one algorithm.
struct ChannelView {
    PropAnim::AnimationStates& state;
    float& timer;
    rc::Vec3 a, b;
    float forward, backward;
    const rc::AnimationCurve& forwardCurve;
    const rc::AnimationCurve& backwardCurve;
    float initialDelay, finalDelay;
};

// One frame of a channel; true with the value to apply when the channel places the prop.
// A phase ends on the first frame that starts past its length, and the overshoot is dropped,
// so a cycle lasts a frame or so longer than its four lengths.
bool StepChannel(ChannelView c, float dt, rc::Vec3& out) {
    switch (c.state) {
        case PropAnim::DELAY_INITIAL:
            if (c.timer <= c.initialDelay) {
                c.timer += dt;
            } else {
                c.timer = 0;
                c.state = PropAnim::FORWARD;
            }
            return false;
        case PropAnim::FORWARD:
            if (c.timer <= c.forward) {
                float w = std::clamp(c.forwardCurve.Evaluate(c.timer / c.forward), 0.f, 1.f);
                out = c.a + (c.b - c.a) * w;
                c.timer += dt;
            } else {
                c.timer = 0;
                out = c.b;
                c.state = PropAnim::DELAY_FINAL;
            }
            return true;
        case PropAnim::DELAY_FINAL:
            if (c.timer <= c.finalDelay) {
                c.timer += dt;
            } else {
                c.timer = 0;
                c.state = PropAnim::BACKWARD;
            }
            return false;
        case PropAnim::BACKWARD:
            if (c.timer <= c.backward) {
                float w = std::clamp(c.backwardCurve.Evaluate(c.timer / c.backward), 0.f, 1.f);
                out = c.b + (c.a - c.b) * w;
                c.timer += dt;
            } else {
                c.timer = 0;
                out = c.a;
                c.state = PropAnim::DELAY_INITIAL;
            }
            return true;
    }
    return false;
}

} // namespace

void PropAnim::Start() {
    movTime = rotTime = scaleTime = 0;
    moveState = rotState = scaleState = DELAY_INITIAL;
}

void PropAnim::Update() {
    Movement();
    Rotation();
    Scaling();
    if (_bool) {
        float step = rotationSpeed * engine().time().deltaTime;
        transform().Rotate(rc::Vec3(step * x, step * y, step * z));
    }
}

void PropAnim::Movement() {
    if (!move) return;
    rc::Vec3 v;
    if (StepChannel({moveState, movTime, pointA, pointB, forwardDuration, backwardDuration, forwardCurve, backwardCurve, initialDelay, finalDelay},
                    engine().time().deltaTime, v))
        transform().SetLocalPosition(v);
}

void PropAnim::Rotation() {
    if (!rotate) return;
    rc::Vec3 v;
    // Blended as plain Euler degrees, no shortest path: 0 to 270 turns through 90 and 180.
    if (StepChannel({rotState, rotTime, rotA, rotB, fDuration, bDuration, fCurve, bCurve, iDelay, fDelay}, engine().time().deltaTime, v))
        transform().SetLocalEulerAngles(v);
}

void PropAnim::Scaling() {
    if (!scale) return;
    rc::Vec3 v;
    if (StepChannel({scaleState, scaleTime, scaleA, scaleB, fscaleDuration, bscaleDuration, fscaleCurve, bscaleCurve, iscaleDelay, fscaleDelay},
                    engine().time().deltaTime, v))
        transform().SetLocalScale(v);
}

void PropAnim::Register(rc::TypeRegistry& types) {
    // A phase length of 0 would divide by zero; a negative delay would skip a phase unseen.
    const auto length = rc::FieldRange::Above(0);
    const auto delay = rc::FieldRange::AtLeast(0);
    types.Add<PropAnim>("PropAnim")
        .Field("pointA", &PropAnim::pointA)
        .Field("pointB", &PropAnim::pointB)
        .Field("forwardDuration", &PropAnim::forwardDuration, length)
        .Field("backwardDuration", &PropAnim::backwardDuration, length)
        .Field("forwardCurve", &PropAnim::forwardCurve)
        .Field("backwardCurve", &PropAnim::backwardCurve)
        .Field("initialDelay", &PropAnim::initialDelay, delay)
        .Field("finalDelay", &PropAnim::finalDelay, delay)
        .Field("move", &PropAnim::move)
        .Field("rotA", &PropAnim::rotA)
        .Field("rotB", &PropAnim::rotB)
        .Field("fDuration", &PropAnim::fDuration, length)
        .Field("bDuration", &PropAnim::bDuration, length)
        .Field("fCurve", &PropAnim::fCurve)
        .Field("bCurve", &PropAnim::bCurve)
        .Field("iDelay", &PropAnim::iDelay, delay)
        .Field("fDelay", &PropAnim::fDelay, delay)
        .Field("rotate", &PropAnim::rotate)
        .Field("scaleA", &PropAnim::scaleA)
        .Field("scaleB", &PropAnim::scaleB)
        .Field("fscaleDuration", &PropAnim::fscaleDuration, length)
        .Field("bscaleDuration", &PropAnim::bscaleDuration, length)
        .Field("fscaleCurve", &PropAnim::fscaleCurve)
        .Field("bscaleCurve", &PropAnim::bscaleCurve)
        .Field("iscaleDelay", &PropAnim::iscaleDelay, delay)
        .Field("fscaleDelay", &PropAnim::fscaleDelay, delay)
        .Field("scale", &PropAnim::scale)
        .Field("_bool", &PropAnim::_bool)
        .Field("rotationSpeed", &PropAnim::rotationSpeed)
        .Field("x", &PropAnim::x)
        .Field("y", &PropAnim::y)
        .Field("z", &PropAnim::z)
        .Check([](PropAnim& p, rc::FieldSink& sink, const std::string& path) {
            // A channel that is on with no curve would stand at its first end for ever.
            auto need = [&](bool on, const rc::AnimationCurve& c, const char* field) {
                if (on && c.empty()) sink.Fail(path + "/fields/" + field, "the channel is on but its curve has no keys");
            };
            need(p.move, p.forwardCurve, "forwardCurve");
            need(p.move, p.backwardCurve, "backwardCurve");
            need(p.rotate, p.fCurve, "fCurve");
            need(p.rotate, p.bCurve, "bCurve");
            need(p.scale, p.fscaleCurve, "fscaleCurve");
            need(p.scale, p.bscaleCurve, "bscaleCurve");
        });
}

} // namespace game
