/*
 * Emulates, on plain in-memory objects, the part of the Android runtime that sharing a text needs.
 * A caller builds an intent with New and Call, may wrap it through CallStatic in a chooser, and
 * hands it to startActivity on the object from CurrentActivity; there the chooser is unwrapped and
 * the intent flattened into a SentIntent. Objects are shared by reference, so an intent changed
 * after it was wrapped also changes what the chooser sends. A request that does not fit goes
 * through Fail, which logs it and yields a value holding neither text nor object.
 */
#include "engine/platform/AndroidBridge.h"

#include <array>

#include "engine/platform/Clipboard.h"
#include "engine/platform/Log.h"

namespace rc {

namespace {

// The Intent constants the emulation knows, with their values on a phone.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kIntentFields = {{
    {"ACTION_SEND", "android.intent.action.SEND"},
    {"ACTION_CHOOSER", "android.intent.action.CHOOSER"},
    {"EXTRA_SUBJECT", "android.intent.extra.SUBJECT"},
    {"EXTRA_TEXT", "android.intent.extra.TEXT"},
    {"EXTRA_TITLE", "android.intent.extra.TITLE"},
    {"EXTRA_INTENT", "android.intent.extra.INTENT"},
}};

// Gives an empty view for an unknown name, which GetStatic takes as "no such field"; no entry of
// the table may therefore have an empty value.
std::string_view IntentField(std::string_view name) {
    for (const auto& [field, value] : kIntentFields)
        if (field == name) return value;
    return {};
}

// Keeps any text on one line and its end recognizable: a"b comes out as "a\"b", and a line break
// as the two characters \n.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // Other control characters, tab included, become a space. The cast to unsigned keeps
            // UTF-8 bytes of 0x80 and up out of this branch where char is signed.
            out += ' ';
        } else {
            out += c;
        }
    }
    return out + "\"";
}

const std::string* TextArg(const AndroidArgs& args, size_t i) { return i < args.size() ? args[i].text() : nullptr; }
// Treats a missing argument, one of another kind and a null reference alike, so a non-null result
// can be dereferenced down to the object. The pointer leads into args and lives no longer than
// they do.
const AndroidRef* ObjectArg(const AndroidArgs& args, size_t i) {
    const AndroidRef* o = i < args.size() ? args[i].object() : nullptr;
    return o && *o ? o : nullptr;
}

} // namespace

// Returns the empty value so that a caller can log and leave in a single return statement.
AndroidValue EmulatedAndroidBridge::Fail(std::string what) {
    log_.Error("android bridge: " + what);
    return {};
}

AndroidRef EmulatedAndroidBridge::New(std::string_view className, const AndroidArgs& args) {
    if (className != kIntent || !args.empty()) {
        Fail("cannot construct " + std::string(className) + " with " + std::to_string(args.size()) + " arguments");
        return nullptr;
    }
    auto intent = std::make_shared<AndroidObject>();
    intent->className = kIntent;
    return intent;
}

AndroidValue EmulatedAndroidBridge::GetStatic(std::string_view className, std::string_view field) {
    // A foreign class and an unknown field both end as an empty view, so the one check below
    // covers both.
    std::string_view value = className == kIntent ? IntentField(field) : std::string_view();
    if (value.empty()) return Fail(std::string(className) + " has no static field '" + std::string(field) + "'");
    return std::string(value);
}

AndroidValue EmulatedAndroidBridge::CallStatic(std::string_view className, std::string_view method, const AndroidArgs& args) {
    if (className != kIntent || method != "createChooser")
        return Fail(std::string(className) + " has no static method '" + std::string(method) + "'");
    // Both lookups check their index, so they may run before the argument count is tested.
    const AndroidRef* target = ObjectArg(args, 0);
    const std::string* title = TextArg(args, 1);
    if (args.size() != 2 || !target || !title) return Fail("createChooser takes an intent and a title");
    auto chooser = std::make_shared<AndroidObject>();
    chooser->className = kIntent;
    chooser->action = std::string(IntentField("ACTION_CHOOSER"));
    // Stores the reference, not a copy of the intent; StartActivity reads the intent's fields only
    // when the chooser is started.
    chooser->extras.emplace_back(std::string(IntentField("EXTRA_INTENT")), *target);
    chooser->extras.emplace_back(std::string(IntentField("EXTRA_TITLE")), *title);
    return chooser;
}

// Dispatches on the target's class name: the activity knows startActivity alone, and an object of
// any other class is handled as an intent. The null check has to stay first, as all that follows
// dereferences the target.
AndroidValue EmulatedAndroidBridge::Call(const AndroidRef& target, std::string_view method, const AndroidArgs& args) {
    if (!target) return Fail("call of '" + std::string(method) + "' on no object");
    const std::string m(method);
    if (target->className == kActivity) {
        if (m == "startActivity") return StartActivity(args);
        return Fail(target->className + " has no method '" + m + "'");
    }
    // Intent's setters return the intent itself, as on a phone.
    if (m == "setAction" || m == "setType") {
        const std::string* value = TextArg(args, 0);
        if (args.size() != 1 || !value) return Fail(m + " takes one text");
        (m == "setAction" ? target->action : target->type) = *value;
        return target;
    }
    if (m == "putExtra") {
        const std::string* key = TextArg(args, 0);
        if (args.size() != 2 || !key) return Fail("putExtra takes a key and a value");
        // Appends even when the key is already there; Extra searches from the back, so the older
        // entry is merely hidden. The value may be of any kind, and StartActivity later picks out
        // those it can use.
        target->extras.emplace_back(*key, args[1]);
        return target;
    }
    return Fail(target->className + " has no method '" + m + "'");
}

AndroidRef EmulatedAndroidBridge::CurrentActivity() {
    // Made on first request and kept, so later calls return the same object.
    if (!activity_) {
        activity_ = std::make_shared<AndroidObject>();
        activity_->className = kActivity;
    }
    return activity_;
}

// The result points into the intent's extras, so a later putExtra on that intent may leave it
// dangling. Null means the key was never put.
const AndroidValue* EmulatedAndroidBridge::Extra(const AndroidObject& intent, std::string_view key) {
    // The last put wins, as a bundle keeps one value a key.
    for (auto it = intent.extras.rbegin(); it != intent.extras.rend(); ++it)
        if (it->first == key) return &it->second;
    return nullptr;
}

AndroidValue EmulatedAndroidBridge::StartActivity(const AndroidArgs& args) {
    const AndroidRef* given = ObjectArg(args, 0);
    if (args.size() != 1 || !given || (*given)->className != kIntent) return Fail("startActivity takes an intent");
    const AndroidObject* intent = given->get();
    SentIntent sent;
    if (intent->action == IntentField("ACTION_CHOOSER")) {
        const AndroidValue* inner = Extra(*intent, IntentField("EXTRA_INTENT"));
        const AndroidValue* title = Extra(*intent, IntentField("EXTRA_TITLE"));
        // Three cases end here: no such extra, an extra that is not an object, and a null
        // reference.
        if (!inner || !inner->object() || !*inner->object()) return Fail("a chooser without an intent to choose for");
        if (title && title->text()) sent.chooserTitle = *title->text();
        // From here on the action, type and extras are read from the wrapped intent; the title had
        // to be taken from the chooser before this switch. Only one level is unwrapped.
        intent = inner->object()->get();
    }
    sent.action = intent->action;
    sent.type = intent->type;
    const AndroidValue* subject = Extra(*intent, IntentField("EXTRA_SUBJECT"));
    const AndroidValue* text = Extra(*intent, IntentField("EXTRA_TEXT"));
    // A subject or text that is absent or not a text leaves its field empty and is no error.
    if (subject && subject->text()) sent.subject = *subject->text();
    if (text && text->text()) sent.text = *text->text();
    log_.Info(Describe(sent));
    // Must run before the move below, which empties sent. Another action, or a send without text,
    // leaves the clipboard as it was.
    if (clipboard_ && sent.action == IntentField("ACTION_SEND") && !sent.text.empty()) clipboard_->SetText(sent.text);
    started_.push_back(std::move(sent));
    // Success also returns the empty value, so a caller tells it from a failure by started() or
    // the log, not by the result.
    return {};
}

std::string EmulatedAndroidBridge::Describe(const SentIntent& intent) {
    std::string line = "share: action=";
    line += Quoted(intent.action);
    line += " type=";
    line += Quoted(intent.type);
    line += " subject=";
    line += Quoted(intent.subject);
    line += " text=";
    line += Quoted(intent.text);
    line += " chooser=";
    line += Quoted(intent.chooserTitle);
    return line;
}

} // namespace rc
