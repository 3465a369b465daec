/*
 * Scrolls a band to the left and puts it back at its start after one band width. Start measures
 * the width and the starting place, and Update moves the band only if that succeeded.
 */
#include "game/scenery/menuRotationScript.h"

#include "engine/physics/BoxCollider.h"

namespace game {

namespace {

// Used by both Start and the content check, so they judge a band by the same collider; null when
// the band or its collider is absent.
const rc::BoxCollider* Measure(const rc::GameObject* band) { return band ? band->GetComponent<rc::BoxCollider>() : nullptr; }

} // namespace

void menuRotationScript::Start() {
    const rc::BoxCollider* box = Measure(Cloud.get());
    if (!box || box->size.x <= 0) {
        // A band of no width would be put back every frame: it stands still instead.
        engine().log().Error("menuRotationScript on '" + gameObject().name + "': " +
                             (Cloud ? "the band '" + Cloud->name + "' has no box collider of some width" : std::string("no band (Cloud)")) +
                             "; it does not scroll");
        return;
    }
    repeatWidth = box->size.x;
    startpos = Cloud->transform().position();
    // Set last, so a failed Start leaves Update idle.
    measured_ = true;
}

void menuRotationScript::Update() {
    if (!measured_ || !Cloud) return;
    rc::Transform& band = Cloud->transform();
    band.Translate(rc::Vec3(-engine().time().deltaTime * Speed, 0, 0));
    // With a start of 0 and a width of 50, the band returns to 0 once it is past -50. For an
    // unseen jump its picture must repeat at that width.
    if (band.position().x < startpos.x - repeatWidth) band.SetPosition(startpos);
}

void menuRotationScript::Register(rc::TypeRegistry& types) {
    types.Add<menuRotationScript>("menuRotationScript")
        .Field("Cloud", &menuRotationScript::Cloud)
        .Field("Speed", &menuRotationScript::Speed)
        .Check([](menuRotationScript& m, rc::FieldSink& sink, const std::string& path) {
            const rc::BoxCollider* box = Measure(m.Cloud.get());
            if (!box || box->size.x <= 0) sink.Fail(path + "/fields/Cloud", "the band needs a box collider whose x size is its repeat width");
        });
}

} // namespace game
