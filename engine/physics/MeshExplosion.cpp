/*
 * Replaces a prop with a burst of small box bodies. Explode runs once: it spawns and launches the
 * pieces, copies the prop's look onto them through DressPiece, turns off the prop's own colliders
 * and then has Hide deactivate the prop, by a named invoke where the type offers one.
 */
#include "engine/physics/MeshExplosion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

namespace rc {

namespace {
constexpr float kPieceMass = 0.1f;
constexpr float kSpin = 10;  // rad/s, largest random spin of a piece

void CollectRenderers(GameObject& go, std::vector<MeshRenderer*>& out) {
    for (MeshRenderer* r : go.GetComponents<MeshRenderer>()) out.push_back(r);
    for (Transform* child : go.transform().children()) CollectRenderers(child->gameObject(), out);
}
} // namespace

void MeshExplosion::Explode() {
    if (exploded_ || !alive()) return;
    exploded_ = true;
    Engine& e = engine();
    GameObject& prop = gameObject();
    Vec3 origin = prop.transform().position();
    int count = std::clamp(pieces, 0, 1000);
    float size = std::max(pieceSize, 0.01f);
    const MeshRenderer* look = propLook ? prop.GetComponentInChildren<MeshRenderer>(true) : nullptr;
    for (int i = 0; i < count; ++i) {
        Vec3 dir = e.random().onUnitSphere();
        dir.y = std::abs(dir.y);  // out and up, not into the floor under the prop
        GameObject* piece = e.CreateObject(prop.name + " piece");
        piece->layer = prop.layer;
        // dir has unit length, so with size 0.25 each centre starts 0.25 from the origin, on the
        // upper half of a sphere.
        piece->transform().SetPosition(origin + dir * size);
        piece->transform().SetRotation(QuatFromEulerDegrees(e.random().insideUnitSphere() * 180.f));
        piece->transform().SetLocalScale(Vec3(size));
        piece->AddComponent<BoxCollider>();
        auto* body = piece->AddComponent<Rigidbody>();
        body->mass = kPieceMass;
        // Set as a velocity, so force is the speed itself and the mass does not change it.
        body->SetVelocity(dir * force);
        body->SetAngularVelocity(e.random().insideUnitSphere() * kSpin);
        // Must come before DressPiece, which collects the renderers below the piece and would
        // otherwise miss these and add a box renderer.
        if (pieceLook) e.Instantiate(pieceLook.get(), &piece->transform());
        if (look) DressPiece(*piece, look);
        e.Destroy(piece, lifetime);
        spawned_.emplace_back(piece);
    }
    for (Collider* c : prop.GetComponents<Collider>()) c->SetEnabled(false);
    // Not inactive yet: the message may still be on its way to the children.
    if (typeInfo() && typeInfo()->FindOperation("Hide"))
        Invoke("Hide", 0);
    else
        Hide();
}

void MeshExplosion::DressPiece(GameObject& piece, const MeshRenderer* look) {
    std::vector<MeshRenderer*> shown;
    CollectRenderers(piece, shown);
    if (shown.empty()) shown.push_back(piece.AddComponent<MeshRenderer>());
    for (MeshRenderer* r : shown) {
        r->material = look->material;
        r->color = look->color;
    }
}

void MeshExplosion::Hide() {
    // An invoked Hide runs after Explode has returned, when the prop may already be destroyed.
    if (alive()) gameObject().SetActive(false);
}

} // namespace rc
