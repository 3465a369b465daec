/*
 * Projects the canvas's lifted world position through the main camera and writes the label's box
 * as anchor fractions of the screen. If a needed object or a usable screen size is absent, the
 * anchors stay as they were.
 */
#include "game/effects/WorldPointLabel.h"

#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace game {

void WorldPointLabel::Start() { Pin(); }

void WorldPointLabel::LateUpdate() { Pin(); }

void WorldPointLabel::Pin() {
    auto* ui = engine().Service<rc::UiSystem>();
    auto* canvas = gameObject().GetComponentInParent<rc::Canvas>();
    rc::Camera* camera = rc::Camera::main(engine());
    if (!rt || !ui || !canvas || !camera) return;
    const rc::Vec2 screen = ui->screenSize();
    if (screen.x <= 0 || screen.y <= 0) return;
    const rc::Vec3 at = camera->WorldToScreenPoint(canvas->transform().position() + lift, screen);
    const rc::Vec2 half = size * 0.5f * canvas->ScaleFor(screen);
    rc::Vec2 centre(at);
    // The box then spans -5 to -3 half sizes on both axes, so it lies wholly at negative
    // coordinates.
    if (at.z <= 0) centre = -4.f * half;  // behind the lens: well off the screen's corner
    // On a 1920 wide screen, centre 960 and half width 160 give x anchors of 800 / 1920 and 1120 /
    // 1920.
    rt->anchorMin = (centre - half) / screen;
    rt->anchorMax = (centre + half) / screen;
}

void WorldPointLabel::Register(rc::TypeRegistry& types) {
    types.Add<WorldPointLabel>("WorldPointLabel")
        .Field("rt", &WorldPointLabel::rt)
        .Field("size", &WorldPointLabel::size, rc::FieldRange::AtLeast(0))
        .Field("lift", &WorldPointLabel::lift)
        .Op("Pin", &WorldPointLabel::Pin);
}

} // namespace game
