#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/ShadowCasters.h"
#include "engine/render/Sprite.h"
#include "engine/render/ViewFrustum.h"

namespace rc {

class Camera;
class Engine;
class GameObject;
class FontAtlas;
class Image;
class MeshRenderer;
class ParticleSystem;
class RenderSettings;
class Text;
class UiSystem;

// A text label with no UI layout, as the UI painter receives it.
struct LabelItem {
    std::string_view text;
    Color color{1, 1, 1, 1};
    float fontSize = 48;
};

// What a frame draws, in draw calls: one per mesh that casts a shadow (the shadow pass), the
// sky, one per batch, one for all particles, and the UI's: one per change of texture in its
// drawing order (a renderer that draws reports them; counted without one, all of the UI is one).
struct RenderStats {
    int drawCalls = 0;
    int uiDrawCalls = 0;
    int passes = 0;         // the main pass, and the shadow pass when anything casts
    int shadowDrawCalls = 0;
    int shadowCasters = 0;  // instances drawn into the shadow map
    int batches = 0;
    int instances = 0;
    int particles = 0;
    int labels = 0;    // texts with something to show
    int uiImages = 0;
    int blendedBatches = 0;  // of batches: drawn after the opaque ones, back to front
    int culled = 0;          // mesh instances left out, wholly outside the view
};

// The frame's drawing, gathered from the active objects: mesh batches, particle billboards
// and labels. Kept between frames so the vectors keep their memory.
class DrawList {
public:
    DrawList();
    // Particles face the camera (none: they face -z). With the view's aspect (width over
    // height) meshes wholly outside the camera's view are left out; without (0), none are.
    void Build(Engine& engine, const Camera* camera, float aspect = 0);

    // Opaque, nearest first along the camera's view (by each batch's nearest instance, and the
    // instances within a batch likewise), so hidden surfaces fail the depth test early.
    std::span<const DrawBatch> batches() const {
        return hasView_ ? std::span<const DrawBatch>(sorted_.data(), sortedUsed_) : std::span<const DrawBatch>(batches_.data(), used_);
    }
    // Blended instances (a colour's alpha below 1) from the farthest to the nearest along the
    // camera's view, in runs that share a mesh and a material; drawn after batches(), testing
    // depth without writing it, so what lies behind shows through.
    std::span<const DrawBatch> blended() const { return {blended_.data(), blendedUsed_}; }
    // Quads, unlit, colours premultiplied by alpha; additive ones have alpha 0.
    const DrawBatch& particles() const { return particles_; }
    std::span<const LabelItem> labels() const { return labels_; }  // texts the UI layer did not lay out
    const UiSystem* ui() const { return ui_; }  // its elements are this frame's laid-out UI
    const Material* skybox() const { return skybox_; }
    // What the shadow pass draws: opaque lit renderers that cast shadows, by mesh; with the
    // view's aspect, only those reaching into the box the shadow map covers. Empty when the
    // scene's settings turn shadows off or there is no camera.
    const ShadowCasters& shadowCasters() const { return shadowCasters_; }
    // The loaded sprite an image shows; none for no sprite or one that did not load.
    // Kept for the list's life, so renderers may key textures by it.
    const Sprite* SpriteOf(const Image& image) const;
    // The loaded font a label asks for; none for the default face or one that did not load.
    // The bold face that bold runs of default-face labels draw with; none when no label of
    // the frames so far had a bold run, or it did not load. Both kept as sprites are.
    const FontAtlas* FontOf(const Text& text) const;
    const FontAtlas* boldFont() const { return bold_.get(); }
    RenderStats stats() const;

private:
    struct Key {
        PrimitiveMesh mesh;
        const Mesh* content;
        const Material* material;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return (std::hash<const void*>{}(k.material) * 31 + std::hash<const void*>{}(k.content)) * 31 + static_cast<size_t>(k.mesh);
        }
    };

    void Visit(const GameObject& go, const Mat4& parentWorld);
    void AddParticles(const ParticleSystem& ps);
    void LoadSprite(Engine& engine, const GameObject& go, const Image& image);
    void AddMesh(const MeshRenderer& mr, const Mat4& world);
    const MeshBounds& BoundsOf(PrimitiveMesh mesh, const std::shared_ptr<const Mesh>& content);
    const MeshBounds& ContentBounds(const std::shared_ptr<const Mesh>& mesh);
    // Whether the mesh's bounds, grown by margin, reach into the frustum.
    bool Within(const ViewFrustum& frustum, float margin, const MeshRenderer& mr, const Mat4& world);
    void FitShadowBox(const Camera& camera, float aspect, const RenderSettings& settings);
    void SortOpaque();
    void SortBlended();
    void ReportTexture(Engine& engine, const Material& material);
    void AddShadowCaster(const MeshRenderer& mr, const Mat4& world);
    void LoadFonts(Engine& engine, const GameObject& go, const Text& text);
    DrawBatch& BatchFor(PrimitiveMesh mesh, const std::shared_ptr<const Mesh>& content, const Material* material);

    std::array<MeshBounds, kPrimitiveMeshCount> primitiveBounds_{};
    // Content meshes' bounds; holding each mesh keeps its address from being reused while keyed by it.
    struct ContentBoundsEntry {
        std::shared_ptr<const Mesh> mesh;
        MeshBounds bounds;
    };
    std::unordered_map<const Mesh*, ContentBoundsEntry> contentBounds_;
    bool cull_ = false;
    ViewFrustum frustum_;
    ViewFrustum shadowFrustum_;  // what the sun's shadow map covers
    float shadowMargin_ = 0;
    int culled_ = 0;
    std::vector<DrawBatch> batches_;  // the first used_ are this frame's
    size_t used_ = 0;
    // Batch keys met so far, with the frame that last used each and its batch then. Kept
    // across frames (a node per key would be allocated again every frame); forgotten whole
    // when it grows past kMaxKeys.
    struct Slot {
        uint64_t frame = 0;
        size_t batch = 0;
    };
    static constexpr size_t kMaxKeys = 4096;
    std::unordered_map<Key, Slot, KeyHash> index_;
    uint64_t frame_ = 0;
    std::vector<GameObject*> roots_;  // scratch of Build
    // Blended instances of this frame, gathered unsorted, with their depth along the view.
    struct BlendedItem {
        float depth = 0;
        size_t order = 0;  // in the scene, for ties
        PrimitiveMesh mesh = PrimitiveMesh::Box;
        std::shared_ptr<const Mesh> content;
        const Material* material = nullptr;
        InstanceData instance;
    };
    std::vector<BlendedItem> blendedItems_;
    // Scratch of SortOpaque: each batch's nearest depth, and where each batch goes.
    struct DepthIndex {
        float depth = 0;
        size_t index = 0;
    };
    static bool NearerFirst(const DepthIndex& x, const DepthIndex& y) { return x.depth != y.depth ? x.depth < y.depth : x.index < y.index; }
    std::vector<DepthIndex> opaqueOrder_, instanceOrder_;
    std::vector<DrawBatch> sorted_;  // the first sortedUsed_ are this frame's batches, nearest first
    size_t sortedUsed_ = 0;
    std::vector<DrawBatch> blended_;  // the first blendedUsed_ are this frame's
    size_t blendedUsed_ = 0;
    Mat4 view_{1};
    bool hasView_ = false;
    // Materials whose picture did not load, reported once each.
    std::unordered_set<std::string> reportedTextures_;
    Engine* engine_ = nullptr;  // during Build
    ShadowCasters shadowCasters_;
    bool shadows_ = false;  // this frame gathers shadow casters
    DrawBatch particles_;
    std::vector<LabelItem> labels_;
    const UiSystem* ui_ = nullptr;
    int uiTexts_ = 0, uiImages_ = 0;
    std::vector<const GameObject*> laidOut_;  // sorted, for lookups
    const Material* skybox_ = nullptr;
    // Every sprite path met so far; a path that failed keeps its null, so its error is said once.
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites_;
    std::map<std::string, std::shared_ptr<const FontAtlas>, std::less<>> fonts_;
    std::shared_ptr<const FontAtlas> bold_;
    bool boldTried_ = false;
    Quat billboard_{1, 0, 0, 0};
};

} // namespace rc
