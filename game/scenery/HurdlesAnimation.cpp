/*
 * Moves, spins and dresses scene objects by independent flags. Start launches the one-time turn as
 * a coroutine and, on an object with the ball tag, copies the chosen ball's look under it; Update
 * then applies the continuous motions each frame. The spins and drifts add to the current
 * transform, while the bob overwrites the world height and the turn ends by writing an absolute
 * yaw. With y_movement on, the coroutine and Update therefore work on the same transform over many
 * frames.
 */
#include "game/scenery/HurdlesAnimation.h"

#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "game/common/PlayerHolder.h"
#include "game/common/Prefs.h"
#include "game/shop/BallCatalog.h"

namespace game {

namespace {

// A look-alike of a model under parent: same local pose and meshes, nothing that acts (no
// bodies or behaviours), as a pedestal shows a ball rather than plays it.
void CopyLook(rc::Engine& engine, const rc::GameObject& model, rc::Transform& parent) {
    // The copy gets the model's local pose, so it sits relative to its new parent as the model
    // sits relative to its holder.
    rc::GameObject* copy = engine.CreateObject(model.name, &parent);
    const rc::Transform& from = model.transform();
    copy->transform().SetLocalPosition(from.localPosition());
    copy->transform().SetLocalRotation(from.localRotation());
    copy->transform().SetLocalScale(from.localScale());
    if (const auto* look = model.GetComponent<rc::MeshRenderer>()) {
        auto* r = copy->AddComponent<rc::MeshRenderer>();
        r->mesh = look->mesh;
        r->material = look->material;
        r->color = look->color;
        r->castShadows = look->castShadows;
    }
    // Recursion under the copy rebuilds the hierarchy, so each child's local pose keeps its
    // meaning.
    for (rc::Transform* child : from.children()) CopyLook(engine, child->gameObject(), copy->transform());
}

} // namespace

void HurdlesAnimation::Start() {
    if (y_movement) StartCoroutine(YMovement());
    if (gameObject().CompareTag(kBallTag)) ShowChosenBall();
}

// Adds the copy once, from Start; a later change of the chosen index doesn't alter the ball shown.
void HurdlesAnimation::ShowChosenBall() {
    int index = PlayerHolder::playerIndex;
    // A negative playerIndex means no ball is set there, so the choice is read through Prefs
    // instead.
    if (index < 0) index = BallCatalog::Chosen(Prefs(engine()));
    // The sign is tested before the cast, as a negative index would wrap to a huge size_t.
    rc::Transform* model = balls && index >= 0 ? balls->transform().GetChild(static_cast<size_t>(index)) : nullptr;
    if (!model) {
        engine().log().Error("HurdlesAnimation on '" + gameObject().name + "': no ball model at index " + std::to_string(index));
        return;
    }
    CopyLook(engine(), model->gameObject(), transform());
}

void HurdlesAnimation::Update() {
    rc::Transform& t = transform();
    if (x_rotate) t.Rotate(rc::Vec3(rotationSpeed, 0, 0));
    if (y_rotate) t.Rotate(rc::Vec3(0, rotationSpeed, 0));
    if (z_rotate) t.Rotate(rc::Vec3(0, 0, rotationSpeed));
    // The game clock since the app started: every bobbing object shares one phase.
    float s = static_cast<float>(std::sin(engine().time().time));
    float amplitude = static_cast<float>(_Amplitude);
    if (x_movement) {
        // Each axis reads the position afresh, so drifts and bob combine instead of undoing one
        // another.
        rc::Vec3 p = t.position();
        t.SetPosition(rc::Vec3(p.x + PerFrameMovement, p.y, p.z));
    }
    if (y_movement) {
        rc::Vec3 p = t.position();
        // The sine sets the height outright, so the placed height is lost: with _Amplitude 2 the
        // object swings between -2 and 2.
        t.SetPosition(rc::Vec3(p.x, s * amplitude, p.z));
    }
    if (z_movement) {
        rc::Vec3 p = t.position();
        t.SetPosition(rc::Vec3(p.x, p.y, p.z + PerFrameMovement));
    }
    if (_UIAnim && UIRotationImg) UIRotationImg->transform().Rotate(rc::Vec3(0, 0, UISpinSpeed));
}

// Turns by rotateAngle, counting what it has turned. Comparing the yaw, which reads in
// [0, 360), with a target outside that range would turn for ever.
rc::Routine HurdlesAnimation::YMovement() {
    rc::Transform& t = transform();
    finalAngle = t.eulerAngles().y + rotateAngle;
    // The sign lets one loop serve both ways: for rotateAngle -90 it runs while -turned < 90,
    // which at 60 degrees per second takes about 1.5 s.
    float direction = rotateAngle > 0 ? 1.f : -1.f;
    float turned = 0;
    // With no angle or no positive speed the loop could do nothing or never end, so the code goes
    // straight to the final yaw.
    if (rotateAngle != 0 && yRotationSpeed > 0) {
        while (direction * turned < direction * rotateAngle) {
            float step = direction * yRotationSpeed * engine().time().deltaTime;
            t.Rotate(rc::Vec3(0, step, 0));
            turned += step;
            co_await rc::NextFrame{};
        }
    }
    rc::Vec3 e = t.eulerAngles();
    // The last step can overshoot by up to one frame's turn; writing the yaw outright removes that
    // excess.
    t.SetEulerAngles(rc::Vec3(e.x, finalAngle, e.z));
}

void HurdlesAnimation::Register(rc::TypeRegistry& types) {
    types.Add<HurdlesAnimation>("HurdlesAnimation")
        .Field("x_rotate", &HurdlesAnimation::x_rotate)
        .Field("y_rotate", &HurdlesAnimation::y_rotate)
        .Field("z_rotate", &HurdlesAnimation::z_rotate)
        .Field("rotationSpeed", &HurdlesAnimation::rotationSpeed)
        .Field("PerFrameMovement", &HurdlesAnimation::PerFrameMovement)
        .Field("_Amplitude", &HurdlesAnimation::_Amplitude)
        .Field("x_movement", &HurdlesAnimation::x_movement)
        .Field("y_movement", &HurdlesAnimation::y_movement)
        .Field("z_movement", &HurdlesAnimation::z_movement)
        .Field("yRotationSpeed", &HurdlesAnimation::yRotationSpeed)
        .Field("balls", &HurdlesAnimation::balls)
        .Field("UIRotationImg", &HurdlesAnimation::UIRotationImg)
        .Field("_UIAnim", &HurdlesAnimation::_UIAnim)
        .Field("UISpinSpeed", &HurdlesAnimation::UISpinSpeed)
        .Field("rotateAngle", &HurdlesAnimation::rotateAngle)
        .Check([](HurdlesAnimation& h, rc::FieldSink& sink, const std::string& path) {
            // Without a positive speed the turn would happen in one jump, so the data is rejected.
            if (h.y_movement && h.rotateAngle != 0 && h.yRotationSpeed <= 0)
                sink.Fail(path + "/fields/yRotationSpeed", "must be above 0 for a turn of rotateAngle");
            if (h._UIAnim && !h.UIRotationImg) sink.Fail(path + "/fields/UIRotationImg", "no image to spin");
            if (h.gameObject().CompareTag(kBallTag) && !h.balls) sink.Fail(path + "/fields/balls", "no ball models for an \"open2\" object");
        });
}

} // namespace game
