#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace rc {

class Clipboard;
class Log;


struct AndroidObject;
using AndroidRef = std::shared_ptr<AndroidObject>;

// A value passed across the bridge: nothing, text or an object.
struct AndroidValue : std::variant<std::monostate, std::string, AndroidRef> {
    using variant::variant;
    const std::string* text() const { return std::get_if<std::string>(this); }
    const AndroidRef* object() const { return std::get_if<AndroidRef>(this); }
};

// An object on the Android side of the bridge: its class, and what the emulation tracks of an
// intent (action, type, extras).
struct AndroidObject {
    std::string className;
    std::string action, type;
    std::vector<std::pair<std::string, AndroidValue>> extras;
};

using AndroidArgs = std::vector<AndroidValue>;

// The Android runtime as the game reaches it: construct an object of a named class, read a
// static field, call instance and static methods with object arguments, and the activity
// that hosts the game. A call the other side cannot serve logs an error and returns nothing.
class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;
    virtual AndroidRef New(std::string_view className, const AndroidArgs& args = {}) = 0;
    virtual AndroidValue GetStatic(std::string_view className, std::string_view field) = 0;
    virtual AndroidValue CallStatic(std::string_view className, std::string_view method, const AndroidArgs& args = {}) = 0;
    virtual AndroidValue Call(const AndroidRef& target, std::string_view method, const AndroidArgs& args = {}) = 0;
    virtual AndroidRef CurrentActivity() = 0;
};

// A send intent as the system's chooser would get it.
struct SentIntent {
    std::string action, type, subject, text;
    std::string chooserTitle;  // empty when the intent was started without a chooser
};

// Desktop and headless: serves android.content.Intent (construct, setAction, setType, putExtra,
// createChooser, its ACTION_ and EXTRA_ fields) and the activity's startActivity. A started
// intent is recorded and logged as one line, share: action="..." type="..." subject="..."
// text="..." chooser="...", and a text it sends goes to the clipboard when there is one.
class EmulatedAndroidBridge final : public AndroidBridge {
public:
    EmulatedAndroidBridge(Log& log, Clipboard* clipboard) : log_(log), clipboard_(clipboard) {}

    AndroidRef New(std::string_view className, const AndroidArgs& args = {}) override;
    AndroidValue GetStatic(std::string_view className, std::string_view field) override;
    AndroidValue CallStatic(std::string_view className, std::string_view method, const AndroidArgs& args = {}) override;
    AndroidValue Call(const AndroidRef& target, std::string_view method, const AndroidArgs& args = {}) override;
    AndroidRef CurrentActivity() override;

    const std::vector<SentIntent>& started() const { return started_; }
    // The log line of a started intent; texts are quoted with \", \\ and \n escapes.
    static std::string Describe(const SentIntent& intent);

    static constexpr const char* kIntent = "android.content.Intent";
    static constexpr const char* kActivity = "android.app.Activity";

private:
    AndroidValue Fail(std::string what);
    AndroidValue StartActivity(const AndroidArgs& args);
    static const AndroidValue* Extra(const AndroidObject& intent, std::string_view key);

    Log& log_;
    Clipboard* clipboard_;
    AndroidRef activity_;
    std::vector<SentIntent> started_;
};

} // namespace rc
