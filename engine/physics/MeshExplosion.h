#pragma once
#include <memory>

#include "engine/core/Prefab.h"
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace rc {

class GameObject;
class MeshRenderer;

// Breaks a prop into flying pieces on the operation "Explode" (sent by name to the prop and its
// children). The pieces are top-level box bodies at the prop's position with outward velocities
// drawn from the engine's seeded random source, on the prop's layer; each is destroyed after
// `lifetime` seconds of game time by the engine, so they go even when the prop itself is
// destroyed in the same frame. The prop's colliders stop colliding at once and the prop hides
// (becomes inactive) later in the same frame, after the message has reached its children.
// A prop explodes once. With propLook, every mesh a piece shows wears the prop's own material
// and colour (its MeshRenderer, or the first one below it), so a smashed crate flies apart as
// wood and a bottle as glass; a piece with no look of its own then shows as a box of the prop.
class MeshExplosion : public Behaviour {
public:
    int32_t pieces = 8;       // = 8
    float pieceSize = 0.25f;  // = 0.25  edge of a piece's cube, world units
    float force = 5;          // = 5     m/s, speed of the pieces outward
    float lifetime = 3;       // = 3     seconds before a piece is removed
    std::shared_ptr<const Prefab> pieceLook;  // = none  template shown inside every piece (its mesh), unit-sized
    bool propLook = true;     // = true  pieces wear the prop's material and colour

    void Explode();
    void Hide();  // makes the prop inactive; run by Explode through an invoke
    bool exploded() const { return exploded_; }
    // The pieces of the explosion; handles read none once the engine has removed them.
    const std::vector<Ref<GameObject>>& spawned() const { return spawned_; }

private:
    void DressPiece(GameObject& piece, const MeshRenderer* look);

    bool exploded_ = false;
    std::vector<Ref<GameObject>> spawned_;
};

} // namespace rc
