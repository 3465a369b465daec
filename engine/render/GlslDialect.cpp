#include "engine/render/GlslDialect.h"

namespace rc {

bool GlslDialect::IsEs(std::string_view glVersion) { return glVersion.starts_with("OpenGL ES"); }

std::string GlslDialect::ToEs(std::string_view source) {
    constexpr std::string_view desktop = "#version 330 core\n";
    // highp everywhere: world positions and the sky's directions lose visibly at mediump.
    constexpr std::string_view es =
        "#version 300 es\n"
        "precision highp float;\n"
        "precision highp int;\n"
        "precision highp sampler2D;\n"
        "precision highp sampler2DShadow;\n";
    if (!source.starts_with(desktop)) return std::string(source);
    std::string out(es);
    out.append(source.substr(desktop.size()));
    return out;
}

} // namespace rc
