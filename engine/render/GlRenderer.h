#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/FontAtlas.h"
#include "engine/render/GlApi.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/ReachGroups.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShadowView.h"
#include "engine/render/SkyCells.h"
#include "engine/render/UiPainter.h"

namespace rc {

class Log;

// Draws on the current OpenGL 3.3 core context (the GLES 3.0 subset): the sun's shadow map,
// a gradient sky with the sun or the moon, lit and fogged mesh batches drawn instanced,
// particle billboards, then text. Meshes, the font atlas and
// shader sources live on the CPU, so after a lost context ReleaseGpu + the next frame rebuild
// everything.
class GlRenderer : public Renderer {
public:
    // getProc: SDL_GL_GetProcAddress, with the context current. Check ok() after. Without a
    // font (a content fault, logged by the resource layer) everything but text is drawn.
    GlRenderer(Log& log, void* (*getProc)(const char*), std::shared_ptr<const FontAtlas> font);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool ok() const { return ok_; }
    std::string glDescription() const;  // "renderer / version"
    bool lightFrame() const { return lightFrame_; }  // drawn lighter for a software rasteriser

    void SetDrawableSize(int width, int height);
    // The context is gone: forget every GPU name (they died with it); the next frame rebuilds.
    void ReleaseGpu();
    // The last frame's colour buffer as RGBA rows, top row first.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    // GPU memory the materials' textures take (mip chains included).
    int64_t surfaceTextureBytes() const { return textureBytes_; }

protected:
    void Draw(Engine& engine, const Camera* camera, const DrawList& list) override;
    float ViewAspect() const override { return static_cast<float>(width_) / static_cast<float>(height_); }

private:
    struct GpuMesh {
        gl::GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
        gl::GLsizei indexCount = 0;
        gl::GLsizeiptr instanceBytes = 0;  // storage of the instance buffer
        bool ownsInstances = true;  // a coarse build draws from its full build's instance buffer
        size_t pointedAt = 0;       // the instance the per-instance attributes start at
    };
    // A mesh resource's buffers; holding the mesh keeps its address from being reused by a
    // different mesh while the buffers are still keyed by it.
    struct ContentGpu {
        std::shared_ptr<const Mesh> mesh;
        GpuMesh gpu;
    };
    enum class ShadowBuild { None, Hard, Soft };
    // How a batch's surfaces are shaded; each way is a mesh shader build of its own.
    struct MeshBuild {
        ShadowBuild shadow = ShadowBuild::None;
        bool fog = false;
        bool textured = false;
        bool specular = false;  // the light worked out at every pixel, the highlight with it where there is one
        bool glow = false;  // the material's own light
        bool lamp = false;  // a lamp's light, worked out at every pixel
        int index() const {
            return (lamp ? 48 : 0) + static_cast<int>(shadow) * 16 + (glow ? 8 : 0) + (fog ? 4 : 0) + (textured ? 2 : 0) + (specular ? 1 : 0);
        }
        static MeshBuild OfIndex(int index) {
            return {static_cast<ShadowBuild>(index % 48 / 16), (index & 4) != 0, (index & 2) != 0, (index & 1) != 0, (index & 8) != 0, index >= 48};
        }
    };
    static constexpr int kMeshBuilds = 96;
    // Looked up once per program build: asking the driver by name each frame costs time and,
    // in some drivers, heap allocations. A name a build does without stays -1, which GL ignores.
    struct MeshUniforms {
        gl::GLint viewProj = -1, sunDirection = -1, sunColor = -1, ambient = -1;
        gl::GLint tiling = -1, boxUv = -1, texture = -1, specular = -1, shininess = -1, emission = -1, cameraPosition = -1;
        gl::GLint depthRow = -1, fogColor = -1, fogRamp = -1, fogByAlpha = -1, knee = -1;
        gl::GLint shadowMatrix = -1, normalOffset = -1, shadowMap = -1, shadowTexel = -1, shadowFade = -1;
        gl::GLint lampPosition = -1, lampColor = -1, lampFade = -1;
    };
    struct MeshProgram {
        gl::GLuint program = 0;
        bool tried = false;  // compiled, or found not to compile
        MeshUniforms uniforms;
    };
    // The sky's builds: the day's sun, the night's moon, and both for a look between the two.
    // Each comes smooth (the colour worked out at the cells' corners) and per pixel.
    enum class SkyBuild { Day, Night, Both };
    static constexpr int kSkyBuilds = 6;
    static size_t SkyIndex(SkyBuild build, bool smooth) { return static_cast<size_t>(build) * 2 + (smooth ? 1 : 0); }
    struct SkyProgram {
        gl::GLuint program = 0;
        bool tried = false;
        gl::GLint inverseViewProj = -1, horizon = -1, toZenith = -1, toBelow = -1;
        gl::GLint toSun = -1, sunColor = -1, toMoon = -1, night = -1;
    };
    struct UiProgram {
        gl::GLuint program = 0;
        gl::GLint screen = -1, atlas = -1;
    };
    struct Programs {
        std::array<MeshProgram, kMeshBuilds> mesh{};
        std::array<SkyProgram, kSkyBuilds> sky{};
        std::array<UiProgram, 2> ui{};  // text, pictures
        gl::GLuint shadow = 0, present = 0;
    };
    // The 3D view when it is drawn at another resolution than the window's: a colour texture
    // and a depth buffer, stretched onto the window before the UI is drawn at full resolution.
    struct SceneTarget {
        gl::GLuint framebuffer = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    // The frame's camera, sun and fog: given to each mesh build the first time the frame uses it.
    struct FrameLight {
        Vec3 sunDirection{0, -1, 0}, sunColor{1}, ambient{0.4f, 0.4f, 0.45f}, eye{0};
        Vec4 depthRow{0};
        Vec3 fogColor{0};
        float fogStart = 0;    // depth where the fog begins
        Vec2 fogRamp{0};       // the fog's ramp: depth times x plus y
        float coarseBelow = 0; // radius per metre of depth below which a curved mesh is drawn coarse
        ShadowBuild shadow = ShadowBuild::None;
        Mat4 shadowMatrix{1};  // world to the map's texture coordinates and depth
        float normalOffset = 0;
        float shadowEnd = 0;   // depth where shadows have faded out
        Vec2 shadowFade{0};    // the fade's ramp: depth times x plus y
        Vec3 lampPosition{0}, lampColor{0};
        float lampRange = 0;   // 0: no lamp this frame
    };
    struct Uniforms {
        gl::GLint casterViewProj = -1;
    };

    bool BuildGpu();
    void DeleteGpu();
    gl::GLuint Compile(const char* vertex, const char* fragment, const char* what);
    // sharedInstances: the instance buffer of the mesh's full build, for its coarse one.
    GpuMesh Upload(const Mesh& mesh, gl::GLuint sharedInstances = 0);
    void DeleteMesh(GpuMesh& g);
    // The coarse build of a curved primitive; the mesh itself otherwise. Both draw from the
    // full build's instance buffer, which is what is streamed to.
    GpuMesh& GpuFor(const DrawBatch& batch, MeshDetail detail = MeshDetail::Full);
    void FindUniforms();
    MeshUniforms FindMeshUniforms(gl::GLuint program);
    SkyProgram FindSkyUniforms(gl::GLuint program);
    bool CompileMeshBuild(int index);
    bool CompileSkyBuild(SkyBuild build, bool smooth);
    int UsableMeshBuild(int index);
    const SkyProgram& UsableSkyBuild(SkyBuild build, bool smooth);
    static std::string MeshDefines(MeshBuild build);
    void Stream(gl::GLuint buffer, gl::GLsizeiptr& capacity, gl::GLsizeiptr bytes, const void* data, gl::GLenum target = gl::ARRAY_BUFFER);
    // The sprite's picture; on a software rasteriser its mip level `level`, a texture of its own.
    gl::GLuint TextureFor(const Sprite& sprite, int level);
    // A texture of the picture with its mip chain, filtered and wrapped as given.
    gl::GLuint UploadMipmapped(const Sprite& image, gl::GLenum minFilter, gl::GLenum wrap);
    // Levels 1 and on of the bound texture, halved on the CPU (see MipChain).
    enum class TexelFormat { Rgba, Coverage };  // RGBA8, or one byte a texel (a font's R8)
    // Levels 1 to lastLevel (or down to 1x1) of the bound texture, halved on the CPU.
    void UploadMipLevels(std::span<const uint8_t> texels, int width, int height, TexelFormat format, int lastLevel = 1 << 30);
    // Level `level` of the texels (halved on the CPU) as a texture of its own, with no mipmaps.
    gl::GLuint UploadLevel(std::span<const uint8_t> texels, int width, int height, int level, TexelFormat format);
    // Halves the texels level by level up to lastLevel (or 1x1), handing `use` each level's index and texels.
    static void HalveLevels(std::span<const uint8_t> texels, int width, int height, TexelFormat format, int lastLevel,
                            const std::function<void(int, std::span<const uint8_t>, int, int)>& use);
    // Texels as level `level` of the bound texture.
    void UploadTexels(int level, std::span<const uint8_t> texels, int width, int height, TexelFormat format);
    // The sky in the cells that nothing opaque hides (see SkyCells).
    void DrawSky(const Camera* camera, const Material& sky, const RenderSettings* settings, const DrawList& list);
    void FitSkyGrid();
    void CoverSky(const DrawList& list);
    // Binds the build for these surfaces, giving it the frame's light if it has not had it yet.
    void UseMeshBuild(MeshBuild build);
    void PrepareFrameLight(const Camera& camera, const RenderSettings* settings, Color ambient, Vec3 fog, const ShadowView* shadow,
                           const RenderSettings::Lamp* lamp);
    void GiveFrameLight(const MeshUniforms& u);
    // Highlights weaker than this are left out; a software rasteriser skips the faint ones.
    float HighlightFloor() const { return lightFrame_ ? 0.1f : 0.f; }
    void ChooseLightFrame();
    // The 3D view's resolution against the window's: the rendering configuration's. (A
    // software rasteriser gains nothing below 1: stretching the view onto the window costs it
    // about what the pixels saved.)
    float SceneScale(const Engine& engine) const;
    // Binds the target the 3D view is drawn into (the window, or the scaled one) and sets the viewport.
    void BeginScene(float scale);
    bool SizeSceneTarget(int width, int height);
    void DeleteSceneTarget();
    // Stretches a scaled view onto the window; the window is bound after.
    void PresentScene();
    static Vec3 FogColor(const Material* sky, Color ambient);
    void BuildShadowMap();
    void SizeShadowMap(int width, int height);
    // Draws the casters into the map from the sun; none when shadows are off, nothing casts or
    // nothing lit lies in the shadows' reach.
    std::optional<ShadowView> DrawShadowPass(const Camera& camera, float aspect, const RenderSettings& settings, const DrawList& list);
    gl::GLuint UploadFont(const FontAtlas& font);
    // none: the default font. On a software rasteriser its atlas's level `level`, a texture of its own.
    gl::GLuint TextureFor(const FontAtlas* font, int level);
    // An opaque batch is drawn in groups by what its instances' pixels can need (see
    // ReachGroups); other batches are drawn at once, with everything the frame's light has.
    void DrawOpaque(const DrawBatch& batch);
    void DrawInstanced(const DrawBatch& batch);
    void DrawParticles(const DrawBatch& particles);
    void DrawGroup(const DrawBatch& batch, GpuMesh& g, ReachGroups::Reach reach, size_t first, size_t count);
    // Points the bound mesh's per-instance attributes at this instance of its buffer.
    void PointInstances(GpuMesh& g, size_t first);
    // Binds the mesh with its per-instance attributes at this instance.
    void BindInstances(GpuMesh& g, size_t first);
    void DrawBlended(const DrawList& list);
    // Unlit surfaces show their colour as it is: no sun, no shadow, no highlight, no glow.
    // curved: the mesh's faces are not flat (a sphere, a smooth content mesh), so its light is worked
    // out at every pixel; the corners' light blended across a face would show its facets.
    void SetSurface(const Material* material, bool boxUv, bool unlit, ReachGroups::Reach reach, bool curved, bool premultiplied = false);
    gl::GLuint SurfaceTextureFor(const Material& material);
    void DrawText(const DrawList& list);

    Log& log_;
    gl::Api gl_;
    bool ok_ = false;
    bool lightFrame_ = false;  // the driver draws on the CPU: a cheaper frame (see ChooseLightFrame)
    bool gpuBuilt_ = false;
    int width_ = 1, height_ = 1;
    std::array<Mesh, kPrimitiveMeshCount> meshes_, coarseMeshes_;
    std::array<GpuMesh, kPrimitiveMeshCount> gpuMeshes_{}, coarseGpuMeshes_{};
    std::unordered_map<const Mesh*, ContentGpu> contentMeshes_;
    Programs programs_;
    Uniforms uniforms_;
    const MeshUniforms* mesh_ = &programs_.mesh[0].uniforms;  // the bound mesh build's
    FrameLight frameLight_;
    ReachGroups reachGroups_;
    int viewWidth_ = 1, viewHeight_ = 1;  // pixels of the 3D view, as drawn
    int boundMeshBuild_ = -1;      // none: the next batch binds its build
    std::bitset<kMeshBuilds> litMeshBuilds_;  // the builds that have this frame's light
    gl::GLuint emptyVao_ = 0;
    // The sky's grid: its points for the view's size, and the cells drawn this frame.
    struct SkyGrid {
        gl::GLuint vao = 0, points = 0, indices = 0;
        gl::GLsizeiptr indexBytes = 0;
        int width = 0, height = 0;  // the view the points were uploaded for
    };
    SkyGrid sky_;
    SkyCells skyCells_;
    std::vector<uint32_t> skyIndices_;
    gl::GLuint textVao_ = 0, textBuffer_ = 0, fontTexture_ = 0;
    FontAtlas font_;
    std::vector<TextVertex> textVertices_;
    std::vector<UiDrawRange> uiRanges_;
    UiPainter::Scratch uiScratch_;
    gl::GLsizeiptr textBytes_ = 0;  // storage of the text buffer
    std::vector<UiDrawRange> uiLevelRanges_;  // uiRanges_ split by the pictures' levels (software rasterisers)
    std::unordered_map<const Sprite*, std::vector<gl::GLuint>> spriteTextures_;  // by level; one for all on a GPU
    // Materials' pictures; holding each keeps its address from being reused while keyed by it.
    struct SurfaceTexture {
        std::shared_ptr<const Sprite> image;
        gl::GLuint texture = 0;
    };
    std::unordered_map<const Sprite*, SurfaceTexture> surfaceTextures_;
    int64_t textureBytes_ = 0;  // of surfaceTextures_, mip chains included
    Material particleLook_;     // unlit, the soft dot every particle is drawn with
    std::unordered_map<const FontAtlas*, gl::GLuint> fontTextures_;  // faces other than the default
    std::unordered_map<const FontAtlas*, std::vector<gl::GLuint>> fontLevelTextures_;  // by level (software rasterisers); null: the default face
    Mat4 viewProj_{1};
    SceneTarget scene_;
    bool sceneScaled_ = false;     // this frame's 3D view went into scene_
    bool sceneTargetBroken_ = false;  // the driver refused it: drawn at the window's resolution from then on
    gl::GLuint shadowFramebuffer_ = 0, shadowTexture_ = 0;
    ShadowView::Texels shadowTextureSize_;  // the map texture's width and height
    bool shadowBroken_ = false;   // the driver refused the map: drawn without shadows from then on
    bool shadowSizeSaid_ = false;  // an oversized map was reported
};

} // namespace rc
