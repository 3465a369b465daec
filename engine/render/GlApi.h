/*
 * Declares GL's types, constants and functions without a platform GL header. RC_GL_FUNCTIONS is
 * the single list of functions: Api expands it once to declare a null pointer for each, and Load
 * expands it again to fill them in, so a new entry gets both its member and its loading. Load has
 * to succeed, with a GL context current, before a pointer is called. The constants carry GL's own
 * values under names without the GL_ prefix, and are passed to those pointers as they are.
 */
#pragma once
// The OpenGL entry points the renderer uses, loaded at run time (no loader library). Only
// calls and enums that OpenGL ES 3.0 also has, so the same code can run on phones.
#include <cstddef>
#include <cstdint>
#include <string>

namespace rc::gl {

using GLenum = unsigned int;
using GLuint = unsigned int;
using GLint = int;
using GLsizei = int;
using GLboolean = unsigned char;
using GLbitfield = unsigned int;
using GLfloat = float;
using GLchar = char;
using GLubyte = unsigned char;
using GLsizeiptr = std::ptrdiff_t;
using GLintptr = std::ptrdiff_t;

inline constexpr GLenum TRIANGLES = 0x0004;
inline constexpr GLenum UNSIGNED_BYTE = 0x1401;
// The type of the mesh and sky indices, which are uint32_t. A draw's start is given in bytes, so
// index 6 lies at offset 24.
inline constexpr GLenum UNSIGNED_INT = 0x1405;
inline constexpr GLenum FLOAT = 0x1406;
inline constexpr GLenum ARRAY_BUFFER = 0x8892;
// This binding belongs to the bound vertex array, unlike ARRAY_BUFFER's. The sky's vertex array
// must therefore be bound before its indices are streamed, or another one would take the buffer.
inline constexpr GLenum ELEMENT_ARRAY_BUFFER = 0x8893;
inline constexpr GLenum STATIC_DRAW = 0x88E4;
// For buffers refilled while drawing: storage is made with null data, then written with
// BufferSubData.
inline constexpr GLenum STREAM_DRAW = 0x88E0;
inline constexpr GLenum FRAGMENT_SHADER = 0x8B30;
inline constexpr GLenum VERTEX_SHADER = 0x8B31;
inline constexpr GLenum COMPILE_STATUS = 0x8B81;
inline constexpr GLenum LINK_STATUS = 0x8B82;
// The clear bits combine with |: depth and colour together are 0x4100.
inline constexpr GLbitfield DEPTH_BUFFER_BIT = 0x0100;
inline constexpr GLbitfield COLOR_BUFFER_BIT = 0x4000;
inline constexpr GLenum CULL_FACE = 0x0B44;
inline constexpr GLenum DEPTH_TEST = 0x0B71;
inline constexpr GLenum BLEND = 0x0BE2;
// GL takes counter-clockwise faces as the front by default, so FrontFace must be given this before
// culling, or the outward faces would vanish.
inline constexpr GLenum CW = 0x0900;
// The equal case matters for the sky: it is drawn at depth 1, the value the depth buffer is
// cleared to, and a strict less would reject all of it. The shadow map's compare uses it too.
inline constexpr GLenum LEQUAL = 0x0203;
// As the source factor for premultiplied colours: the colour is added whole, and alpha only
// decides how much of the background is kept. At alpha 0 the result is purely additive.
inline constexpr GLenum ONE = 1;
inline constexpr GLenum SRC_ALPHA = 0x0302;
// With alpha 0.25 the background keeps 0.75 of its colour.
inline constexpr GLenum ONE_MINUS_SRC_ALPHA = 0x0303;
// Serves both as the face to cull and as the window's buffer that ReadPixels reads from.
inline constexpr GLenum BACK = 0x0405;
inline constexpr GLenum TEXTURE_2D = 0x0DE1;
// ActiveTexture takes this enum, but a sampler uniform takes the plain unit number, here 0.
inline constexpr GLenum TEXTURE0 = 0x84C0;
inline constexpr GLenum TEXTURE_MAG_FILTER = 0x2800;
inline constexpr GLenum TEXTURE_MIN_FILTER = 0x2801;
// A texture with a mipmap filter is incomplete if a level up to this one is missing, and GL's
// default is 1000. The font atlas has levels 0 to 3 only, so it must set 3.
inline constexpr GLenum TEXTURE_MAX_LEVEL = 0x813D;
inline constexpr GLenum TEXTURE_WRAP_S = 0x2802;
inline constexpr GLenum TEXTURE_WRAP_T = 0x2803;
inline constexpr GLenum LINEAR = 0x2601;
// Blends the two nearest levels, so up to eight texels are read. The mipmap filters are valid for
// TEXTURE_MIN_FILTER only; magnifying takes NEAREST or LINEAR.
inline constexpr GLenum LINEAR_MIPMAP_LINEAR = 0x2703;
inline constexpr GLenum LINEAR_MIPMAP_NEAREST = 0x2701;
// Coordinate 1.25 reads the same texel as 0.25, which lets box faces tile a picture over their
// length.
inline constexpr GLenum REPEAT = 0x2901;
inline constexpr GLenum CLAMP_TO_EDGE = 0x812F;
// Internal formats and pixel formats go in pairs, R8 with RED and RGBA8 with RGBA; OpenGL ES
// rejects mismatched ones. A shader finds the single channel in x.
inline constexpr GLenum R8 = 0x8229;
inline constexpr GLenum RED = 0x1903;
inline constexpr GLenum RGBA = 0x1908;
inline constexpr GLenum RGBA8 = 0x8058;
// GL expects uploaded rows to start at multiples of 4 bytes unless told otherwise. A
// one-byte-per-texel level 6 wide would be read as rows of 8 and come out slanted, so the uploads
// set 1.
inline constexpr GLenum UNPACK_ALIGNMENT = 0x0CF5;
inline constexpr GLenum PACK_ALIGNMENT = 0x0D05;
// This string decides whether shaders are translated to the ES dialect, and RENDERER's whether the
// lighter software path is taken. GetString can return null, so test it before use.
inline constexpr GLenum VERSION = 0x1F02;
inline constexpr GLenum RENDERER = 0x1F01;
// The shadow map: a depth texture compared in the sampler, drawn through a framebuffer.
inline constexpr GLenum FRAMEBUFFER = 0x8D40;
// Any other status means the attachments cannot be drawn to; the renderer then goes without
// shadows, or draws the scene straight to the window.
inline constexpr GLenum FRAMEBUFFER_COMPLETE = 0x8CD5;
inline constexpr GLenum DEPTH_ATTACHMENT = 0x8D00;
inline constexpr GLenum DEPTH_COMPONENT = 0x1902;
inline constexpr GLenum UNSIGNED_SHORT = 0x1403;
// Paired with DEPTH_COMPONENT and UNSIGNED_SHORT on upload: 65536 depth steps at two bytes a
// texel.
inline constexpr GLenum DEPTH_COMPONENT16 = 0x81A5;
inline constexpr GLenum DEPTH_COMPONENT24 = 0x81A6;
// Must be set to COMPARE_REF_TO_TEXTURE for a sampler2DShadow; without it the lookup's result is
// undefined.
inline constexpr GLenum TEXTURE_COMPARE_MODE = 0x884C;
// With LEQUAL a lookup gives 1 where the reference is no deeper than the map: against a stored
// 0.5, 0.4 is lit and 0.6 is in shadow.
inline constexpr GLenum TEXTURE_COMPARE_FUNC = 0x884D;
inline constexpr GLenum COMPARE_REF_TO_TEXTURE = 0x884E;
inline constexpr GLenum NEAREST = 0x2600;
// Given to DrawBuffers and ReadBuffer for the shadow framebuffer, which has no colour attachment
// to write or read.
inline constexpr GLenum NONE = 0;
inline constexpr GLenum FRONT = 0x0404;
// Pushes the casters' depth away from the light. It has to be disabled after the shadow pass, or
// the scene's own depths would shift as well.
inline constexpr GLenum POLYGON_OFFSET_FILL = 0x8037;
// Limits clears as well as draws. The shadow pass clears first and enables it after, so the border
// texels get the clear depth: a 1024-texel side leaves 1022 to the casters. Left on, it would clip
// the next clear of the window.
inline constexpr GLenum SCISSOR_TEST = 0x0C11;
// The shadow map's unit, so that binding surface pictures on TEXTURE0 does not displace it during
// the frame.
inline constexpr GLenum TEXTURE1 = 0x84C1;
// The scaled 3D view: drawn into a texture (with a depth renderbuffer), then stretched onto the window.
inline constexpr GLenum RENDERBUFFER = 0x8D41;
inline constexpr GLenum COLOR_ATTACHMENT0 = 0x8CE0;

// name, return type, parameters
#define RC_GL_FUNCTIONS(X)                                                                                  \
    X(GetString, const GLubyte*, (GLenum))                                                                 \
    X(GetError, GLenum, ())                                                                                \
    X(Viewport, void, (GLint, GLint, GLsizei, GLsizei))                                                    \
    X(ClearColor, void, (GLfloat, GLfloat, GLfloat, GLfloat))                                              \
    X(Clear, void, (GLbitfield))                                                                           \
    X(Enable, void, (GLenum))                                                                              \
    X(Disable, void, (GLenum))                                                                             \
    X(BlendFunc, void, (GLenum, GLenum))                                                                   \
    X(DepthFunc, void, (GLenum))                                                                           \
    X(DepthMask, void, (GLboolean))                                                                        \
    X(FrontFace, void, (GLenum))                                                                           \
    X(GenVertexArrays, void, (GLsizei, GLuint*))                                                           \
    X(BindVertexArray, void, (GLuint))                                                                     \
    X(DeleteVertexArrays, void, (GLsizei, const GLuint*))                                                  \
    X(GenBuffers, void, (GLsizei, GLuint*))                                                                \
    X(BindBuffer, void, (GLenum, GLuint))                                                                  \
    X(BufferData, void, (GLenum, GLsizeiptr, const void*, GLenum))                                         \
    X(BufferSubData, void, (GLenum, GLintptr, GLsizeiptr, const void*))                                    \
    X(DeleteBuffers, void, (GLsizei, const GLuint*))                                                       \
    X(EnableVertexAttribArray, void, (GLuint))                                                             \
    X(VertexAttribPointer, void, (GLuint, GLint, GLenum, GLboolean, GLsizei, const void*))                 \
    X(VertexAttribDivisor, void, (GLuint, GLuint))                                                         \
    X(CreateShader, GLuint, (GLenum))                                                                      \
    X(ShaderSource, void, (GLuint, GLsizei, const GLchar* const*, const GLint*))                           \
    X(CompileShader, void, (GLuint))                                                                       \
    X(GetShaderiv, void, (GLuint, GLenum, GLint*))                                                         \
    X(GetShaderInfoLog, void, (GLuint, GLsizei, GLsizei*, GLchar*))                                        \
    X(DeleteShader, void, (GLuint))                                                                        \
    X(CreateProgram, GLuint, ())                                                                           \
    X(AttachShader, void, (GLuint, GLuint))                                                                \
    X(LinkProgram, void, (GLuint))                                                                         \
    X(GetProgramiv, void, (GLuint, GLenum, GLint*))                                                        \
    X(GetProgramInfoLog, void, (GLuint, GLsizei, GLsizei*, GLchar*))                                       \
    X(DeleteProgram, void, (GLuint))                                                                       \
    X(UseProgram, void, (GLuint))                                                                          \
    X(GetUniformLocation, GLint, (GLuint, const GLchar*))                                                  \
    X(Uniform1i, void, (GLint, GLint))                                                                     \
    X(Uniform1f, void, (GLint, GLfloat))                                                                   \
    X(Uniform2f, void, (GLint, GLfloat, GLfloat))                                                          \
    X(Uniform3f, void, (GLint, GLfloat, GLfloat, GLfloat))                                                 \
    X(Uniform4f, void, (GLint, GLfloat, GLfloat, GLfloat, GLfloat))                                        \
    X(UniformMatrix4fv, void, (GLint, GLsizei, GLboolean, const GLfloat*))                                 \
    X(DrawArrays, void, (GLenum, GLint, GLsizei))                                                          \
    X(DrawElements, void, (GLenum, GLsizei, GLenum, const void*))                                          \
    X(DrawElementsInstanced, void, (GLenum, GLsizei, GLenum, const void*, GLsizei))                        \
    X(GenTextures, void, (GLsizei, GLuint*))                                                               \
    X(BindTexture, void, (GLenum, GLuint))                                                                 \
    X(DeleteTextures, void, (GLsizei, const GLuint*))                                                      \
    X(ActiveTexture, void, (GLenum))                                                                       \
    X(TexImage2D, void, (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*))      \
    X(TexParameteri, void, (GLenum, GLenum, GLint))                                                        \
    X(GenerateMipmap, void, (GLenum))                                                                      \
    X(PixelStorei, void, (GLenum, GLint))                                                                  \
    X(ReadBuffer, void, (GLenum))                                                                          \
    X(ReadPixels, void, (GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*))                          \
    X(GenFramebuffers, void, (GLsizei, GLuint*))                                                           \
    X(BindFramebuffer, void, (GLenum, GLuint))                                                             \
    X(DeleteFramebuffers, void, (GLsizei, const GLuint*))                                                  \
    X(FramebufferTexture2D, void, (GLenum, GLenum, GLenum, GLuint, GLint))                                 \
    X(CheckFramebufferStatus, GLenum, (GLenum))                                                            \
    X(DrawBuffers, void, (GLsizei, const GLenum*))                                                         \
    X(CullFace, void, (GLenum))                                                                            \
    X(PolygonOffset, void, (GLfloat, GLfloat))                                                             \
    X(Scissor, void, (GLint, GLint, GLsizei, GLsizei))                                                     \
    X(GenRenderbuffers, void, (GLsizei, GLuint*))                                                          \
    X(BindRenderbuffer, void, (GLenum, GLuint))                                                            \
    X(RenderbufferStorage, void, (GLenum, GLenum, GLsizei, GLsizei))                                       \
    X(DeleteRenderbuffers, void, (GLsizei, const GLuint*))                                                 \
    X(FramebufferRenderbuffer, void, (GLenum, GLenum, GLenum, GLuint))

// The loaded entry points: api.DrawArrays(...).
struct Api {
// Turns the entry for Clear into void(*Clear)(GLbitfield) = nullptr. The parameter list keeps its
// own brackets in the table, so its commas do not split the macro's arguments.
#define RC_GL_MEMBER(name, ret, params) ret(*name) params = nullptr;
    RC_GL_FUNCTIONS(RC_GL_MEMBER)
#undef RC_GL_MEMBER

    // Loads every entry point as "gl" + name through getProc (SDL_GL_GetProcAddress). False,
    // naming the first missing one in error, when the context lacks any.
    bool Load(void* (*getProc)(const char*), std::string& error);
};

} // namespace rc::gl
