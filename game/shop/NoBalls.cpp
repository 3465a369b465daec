/*
 * Picks the panel's picture from a sprite list each time the panel is enabled, using the index
 * held by the shop's ballSelection.
 */
#include "game/shop/NoBalls.h"

#include "engine/render/Sprite.h"
#include "game/shop/ballSelection.h"

namespace game {

void NoBalls::OnEnable() {
    if (!Icon || !ballSelection::Instance) return;
    const int x = ballSelection::Instance->x;
    // An index outside the list leaves the previous picture in place.
    if (x >= 0 && static_cast<size_t>(x) < balls.size()) Icon->sprite = balls[static_cast<size_t>(x)];
}

void NoBalls::Register(rc::TypeRegistry& types) {
    types.Add<NoBalls>("NoBalls")
        .Field("balls", &NoBalls::balls)
        .Field("Icon", &NoBalls::Icon)
        .Check([](NoBalls& panel, rc::FieldSink& sink, const std::string& path) {
            for (size_t i = 0; i < panel.balls.size(); ++i) {
                std::string error;
                // Loading each sprite during the check reports a bad name with its list index,
                // before the panel is opened.
                if (!sink.LoadResource(typeid(rc::Sprite), panel.balls[i], error))
                    sink.Fail(path + "/fields/balls/" + std::to_string(i), "no sprite '" + panel.balls[i] + "': " + error);
            }
        });
}

} // namespace game
