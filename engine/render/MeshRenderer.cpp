#include "engine/render/MeshRenderer.h"

#include "engine/core/Engine.h"

namespace rc {

PrimitiveMesh MeshRenderer::primitive() const {
    if (resolvedOnce_ && resolvedName_ == mesh) return resolved_;
    resolvedOnce_ = true;
    resolvedName_ = mesh;
    if (auto kind = MeshFactory::Parse(mesh)) {
        resolved_ = *kind;
    } else {
        resolved_ = PrimitiveMesh::Box;
        engine().log().Error("MeshRenderer on '" + gameObject().name + "': unknown mesh '" + mesh + "'; drawing a box");
    }
    return resolved_;
}

void RegisterRenderTypes(TypeRegistry& types) {
    types.Add<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::material)
        .Field("color", &MeshRenderer::color)
        .Field("castShadows", &MeshRenderer::castShadows);
}

} // namespace rc
