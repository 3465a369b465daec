/*
 * Turns a component's mesh name into something to draw, lazily: the const getters call Resolve,
 * which works again only when the name has changed and caches the outcome in mutable fields, so a
 * bad name is logged once and not on each draw. Registration exposes the fields to content and
 * adds a check that reports unusable mesh names through a sink.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/Light.h"

namespace rc {

namespace {
// Resources' reasons for a path that holds no mesh at all, as opposed to a broken mesh file.
bool NothingThere(std::string_view error) {
    return error.starts_with("no resource at") || error.starts_with("not a resource path") || error.starts_with("no loader");
}
} // namespace

PrimitiveMesh MeshRenderer::primitive() const {
    Resolve();
    return resolved_;
}

const std::shared_ptr<const Mesh>& MeshRenderer::contentMesh() const {
    Resolve();
    return resolvedContent_;
}

// Once the anchor is stored, later calls ignore `world`.
Vec3 MeshRenderer::uvAnchor(const Mat4& world) const {
    if (uvAnchor_) return *uvAnchor_;
    const Vec3 position(world[3]);
    Vec3 anchor(0);
    for (int axis = 0; axis < 3; ++axis) {
        const Vec3 column(world[axis]);
        const float length = glm::length(column);
        // Dividing by the length gives a distance in world units, not in multiples of the scale: a
        // column (2, 0, 0) with position (6, 1, 0) gives 12 / 2 = 6. An axis scaled to almost
        // nothing has no usable direction, so its part is 0.
        anchor[axis] = length > 1e-6f ? glm::dot(column, position) / length : 0.f;
    }
    uvAnchor_ = anchor;
    return anchor;
}

void MeshRenderer::Resolve() const {
    // The flag is needed because resolvedName_ starts empty: an empty `mesh` would otherwise pass
    // for already resolved.
    if (resolvedOnce_ && resolvedName_ == mesh) return;
    resolvedOnce_ = true;
    resolvedName_ = mesh;
    // Reset both results first, so that a failure below leaves a box and not the mesh of the
    // previous name.
    resolved_ = PrimitiveMesh::Box;
    resolvedContent_ = nullptr;
    if (auto kind = MeshFactory::Parse(mesh)) {
        resolved_ = *kind;
        return;
    }
    std::string error;
    resolvedContent_ = std::static_pointer_cast<const Mesh>(engine().resources().TryLoad(typeid(Mesh), mesh, error));
    if (resolvedContent_) return;
    const std::string where = "MeshRenderer on '" + gameObject().name + "': ";
    if (NothingThere(error))
        engine().log().Error(where + "unknown mesh '" + mesh + "'; drawing a box");
    else
        engine().log().Error(where + "mesh '" + mesh + "': " + error + "; drawing a box");
}

void RegisterRenderTypes(TypeRegistry& types) {
    Light::Register(types);
    types.Add<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::material)
        .Field("color", &MeshRenderer::color)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Check([](MeshRenderer& r, FieldSink& sink, const std::string& path) {
            // A name that is no primitive must be a mesh resource; drawing would fall back to a box.
            if (MeshFactory::Parse(r.mesh)) return;
            std::string error;
            if (!sink.LoadResource(typeid(Mesh), r.mesh, error))
                sink.Fail(path + "/fields/mesh", NothingThere(error) ? "unknown mesh '" + r.mesh + "'" : error);
        });
}

} // namespace rc
