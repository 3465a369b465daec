#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"

namespace rc {

// Draws a generated mesh with its object's world transform (scale included).
class MeshRenderer : public Component {
public:
    std::string mesh = "box";                   // = "box"  box, sphere, cylinder, capsule, ramp, pipe, torus, quad, or a mesh resource path
    std::shared_ptr<const Material> material;   // = none   its surface (colour, texture, shader) is drawn, tinted by `color`
    Color color{1, 1, 1, 1};                    // = white  the colour without a material, the tint with one
    bool castShadows = true;                    // = true   drawn into the sun's shadow map

    // The mesh to draw. A name that is neither a primitive nor a loadable mesh resource gives
    // one error line (per name) and a box.
    PrimitiveMesh primitive() const;
    // The loaded mesh resource `mesh` names; none for a primitive. It wins over primitive().
    const std::shared_ptr<const Mesh>& contentMesh() const;
    // One material serves many objects in one batch; each keeps a colour of its own on it.
    Color drawColor() const { return material ? material->color * color : color; }
    // The first world transform it is drawn with, as a point along that transform's own axes
    // (see InstanceData::uvAnchor); kept from then on.
    Vec3 uvAnchor(const Mat4& world) const;

private:
    void Resolve() const;

    mutable std::string resolvedName_;
    mutable std::shared_ptr<const Mesh> resolvedContent_;
    mutable PrimitiveMesh resolved_ = PrimitiveMesh::Box;
    mutable bool resolvedOnce_ = false;
    mutable std::optional<Vec3> uvAnchor_;
};

class TypeRegistry;
// Registers the render components for content (MeshRenderer).
void RegisterRenderTypes(TypeRegistry& types);

} // namespace rc
