/*
 * Checks the emulated Android bridge, which takes class, field and method names as strings and
 * records the activities started through it. A Bridge fixture joins it to a capturing log and a
 * recording clipboard, so each test can compare three outcomes of the same calls: the started
 * list, the log lines and the copied text. A table of unsupported calls then shows that each one
 * leaves an error line and neither a started intent nor a copied text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Log.h"

namespace {

using rc::AndroidRef;
using rc::AndroidValue;
using rc::EmulatedAndroidBridge;

struct Bridge {
    rc::Log log;
    rc::RecordingClipboard clipboard;
    // Members are initialised in the order they are declared, and the bridge is given the log and
    // the clipboard, so it has to stay below both.
    EmulatedAndroidBridge bridge{log, &clipboard};
    Bridge() { log.SetCapture(true); }

    // The calls a phone's share control makes, in its order.
    void Share(const std::string& subject, const std::string& text, const std::string& title) {
        const char* intentClass = EmulatedAndroidBridge::kIntent;
        AndroidRef intent = bridge.New(intentClass);
        // Action and extra keys are read with GetStatic instead of being written out, so a share
        // also depends on the bridge knowing these field names.
        bridge.Call(intent, "setAction", {bridge.GetStatic(intentClass, "ACTION_SEND")});
        bridge.Call(intent, "setType", {std::string("text/plain")});
        bridge.Call(intent, "putExtra", {bridge.GetStatic(intentClass, "EXTRA_SUBJECT"), subject});
        bridge.Call(intent, "putExtra", {bridge.GetStatic(intentClass, "EXTRA_TEXT"), text});
        // The chooser wraps the intent together with the title, so it is made after the action,
        // type and extras are set. Passing it to startActivity is what starts the share.
        AndroidValue chooser = bridge.CallStatic(intentClass, "createChooser", {intent, title});
        bridge.Call(bridge.CurrentActivity(), "startActivity", {chooser});
    }
};

TEST(AndroidBridge, ASharedTextIsRecordedLoggedAndCopied) {
    Bridge b;
    b.Share("Subject line", "Body text", "Share Via");
    ASSERT_EQ(b.bridge.started().size(), 1u);
    const rc::SentIntent& sent = b.bridge.started()[0];
    EXPECT_EQ(sent.action, "android.intent.action.SEND");
    EXPECT_EQ(sent.type, "text/plain");
    EXPECT_EQ(sent.subject, "Subject line");
    EXPECT_EQ(sent.text, "Body text");
    EXPECT_EQ(sent.chooserTitle, "Share Via");
    EXPECT_TRUE(b.log.Contains(
        R"(share: action="android.intent.action.SEND" type="text/plain" subject="Subject line" text="Body text" chooser="Share Via")"));
    // Only the body reaches the clipboard; the subject and the title do not.
    EXPECT_EQ(b.clipboard.text, "Body text");
    EXPECT_EQ(b.log.Count(rc::LogLevel::Error), 0);
}

// A text from content stays one log line, and its quotes cannot end the field early.
TEST(AndroidBridge, TheLogLineEscapesQuotesAndLineBreaks) {
    // The input holds a real line break and one backslash. The expected text is a raw string, so
    // there the break is the two characters \n, the backslash is doubled and each inner quote has
    // a backslash before it.
    rc::SentIntent sent{"a", "t", "say \"hi\"", "line one\nline two \\ end", "Share Via"};
    EXPECT_EQ(EmulatedAndroidBridge::Describe(sent),
              R"(share: action="a" type="t" subject="say \"hi\"" text="line one\nline two \\ end" chooser="Share Via")");
}

struct FaultCase {
    const char* name;
    std::function<void(EmulatedAndroidBridge&)> call;
    const char* error;
};

class BridgeFault : public ::testing::TestWithParam<FaultCase> {};

// What the other side cannot serve is an error line and nothing sent, never a crash.
TEST_P(BridgeFault, IsAnErrorLineAndSendsNothing) {
    Bridge b;
    GetParam().call(b.bridge);
    // The last captured line is added to a failure message to show what was logged instead. The
    // empty check comes first because back() on an empty list is undefined.
    EXPECT_TRUE(b.log.Contains(GetParam().error)) << (b.log.Captured().empty() ? "" : b.log.Captured().back().text);
    EXPECT_TRUE(b.bridge.started().empty());
    EXPECT_TRUE(b.clipboard.text.empty());
}

// Each call gets a fresh bridge. Rows that need an intent or an activity obtain it by a supported
// call first, so the fault lies in the last call alone. Text and an empty value passed to
// startActivity share one message, since neither is an intent.
const FaultCase kFaults[] = {
    {"UnknownClass", [](EmulatedAndroidBridge& br) { br.New("android.widget.Toast"); },
     "android bridge: cannot construct android.widget.Toast with 0 arguments"},
    {"UnknownField", [](EmulatedAndroidBridge& br) { br.GetStatic(EmulatedAndroidBridge::kIntent, "ACTION_VIEW_ALL"); },
     "android bridge: android.content.Intent has no static field 'ACTION_VIEW_ALL'"},
    {"UnknownStaticMethod", [](EmulatedAndroidBridge& br) { br.CallStatic(EmulatedAndroidBridge::kIntent, "parseUri", {std::string("x")}); },
     "android bridge: android.content.Intent has no static method 'parseUri'"},
    {"ChooserWithoutIntent",
     [](EmulatedAndroidBridge& br) { br.CallStatic(EmulatedAndroidBridge::kIntent, "createChooser", {std::string("x"), std::string("t")}); },
     "android bridge: createChooser takes an intent and a title"},
    {"StartWithText", [](EmulatedAndroidBridge& br) { br.Call(br.CurrentActivity(), "startActivity", {std::string("x")}); },
     "android bridge: startActivity takes an intent"},
    {"StartWithNothing", [](EmulatedAndroidBridge& br) { br.Call(br.CurrentActivity(), "startActivity", {AndroidValue{}}); },
     "android bridge: startActivity takes an intent"},
    {"CallOnNoObject", [](EmulatedAndroidBridge& br) { br.Call(nullptr, "setType", {std::string("text/plain")}); },
     "android bridge: call of 'setType' on no object"},
    {"UnknownIntentMethod", [](EmulatedAndroidBridge& br) { br.Call(br.New(EmulatedAndroidBridge::kIntent), "addFlags", {}); },
     "android bridge: android.content.Intent has no method 'addFlags'"},
    {"ExtraWithoutKey",
     [](EmulatedAndroidBridge& br) { br.Call(br.New(EmulatedAndroidBridge::kIntent), "putExtra", {AndroidValue{}, std::string("v")}); },
     "android bridge: putExtra takes a key and a value"},
};

INSTANTIATE_TEST_SUITE_P(AndroidBridge, BridgeFault, ::testing::ValuesIn(kFaults), [](const auto& info) { return info.param.name; });

TEST(AndroidBridge, AnIntentStartedWithoutAChooserHasNoTitle) {
    Bridge b;
    AndroidRef intent = b.bridge.New(EmulatedAndroidBridge::kIntent);
    b.bridge.Call(intent, "setAction", {b.bridge.GetStatic(EmulatedAndroidBridge::kIntent, "ACTION_SEND")});
    b.bridge.Call(intent, "putExtra", {b.bridge.GetStatic(EmulatedAndroidBridge::kIntent, "EXTRA_TEXT"), std::string("hi")});
    // The bare intent goes to startActivity without createChooser, so the title stays empty while
    // the text still arrives.
    b.bridge.Call(b.bridge.CurrentActivity(), "startActivity", {intent});
    ASSERT_EQ(b.bridge.started().size(), 1u);
    EXPECT_EQ(b.bridge.started()[0].chooserTitle, "");
    EXPECT_EQ(b.bridge.started()[0].text, "hi");
}

} // namespace
