#include "engine/render/DrawList.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/ParticleSystem.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/platform/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShadowView.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace rc {

namespace {

// Empties last frame's batches but keeps their storage, so a steady frame allocates nothing.
void EmptyBatches(std::vector<DrawBatch>& batches, size_t& used) {
    for (size_t i = 0; i < used; ++i) {
        batches[i].instances.clear();
        batches[i].content.reset();
    }
    used = 0;
}

} // namespace

DrawList::DrawList() {
    for (int i = 0; i < kPrimitiveMeshCount; ++i) primitiveBounds_[static_cast<size_t>(i)] = MeshBounds::Of(MeshFactory::Create(static_cast<PrimitiveMesh>(i)));
}

const MeshBounds& DrawList::BoundsOf(PrimitiveMesh mesh, const std::shared_ptr<const Mesh>& content) {
    return content ? ContentBounds(content) : primitiveBounds_[static_cast<size_t>(mesh)];
}

const MeshBounds& DrawList::ContentBounds(const std::shared_ptr<const Mesh>& mesh) {
    if (contentBounds_.size() > kMaxKeys) contentBounds_.clear();
    auto [it, added] = contentBounds_.try_emplace(mesh.get());
    if (added) it->second = {mesh, MeshBounds::Of(*mesh)};
    return it->second.bounds;
}

bool DrawList::Within(const ViewFrustum& frustum, float margin, const MeshRenderer& mr, const Mat4& world) {
    const MeshBounds& local = BoundsOf(mr.primitive(), mr.contentMesh());
    const Vec3 center = Vec3(world * Vec4(local.center, 1));
    return frustum.Touches(center, MeshBounds::ScaledRadius(local.radius, world) + margin);
}

// The box the sun's shadow map covers, fitted as the renderer fits it: a caster outside it
// draws nothing into the map. The margin covers the renderer snapping the box to its texels.
void DrawList::FitShadowBox(const Camera& camera, float aspect, const RenderSettings& settings) {
    const ShadowView::Lens lens{glm::inverse(view_), camera.fieldOfView, aspect, camera.nearClip, camera.farClip};
    const ShadowView box = ShadowView::Fit(lens, settings.sunDirection, settings.shadowDistance, std::max(settings.shadowMapSize, 1));
    shadowFrustum_ = ViewFrustum::FromViewProjection(box.viewProj);
    shadowMargin_ = 4 * box.texelSize;
}

void DrawList::Build(Engine& engine, const Camera* camera, float aspect) {
    EmptyBatches(batches_, used_);
    EmptyBatches(sorted_, sortedUsed_);
    EmptyBatches(blended_, blendedUsed_);
    blendedItems_.clear();
    hasView_ = camera != nullptr;
    view_ = camera ? camera->view() : Mat4(1);
    cull_ = camera && aspect > 0;
    if (cull_) frustum_ = ViewFrustum::FromViewProjection(camera->projection(aspect) * view_);
    culled_ = 0;
    engine_ = &engine;
    ++frame_;
    if (index_.size() > kMaxKeys) index_.clear();
    particles_.mesh = PrimitiveMesh::Quad;
    particles_.unlit = true;
    particles_.instances.clear();
    labels_.clear();
    const auto* settings = engine.Service<RenderSettings>();
    skybox_ = settings ? settings->skybox() : nullptr;
    shadowCasters_.Clear();
    shadows_ = camera && settings && settings->shadowMapSize > 0;
    if (shadows_ && cull_) FitShadowBox(*camera, aspect, *settings);
    billboard_ = camera ? camera->transform().rotation() : Quat(1, 0, 0, 0);
    ui_ = engine.Service<UiSystem>();
    uiTexts_ = uiImages_ = 0;
    laidOut_.clear();
    if (ui_)
        for (const UiElement& e : ui_->elements()) {
            const GameObject* go = e.object.get();
            if (!go) continue;
            laidOut_.push_back(go);
            if (const Image* image = go->GetComponent<Image>()) {
                uiImages_ += image->enabled;
                if (!image->sprite.empty()) LoadSprite(engine, *go, *image);
            }
            if (const Text* t = go->GetComponent<Text>(); t && t->enabled && !t->text.empty()) {
                ++uiTexts_;
                LoadFonts(engine, *go, *t);
            }
        }
    std::sort(laidOut_.begin(), laidOut_.end());
    engine.CollectRoots(roots_);
    for (const GameObject* root : roots_) Visit(*root, Mat4(1));
    SortOpaque();
    SortBlended();
    shadowCasters_.Sort();
    engine_ = nullptr;
}

// World matrices are built on the way down, one multiply per object, instead of each object
// walking up its parents.
void DrawList::Visit(const GameObject& go, const Mat4& parentWorld) {
    if (!go.alive() || !go.activeInHierarchy()) return;
    const Transform& t = go.transform();
    const Mat4 world = parentWorld * (glm::translate(Mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                                      glm::scale(Mat4(1), t.localScale()));
    for (const auto& c : go.components()) {
        if (!c->alive()) continue;
        if (const auto* mr = dynamic_cast<const MeshRenderer*>(c.get())) {
            AddMesh(*mr, world);
            if (shadows_) AddShadowCaster(*mr, world);
        } else if (const auto* ps = dynamic_cast<const ParticleSystem*>(c.get())) {
            AddParticles(*ps);
        } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
            // Laid-out texts are drawn from the UI layer's element list instead.
            if (!text->text.empty() && !std::binary_search(laidOut_.begin(), laidOut_.end(), &go)) labels_.push_back({text->text, text->color, text->fontSize});
        }
    }
    for (const Transform* child : t.children()) Visit(child->gameObject(), world);
}

void DrawList::AddMesh(const MeshRenderer& mr, const Mat4& world) {
    const Material* material = mr.material.get();
    if (material && !material->textureError.empty()) ReportTexture(*engine_, *material);
    if (cull_ && !Within(frustum_, 0, mr, world)) {
        ++culled_;
        return;
    }
    const Color color = mr.drawColor();
    const InstanceData instance{world, color, Vec4(mr.uvAnchor(world), 0)};
    if (color.w >= 1) {
        BatchFor(mr.primitive(), mr.contentMesh(), material).instances.push_back(instance);
        return;
    }
    const float depth = (view_ * world[3]).z;  // left-handed view: larger is farther
    blendedItems_.push_back({depth, blendedItems_.size(), mr.primitive(), mr.contentMesh(), material, instance});
}

// Near to far, instances and batches alike: a surface behind one already drawn fails the depth
// test before its pixels are shaded, which on a software rasteriser is most of a frame's cost.
// Ties keep the scene's order (by index, so nothing is allocated).
void DrawList::SortOpaque() {
    sortedUsed_ = 0;
    if (!hasView_) return;
    const Mat4& view = view_;
    auto depthOf = [&view](const InstanceData& i) { return (view * i.model[3]).z; };
    opaqueOrder_.clear();
    for (size_t b = 0; b < used_; ++b) {
        const auto& instances = batches_[b].instances;
        float nearest = instances.empty() ? 0 : depthOf(instances[0]);
        for (const InstanceData& i : instances) nearest = std::min(nearest, depthOf(i));
        opaqueOrder_.push_back({nearest, b});
    }
    std::sort(opaqueOrder_.begin(), opaqueOrder_.end(), NearerFirst);
    // Copied into a list of their own, rank by rank: in a still scene each rank holds the same
    // batch every frame, so its vector keeps the storage it grew once.
    if (sorted_.size() < used_) sorted_.resize(used_);
    for (const DepthIndex& rank : opaqueOrder_) {
        const DrawBatch& from = batches_[rank.index];
        DrawBatch& to = sorted_[sortedUsed_++];
        to.mesh = from.mesh;
        to.content = from.content;
        to.material = from.material;
        to.unlit = from.unlit;
        to.bounds = from.bounds;
        instanceOrder_.clear();
        for (size_t i = 0; i < from.instances.size(); ++i) instanceOrder_.push_back({depthOf(from.instances[i]), i});
        std::sort(instanceOrder_.begin(), instanceOrder_.end(), NearerFirst);
        to.instances.clear();
        for (const DepthIndex& d : instanceOrder_) to.instances.push_back(from.instances[d.index]);
    }
}

// Back to front, so each blended surface is mixed over everything behind it. Ties keep the
// scene's order, so two panes at one depth do not swap from frame to frame (by index rather
// than with stable_sort, whose buffer would be allocated every frame).
void DrawList::SortBlended() {
    if (hasView_)
        std::sort(blendedItems_.begin(), blendedItems_.end(),
                  [](const BlendedItem& a, const BlendedItem& b) { return a.depth != b.depth ? a.depth > b.depth : a.order < b.order; });
    for (const BlendedItem& item : blendedItems_) {
        const bool joins = blendedUsed_ > 0 && blended_[blendedUsed_ - 1].mesh == item.mesh && blended_[blendedUsed_ - 1].content == item.content &&
                           blended_[blendedUsed_ - 1].material == item.material;
        if (!joins) {
            if (blendedUsed_ == blended_.size()) blended_.emplace_back();
            DrawBatch& b = blended_[blendedUsed_++];
            b.mesh = item.mesh;
            b.content = item.content;
            b.material = item.material;
            b.unlit = item.material && item.material->shader == "unlit";
            b.bounds = BoundsOf(item.mesh, item.content);
        }
        blended_[blendedUsed_ - 1].instances.push_back(item.instance);
    }
}

void DrawList::ReportTexture(Engine& engine, const Material& material) {
    if (reportedTextures_.insert(material.textureError).second) engine.log().Error(material.textureError + "; drawing the material plain");
}

namespace {

// Colours go out premultiplied, and an additive particle carries alpha 0, so the one blend
// (one, one minus source alpha) draws both kinds in the same call.
Color ParticleColor(const Color& c, bool additive) { return {c.x * c.w, c.y * c.w, c.z * c.w, additive ? 0.f : c.w}; }

// A camera-facing quad, or with velocityStretch a streak: long along the motion as the camera
// sees it, still facing the camera.
Mat4 ParticleModel(const Particle& p, const Quat& billboard, float stretch) {
    const Mat4 facing = glm::mat4_cast(billboard);
    if (stretch > 0) {
        Vec3 forward = billboard * Vec3(0, 0, 1);
        Vec3 across = p.velocity - forward * glm::dot(p.velocity, forward);
        float speed = glm::length(across);
        if (speed > 1e-4f) {
            Vec3 along = across / speed;
            Vec3 side = glm::cross(along, forward);
            Mat4 model(1);
            model[0] = Vec4(side * p.size, 0);
            model[1] = Vec4(along * (p.size * (1 + stretch * speed)), 0);
            model[2] = Vec4(forward, 0);
            model[3] = Vec4(p.position, 1);
            return model;
        }
    }
    return glm::translate(Mat4(1), p.position) * facing * glm::scale(Mat4(1), Vec3(p.size));
}

} // namespace

void DrawList::AddParticles(const ParticleSystem& ps) {
    for (const Particle& p : ps.particles())
        particles_.instances.push_back({ParticleModel(p, billboard_, ps.velocityStretch), ParticleColor(p.color, ps.additive)});
}

DrawBatch& DrawList::BatchFor(PrimitiveMesh mesh, const std::shared_ptr<const Mesh>& content, const Material* material) {
    Slot& slot = index_.try_emplace(Key{mesh, content.get(), material}).first->second;
    if (slot.frame != frame_) {
        slot.frame = frame_;
        slot.batch = used_;
        if (used_ == batches_.size()) batches_.emplace_back();
        DrawBatch& b = batches_[used_++];
        b.mesh = mesh;
        b.content = content;
        b.material = material;
        b.unlit = material && material->shader == "unlit";
        b.bounds = BoundsOf(mesh, content);
    }
    return batches_[slot.batch];
}

// Light passes through what is see-through, and what glows unlit (markers, effects) casts no
// shadow a player expects.
void DrawList::AddShadowCaster(const MeshRenderer& mr, const Mat4& world) {
    if (!mr.castShadows || (mr.material && mr.material->shader == "unlit") || mr.drawColor().w < 1) return;
    if (cull_ && !Within(shadowFrustum_, shadowMargin_, mr, world)) return;
    shadowCasters_.Add(mr.primitive(), mr.contentMesh(), BoundsOf(mr.primitive(), mr.contentMesh()), world);
}

void DrawList::LoadSprite(Engine& engine, const GameObject& go, const Image& image) {
    if (sprites_.find(image.sprite) != sprites_.end()) return;
    std::string error;
    auto sprite = std::static_pointer_cast<const Sprite>(engine.resources().TryLoad(typeid(Sprite), image.sprite, error));
    if (!sprite) engine.log().Error("Image on '" + go.name + "': sprite '" + image.sprite + "': " + error + "; drawing a plain rectangle");
    sprites_.emplace(image.sprite, std::move(sprite));
}

namespace {
bool DefaultFace(const Text& text) { return text.font.empty() || text.font == FontAtlas::kDefaultResource; }
} // namespace

void DrawList::LoadFonts(Engine& engine, const GameObject& go, const Text& text) {
    if (!DefaultFace(text) && fonts_.find(text.font) == fonts_.end()) {
        std::string error;
        auto font = std::static_pointer_cast<const FontAtlas>(engine.resources().TryLoad(typeid(FontAtlas), text.font, error));
        if (!font) engine.log().Error("Text on '" + go.name + "': font '" + text.font + "': " + error + "; drawing the regular face");
        fonts_.emplace(text.font, std::move(font));
    }
    if (boldTried_ || !DefaultFace(text) || !text.richText) return;
    const auto& runs = text.CachedRuns();
    if (std::none_of(runs.begin(), runs.end(), [](const TextRun& r) { return r.bold; })) return;
    boldTried_ = true;
    std::string error;
    bold_ = std::static_pointer_cast<const FontAtlas>(engine.resources().TryLoad(typeid(FontAtlas), FontAtlas::kBoldResource, error));
    if (!bold_) engine.log().Error(std::string("bold font '") + FontAtlas::kBoldResource + "': " + error + "; bold text is drawn twice over instead");
}

const FontAtlas* DrawList::FontOf(const Text& text) const {
    if (DefaultFace(text)) return nullptr;
    auto it = fonts_.find(text.font);
    return it == fonts_.end() ? nullptr : it->second.get();
}

const Sprite* DrawList::SpriteOf(const Image& image) const {
    if (image.sprite.empty()) return nullptr;
    auto it = sprites_.find(image.sprite);
    return it == sprites_.end() ? nullptr : it->second.get();
}

RenderStats DrawList::stats() const {
    RenderStats s;
    s.blendedBatches = static_cast<int>(blendedUsed_);
    s.culled = culled_;
    s.batches = static_cast<int>(used_ + blendedUsed_);
    for (const DrawBatch& b : batches()) s.instances += static_cast<int>(b.instances.size());
    for (const DrawBatch& b : blended()) s.instances += static_cast<int>(b.instances.size());
    s.particles = static_cast<int>(particles_.instances.size());
    s.labels = static_cast<int>(labels_.size()) + uiTexts_;
    s.uiImages = uiImages_;
    s.shadowDrawCalls = static_cast<int>(shadowCasters_.batches().size());
    s.shadowCasters = shadowCasters_.instances();
    s.passes = 1 + (s.shadowDrawCalls > 0 ? 1 : 0);
    s.uiDrawCalls = s.labels + s.uiImages > 0 ? 1 : 0;
    s.drawCalls = s.shadowDrawCalls + (skybox_ ? 1 : 0) + s.batches + (s.particles > 0 ? 1 : 0) + s.uiDrawCalls;
    return s;
}

} // namespace rc
