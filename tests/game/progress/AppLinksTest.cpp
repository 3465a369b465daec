/*
 * Writes one App.json into a temporary content directory, starts an engine on it and loads the
 * file as AppLinks through the resource loader. Each table row either loads and yields its
 * addresses or fails with one exact message.
 */
#include <gtest/gtest.h>

#include "game/progress/AppLinks.h"
#include "tests/support/GameEngine.h"

namespace {

struct LinksCase {
    const char* name;
    const char* json;
    const char* error;  // the end of the loader's error; empty: loads
};

class AppLinksFile : public ::testing::TestWithParam<LinksCase> {};

// The addresses come from content; one the opener would refuse is a content fault at once.
TEST_P(AppLinksFile, LoadsOrNamesTheFault) {
    // Declared before the engine so that it is destroyed after it, and written before the engine
    // is started on its path.
    rc::test::TempDir content;
    content.Write("resources/Settings/App.json", GetParam().json);
    rc::test::GameEngine game(content.path());
    std::string error;
    auto links = game.engine->resources().TryLoad(typeid(game::AppLinks), "Settings/App", error);
    if (std::string(GetParam().error).empty()) {
        ASSERT_TRUE(links) << error;
        // TryLoad picks the type at run time from the typeid, so its result has to be cast back
        // before a field can be read.
        EXPECT_EQ(std::static_pointer_cast<const game::AppLinks>(links)->privacyPolicy, "https://a.example/p");
    } else {
        EXPECT_FALSE(links);
        // The whole message is compared: the file's full path, a colon, then the row's text, which
        // starts with the key at fault, such as /privacyPolicy.
        EXPECT_EQ(error, (content.path() / "resources/Settings/App.json").string() + ": " + GetParam().error);
    }
}

// A faulty row breaks one thing only, so the expected message does not depend on the order in
// which the loader checks the keys.
const LinksCase kLinks[] = {
    {"Good", R"({"kind":"appLinks","storePage":"market://details?id=a","privacyPolicy":"https://a.example/p"})", ""},
    {"WrongKind", R"({"kind":"material","storePage":"https://a","privacyPolicy":"https://b"})", R"(/kind: not app links ("kind": "appLinks"))"},
    {"MissingPolicy", R"({"kind":"appLinks","storePage":"https://a.example"})", "/privacyPolicy: expected an address as a string"},
    {"LocalFile", R"({"kind":"appLinks","storePage":"file:///etc/passwd","privacyPolicy":"https://a.example/p"})",
     "/storePage: 'file:///etc/passwd' is not an http, https or market address"},
    {"NumberAddress", R"({"kind":"appLinks","storePage":"https://a.example","privacyPolicy":7})", "/privacyPolicy: expected an address as a string"},
    {"UnknownKey", R"({"kind":"appLinks","storePage":"https://a","privacyPolicy":"https://b","terms":"https://c"})", "/terms: unknown key"},
};

INSTANTIATE_TEST_SUITE_P(AppLinks, AppLinksFile, ::testing::ValuesIn(kLinks), [](const auto& info) { return info.param.name; });

} // namespace
