#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/render/GlslDialect.h"
#include "engine/render/MipChain.h"
#include "engine/render/RenderPipelineAsset.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShadowReceivers.h"
#include "engine/render/SoftDot.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/UiPictureLevels.h"
#include "engine/ui/UiSystem.h"

namespace rc {

namespace {

// The mesh shaders come in a build for each way a surface is drawn, because a software
// rasteriser pays for every lookup and power on every pixel even behind a branch that is never
// taken. With SHADOWS defined they look the sun's shadow map up (four times with
// SOFT_SHADOWS); with TEXTURED they read the material's picture; with SPECULAR they add the
// sun's highlight; with GLOW the material's own light; with LAMP a lamp's.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in mat4 a_model;
layout(location = 6) in vec4 a_color;
layout(location = 7) in vec2 a_uv;
layout(location = 8) in vec3 a_uvAnchor;
uniform mat4 u_viewProj;
uniform vec2 u_tiling;
uniform float u_boxUv;
uniform vec4 u_depthRow;     // the view matrix's row that gives a point's depth ahead of the camera
out vec3 v_normal;
// One colour per instance: flat, so the pixels are not given an interpolated copy each.
flat out vec4 v_color;
out vec2 v_uv;
out vec3 v_world;
out float v_depth;
#ifndef SPECULAR
uniform vec3 u_sunDirection;
out float v_facing;
#endif
#ifdef SHADOWS
uniform mat4 u_shadowMatrix;  // world to the map: texel coordinates and depth, all 0..1
uniform float u_normalOffset;
out vec3 v_shadowPos;
#endif
// A box face's UVs in world units: the unit box's position, scaled by the object and moved to
// where it first stood, seen along the face's axis. A long plank repeats its texture instead
// of stretching one copy, and the next plank carries the pattern on.
vec2 BoxUv() {
    vec3 scale = vec3(length(a_model[0].xyz), length(a_model[1].xyz), length(a_model[2].xyz));
    vec3 p = a_position * scale + a_uvAnchor;
    vec3 n = abs(a_normal);
    if (n.x >= n.y && n.x >= n.z) return p.zy;
    if (n.y >= n.z) return p.xz;
    return p.xy;
}
void main() {
    // The normal matrix up to a factor, which normalising takes out: the cofactors of the
    // model's 3x3, signed by its determinant so a mirrored object's normals still point out.
    // An inverse for every vertex would cost a software rasteriser several times as much.
    mat3 m = mat3(a_model);
    mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    v_normal = cofactors * a_normal * sign(dot(m[0], cofactors[0]));
    v_color = a_color;
    v_uv = (u_boxUv > 0.5 ? BoxUv() : a_uv) * u_tiling;
    vec4 world = a_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    // Depth is linear in the position, so interpolated it is exact at every pixel.
    v_depth = dot(u_depthRow, world);
#ifndef SPECULAR
    // Without a highlight only the sun's angle needs the normal. On a flat face it is the
    // same at every pixel, so it is worked out at the corners.
    v_facing = dot(normalize(v_normal), -u_sunDirection);
#endif
#ifdef SHADOWS
    // Looked up a little off the surface, along its normal: a face never shadows itself.
    // The sun's view is orthographic, so w is 1 and the position needs no divide.
    v_shadowPos = (u_shadowMatrix * vec4(world.xyz + normalize(v_normal) * u_normalOffset, 1.0)).xyz;
#endif
    gl_Position = u_viewProj * world;
}
)";

// The light on a surface: the sun's shadow and the distance fog.
const char* kLightingFragment = R"(
uniform vec3 u_fogColor;
uniform vec2 u_fogRamp;      // scale and offset that take depth to the fog's ramp: 0 at its start, 1 at its end
uniform float u_fogByAlpha;  // 1 for premultiplied colours (particles): the fog covers only what they cover
in float v_depth;
// Depth, not distance: it is what the fog and the shadows' reach are measured in.
float ViewDepth() { return v_depth; }
#ifdef SHADOWS
uniform sampler2DShadow u_shadowMap;
uniform vec2 u_shadowTexel;  // one texel of the map, in map coordinates
uniform vec2 u_shadowFade;   // scale and offset that take depth to the fade: 0 before it starts, 1 where shadows end
in vec3 v_shadowPos;

// 1 in the sun, 0 in full shadow. The map's outermost texels hold no caster and the depth to
// compare is clamped to the map's range, so what lies outside the map is lit, with no test.
float SunShadow() {
    vec3 p = v_shadowPos;
#ifdef SOFT_SHADOWS
    // Four filtered compares half a texel apart soften the edge over three texels.
    vec2 h = u_shadowTexel * 0.5;
    float lit = 0.25 * (texture(u_shadowMap, vec3(p.xy + vec2(-h.x, -h.y), p.z)) + texture(u_shadowMap, vec3(p.xy + vec2(h.x, -h.y), p.z)) +
                        texture(u_shadowMap, vec3(p.xy + vec2(-h.x, h.y), p.z)) + texture(u_shadowMap, vec3(p.xy + vec2(h.x, h.y), p.z)));
#else
    // One compare, filtered where the map is (see SizeShadowMap).
    float lit = texture(u_shadowMap, p);
#endif
    // A ramp linear in depth, two operations a pixel. Raised to it rather than mixed towards
    // the light: the same for the hard compares' 0 and 1, and one operation fewer.
    return max(lit, clamp(ViewDepth() * u_shadowFade.x + u_shadowFade.y, 0.0, 1.0));
}
#else
float SunShadow() { return 1.0; }
#endif

#ifdef FOG
// A smoothstep, with its start and length turned into one multiply-add on the CPU. A
// premultiplied colour is mixed towards the fog's as much as it covers: the see-through rim of
// a particle takes none of it, and the light an additive one adds fades away in the fog.
vec3 Fog(vec3 color, float alpha) {
    float t = clamp(ViewDepth() * u_fogRamp.x + u_fogRamp.y, 0.0, 1.0);
    return mix(color, u_fogColor * mix(1.0, alpha, u_fogByAlpha), t * t * (3.0 - 2.0 * t));
}
#else
vec3 Fog(vec3 color, float alpha) { return color; }
#endif
)";

const char* kMeshFragmentMain = R"(
flat in vec4 v_color;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform vec3 u_ambient;      // for unlit surfaces white, with no sun: the surface as it is
out vec4 o_color;
#ifdef GLOW
uniform vec3 u_emission;
#endif
#ifdef TEXTURED
in vec2 v_uv;
uniform sampler2D u_texture;
#endif
#if defined(SPECULAR) || defined(LAMP)
in vec3 v_normal;
in vec3 v_world;
#endif
#ifdef LAMP
uniform vec3 u_lampPosition;
uniform vec3 u_lampColor;
uniform float u_lampFade;  // 1 over the range
// A lamp's light on a surface: full at the lamp, none at its range, on what faces it.
vec3 LampLight(vec3 n) {
    vec3 toLamp = u_lampPosition - v_world;
    float d = length(toLamp);
    float fade = clamp(1.0 - d * u_lampFade, 0.0, 1.0);
    return u_lampColor * (fade * fade * max(dot(n, toLamp), 0.0) / max(d, 1e-3));
}
#endif
#ifdef SPECULAR
uniform float u_specular;
uniform float u_shininess;
uniform vec3 u_cameraPosition;
// Blinn-Phong highlight of the sun on the surface.
vec3 Highlight(vec3 n) {
    vec3 toEye = normalize(u_cameraPosition - v_world);
    vec3 halfway = normalize(toEye - u_sunDirection);
    float facing = step(0.0, dot(n, -u_sunDirection));
    return u_sunColor * (u_specular * facing * pow(max(dot(n, halfway), 0.0), u_shininess));
}
#else
in float v_facing;
#endif
// The surface: base colour times texture (alpha included), before any light.
vec4 SurfaceColor() {
#ifdef TEXTURED
    return v_color * texture(u_texture, v_uv);
#else
    return v_color;
#endif
}
// Light past the knee is eased towards white instead of clipped at it: a white surface in the
// full sun keeps its texture and its edges, and a glint still reads as the brightest thing.
// Unlit surfaces keep their colours: their knee is 1 and its slope 0.
uniform vec2 u_knee;  // where easing starts, and 1 over the room left above it
vec3 EaseHighlights(vec3 color) {
    vec3 over = max(color - u_knee.x, 0.0);
    return min(color, u_knee.x) + over / (1.0 + over * u_knee.y);
}
void main() {
#ifdef SPECULAR
    vec3 n = normalize(v_normal);
    float facing = dot(n, -u_sunDirection);
#else
    float facing = v_facing;
#ifdef LAMP
    vec3 n = normalize(v_normal);
#endif
#endif
    vec4 base = SurfaceColor();
    // What lies in the sun's shadow keeps only the ambient light: no diffuse, no highlight.
    // A face turned away from the sun gets neither anyway (the highlight tests the facing).
    float sun = SunShadow();
    float diffuse = max(facing, 0.0) * sun;
#ifdef LAMP
    vec3 lit = base.rgb * (u_ambient + u_sunColor * diffuse + LampLight(n));
#else
    vec3 lit = base.rgb * (u_ambient + u_sunColor * diffuse);
#endif
#ifdef GLOW
    lit += u_emission;
#endif
#ifdef SPECULAR
    // A matte curved surface has its light worked out at every pixel too, with no highlight.
    if (u_specular > 0.0) lit += Highlight(n) * sun;
#endif
    o_color = vec4(Fog(EaseHighlights(lit), base.a), base.a);
}
)";

// The sky's colour in a direction. Built with SUN, MOON or both (for a look between day and
// night): a software rasteriser pays for the body that is not in the sky as much as for the one
// that is.
const char* kSkyColor = R"(
// The gradient's colours, exposed: the horizon's, and the zenith's and the haze's below less it.
uniform vec3 u_horizon;
uniform vec3 u_toZenith;
uniform vec3 u_toBelow;
#if defined(SUN) && defined(MOON)
uniform float u_night;
float NightWeight() { return u_night; }
#elif defined(MOON)
float NightWeight() { return 1.0; }
#else
float NightWeight() { return 0.0; }
#endif
#ifdef SUN
uniform vec3 u_toSun;
uniform vec3 u_sunColor;
vec3 Sun(vec3 dir) {
    // Powers by repeated squaring: a software rasteriser pays dearly for pow() on every pixel.
    float s = max(dot(dir, u_toSun), 0.0);
    float s4 = s * s;
    s4 *= s4;
    float s32 = s4 * s4;
    s32 *= s32;
    s32 *= s32;
    float s256 = s32 * s32;
    s256 *= s256;
    s256 *= s256;
    float sunDisc = smoothstep(0.99955, 0.99975, s);
    vec3 sunGlow = u_sunColor * (s256 * 0.6 + s32 * 0.22 + s4 * 0.06);
    return sunGlow + vec3(1.0, 0.96, 0.86) * sunDisc * 1.5;
}
#endif
#ifdef MOON
uniform vec3 u_toMoon;
vec3 Moon(vec3 dir) {
    float m = max(dot(dir, u_toMoon), 0.0);
    float moonDisc = smoothstep(0.99935, 0.99955, m);
    float m256 = m * m;
    for (int i = 0; i < 7; ++i) m256 *= m256;
    // A faint limb darkening and a pale halo make the disc read as a body, not a hole.
    float limb = clamp((m - 0.99935) / 0.00065, 0.0, 1.0);
    return vec3(0.86, 0.9, 1.0) * moonDisc * (0.75 + 0.25 * sqrt(limb)) + vec3(0.5, 0.58, 0.8) * m256 * 0.25;
}
#endif
vec3 SkyColor(vec3 dir) {
    // Above the horizon its colour thins into the zenith's. Below it (the course floats in the
    // air) the horizon's colour, which is the fog's, so far fogged track meets it without a
    // seam, deepens into a haze that reads as air far beneath, not as ground. Both ramps are
    // worked out, one of them zero: a software rasteriser would work out both to choose anyway.
    float up = sqrt(max(dir.y, 0.0));
    float down = clamp(dir.y * (-1.0 / 0.7), 0.0, 1.0);
    vec3 color = u_horizon + u_toZenith * up + u_toBelow * (down * down * (3.0 - 2.0 * down));
#ifdef SUN
    color += (1.0 - NightWeight()) * Sun(dir);
#endif
#ifdef MOON
    color += NightWeight() * Moon(dir);
#endif
    return color;
}
)";

// The corners of the sky's cells (see SkyCells), on the far plane: drawn only where nothing
// else is. SMOOTH builds work the colour out at the corners, for the cells where it changes
// slowly; the others at every pixel.
const char* kSkyVertex = R"(
layout(location = 0) in vec2 a_position;
uniform mat4 u_inverseViewProj;
#ifdef SMOOTH
out vec3 v_color;
#else
out vec3 v_far;
#endif
void main() {
    // The far point seen through this corner. The far plane lies square to the view, so the
    // point is linear across the screen: the pixels get it interpolated instead of a matrix
    // product and a divide each.
    vec4 far = u_inverseViewProj * vec4(a_position, 1.0, 1.0);
#ifdef SMOOTH
    v_color = SkyColor(normalize(far.xyz / far.w));
#else
    v_far = far.xyz / far.w;
#endif
    gl_Position = vec4(a_position, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
out vec4 o_color;
#ifdef SMOOTH
in vec3 v_color;
void main() { o_color = vec4(v_color, 1.0); }
#else
in vec3 v_far;
void main() { o_color = vec4(SkyColor(normalize(v_far)), 1.0); }
#endif
)";

const char* kTextVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
// One colour per quad (UiPainter's): flat, so the pixels are not given an interpolated copy each.
flat out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// Built with SPRITE for pictures: a full colour picture, tinted. Without, for text: the font
// atlas holds coverage in red.
const char* kTextFragment = R"(
in vec2 v_uv;
flat in vec4 v_color;
uniform sampler2D u_atlas;
out vec4 o_color;
void main() {
#ifdef SPRITE
    o_color = v_color * texture(u_atlas, v_uv);
#else
#ifdef LEVEL_PER_QUAD
    // The level is chosen per quad (UiPictureLevels), a level sharper than its size asks for.
    o_color = vec4(v_color.rgb, v_color.a * texture(u_atlas, v_uv).x);
#else
    // A level sharper than the size asks for: thin strokes keep their contrast, and the level
    // is still small enough not to skip over them.
    o_color = vec4(v_color.rgb, v_color.a * texture(u_atlas, v_uv, -1.0).x);
#endif
#endif
}
)";

// The shadow map holds depth only: casters need their position and nothing else.
const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 2) in mat4 a_model;
uniform mat4 u_lightViewProj;
void main() {
    gl_Position = u_lightViewProj * (a_model * vec4(a_position, 1.0));
}
)";

const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// The scaled 3D view stretched over the window, filtered.
const char* kPresentVertex = R"(#version 330 core
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kPresentFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_scene;
out vec4 o_color;
void main() { o_color = vec4(texture(u_scene, v_uv).rgb, 1.0); }
)";

constexpr const char* kVersion = "#version 330 core\n";

// The view matrix's row that gives a point's depth ahead of the camera.
Vec4 DepthRow(const Mat4& view) { return Vec4(view[0][2], view[1][2], view[2][2], view[3][2]); }

// The lazily made texture of one level in a picture's or an atlas's list of them.
gl::GLuint& LevelSlot(std::vector<gl::GLuint>& levels, size_t index) {
    if (levels.size() <= index) levels.resize(index + 1, 0);
    return levels[index];
}

const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

} // namespace

std::string GlRenderer::MeshDefines(MeshBuild build) {
    std::string source = kVersion;
    if (build.shadow != ShadowBuild::None) source += "#define SHADOWS 1\n";
    if (build.shadow == ShadowBuild::Soft) source += "#define SOFT_SHADOWS 1\n";
    if (build.fog) source += "#define FOG 1\n";
    if (build.textured) source += "#define TEXTURED 1\n";
    if (build.specular) source += "#define SPECULAR 1\n";
    if (build.glow) source += "#define GLOW 1\n";
    if (build.lamp) source += "#define LAMP 1\n";
    return source;
}

GlRenderer::GlRenderer(Log& log, void* (*getProc)(const char*), std::shared_ptr<const FontAtlas> font) : log_(log) {
    particleLook_.name = "particle";
    particleLook_.shader = "unlit";
    particleLook_.textureImage = std::make_shared<const Sprite>(SoftDot(32));
    std::string error;
    if (!gl_.Load(getProc, error)) {
        log_.Error("renderer: " + error);
        return;
    }
    ChooseLightFrame();
    for (int i = 0; i < kPrimitiveMeshCount; ++i) {
        meshes_[static_cast<size_t>(i)] = MeshFactory::Create(static_cast<PrimitiveMesh>(i));
        if (MeshFactory::HasCoarse(static_cast<PrimitiveMesh>(i)))
            coarseMeshes_[static_cast<size_t>(i)] = MeshFactory::Create(static_cast<PrimitiveMesh>(i), MeshDetail::Coarse);
    }
    if (font)
        font_ = *font;
    else
        log_.Error("renderer: no font; text is not drawn");
    ok_ = BuildGpu();
}

GlRenderer::~GlRenderer() {
    if (gpuBuilt_) DeleteGpu();
}

// A software rasteriser gets one shadow lookup a pixel and a smaller map: at 540x960 on one
// core the soft shadows' four lookups and a 2048-texel map cost more than the frame may take.
void GlRenderer::ChooseLightFrame() {
    const gl::GLubyte* name = gl_.GetString ? gl_.GetString(gl::RENDERER) : nullptr;
    lightFrame_ = name && SoftwareRasterizer::Is(reinterpret_cast<const char*>(name));
    if (lightFrame_)
        log_.Info(std::string("renderer: ") + reinterpret_cast<const char*>(name) + " draws on the CPU: hard unfiltered shadows, shadow map at most " +
                  std::to_string(SoftwareRasterizer::kShadowMapSize) + " texels, no faint highlights, UI pictures from their nearest mip level");
}

std::string GlRenderer::glDescription() const {
    if (!gl_.GetString) return "no GL";
    auto str = [this](gl::GLenum e) {
        const gl::GLubyte* s = gl_.GetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(gl::RENDERER) + " / " + str(gl::VERSION);
}

void GlRenderer::SetDrawableSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

void GlRenderer::ReleaseGpu() {
    gpuMeshes_ = {};
    coarseGpuMeshes_ = {};
    contentMeshes_.clear();
    spriteTextures_.clear();
    surfaceTextures_.clear();
    textureBytes_ = 0;
    fontTextures_.clear();
    fontLevelTextures_.clear();
    programs_ = {};
    uniforms_ = {};
    emptyVao_ = textVao_ = textBuffer_ = fontTexture_ = 0;
    sky_ = {};
    textBytes_ = 0;
    shadowFramebuffer_ = shadowTexture_ = 0;
    shadowTextureSize_ = {};
    scene_ = {};
    gpuBuilt_ = false;
}

gl::GLuint GlRenderer::Compile(const char* vertex, const char* fragment, const char* what) {
    const gl::GLubyte* version = gl_.GetString ? gl_.GetString(gl::VERSION) : nullptr;
    const bool es = version && GlslDialect::IsEs(reinterpret_cast<const char*>(version));
    auto stage = [&](gl::GLenum kind, const char* desktopSource) -> gl::GLuint {
        const std::string text = es ? GlslDialect::ToEs(desktopSource) : desktopSource;
        const char* source = text.c_str();
        gl::GLuint s = gl_.CreateShader(kind);
        gl_.ShaderSource(s, 1, &source, nullptr);
        gl_.CompileShader(s);
        gl::GLint okay = 0;
        gl_.GetShaderiv(s, gl::COMPILE_STATUS, &okay);
        if (!okay) {
            char info[1024] = {};
            gl_.GetShaderInfoLog(s, sizeof info, nullptr, info);
            log_.Error(std::string("renderer: ") + what + " shader does not compile: " + info);
            gl_.DeleteShader(s);
            return 0;
        }
        return s;
    };
    gl::GLuint vs = stage(gl::VERTEX_SHADER, vertex);
    gl::GLuint fs = stage(gl::FRAGMENT_SHADER, fragment);
    if (!vs || !fs) {  // the stage that did compile is not needed any more
        if (vs) gl_.DeleteShader(vs);
        if (fs) gl_.DeleteShader(fs);
        return 0;
    }
    gl::GLuint program = gl_.CreateProgram();
    gl_.AttachShader(program, vs);
    gl_.AttachShader(program, fs);
    gl_.LinkProgram(program);
    gl_.DeleteShader(vs);
    gl_.DeleteShader(fs);
    gl::GLint okay = 0;
    gl_.GetProgramiv(program, gl::LINK_STATUS, &okay);
    if (!okay) {
        char info[1024] = {};
        gl_.GetProgramInfoLog(program, sizeof info, nullptr, info);
        log_.Error(std::string("renderer: ") + what + " shaders do not link: " + info);
        gl_.DeleteProgram(program);
        return 0;
    }
    return program;
}

GlRenderer::GpuMesh GlRenderer::Upload(const Mesh& mesh, gl::GLuint sharedInstances) {
    GpuMesh g;
    gl_.GenVertexArrays(1, &g.vao);
    gl_.BindVertexArray(g.vao);
    gl_.GenBuffers(1, &g.vertices);
    gl_.BindBuffer(gl::ARRAY_BUFFER, g.vertices);
    gl_.BufferData(gl::ARRAY_BUFFER, static_cast<gl::GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(), gl::STATIC_DRAW);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 3, gl::FLOAT, 0, sizeof(MeshVertex), Offset(offsetof(MeshVertex, position)));
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 3, gl::FLOAT, 0, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
    gl_.EnableVertexAttribArray(7);
    gl_.VertexAttribPointer(7, 2, gl::FLOAT, 0, sizeof(MeshVertex), Offset(offsetof(MeshVertex, uv)));
    gl_.GenBuffers(1, &g.indices);
    gl_.BindBuffer(gl::ELEMENT_ARRAY_BUFFER, g.indices);
    gl_.BufferData(gl::ELEMENT_ARRAY_BUFFER, static_cast<gl::GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(), gl::STATIC_DRAW);
    g.indexCount = static_cast<gl::GLsizei>(mesh.indices.size());
    // Per instance: the model matrix as four columns, the colour, the texture's anchor.
    g.ownsInstances = sharedInstances == 0;
    if (g.ownsInstances)
        gl_.GenBuffers(1, &g.instances);
    else
        g.instances = sharedInstances;
    for (gl::GLuint attribute : {2u, 3u, 4u, 5u, 6u, 8u}) {
        gl_.EnableVertexAttribArray(attribute);
        gl_.VertexAttribDivisor(attribute, 1);
    }
    PointInstances(g, 0);
    gl_.BindVertexArray(0);
    return g;
}

bool GlRenderer::BuildGpu() {
    // The plainest builds are made now: each of the others falls back on them if it fails.
    // The others are made the first frame that needs them, so the driver holds only those
    // a scene uses.
    const bool plain = CompileMeshBuild(0) && CompileSkyBuild(SkyBuild::Day, false);
    for (bool sprite : {false, true}) {
        const std::string defines = std::string(kVersion) + (sprite ? "#define SPRITE 1\n" : "") + (lightFrame_ ? "#define LEVEL_PER_QUAD 1\n" : "");
        UiProgram& ui = programs_.ui[sprite ? 1 : 0];
        ui.program = Compile((defines + kTextVertex).c_str(), (defines + kTextFragment).c_str(), sprite ? "sprite" : "text");
        ui.screen = gl_.GetUniformLocation(ui.program, "u_screen");
        ui.atlas = gl_.GetUniformLocation(ui.program, "u_atlas");
    }
    programs_.shadow = Compile(kShadowVertex, kShadowFragment, "shadow");
    programs_.present = Compile(kPresentVertex, kPresentFragment, "scene");
    gpuBuilt_ = true;
    if (!plain || !programs_.ui[0].program || !programs_.ui[1].program || !programs_.shadow || !programs_.present) return false;
    FindUniforms();
    BuildShadowMap();

    for (size_t i = 0; i < meshes_.size(); ++i) {
        gpuMeshes_[i] = Upload(meshes_[i]);
        if (!coarseMeshes_[i].indices.empty()) coarseGpuMeshes_[i] = Upload(coarseMeshes_[i], gpuMeshes_[i].instances);
    }
    gl_.GenVertexArrays(1, &emptyVao_);
    gl_.GenVertexArrays(1, &sky_.vao);
    gl_.GenBuffers(1, &sky_.points);
    gl_.GenBuffers(1, &sky_.indices);
    gl_.BindVertexArray(sky_.vao);
    gl_.BindBuffer(gl::ARRAY_BUFFER, sky_.points);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 2, gl::FLOAT, 0, sizeof(Vec2), nullptr);
    gl_.BindBuffer(gl::ELEMENT_ARRAY_BUFFER, sky_.indices);
    gl_.BindVertexArray(0);

    gl_.GenVertexArrays(1, &textVao_);
    gl_.BindVertexArray(textVao_);
    gl_.GenBuffers(1, &textBuffer_);
    gl_.BindBuffer(gl::ARRAY_BUFFER, textBuffer_);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 2, gl::FLOAT, 0, sizeof(TextVertex), Offset(offsetof(TextVertex, position)));
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 2, gl::FLOAT, 0, sizeof(TextVertex), Offset(offsetof(TextVertex, uv)));
    gl_.EnableVertexAttribArray(2);
    gl_.VertexAttribPointer(2, 4, gl::FLOAT, 0, sizeof(TextVertex), Offset(offsetof(TextVertex, color)));
    gl_.BindVertexArray(0);

    // A software rasteriser reads the atlas a level at a time (see TextureFor).
    if (font_.loaded() && !lightFrame_) fontTexture_ = UploadFont(font_);
    return true;
}

gl::GLuint GlRenderer::UploadFont(const FontAtlas& font) {
    gl::GLuint texture = 0;
    gl_.GenTextures(1, &texture);
    gl_.BindTexture(gl::TEXTURE_2D, texture);
    gl_.PixelStorei(gl::UNPACK_ALIGNMENT, 1);
    UploadTexels(0, font.bitmap(), font.width(), font.height(), TexelFormat::Coverage);
    // Smaller levels, down to what the glyphs' padding keeps apart: small labels are drawn from
    // a level near their size instead of skipping over the dot of an i.
    UploadMipLevels(font.bitmap(), font.width(), font.height(), TexelFormat::Coverage, FontAtlas::kMipLevels);
    gl_.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAX_LEVEL, FontAtlas::kMipLevels);
    gl_.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, static_cast<gl::GLint>(lightFrame_ ? gl::LINEAR_MIPMAP_NEAREST : gl::LINEAR_MIPMAP_LINEAR));
    gl_.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, static_cast<gl::GLint>(gl::LINEAR));
    gl_.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_S, static_cast<gl::GLint>(gl::CLAMP_TO_EDGE));
    gl_.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_T, static_cast<gl::GLint>(gl::CLAMP_TO_EDGE));
    return texture;
}

// Faces are uploaded the first frame a label shows one; the draw list keeps them alive as long as us.
gl::GLuint GlRenderer::TextureFor(const FontAtlas* font, int level) {
    if (!font || !font->loaded()) font = nullptr;
    if (lightFrame_) {
        const int index = std::clamp(level, 0, FontAtlas::kMipLevels);
        gl::GLuint& texture = LevelSlot(fontLevelTextures_[font], static_cast<size_t>(index));
        const FontAtlas& face = font ? *font : font_;
        if (!texture) texture = UploadLevel(face.bitmap(), face.width(), face.height(), index, TexelFormat::Coverage);
        return texture;
    }
    if (!font) return fontTexture_;
    auto [it, added] = fontTextures_.try_emplace(font, 0);
    if (added) it->second = UploadFont(*font);
    return it->second;
}

// One level of a picture or an atlas as a texture of its own (see UiPictureLevels): linear,
// clamped, without mipmaps.
gl::GLuint GlRenderer::UploadLevel(std::span<const uint8_t> texels, int width, int height, int level, TexelFormat format) {
    gl::GLuint texture = 0;
    gl_.GenTextures(1, &texture);
    gl_.BindTexture(gl::TEXTURE_2D, texture);
    gl_.PixelStorei(gl::UNPACK_ALIGNMENT, 1);
    if (level == 0) UploadTexels(0, texels, width, height, format);
    HalveLevels(texels, width, height, format, level, [&](int index, std::span<const uint8_t> halved, int w, int h) {
        // The chain may end at one texel before `level`: its last level is the one then.
        if (index == level || (w == 1 && h == 1)) UploadTexels(0, halved, w, h, format);
    });
    for (gl::GLenum filter : {gl::TEXTURE_MIN_FILTER, gl::TEXTURE_MAG_FILTER}) gl_.TexParameteri(gl::TEXTURE_2D, filter, static_cast<gl::GLint>(gl::LINEAR));
    for (gl::GLenum wrap : {gl::TEXTURE_WRAP_S, gl::TEXTURE_WRAP_T}) gl_.TexParameteri(gl::TEXTURE_2D, wrap, static_cast<gl::GLint>(gl::CLAMP_TO_EDGE));
    return texture;
}

void GlRenderer::FindUniforms() {
    auto in = [&](gl::GLuint program, const char* name) { return gl_.GetUniformLocation(program, name); };
    uniforms_.casterViewProj = in(programs_.shadow, "u_lightViewProj");
}

bool GlRenderer::CompileMeshBuild(int index) {
    MeshProgram& mesh = programs_.mesh[static_cast<size_t>(index)];
    const MeshBuild build = MeshBuild::OfIndex(index);
    const std::string defines = MeshDefines(build);
    mesh.program = Compile((defines + kMeshVertex).c_str(), (defines + kLightingFragment + kMeshFragmentMain).c_str(), "mesh");
    mesh.tried = true;
    if (mesh.program) mesh.uniforms = FindMeshUniforms(mesh.program);
    return mesh.program != 0;
}

bool GlRenderer::CompileSkyBuild(SkyBuild build, bool smooth) {
    SkyProgram& sky = programs_.sky[SkyIndex(build, smooth)];
    std::string defines = kVersion;
    if (build != SkyBuild::Night) defines += "#define SUN 1\n";
    if (build != SkyBuild::Day) defines += "#define MOON 1\n";
    if (smooth) defines += "#define SMOOTH 1\n";
    const std::string vertex = defines + (smooth ? kSkyColor : "") + kSkyVertex;
    const std::string fragment = defines + (smooth ? "" : kSkyColor) + kSkyFragment;
    const gl::GLuint program = Compile(vertex.c_str(), fragment.c_str(), "sky");
    if (program) sky = FindSkyUniforms(program);
    sky.tried = true;
    return program != 0;
}

// A build that does not compile (logged by Compile) is drawn with the plain one instead.
int GlRenderer::UsableMeshBuild(int index) {
    const MeshProgram& mesh = programs_.mesh[static_cast<size_t>(index)];
    if (!mesh.tried) CompileMeshBuild(index);
    return mesh.program ? index : 0;
}

// A smooth build that does not compile is drawn per pixel instead; any other with the day's.
const GlRenderer::SkyProgram& GlRenderer::UsableSkyBuild(SkyBuild build, bool smooth) {
    const SkyProgram& sky = programs_.sky[SkyIndex(build, smooth)];
    if (!sky.tried) CompileSkyBuild(build, smooth);
    if (sky.program) return sky;
    return smooth ? UsableSkyBuild(build, false) : programs_.sky[SkyIndex(SkyBuild::Day, false)];
}

GlRenderer::MeshUniforms GlRenderer::FindMeshUniforms(gl::GLuint program) {
    auto in = [&](const char* name) { return gl_.GetUniformLocation(program, name); };
    MeshUniforms u;
    u.viewProj = in("u_viewProj");
    u.sunDirection = in("u_sunDirection");
    u.sunColor = in("u_sunColor");
    u.ambient = in("u_ambient");
    u.tiling = in("u_tiling");
    u.boxUv = in("u_boxUv");
    u.texture = in("u_texture");
    u.specular = in("u_specular");
    u.shininess = in("u_shininess");
    u.emission = in("u_emission");
    u.cameraPosition = in("u_cameraPosition");
    u.depthRow = in("u_depthRow");
    u.fogColor = in("u_fogColor");
    u.fogRamp = in("u_fogRamp");
    u.fogByAlpha = in("u_fogByAlpha");
    u.knee = in("u_knee");
    u.shadowMatrix = in("u_shadowMatrix");
    u.normalOffset = in("u_normalOffset");
    u.shadowMap = in("u_shadowMap");
    u.shadowTexel = in("u_shadowTexel");
    u.shadowFade = in("u_shadowFade");
    u.lampPosition = in("u_lampPosition");
    u.lampColor = in("u_lampColor");
    u.lampFade = in("u_lampFade");
    return u;
}

GlRenderer::SkyProgram GlRenderer::FindSkyUniforms(gl::GLuint program) {
    auto in = [&](const char* name) { return gl_.GetUniformLocation(program, name); };
    SkyProgram sky;
    sky.program = program;
    sky.inverseViewProj = in("u_inverseViewProj");
    sky.horizon = in("u_horizon");
    sky.toZenith = in("u_toZenith");
    sky.toBelow = in("u_toBelow");
    sky.toSun = in("u_toSun");
    sky.sunColor = in("u_sunColor");
    sky.toMoon = in("u_toMoon");
    sky.night = in("u_night");
    return sky;
}

// The buffer's storage grows only when the frame's data outgrows it (doubling); otherwise the
// data is written into it. A fresh glBufferData per draw has the driver allocate every frame.
void GlRenderer::Stream(gl::GLuint buffer, gl::GLsizeiptr& capacity, gl::GLsizeiptr bytes, const void* data, gl::GLenum target) {
    gl_.BindBuffer(target, buffer);
    if (bytes > capacity) {
        capacity = std::max(bytes, capacity * 2);
        gl_.BufferData(target, capacity, nullptr, gl::STREAM_DRAW);
    }
    gl_.BufferSubData(target, 0, bytes, data);
}

void GlRenderer::DeleteMesh(GpuMesh& g) {
    gl::GLuint buffers[] = {g.vertices, g.indices, g.instances};
    gl_.DeleteBuffers(g.ownsInstances ? 3 : 2, buffers);
    gl_.DeleteVertexArrays(1, &g.vao);
}

void GlRenderer::DeleteGpu() {
    for (GpuMesh& g : coarseGpuMeshes_)
        if (g.vao) DeleteMesh(g);
    for (GpuMesh& g : gpuMeshes_) DeleteMesh(g);
    for (auto& [key, entry] : contentMeshes_) DeleteMesh(entry.gpu);
    for (auto& [key, levels] : spriteTextures_) gl_.DeleteTextures(static_cast<gl::GLsizei>(levels.size()), levels.data());
    for (auto& [key, entry] : surfaceTextures_) gl_.DeleteTextures(1, &entry.texture);
    for (auto& [key, texture] : fontTextures_) gl_.DeleteTextures(1, &texture);
    for (auto& [key, levels] : fontLevelTextures_) gl_.DeleteTextures(static_cast<gl::GLsizei>(levels.size()), levels.data());
    gl::GLuint vaos[] = {emptyVao_, textVao_, sky_.vao};
    gl_.DeleteVertexArrays(3, vaos);
    gl::GLuint buffers[] = {textBuffer_, sky_.points, sky_.indices};
    gl_.DeleteBuffers(3, buffers);
    gl_.DeleteTextures(1, &fontTexture_);
    gl_.DeleteTextures(1, &shadowTexture_);
    gl_.DeleteFramebuffers(1, &shadowFramebuffer_);
    for (const MeshProgram& mesh : programs_.mesh)
        if (mesh.program) gl_.DeleteProgram(mesh.program);
    for (const SkyProgram& sky : programs_.sky)
        if (sky.program) gl_.DeleteProgram(sky.program);
    for (gl::GLuint p : {programs_.ui[0].program, programs_.ui[1].program, programs_.shadow, programs_.present})
        if (p) gl_.DeleteProgram(p);
    DeleteSceneTarget();
    ReleaseGpu();
}

void GlRenderer::Draw(Engine& engine, const Camera* camera, const DrawList& list) {
    if (!ok_) return;
    if (!gpuBuilt_ && !BuildGpu()) {
        ok_ = false;
        return;
    }
    const RenderSettings* settings = engine.Service<RenderSettings>();
    const Color ambient = settings ? settings->ambientLight : Color(0.4f, 0.4f, 0.45f, 1);
    const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
    // What lies past the fog and every pixel nothing covers show one colour: the sky's at the horizon.
    const Vec3 fog = FogColor(list.skybox(), ambient);
    std::optional<ShadowView> shadow;
    if (camera && settings) shadow = DrawShadowPass(*camera, aspect, *settings, list);

    BeginScene(camera ? SceneScale(engine) : 1.f);
    gl_.ClearColor(fog.x, fog.y, fog.z, 1);
    gl_.DepthMask(1);
    // With a sky every pixel is drawn (its cells cover the view but where a box hides them), so
    // a software rasteriser is spared clearing the colour. A GPU clears it anyway: a tiled one
    // would otherwise load the last frame's pixels back.
    const bool skyFillsView = list.skybox() && lightFrame_;
    gl_.Clear(skyFillsView ? gl::DEPTH_BUFFER_BIT : gl::COLOR_BUFFER_BIT | gl::DEPTH_BUFFER_BIT);

    if (!camera) {
        if (list.skybox()) DrawSky(camera, *list.skybox(), settings, list);
        PresentScene();
        DrawText(list);
        return;
    }
    const Mat4 projection = camera->projection(aspect);
    viewProj_ = projection * camera->view();

    // Our frame is left-handed, so outward faces wind clockwise on the screen.
    gl_.Enable(gl::DEPTH_TEST);
    gl_.DepthFunc(gl::LEQUAL);
    gl_.Enable(gl::CULL_FACE);
    gl_.FrontFace(gl::CW);
    gl_.Disable(gl::BLEND);
    // A lamp lights the frame it was published for: one switched off since lights nothing.
    const bool lampOn = settings && settings->lamp.frame == engine.time().frameCount;
    PrepareFrameLight(*camera, settings, ambient, fog, shadow ? &*shadow : nullptr, lampOn ? &settings->lamp : nullptr);
    // A curved mesh smaller than this on the screen is drawn coarse: its outline then strays
    // from the full one's by under a pixel. The projection's y scale over half the view's
    // height turns pixels into a fraction of depth.
    constexpr float kCoarseRadiusPixels = 24;
    const float focalPixels = 0.5f * static_cast<float>(viewHeight_) * std::abs(projection[1][1]);
    frameLight_.coarseBelow = focalPixels > 0 ? kCoarseRadiusPixels / focalPixels : 0.f;
    for (const DrawBatch& batch : list.batches()) DrawOpaque(batch);
    // The sky after the opaque meshes, behind them all: the depth test skips every pixel they
    // cover, which on a software rasteriser is most of the screen's sky shading saved.
    if (list.skybox()) {
        DrawSky(camera, *list.skybox(), settings, list);
        boundMeshBuild_ = -1;
        gl_.Enable(gl::CULL_FACE);
    }
    DrawBlended(list);

    if (!list.particles().instances.empty()) {
        gl_.Enable(gl::BLEND);
        // Premultiplied colours: the draw list gives additive particles alpha 0.
        gl_.BlendFunc(gl::ONE, gl::ONE_MINUS_SRC_ALPHA);
        gl_.DepthMask(0);
        gl_.Disable(gl::CULL_FACE);
        DrawParticles(list.particles());
        gl_.DepthMask(1);
    }
    gl_.BindVertexArray(0);
    PresentScene();
    DrawText(list);
}

float GlRenderer::SceneScale(const Engine& engine) const {
    const RenderConfiguration* configuration = engine.Service<RenderConfiguration>();
    const RenderPipelineAsset* pipeline = configuration ? configuration->active() : nullptr;
    return pipeline ? pipeline->renderScale : 1.f;
}

void GlRenderer::BeginScene(float scale) {
    const int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * scale)));
    sceneScaled_ = (width != width_ || height != height_) && !sceneTargetBroken_ && SizeSceneTarget(width, height);
    gl_.BindFramebuffer(gl::FRAMEBUFFER, sceneScaled_ ? scene_.framebuffer : 0);
    gl_.Viewport(0, 0, sceneScaled_ ? width : width_, sceneScaled_ ? height : height_);
    viewWidth_ = sceneScaled_ ? width : width_;
    viewHeight_ = sceneScaled_ ? height : height_;
}

bool GlRenderer::SizeSceneTarget(int width, int height) {
    if (scene_.framebuffer && scene_.width == width && scene_.height == height) return true;
    if (!scene_.framebuffer) {
        gl_.GenFramebuffers(1, &scene_.framebuffer);
        gl_.GenTextures(1, &scene_.color);
        gl_.GenRenderbuffers(1, &scene_.depth);
    }
    gl_.BindTexture(gl::TEXTURE_2D, scene_.color);
    gl_.TexImage2D(gl::TEXTURE_2D, 0, static_cast<gl::GLint>(gl::RGBA8), width, height, 0, gl::RGBA, gl::UNSIGNED_BYTE, nullptr);
    gl_.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, static_cast<gl::GLint>(gl::LINEAR));
    gl_.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, static_cast<gl::GLint>(gl::LINEAR));
    gl_.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_S, static_cast<gl::GLint>(gl::CLAMP_TO_EDGE));
    gl_.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_T, static_cast<gl::GLint>(gl::CLAMP_TO_EDGE));
    gl_.BindRenderbuffer(gl::RENDERBUFFER, scene_.depth);
    gl_.RenderbufferStorage(gl::RENDERBUFFER, gl::DEPTH_COMPONENT24, width, height);
    gl_.BindFramebuffer(gl::FRAMEBUFFER, scene_.framebuffer);
    gl_.FramebufferTexture2D(gl::FRAMEBUFFER, gl::COLOR_ATTACHMENT0, gl::TEXTURE_2D, scene_.color, 0);
    gl_.FramebufferRenderbuffer(gl::FRAMEBUFFER, gl::DEPTH_ATTACHMENT, gl::RENDERBUFFER, scene_.depth);
    const bool complete = gl_.CheckFramebufferStatus(gl::FRAMEBUFFER) == gl::FRAMEBUFFER_COMPLETE;
    gl_.BindFramebuffer(gl::FRAMEBUFFER, 0);
    scene_.width = width;
    scene_.height = height;
    if (complete) {
        log_.Info("renderer: the 3D view is drawn at " + std::to_string(width) + "x" + std::to_string(height) + " for the " +
                  std::to_string(width_) + "x" + std::to_string(height_) + " window");
        return true;
    }
    log_.Error("renderer: the driver cannot draw the 3D view at " + std::to_string(width) + "x" + std::to_string(height) +
               "; drawing it at the window's resolution");
    sceneTargetBroken_ = true;
    DeleteSceneTarget();
    return false;
}

void GlRenderer::DeleteSceneTarget() {
    if (scene_.framebuffer) gl_.DeleteFramebuffers(1, &scene_.framebuffer);
    if (scene_.color) gl_.DeleteTextures(1, &scene_.color);
    if (scene_.depth) gl_.DeleteRenderbuffers(1, &scene_.depth);
    scene_ = {};
}

void GlRenderer::PresentScene() {
    if (!sceneScaled_) return;
    gl_.BindFramebuffer(gl::FRAMEBUFFER, 0);
    gl_.Viewport(0, 0, width_, height_);
    gl_.Disable(gl::DEPTH_TEST);
    gl_.Disable(gl::CULL_FACE);
    gl_.Disable(gl::BLEND);
    gl_.UseProgram(programs_.present);
    gl_.ActiveTexture(gl::TEXTURE0);
    gl_.BindTexture(gl::TEXTURE_2D, scene_.color);
    gl_.BindVertexArray(emptyVao_);
    gl_.DrawArrays(gl::TRIANGLES, 0, 3);
    gl_.BindVertexArray(0);
    sceneScaled_ = false;
}

void GlRenderer::UseMeshBuild(MeshBuild build) {
    const int index = UsableMeshBuild(build.index());
    const MeshProgram& chosen = programs_.mesh[static_cast<size_t>(index)];
    mesh_ = &chosen.uniforms;
    if (index == boundMeshBuild_) return;
    gl_.UseProgram(chosen.program);
    boundMeshBuild_ = index;
    if (litMeshBuilds_.test(static_cast<size_t>(index))) return;
    GiveFrameLight(chosen.uniforms);
    litMeshBuilds_.set(static_cast<size_t>(index));
}

Vec3 GlRenderer::FogColor(const Material* sky, Color ambient) {
    if (!sky) return Vec3(ambient);
    return Vec3(sky->tint) * sky->GetFloat("_Exposure", 1);
}

// The map's texture always exists (one texel until a size is asked for), so the mesh shader's
// shadow sampler always has a depth texture to refer to, shadows on or off.
void GlRenderer::BuildShadowMap() {
    gl_.GenTextures(1, &shadowTexture_);
    gl_.GenFramebuffers(1, &shadowFramebuffer_);
    SizeShadowMap(1, 1);
}

void GlRenderer::SizeShadowMap(int width, int height) {
    gl_.ActiveTexture(gl::TEXTURE1);
    gl_.BindTexture(gl::TEXTURE_2D, shadowTexture_);
    // 16 bits resolve two millimetres over the box's depth, and half the bytes halve what every
    // lookup and the pass's clear move.
    gl_.TexImage2D(gl::TEXTURE_2D, 0, static_cast<gl::GLint>(gl::DEPTH_COMPONENT16), width, height, 0, gl::DEPTH_COMPONENT, gl::UNSIGNED_SHORT, nullptr);
    // Filtered compares: the driver blends four texels' verdicts into a soft edge. A software
    // rasteriser compares one texel, which saves it about a twentieth of the frame.
    const gl::GLint filter = static_cast<gl::GLint>(lightFrame_ ? gl::NEAREST : gl::LINEAR);
    gl_.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, filter);
    gl_.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, filter);
    gl_.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_S, static_cast<gl::GLint>(gl::CLAMP_TO_EDGE));
    gl_.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_T, static_cast<gl::GLint>(gl::CLAMP_TO_EDGE));
    gl_.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_COMPARE_MODE, static_cast<gl::GLint>(gl::COMPARE_REF_TO_TEXTURE));
    gl_.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_COMPARE_FUNC, static_cast<gl::GLint>(gl::LEQUAL));
    gl_.ActiveTexture(gl::TEXTURE0);
    gl_.BindFramebuffer(gl::FRAMEBUFFER, shadowFramebuffer_);
    gl_.FramebufferTexture2D(gl::FRAMEBUFFER, gl::DEPTH_ATTACHMENT, gl::TEXTURE_2D, shadowTexture_, 0);
    const gl::GLenum none = gl::NONE;
    gl_.DrawBuffers(1, &none);
    gl_.ReadBuffer(gl::NONE);
    const bool complete = gl_.CheckFramebufferStatus(gl::FRAMEBUFFER) == gl::FRAMEBUFFER_COMPLETE;
    gl_.BindFramebuffer(gl::FRAMEBUFFER, 0);
    shadowTextureSize_ = {0, 0, width, height};
    if (!complete && !shadowBroken_) {
        log_.Error("renderer: the driver cannot draw a " + std::to_string(width) + "x" + std::to_string(height) + " shadow map; drawing without shadows");
        shadowBroken_ = true;
    }
}

std::optional<ShadowView> GlRenderer::DrawShadowPass(const Camera& camera, float aspect, const RenderSettings& settings, const DrawList& list) {
    const ShadowCasters& casters = list.shadowCasters();
    if (settings.shadowMapSize <= 0 || casters.batches().empty() || shadowBroken_) return std::nullopt;
    // The largest size every GLES 3.0 device can hold.
    constexpr int kLargest = 2048;
    int size = std::min(settings.shadowMapSize, kLargest);
    const bool oversized = size != settings.shadowMapSize;
    if (lightFrame_) size = std::min(size, SoftwareRasterizer::kShadowMapSize);
    if (oversized && !shadowSizeSaid_) {
        log_.Error("renderer: shadow map size " + std::to_string(settings.shadowMapSize) + " is beyond " + std::to_string(kLargest) + "; using " +
                   std::to_string(kLargest));
        shadowSizeSaid_ = true;
    }

    const Mat4 cameraView = camera.view();
    ShadowView::Lens lens{glm::inverse(cameraView), camera.fieldOfView, aspect, camera.nearClip, camera.farClip};
    ShadowView view = ShadowView::Fit(lens, settings.sunDirection, settings.shadowDistance, size);
    const ShadowReceivers::Reach reach{DepthRow(cameraView), settings.shadowDistance};
    const ShadowView::Texels needed = ShadowReceivers::Covered(list.batches(), list.blended(), casters.batches(), view, reach);
    if (needed.empty()) return std::nullopt;
    const ShadowView::Texels texture = ShadowReceivers::Sized(needed, shadowTextureSize_, size);
    if (texture != shadowTextureSize_) SizeShadowMap(texture.width, texture.height);
    if (shadowBroken_) return std::nullopt;
    view = view.Cropped(ShadowReceivers::Placed(needed, texture, size));
    const int width = texture.width, height = texture.height;

    gl_.BindFramebuffer(gl::FRAMEBUFFER, shadowFramebuffer_);
    gl_.Viewport(0, 0, width, height);
    gl_.DepthMask(1);
    gl_.Clear(gl::DEPTH_BUFFER_BIT);
    gl_.Enable(gl::DEPTH_TEST);
    gl_.DepthFunc(gl::LEQUAL);
    gl_.Disable(gl::BLEND);
    // The faces turned to the sun go into the map. Its back faces would keep a lit face out of
    // its own shadow, but where a body touches the ground they lie at the ground's depth, and
    // a ball resting on the track would stand in a gap of light. A lit face is kept out of its
    // own shadow by the lookup's offset along its normal and by this slope offset, which also
    // covers thin boxes seen edge-on.
    gl_.Enable(gl::CULL_FACE);
    gl_.FrontFace(gl::CW);
    gl_.CullFace(gl::BACK);
    gl_.Enable(gl::POLYGON_OFFSET_FILL);
    gl_.PolygonOffset(1.5f, 2.f);
    // The outermost texels keep the clear depth: lookups outside the map clamp to them and
    // find no caster.
    gl_.Enable(gl::SCISSOR_TEST);
    gl_.Scissor(1, 1, std::max(width - 2, 0), std::max(height - 2, 0));
    gl_.UseProgram(programs_.shadow);
    gl_.UniformMatrix4fv(uniforms_.casterViewProj, 1, 0, &view.viewProj[0][0]);
    // Coarse casters: their outlines move by a texel at most, and a software rasteriser
    // pays for every triangle it sets up.
    for (const DrawBatch* batch : casters.batches()) {
        GpuMesh& full = GpuFor(*batch);
        GpuMesh& g = GpuFor(*batch, MeshDetail::Coarse);
        BindInstances(g, 0);
        Stream(full.instances, full.instanceBytes, static_cast<gl::GLsizeiptr>(batch->instances.size() * sizeof(InstanceData)), batch->instances.data());
        gl_.DrawElementsInstanced(gl::TRIANGLES, g.indexCount, gl::UNSIGNED_INT, nullptr, static_cast<gl::GLsizei>(batch->instances.size()));
    }
    gl_.BindVertexArray(0);
    gl_.Disable(gl::SCISSOR_TEST);
    gl_.Disable(gl::POLYGON_OFFSET_FILL);
    gl_.CullFace(gl::BACK);
    gl_.BindFramebuffer(gl::FRAMEBUFFER, 0);
    return view;
}

void GlRenderer::PrepareFrameLight(const Camera& camera, const RenderSettings* settings, Color ambient, Vec3 fog, const ShadowView* shadow,
                                   const RenderSettings::Lamp* lamp) {
    const RenderSettings defaults;
    const RenderSettings& s = settings ? *settings : defaults;
    FrameLight& f = frameLight_;
    f = {};
    if (settings) {
        f.sunDirection = glm::normalize(settings->sunDirection);
        f.sunColor = Vec3(settings->sunColor) * settings->sunIntensity;
    }
    f.ambient = Vec3(ambient);
    f.eye = camera.transform().position();
    const Mat4 view = camera.view();
    f.depthRow = DepthRow(view);
    f.fogColor = fog;
    f.fogStart = std::min(s.fogStart, s.fogEnd);
    const float fogLength = std::max(std::abs(s.fogEnd - s.fogStart), 1e-3f);
    f.fogRamp = Vec2(1 / fogLength, -f.fogStart / fogLength);
    if (shadow) {
        f.shadow = s.softShadows && !lightFrame_ ? ShadowBuild::Soft : ShadowBuild::Hard;
        // Clip space (-1..1) to the map's texture coordinates and depth (0..1).
        const Mat4 toTexture = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
        f.shadowMatrix = toTexture * shadow->viewProj;
        f.normalOffset = shadow->texelSize * 1.5f;
        // Shadows thin out over the last fifth of their reach instead of stopping at a line.
        f.shadowEnd = s.shadowDistance;
        const float fadeLength = std::max(s.shadowDistance * 0.2f, 1e-3f);
        f.shadowFade = Vec2(1 / fadeLength, 1 - s.shadowDistance / fadeLength);
        gl_.ActiveTexture(gl::TEXTURE1);
        gl_.BindTexture(gl::TEXTURE_2D, shadowTexture_);
        gl_.ActiveTexture(gl::TEXTURE0);
    }
    if (lamp && lamp->range > 0 && lamp->color != Vec3(0)) {
        f.lampPosition = lamp->position;
        f.lampColor = lamp->color;
        f.lampRange = lamp->range;
    }
    litMeshBuilds_.reset();
    boundMeshBuild_ = -1;
}

void GlRenderer::GiveFrameLight(const MeshUniforms& u) {
    const FrameLight& f = frameLight_;
    gl_.UniformMatrix4fv(u.viewProj, 1, 0, &viewProj_[0][0]);
    gl_.Uniform3f(u.sunDirection, f.sunDirection.x, f.sunDirection.y, f.sunDirection.z);
    // The sun's colour and the ambient light are set with each surface (SetSurface): unlit ones differ.
    gl_.Uniform3f(u.cameraPosition, f.eye.x, f.eye.y, f.eye.z);
    gl_.Uniform1i(u.texture, 0);
    gl_.Uniform4f(u.depthRow, f.depthRow.x, f.depthRow.y, f.depthRow.z, f.depthRow.w);
    gl_.Uniform3f(u.fogColor, f.fogColor.x, f.fogColor.y, f.fogColor.z);
    gl_.Uniform2f(u.fogRamp, f.fogRamp.x, f.fogRamp.y);
    if (f.lampRange > 0) {
        gl_.Uniform3f(u.lampPosition, f.lampPosition.x, f.lampPosition.y, f.lampPosition.z);
        gl_.Uniform3f(u.lampColor, f.lampColor.x, f.lampColor.y, f.lampColor.z);
        gl_.Uniform1f(u.lampFade, 1 / f.lampRange);
    }
    if (f.shadow == ShadowBuild::None) return;
    gl_.Uniform1i(u.shadowMap, 1);
    gl_.UniformMatrix4fv(u.shadowMatrix, 1, 0, &f.shadowMatrix[0][0]);
    gl_.Uniform1f(u.normalOffset, f.normalOffset);
    gl_.Uniform2f(u.shadowTexel, 1.f / static_cast<float>(std::max(shadowTextureSize_.width, 1)), 1.f / static_cast<float>(std::max(shadowTextureSize_.height, 1)));
    gl_.Uniform2f(u.shadowFade, f.shadowFade.x, f.shadowFade.y);
}

void GlRenderer::DrawSky(const Camera* camera, const Material& sky, const RenderSettings* settings, const DrawList& list) {
    Mat4 rotationOnly(1);
    Mat4 projection = glm::perspectiveLH_NO(60 * kDegToRad, static_cast<float>(width_) / static_cast<float>(height_), 0.3f, 1000.f);
    if (camera) {
        rotationOnly = camera->view();
        rotationOnly[3] = Vec4(0, 0, 0, 1);
        projection = camera->projection(static_cast<float>(width_) / static_cast<float>(height_));
    }
    const Mat4 inverse = glm::inverse(projection * rotationOnly);
    const RenderSettings defaults;
    const RenderSettings& s = settings ? *settings : defaults;
    const float night = std::clamp(s.night, 0.f, 1.f);
    const SkyBuild build = night <= 0 ? SkyBuild::Day : night >= 1 ? SkyBuild::Night : SkyBuild::Both;
    const Vec3 toSun = -glm::normalize(s.sunDirection);
    const Vec3 toMoon = glm::normalize(s.moonDirection);

    FitSkyGrid();
    skyCells_.Clear();
    if (camera) CoverSky(list);
    // The bodies' glow falls under a 255th of its height about 11 degrees out: inside that the
    // colour bends too sharply to blend between corners two degrees apart.
    static const float kBodyReachCos = std::cos(11 * kDegToRad);
    std::array<Vec3, 2> bodies{};
    size_t bodyCount = 0;
    if (build != SkyBuild::Night) bodies[bodyCount++] = toSun;
    if (build != SkyBuild::Day) bodies[bodyCount++] = toMoon;
    skyCells_.Refine(inverse, std::span(bodies.data(), bodyCount), kBodyReachCos);
    const size_t smooth = skyCells_.Triangles(skyIndices_);
    if (skyIndices_.empty()) {
        AddDrawCalls(-1);
        return;
    }
    gl_.BindVertexArray(sky_.vao);
    Stream(sky_.indices, sky_.indexBytes, static_cast<gl::GLsizeiptr>(skyIndices_.size() * sizeof(uint32_t)), skyIndices_.data(), gl::ELEMENT_ARRAY_BUFFER);

    const float exposure = sky.GetFloat("_Exposure", 1);
    const Vec3 zenith = Vec3(sky.color) * exposure;
    const Vec3 horizon = Vec3(sky.tint) * exposure;
    // The haze below: between the two colours, a little darker.
    const Vec3 below = glm::mix(horizon, zenith, 0.45f) * 0.88f;
    const Vec3 sunColor = Vec3(s.sunColor) * s.sunIntensity;
    gl_.Enable(gl::DEPTH_TEST);
    gl_.DepthFunc(gl::LEQUAL);
    gl_.DepthMask(0);
    gl_.Disable(gl::CULL_FACE);
    gl_.Disable(gl::BLEND);
    int calls = 0;
    const auto draw = [&](const SkyProgram& p, size_t first, size_t count) {
        if (count == 0) return;
        ++calls;
        gl_.UseProgram(p.program);
        gl_.UniformMatrix4fv(p.inverseViewProj, 1, 0, &inverse[0][0]);
        gl_.Uniform3f(p.horizon, horizon.x, horizon.y, horizon.z);
        gl_.Uniform3f(p.toZenith, zenith.x - horizon.x, zenith.y - horizon.y, zenith.z - horizon.z);
        gl_.Uniform3f(p.toBelow, below.x - horizon.x, below.y - horizon.y, below.z - horizon.z);
        gl_.Uniform3f(p.toSun, toSun.x, toSun.y, toSun.z);
        gl_.Uniform3f(p.sunColor, sunColor.x, sunColor.y, sunColor.z);
        gl_.Uniform3f(p.toMoon, toMoon.x, toMoon.y, toMoon.z);
        gl_.Uniform1f(p.night, night);
        gl_.DrawElements(gl::TRIANGLES, static_cast<gl::GLsizei>(count), gl::UNSIGNED_INT, Offset(first * sizeof(uint32_t)));
    };
    draw(UsableSkyBuild(build, true), 0, smooth);
    draw(UsableSkyBuild(build, false), smooth, skyIndices_.size() - smooth);
    AddDrawCalls(calls - 1);
    gl_.BindVertexArray(0);
    gl_.DepthMask(1);
}

// The sky's grid, and its points' buffer, follow the 3D view's size.
void GlRenderer::FitSkyGrid() {
    skyCells_.Fit(viewWidth_, viewHeight_);
    if (sky_.width == viewWidth_ && sky_.height == viewHeight_) return;
    sky_.width = viewWidth_;
    sky_.height = viewHeight_;
    const auto points = skyCells_.points();
    gl_.BindBuffer(gl::ARRAY_BUFFER, sky_.points);
    gl_.BufferData(gl::ARRAY_BUFFER, static_cast<gl::GLsizeiptr>(points.size_bytes()), points.data(), gl::STATIC_DRAW);
}

// Boxes and ramps hide the sky's cells inside their outlines (curved meshes are left out: the
// outline of their corners' hull is larger than theirs).
void GlRenderer::CoverSky(const DrawList& list) {
    for (const DrawBatch& batch : list.batches()) {
        if (batch.content) continue;
        const std::span<const Vec3> corners = MeshFactory::HullCorners(batch.mesh);
        if (corners.empty()) continue;
        for (const InstanceData& instance : batch.instances) skyCells_.Cover(corners, viewProj_ * instance.model);
    }
}

// Mesh resources are uploaded the first frame they are drawn, and stay for the renderer's life.
GlRenderer::GpuMesh& GlRenderer::GpuFor(const DrawBatch& batch, MeshDetail detail) {
    if (!batch.content) {
        const auto kind = static_cast<size_t>(batch.mesh);
        return detail == MeshDetail::Coarse && coarseGpuMeshes_[kind].vao ? coarseGpuMeshes_[kind] : gpuMeshes_[kind];
    }
    auto it = contentMeshes_.find(batch.content.get());
    if (it == contentMeshes_.end()) it = contentMeshes_.emplace(batch.content.get(), ContentGpu{batch.content, Upload(*batch.content)}).first;
    return it->second.gpu;
}

// Glass and the like, after every opaque surface and back to front (the draw list's order):
// each is mixed over what is already drawn, and writes no depth, so one pane never hides
// another pane behind it.
void GlRenderer::DrawBlended(const DrawList& list) {
    if (list.blended().empty()) return;
    gl_.Enable(gl::BLEND);
    gl_.BlendFunc(gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA);
    gl_.DepthMask(0);
    for (const DrawBatch& batch : list.blended()) DrawInstanced(batch);
    gl_.DepthMask(1);
    gl_.Disable(gl::BLEND);
}

void GlRenderer::SetSurface(const Material* material, bool boxUv, bool unlit, ReachGroups::Reach reach, bool curved, bool premultiplied) {
    const gl::GLuint texture = material && material->textureImage ? SurfaceTextureFor(*material) : 0;
    const bool lit = !unlit;
    const bool glow = lit && material && Vec3(material->emission) != Vec3(0);
    const float highlight = material && material->specular > HighlightFloor() ? material->specular : 0.f;
    UseMeshBuild({lit && reach.shadow ? frameLight_.shadow : ShadowBuild::None, reach.fog, texture != 0, lit && (highlight > 0 || curved), glow,
                  lit && reach.lamp});
    // White light and no sun leave an unlit surface's colour as it is, with no operation of its own.
    const Vec3 ambient = lit ? frameLight_.ambient : Vec3(1);
    const Vec3 sun = lit ? frameLight_.sunColor : Vec3(0);
    gl_.Uniform3f(mesh_->ambient, ambient.x, ambient.y, ambient.z);
    gl_.Uniform3f(mesh_->sunColor, sun.x, sun.y, sun.z);
    if (texture) {
        gl_.ActiveTexture(gl::TEXTURE0);
        gl_.BindTexture(gl::TEXTURE_2D, texture);
    }
    const Vec2 tiling = material ? material->tiling : Vec2(1);
    gl_.Uniform2f(mesh_->tiling, tiling.x, tiling.y);
    gl_.Uniform1f(mesh_->boxUv, boxUv ? 1.f : 0.f);
    gl_.Uniform1f(mesh_->fogByAlpha, premultiplied ? 1.f : 0.f);
    constexpr float kKnee = 0.8f;
    gl_.Uniform2f(mesh_->knee, lit ? kKnee : 1.f, lit ? 1 / (1 - kKnee) : 0.f);
    gl_.Uniform1f(mesh_->specular, highlight);
    gl_.Uniform1f(mesh_->shininess, material ? material->shininess : 16.f);
    if (glow) gl_.Uniform3f(mesh_->emission, material->emission.x, material->emission.y, material->emission.z);
}

// A material's picture, uploaded the first frame it is drawn: mipmapped, repeating. Keyed by
// the picture, which the material (kept by the objects that draw it) holds for us.
gl::GLuint GlRenderer::SurfaceTextureFor(const Material& material) {
    const Sprite& image = *material.textureImage;
    auto [it, added] = surfaceTextures_.try_emplace(&image);
    if (!added) return it->second.texture;
    it->second.image = material.textureImage;
    // The nearest mip level, filtered: blending two levels costs a software rasteriser a
    // second fetch per pixel for a difference the soft textures hardly show.
    it->second.texture = UploadMipmapped(image, gl::LINEAR_MIPMAP_NEAREST, gl::REPEAT);
    textureBytes_ += static_cast<int64_t>(image.width) * image.height * 4 * 4 / 3;  // with its mip chain
    return it->second.texture;
}

void GlRenderer::DrawOpaque(const DrawBatch& batch) {
    if (batch.instances.empty()) return;
    const FrameLight& f = frameLight_;
    const bool curved = !batch.content && MeshFactory::HasCoarse(batch.mesh);
    const ReachGroups::Limits limits{f.depthRow, f.shadow != ShadowBuild::None, f.shadowEnd, f.fogStart, curved ? f.coarseBelow : 0.f,
                                     f.lampPosition, batch.unlit ? 0.f : f.lampRange};
    reachGroups_.Split(batch.instances, batch.bounds, limits);
    const auto instances = reachGroups_.instances();
    GpuMesh& g = GpuFor(batch);
    Stream(g.instances, g.instanceBytes, static_cast<gl::GLsizeiptr>(instances.size() * sizeof(InstanceData)), instances.data());
    const auto groups = reachGroups_.groups();
    for (const ReachGroups::Group& group : groups)
        DrawGroup(batch, GpuFor(batch, group.reach.coarse ? MeshDetail::Coarse : MeshDetail::Full), group.reach, group.first, group.count);
    if (groups.size() > 1) AddDrawCalls(static_cast<int>(groups.size()) - 1);
}

void GlRenderer::DrawInstanced(const DrawBatch& batch) {
    if (batch.instances.empty()) return;
    GpuMesh& g = GpuFor(batch);
    Stream(g.instances, g.instanceBytes, static_cast<gl::GLsizeiptr>(batch.instances.size() * sizeof(InstanceData)), batch.instances.data());
    DrawGroup(batch, g, {true, true, false}, 0, batch.instances.size());
}

// Every particle in one draw, each quad a soft dot (SoftDot) in its premultiplied colour.
void GlRenderer::DrawParticles(const DrawBatch& particles) {
    GpuMesh& g = GpuFor(particles);
    Stream(g.instances, g.instanceBytes, static_cast<gl::GLsizeiptr>(particles.instances.size() * sizeof(InstanceData)), particles.instances.data());
    SetSurface(&particleLook_, false, true, {false, true, false}, false, true);
    BindInstances(g, 0);
    gl_.DrawElementsInstanced(gl::TRIANGLES, g.indexCount, gl::UNSIGNED_INT, nullptr, static_cast<gl::GLsizei>(particles.instances.size()));
}

void GlRenderer::DrawGroup(const DrawBatch& batch, GpuMesh& g, ReachGroups::Reach reach, size_t first, size_t count) {
    // The curved primitives are those with a coarse build. One drawn coarse is too small on the
    // screen for its facets to show: its corners' light will do.
    const bool curved = batch.content ? batch.content->curved : MeshFactory::HasCoarse(batch.mesh) && !reach.coarse;
    SetSurface(batch.material, !batch.content && (batch.mesh == PrimitiveMesh::Box || batch.mesh == PrimitiveMesh::Ramp), batch.unlit, reach, curved);
    BindInstances(g, first);
    gl_.DrawElementsInstanced(gl::TRIANGLES, g.indexCount, gl::UNSIGNED_INT, nullptr, static_cast<gl::GLsizei>(count));
}

// GLES 3.0 has no base instance: a later group is reached by moving the attributes' start.
void GlRenderer::BindInstances(GpuMesh& g, size_t first) {
    gl_.BindVertexArray(g.vao);
    if (g.pointedAt != first) PointInstances(g, first);
}

void GlRenderer::PointInstances(GpuMesh& g, size_t first) {
    g.pointedAt = first;
    gl_.BindBuffer(gl::ARRAY_BUFFER, g.instances);
    const size_t base = first * sizeof(InstanceData);
    for (gl::GLuint col = 0; col < 4; ++col)
        gl_.VertexAttribPointer(2 + col, 4, gl::FLOAT, 0, sizeof(InstanceData), Offset(base + offsetof(InstanceData, model) + col * sizeof(Vec4)));
    gl_.VertexAttribPointer(6, 4, gl::FLOAT, 0, sizeof(InstanceData), Offset(base + offsetof(InstanceData, color)));
    gl_.VertexAttribPointer(8, 3, gl::FLOAT, 0, sizeof(InstanceData), Offset(base + offsetof(InstanceData, uvAnchor)));
}

void GlRenderer::DrawText(const DrawList& list) {
    Vec2 screen(static_cast<float>(width_), static_cast<float>(height_));
    if (const UiSystem* ui = list.ui())
        UiPainter::Paint(ui->elements(), ui->screenSize(), list.labels(), font_, screen, textVertices_, &list, &uiRanges_, &uiScratch_);
    else
        UiPainter::Paint({}, UiPainter::kReferenceScreen, list.labels(), font_, screen, textVertices_, &list, &uiRanges_, &uiScratch_);
    ReportUiDrawCalls(0);
    if (textVertices_.empty() || !font_.loaded()) return;
    gl_.Disable(gl::DEPTH_TEST);
    gl_.Disable(gl::CULL_FACE);
    gl_.Enable(gl::BLEND);
    gl_.BlendFunc(gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA);
    for (const UiProgram& ui : programs_.ui) {
        gl_.UseProgram(ui.program);
        gl_.Uniform2f(ui.screen, screen.x, screen.y);
        gl_.Uniform1i(ui.atlas, 0);
    }
    gl_.ActiveTexture(gl::TEXTURE0);
    gl_.BindVertexArray(textVao_);
    Stream(textBuffer_, textBytes_, static_cast<gl::GLsizeiptr>(textVertices_.size() * sizeof(TextVertex)), textVertices_.data());
    if (lightFrame_) UiPictureLevels::Split(textVertices_, uiRanges_, font_, uiLevelRanges_);
    int calls = 0;
    int bound = -1;
    for (const UiDrawRange& range : lightFrame_ ? uiLevelRanges_ : uiRanges_) {
        if (range.count == 0) continue;
        ++calls;
        const int program = range.sprite ? 1 : 0;
        if (program != bound) gl_.UseProgram(programs_.ui[static_cast<size_t>(program)].program);
        bound = program;
        gl_.BindTexture(gl::TEXTURE_2D, range.sprite ? TextureFor(*range.sprite, range.level) : TextureFor(range.font, range.level));
        gl_.DrawArrays(gl::TRIANGLES, static_cast<gl::GLint>(range.first), static_cast<gl::GLsizei>(range.count));
    }
    ReportUiDrawCalls(calls);
    gl_.BindVertexArray(0);
    gl_.Disable(gl::BLEND);
}

// Sprites are uploaded the first frame they show; the draw list keeps them alive as long as us.
gl::GLuint GlRenderer::TextureFor(const Sprite& sprite, int level) {
    const int index = lightFrame_ ? std::max(level, 0) : 0;
    gl::GLuint& texture = LevelSlot(spriteTextures_[&sprite], static_cast<size_t>(index));
    if (texture) return texture;
    // Icons are drawn well below their size (128 pixels as 40 on a small window): without
    // mipmaps their thin outlines would flicker and break up. A software rasteriser gets each
    // level as a texture of its own (see UiPictureLevels).
    if (!lightFrame_) return texture = UploadMipmapped(sprite, gl::LINEAR_MIPMAP_LINEAR, gl::CLAMP_TO_EDGE);
    return texture = UploadLevel(sprite.rgba, sprite.width, sprite.height, index, TexelFormat::Rgba);
}

gl::GLuint GlRenderer::UploadMipmapped(const Sprite& image, gl::GLenum minFilter, gl::GLenum wrap) {
    gl::GLuint texture = 0;
    gl_.GenTextures(1, &texture);
    gl_.BindTexture(gl::TEXTURE_2D, texture);
    gl_.PixelStorei(gl::UNPACK_ALIGNMENT, 1);
    UploadTexels(0, image.rgba, image.width, image.height, TexelFormat::Rgba);
    if (lightFrame_)
        UploadMipLevels(image.rgba, image.width, image.height, TexelFormat::Rgba);
    else
        gl_.GenerateMipmap(gl::TEXTURE_2D);
    gl_.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, static_cast<gl::GLint>(minFilter));
    gl_.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, static_cast<gl::GLint>(gl::LINEAR));
    gl_.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_S, static_cast<gl::GLint>(wrap));
    gl_.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_T, static_cast<gl::GLint>(wrap));
    return texture;
}

void GlRenderer::UploadMipLevels(std::span<const uint8_t> texels, int width, int height, TexelFormat format, int lastLevel) {
    HalveLevels(texels, width, height, format, lastLevel,
                [&](int index, std::span<const uint8_t> level, int w, int h) { UploadTexels(index, level, w, h, format); });
}

void GlRenderer::HalveLevels(std::span<const uint8_t> texels, int width, int height, TexelFormat format, int lastLevel,
                             const std::function<void(int, std::span<const uint8_t>, int, int)>& use) {
    std::vector<uint8_t> level;
    std::span<const uint8_t> above = texels;  // the level each is halved from
    for (int index = 1; index <= lastLevel && (width > 1 || height > 1); ++index) {
        int halfWidth = 0, halfHeight = 0;
        level = MipChain::Halve(above, width, height, halfWidth, halfHeight, format == TexelFormat::Coverage ? 1 : 4);
        above = level;
        width = halfWidth;
        height = halfHeight;
        use(index, level, width, height);
    }
}

void GlRenderer::UploadTexels(int level, std::span<const uint8_t> texels, int width, int height, TexelFormat format) {
    const bool coverage = format == TexelFormat::Coverage;
    gl_.TexImage2D(gl::TEXTURE_2D, level, static_cast<gl::GLint>(coverage ? gl::R8 : gl::RGBA8), width, height, 0, coverage ? gl::RED : gl::RGBA,
                   gl::UNSIGNED_BYTE, texels.data());
}

bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!ok_) return false;
    width = width_;
    height = height_;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
    gl_.PixelStorei(gl::PACK_ALIGNMENT, 1);
    gl_.ReadBuffer(gl::BACK);
    gl_.ReadPixels(0, 0, width, height, gl::RGBA, gl::UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(y) * row, bottomUp.data() + static_cast<size_t>(height - 1 - y) * row, row);
    return true;
}

} // namespace rc
