#include <gtest/gtest.h>

#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Clipboard.h"
#include "game/progress/RateShareMore.h"
#include "tests/support/GameEngine.h"

namespace {

// The subject goes in the subject extra and the body in the text extra, under the fixed title,
// once the frame has ended.
TEST(RateShareMore, SendsSubjectAndBodyThroughTheChooserAtTheEndOfTheFrame) {
    rc::test::GameEngine game;
    rc::GameObject* go = game.engine->CreateObject("Share");
    auto* share = go->AddComponent<game::RateShareMore>();
    share->subject = "The subject";
    share->body = "The body";
    rc::test::Frames(*game.engine, 1);
    auto* bridge = dynamic_cast<rc::EmulatedAndroidBridge*>(game.engine->Service<rc::AndroidBridge>());
    ASSERT_TRUE(bridge);
    share->Share();
    EXPECT_TRUE(bridge->started().empty());
    rc::test::Frames(*game.engine, 1);
    ASSERT_EQ(bridge->started().size(), 1u);
    EXPECT_EQ(bridge->started()[0].subject, "The subject");
    EXPECT_EQ(bridge->started()[0].text, "The body");
    EXPECT_EQ(bridge->started()[0].type, "text/plain");
    EXPECT_EQ(bridge->started()[0].chooserTitle, "Share Via");
    EXPECT_EQ(dynamic_cast<rc::RecordingClipboard*>(game.engine->Service<rc::Clipboard>())->text, "The body");
    EXPECT_EQ(game.log.Count(rc::LogLevel::Error), 0);
}

} // namespace
