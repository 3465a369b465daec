/*
 * Checks the two string functions that let desktop shader sources serve an ES context: one
 * recognises the context by its version string, the other rewrites a source's version line.
 */
#include <gtest/gtest.h>

#include "engine/render/GlslDialect.h"

namespace rc {
namespace {

TEST(GlslDialect, TellsAnEsContextByItsVersionString) {
    EXPECT_TRUE(GlslDialect::IsEs("OpenGL ES 3.0 (WebGL 2.0 (OpenGL ES 3.0 Chromium))"));
    EXPECT_TRUE(GlslDialect::IsEs("OpenGL ES 3.2 Mesa 22.3.6"));
    EXPECT_FALSE(GlslDialect::IsEs("4.5 (Core Profile) Mesa 22.3.6"));
    // An empty version string counts as desktop.
    EXPECT_FALSE(GlslDialect::IsEs(""));
}

TEST(GlslDialect, GivesEsSourcesTheirVersionAndPrecisionsAndKeepsTheBody) {
    const std::string es = GlslDialect::ToEs("#version 330 core\nout vec4 o;\nvoid main() { o = vec4(1.0); }\n");
    // Searching backwards from position 0 can match only at the very start, so a result of 0
    // proves the source opens with these lines.
    EXPECT_EQ(es.rfind("#version 300 es\nprecision highp float;\n", 0), 0u) << es;
    EXPECT_NE(es.find("precision highp sampler2D;"), std::string::npos);
    EXPECT_EQ(es.find("330"), std::string::npos);
    EXPECT_NE(es.find("\nout vec4 o;\nvoid main() { o = vec4(1.0); }\n"), std::string::npos);
}

TEST(GlslDialect, LeavesASourceWithoutTheDesktopVersionLineAlone) {
    EXPECT_EQ(GlslDialect::ToEs("#version 300 es\nvoid main() {}\n"), "#version 300 es\nvoid main() {}\n");
    EXPECT_EQ(GlslDialect::ToEs(""), "");
}

} // namespace
} // namespace rc
