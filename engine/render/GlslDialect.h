#pragma once
#include <string>
#include <string_view>

namespace rc {

// The shaders are written for desktop GLSL 3.30 core. An OpenGL ES 3.0 context (phones,
// WebGL 2 in a browser) takes GLSL ES 3.00, which wants its own version line and default
// precisions; the bodies are the same language.
struct GlslDialect {
    // True for a GL_VERSION string of an ES context ("OpenGL ES 3.0 ...", WebGL reports so too).
    static bool IsEs(std::string_view glVersion);
    // The source with its "#version 330 core" line replaced by the ES one and default
    // precisions; a source without that first line is returned as it is.
    static std::string ToEs(std::string_view source);
};

} // namespace rc
