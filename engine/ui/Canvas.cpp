/*
 * Works out how much a canvas scales for a given screen, and adds the canvas to the UI system when
 * attached and removes it when detached.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace rc {

float Canvas::ScaleFor(Vec2 screen) const {
    // Keeps zero and negative sizes out of the divisions and logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // A 1080x1920 reference on a 1920x1080 screen has ratios of about 1.78 and 0.5625, so it
    // scales by 0.5625.
    if (expand) return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    // Ratios of 1 and 4 at match 0.5 have logs 0 and 2; the midpoint 1 gives a scale of 2.
    return std::exp2(logW + (logH - logW) * match);
}

void Canvas::OnAttached() {
    if (auto* ui = engine().Service<UiSystem>()) ui->AddCanvas(*this);
}

void Canvas::OnDetached() {
    if (auto* ui = engine().Service<UiSystem>()) ui->RemoveCanvas(*this);
}

void Canvas::Register(TypeRegistry& types) {
    types.Add<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution, FieldRange::Above(0))
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight, FieldRange::Between(0, 1))
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("expand", &Canvas::expand);
}

} // namespace rc
