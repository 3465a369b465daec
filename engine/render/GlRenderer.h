#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/FontAtlas.h"
#include "engine/render/GlApi.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShadowView.h"
#include "engine/render/UiPainter.h"

namespace rc {

class Log;
class RenderSettings;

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

private:
    struct GpuMesh {
        gl::GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
        gl::GLsizei indexCount = 0;
        gl::GLsizeiptr instanceBytes = 0;  // storage of the instance buffer
    };
    // A mesh resource's buffers; holding the mesh keeps its address from being reused by a
    // different mesh while the buffers are still keyed by it.
    struct ContentGpu {
        std::shared_ptr<const Mesh> mesh;
        GpuMesh gpu;
    };
    struct Programs {
        gl::GLuint mesh = 0, shadowedMesh = 0, softShadowedMesh = 0, sky = 0, text = 0, shadow = 0;
    };
    // Looked up once per program build: asking the driver by name each frame costs time and,
    // in some drivers, heap allocations.
    // The mesh program's, once for each of its builds (no shadows, hard, soft).
    struct MeshUniforms {
        gl::GLint viewProj = -1, sunDirection = -1, sunColor = -1, ambient = -1, unlit = -1;
        gl::GLint tiling = -1, boxUv = -1, texture = -1, textured = -1, specular = -1, shininess = -1, emission = -1, cameraPosition = -1;
        gl::GLint depthRow = -1, fogColor = -1, fogRange = -1;
        gl::GLint lightViewProj = -1, normalOffset = -1, shadowMap = -1, shadowTexel = -1, shadowFade = -1;
    };
    struct Uniforms {
        MeshUniforms mesh, shadowedMesh, softShadowedMesh;
        gl::GLint skyInverseViewProj = -1, skyZenith = -1, skyHorizon = -1, skyExposure = -1;
        gl::GLint skyToSun = -1, skySunColor = -1, skyToMoon = -1, skyNight = -1;
        gl::GLint textScreen = -1, textAtlas = -1, textSprite = -1;
        gl::GLint casterViewProj = -1;
    };

    bool BuildGpu();
    void DeleteGpu();
    gl::GLuint Compile(const char* vertex, const char* fragment, const char* what);
    GpuMesh Upload(const Mesh& mesh);
    void DeleteMesh(GpuMesh& g);
    GpuMesh& GpuFor(const DrawBatch& batch);
    void FindUniforms();
    MeshUniforms FindMeshUniforms(gl::GLuint program);
    void Stream(gl::GLuint buffer, gl::GLsizeiptr& capacity, gl::GLsizeiptr bytes, const void* data);
    gl::GLuint TextureFor(const Sprite& sprite);
    // A texture of the picture with its mip chain, filtered and wrapped as given.
    gl::GLuint UploadMipmapped(const Sprite& image, gl::GLenum minFilter, gl::GLenum wrap);
    void DrawSky(const Camera* camera, const Material& sky, const RenderSettings* settings);
    void UseMeshProgram(bool shadows, bool soft);
    void ChooseLightFrame();
    static Vec3 FogColor(const Material* sky, Color ambient);
    void BuildShadowMap();
    void SizeShadowMap(int size);
    // Draws the casters into the map from the sun; none when shadows are off or nothing casts.
    std::optional<ShadowView> DrawShadowPass(const Camera& camera, float aspect, const RenderSettings& settings, const ShadowCasters& casters);
    void SetShadowAndFog(const Camera& camera, const RenderSettings* settings, const ShadowView* shadow, Vec3 fog);
    gl::GLuint UploadFont(const FontAtlas& font);
    gl::GLuint TextureFor(const FontAtlas* font);  // none: the default font
    void DrawInstanced(const DrawBatch& batch);
    void DrawBlended(const DrawList& list);
    void SetSurface(const Material* material, bool boxUv);
    gl::GLuint SurfaceTextureFor(const Material& material);
    void DrawText(const DrawList& list);

    Log& log_;
    gl::Api gl_;
    bool ok_ = false;
    bool lightFrame_ = false;  // the driver draws on the CPU: a cheaper frame (see ChooseLightFrame)
    bool gpuBuilt_ = false;
    int width_ = 1, height_ = 1;
    std::array<Mesh, kPrimitiveMeshCount> meshes_;
    std::array<GpuMesh, kPrimitiveMeshCount> gpuMeshes_{};
    std::unordered_map<const Mesh*, ContentGpu> contentMeshes_;
    Programs programs_;
    Uniforms uniforms_;
    const MeshUniforms* mesh_ = &uniforms_.mesh;  // the build this frame's meshes are drawn with
    gl::GLuint emptyVao_ = 0;
    gl::GLuint textVao_ = 0, textBuffer_ = 0, fontTexture_ = 0;
    FontAtlas font_;
    std::vector<TextVertex> textVertices_;
    std::vector<UiDrawRange> uiRanges_;
    UiPainter::Scratch uiScratch_;
    gl::GLsizeiptr textBytes_ = 0;  // storage of the text buffer
    std::unordered_map<const Sprite*, gl::GLuint> spriteTextures_;
    // Materials' pictures; holding each keeps its address from being reused while keyed by it.
    struct SurfaceTexture {
        std::shared_ptr<const Sprite> image;
        gl::GLuint texture = 0;
    };
    std::unordered_map<const Sprite*, SurfaceTexture> surfaceTextures_;
    int64_t textureBytes_ = 0;  // of surfaceTextures_, mip chains included
    std::unordered_map<const FontAtlas*, gl::GLuint> fontTextures_;  // faces other than the default
    Mat4 viewProj_{1};
    gl::GLuint shadowFramebuffer_ = 0, shadowTexture_ = 0;
    int shadowTextureSize_ = 0;
    bool shadowBroken_ = false;   // the driver refused the map: drawn without shadows from then on
    bool shadowSizeSaid_ = false;  // an oversized map was reported
};

} // namespace rc
