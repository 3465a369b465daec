/*
 * Writes small material files into a temporary content folder, loads them through a real engine's
 * resources and checks either the resulting material or the error text. Every test follows the
 * same order: the files are written, an engine is built over the folder with its log captured, the
 * loaders are registered, and only then is the material loaded. Two kinds of failure are kept
 * apart. A bad value in the material file gives a null material and a single log line, while a
 * picture that can't be loaded gives a usable material that carries the reason itself and leaves
 * the log empty.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/PngWriter.h"
#include "tests/support/TestEngine.h"

using namespace rc;

namespace {

struct MaterialCase {
    const char* name;
    const char* json;
    const char* error;  // after "Resources: <file>: "; null when it loads
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const MaterialCase& c, std::ostream* os) { *os << c.name; }

class MaterialLoading : public ::testing::TestWithParam<MaterialCase> {};

} // namespace

TEST_P(MaterialLoading, LoadsOrLogsOneLine) {
    test::TempDir dir;
    // The resource path has neither the root folder nor the extension: "Skies/M" is read from
    // resources/Skies/M.json.
    dir.Write("resources/Skies/M.json", GetParam().json);
    Log log;
    Engine engine(test::CapturingConfig(log, dir.path()));
    Material::RegisterLoader(engine.resources());
    auto m = engine.resources().Load<Material>("Skies/M");
    if (!GetParam().error) {
        EXPECT_NE(m, nullptr);
        // The streamed message is evaluated only when the check fails, so the first entry is read
        // only when there is one.
        EXPECT_TRUE(log.Captured().empty()) << log.Captured()[0].text;
        return;
    }
    EXPECT_EQ(m, nullptr);
    // This has to be an assertion that stops the test, because the next line indexes the first
    // entry.
    ASSERT_EQ(log.Captured().size(), 1u);
    EXPECT_EQ(log.Captured()[0].text, "Resources: " + (dir.path() / "resources/Skies/M.json").string() + ": " + GetParam().error);
}

// The number cases sit on either side of two limits. 1e39 and -1e300 fit a double but not a float,
// whose largest value is about 3.4e38, so they parse and are then refused. 1e400 is beyond a
// double as well, about 1.8e308, so the parse itself fails, and the message must still name the
// key. The names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Render, MaterialLoading,
    ::testing::Values(MaterialCase{"Plain", R"({"kind":"material","color":[1,0,0],"floats":{"_Exposure":1.5}})", nullptr},
                      MaterialCase{"KindNotAString", R"({"kind":3})", "/kind: not a material"},
                      MaterialCase{"ColourBeyondFloat", R"({"kind":"material","color":[1,1e39,0]})", "/color: expected an array of 3 or 4 numbers"},
                      MaterialCase{"FloatBeyondFloat", R"({"kind":"material","floats":{"_Exposure":-1e300}})",
                                   "/floats/_Exposure: number out of range"},
                      MaterialCase{"NumberBeyondDouble", R"({"kind":"material","floats":{"_Exposure":1e400}})",
                                   "/floats/_Exposure: number overflow parsing '1e400'"},
                      MaterialCase{"Surface", R"({"kind":"material","alpha":0.4,"tiling":[2,0.5],"specular":0.5,"shininess":32,"emission":[0.2,0.1,0]})",
                                   nullptr},
                      MaterialCase{"OneTilingForBoth", R"({"kind":"material","tiling":0.25})", nullptr},
                      MaterialCase{"AlphaAboveOne", R"({"kind":"material","alpha":1.5})", "/alpha: expected a number from 0 to 1"},
                      MaterialCase{"AlphaNotANumber", R"({"kind":"material","alpha":"half"})", "/alpha: expected a number from 0 to 1"},
                      MaterialCase{"ZeroTiling", R"({"kind":"material","tiling":0})", "/tiling: expected a number above 0 and up to 1024, or [u, v]"},
                      MaterialCase{"NegativeTilingPair", R"({"kind":"material","tiling":[1,-2]})", "/tiling: expected two numbers above 0 and up to 1024"},
                      MaterialCase{"TilingOfThree", R"({"kind":"material","tiling":[1,2,3]})", "/tiling: expected a number or [u, v]"},
                      MaterialCase{"SpecularBelowZero", R"({"kind":"material","specular":-0.1})", "/specular: expected a number from 0 to 1"},
                      MaterialCase{"ShininessZero", R"({"kind":"material","shininess":0})", "/shininess: expected a number from 1 to 512"},
                      MaterialCase{"ShininessBeyondFloat", R"({"kind":"material","shininess":1e300})", "/shininess: expected a number from 1 to 512"},
                      MaterialCase{"NegativeEmission", R"({"kind":"material","emission":[0,-1,0]})", "/emission: expected 3 numbers of at least 0"},
                      MaterialCase{"TextureNotAPath", R"({"kind":"material","texture":7})", "/texture: expected a resource path"}),
    [](const auto& info) { return std::string(info.param.name); });

// The surface values reach the material as written; "alpha" is the colour's alpha.
TEST(MaterialSurface, ReadsEveryKey) {
    test::TempDir dir;
    dir.Write("resources/Materials/M.json",
              R"({"kind":"material","color":[1,0.5,0],"alpha":0.4,"tiling":[2,0.5],"specular":0.5,"shininess":32,"emission":[0.2,0.1,0]})");
    Log log;
    Engine engine(test::CapturingConfig(log, dir.path()));
    Material::RegisterLoader(engine.resources());
    auto m = engine.resources().Load<Material>("Materials/M");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->color, Color(1, 0.5f, 0, 0.4f));
    EXPECT_TRUE(m->blended());
    EXPECT_EQ(m->tiling, Vec2(2, 0.5f));
    EXPECT_FLOAT_EQ(m->specular, 0.5f);
    EXPECT_FLOAT_EQ(m->shininess, 32);
    // The file gives three numbers; the fourth component is filled in as 1.
    EXPECT_EQ(m->emission, Color(0.2f, 0.1f, 0, 1));
}

// A material file of old keeps its look: no texture, no highlight, opaque.
TEST(MaterialSurface, OldFilesKeepTheDefaults) {
    test::TempDir dir;
    // None of the surface keys is present here, so the checks below see the values a material has
    // when its file leaves them out.
    dir.Write("resources/Skyboxes/Day.json", R"({"kind":"material","shader":"skybox","color":[0.2,0.4,0.9],"floats":{"_Exposure":1.2}})");
    Log log;
    Engine engine(test::CapturingConfig(log, dir.path()));
    Material::RegisterLoader(engine.resources());
    auto m = engine.resources().Load<Material>("Skyboxes/Day");
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->blended());
    EXPECT_TRUE(m->texture.empty());
    EXPECT_EQ(m->textureImage, nullptr);
    EXPECT_EQ(m->specular, 0);
    EXPECT_EQ(m->emission, Color(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(m->GetFloat("_Exposure"), 1.2f);
}

// The two picture fields choose the file's state: a real PNG, text under a .png name, or no file
// at all when the flag is false and the text null.
struct TextureCase {
    const char* name;
    bool writePicture;
    const char* pictureText;  // written as the picture when not null (a broken file)
    const char* expectedError;  // after "<material file>: /texture: 'Textures/T': "; null: loaded
};
void PrintTo(const TextureCase& c, std::ostream* os) { *os << c.name; }
class MaterialTexture : public ::testing::TestWithParam<TextureCase> {};

// A picture that does not load leaves the material plain, with the reason kept for the content
// check and the renderer; the material itself still loads.
TEST_P(MaterialTexture, LoadsThePictureOrKeepsWhy) {
    const TextureCase& c = GetParam();
    test::TempDir dir;
    dir.Write("resources/Materials/M.json", R"({"kind":"material","texture":"Textures/T"})");
    if (c.writePicture) {
        // Four by two texels of four bytes each, 32 in all. The sides differ so that a swapped
        // width and height would fail the size checks.
        std::vector<uint8_t> rgba(4 * 2 * 4, 200);
        std::string error;
        // Only the Materials folder has been written to so far, so the picture's folder is made
        // first.
        std::filesystem::create_directories(dir.path() / "resources/Textures");
        ASSERT_TRUE(PngWriter::Write(dir.path() / "resources/Textures/T.png", 4, 2, rgba, error)) << error;
    }
    if (c.pictureText) dir.Write("resources/Textures/T.png", c.pictureText);
    Log log;
    Engine engine(test::CapturingConfig(log, dir.path()));
    // The material names a picture that is itself a resource, so both loaders are in place before
    // the load.
    Material::RegisterLoader(engine.resources());
    Sprite::RegisterLoader(engine.resources());
    auto m = engine.resources().Load<Material>("Materials/M");
    ASSERT_NE(m, nullptr);
    // Holds for the failing pictures too: their reason is found in the material's textureError,
    // not in the log.
    EXPECT_TRUE(log.Captured().empty());
    EXPECT_EQ(m->texture, "Textures/T");
    if (!c.expectedError) {
        ASSERT_NE(m->textureImage, nullptr);
        EXPECT_EQ(m->textureImage->width, 4);
        EXPECT_EQ(m->textureImage->height, 2);
        EXPECT_TRUE(m->textureError.empty());
        return;
    }
    EXPECT_EQ(m->textureImage, nullptr);
    const std::string prefix = (dir.path() / "resources/Materials/M.json").string() + ": /texture: 'Textures/T': ";
    // The start must match exactly, naming the material file and the key. The reason is only
    // searched for, so the wording around it may change.
    EXPECT_EQ(m->textureError.substr(0, prefix.size()), prefix);
    EXPECT_NE(m->textureError.find(c.expectedError), std::string::npos) << m->textureError;
}

INSTANTIATE_TEST_SUITE_P(Render, MaterialTexture,
                         ::testing::Values(TextureCase{"Loaded", true, nullptr, nullptr},
                                           TextureCase{"Missing", false, nullptr, "no resource at 'Textures/T'"},
                                           TextureCase{"NotAPicture", false, "not a png", "not a readable image"}),
                         [](const auto& info) { return std::string(info.param.name); });
