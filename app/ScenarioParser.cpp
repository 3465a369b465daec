/*
 * Turns the JSON text of a scenario into a Scenario of typed steps, or into a list of faults that
 * name the step at fault. ParseScenario refuses deep nesting, parses the text and hands the
 * document to a Parser, which reads the top-level settings and then walks the steps in order. A
 * Fields object wraps the file, a step or an expectation: its getters record a fault for a bad
 * value and remember which keys were asked for, so ReportUnknown must come after the last getter.
 * Everything appends to the one fault vector of the result, and Step drops a step that added to
 * it.
 */
#include "app/ScenarioParser.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/platform/FileReader.h"

namespace app {

namespace {

using Json = nlohmann::json;

// Deeper than any real scenario; keeps hostile nesting away from everything that walks a value.
constexpr int kMaxDepth = 32;

// One linear pass over the text, outside strings. (The JSON parser's own callback could do
// this, but it makes parsing of long arrays take seconds.)
bool NestedDeeperThan(std::string_view text, int limit) {
    // Can fall below zero on a stray closing bracket. That does not hide deep nesting, because the
    // JSON parse stops with an error at that same bracket.
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped whatever it is, so an escaped quote does
            // not end the string and brackets in a string are not counted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The limit itself is allowed: with 32, the 32nd open bracket passes and the 33rd
            // returns true.
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Fifteen significant digits keep limits readable in messages: 1e6 prints as 1000000 and 0.5 as
// 0.5. The longest result, with sign, point and exponent, fits the 32 bytes.
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// A key or string from the file, quoted and escaped so it prints on one line, and cut short.
std::string Quoted(std::string_view text) {
    // Counted in bytes, so the cut can fall inside a UTF-8 character. The replace handler below
    // turns such a broken tail, or other invalid bytes, into a replacement character; the default
    // handler would throw.
    constexpr size_t kShown = 60;
    bool cut = text.size() > kShown;
    std::string shown = Json(std::string(text.substr(0, kShown))).dump(-1, ' ', true, Json::error_handler_t::replace);
    // The dumped text ends in its closing quote. For a cut string that quote is taken off and put
    // back after the dots, giving "abc..." with the dots inside.
    return cut ? shown.substr(0, shown.size() - 1) + "...\"" : shown;
}

std::string Quoted(const char* text) { return Quoted(std::string_view(text)); }

// One JSON object whose keys are read by name. Keys that were never asked for are reported as
// unknown at the end, so a misspelt key is a fault instead of a silent default.
class Fields {
public:
    // The object and the fault list are held by reference and must outlive this reader. Callers
    // check is_object first. The step number is stamped on each fault added through this reader, 0
    // standing for the file as a whole.
    Fields(const Json& object, std::string where, std::vector<ScenarioFault>& faults, int step)
        : object_(object), where_(std::move(where)), faults_(faults), step_(step) {}

    int step() const { return step_; }

    // Marks the key as known even when it is absent, which is what ReportUnknown relies on. The
    // pointer leads into the parsed document, so it is good only while that document lives and is
    // not changed.
    const Json* Find(const char* key) {
        used_.insert(key);
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }

    void Fault(std::string what) { faults_.push_back({step_, std::move(what)}); }

    // Only a missing key is a fault here. A key that is present with the value null is returned,
    // and the caller's type check then refuses it.
    const Json* Required(const char* key, const char* what) {
        const Json* v = Find(key);
        if (!v) Fault(where_ + " needs " + Quoted(key) + " (" + what + ")");
        return v;
    }

    // An empty result means either an absent optional key, with no fault, or a missing or bad
    // value whose fault is already recorded. Callers just return on it and add no second message.
    // The other typed getters follow the same rule.
    std::optional<std::string> Text(const char* key, bool required, bool allowEmpty = false) {
        const char* what = allowEmpty ? "a string" : "a non-empty string";
        const Json* v = required ? Required(key, what) : Find(key);
        if (!v) return std::nullopt;
        if (!v->is_string() || (!allowEmpty && v->get_ref<const std::string&>().empty())) {
            Fault(Quoted(key) + " must be " + what);
            return std::nullopt;
        }
        return v->get<std::string>();
    }

    std::optional<double> Real(const char* key, bool required, double lo, double hi) {
        std::string what = "a number from " + Number(lo) + " to " + Number(hi);
        const Json* v = required ? Required(key, what.c_str()) : Find(key);
        if (!v) return std::nullopt;
        return InRange(*v, key, lo, hi);
    }

    // Both ends are part of the range. Integers and floats are both taken, so 3 and 3.0 read the
    // same.
    std::optional<double> InRange(const Json& v, const char* key, double lo, double hi) {
        if (v.is_number()) {
            double d = v.get<double>();
            if (std::isfinite(d) && d >= lo && d <= hi) return d;
        }
        Fault(Quoted(key) + " must be a number from " + Number(lo) + " to " + Number(hi));
        return std::nullopt;
    }

    std::optional<int> Count(const char* key, int lo, int hi) {
        const Json* v = Find(key);
        if (!v) return std::nullopt;
        if (v->is_number()) {
            double d = v->get<double>();
            // A value is whole by its amount, not its spelling: 3.0 passes as 3 and 3.5 is
            // refused. The range is tested on the double before the cast, because casting a double
            // that does not fit an int is undefined.
            if (std::isfinite(d) && d == std::floor(d) && d >= lo && d <= hi) return static_cast<int>(d);
        }
        Fault(Quoted(key) + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
        return std::nullopt;
    }

    std::optional<bool> Flag(const char* key, bool required) {
        const Json* v = required ? Required(key, "true or false") : Find(key);
        if (!v) return std::nullopt;
        if (!v->is_boolean()) {
            Fault(Quoted(key) + " must be true or false");
            return std::nullopt;
        }
        return v->get<bool>();
    }

    // A fixed-size array of numbers, each within +-limit.
    template <size_t N>
    std::optional<std::array<float, N>> Numbers(const char* key, bool required, double limit, const char* what) {
        const Json* v = required ? Required(key, what) : Find(key);
        if (!v) return std::nullopt;
        std::array<float, N> out{};
        bool ok = v->is_array() && v->size() == N;
        // Having ok in the condition stops the loop at the first bad element, and keeps it from
        // indexing at all when the value is no array or has the wrong length.
        for (size_t i = 0; ok && i < N; ++i) {
            const Json& e = (*v)[i];
            ok = e.is_number() && std::isfinite(e.get<double>()) && std::abs(e.get<double>()) <= limit;
            if (ok) out[i] = e.get<float>();
        }
        if (!ok) {
            Fault(Quoted(key) + " must be " + what + ", each within +-" + Number(limit));
            return std::nullopt;
        }
        return out;
    }

    // Compares the object's keys with those passed to Find so far. Call it last: a key read later
    // would be reported as unknown although it is valid.
    void ReportUnknown() {
        for (auto it = object_.begin(); it != object_.end(); ++it)
            if (!used_.count(it.key())) Fault("unknown key " + Quoted(it.key()) + " in " + where_);
    }

private:
    const Json& object_;
    std::string where_;
    std::vector<ScenarioFault>& faults_;
    int step_;
    std::set<std::string, std::less<>> used_;
};

// Keys that name what a step does; exactly one per step ("frames" also counts the frames of a
// drag, where it is not an action of its own).
constexpr std::array<const char*, 15> kActions = {"frames", "seconds", "realSeconds", "touch", "drag", "dragUi", "press", "slide",
                                                   "background", "foreground", "back", "clock", "network", "expect", "closeAd"};
// One of these must stand in each "expect" object. A new name also needs its own branch in
// Expectation, since a name without one falls through to the end there and is read as a scene
// name.
constexpr std::array<const char*, 10> kExpectations = {"active", "text", "store", "absent", "log", "position", "tag", "scene", "sound", "sprite"};

template <size_t N>
std::string OneOf(const std::array<const char*, N>& names) {
    std::string s;
    for (const char* n : names) s += (s.empty() ? "" : ", ") + std::string(n);
    return s;
}

// Which of the names the object holds; every one of them when it holds several.
template <size_t N>
std::vector<const char*> Present(const Json& object, const std::array<const char*, N>& names) {
    // Found names keep the order of the list, not that of the file, so messages do not depend on
    // how the keys were written.
    std::vector<const char*> found;
    for (const char* n : names)
        if (object.contains(n)) found.push_back(n);
    return found;
}

// Serves one document: totalFrames_ adds up over all its steps, so a second file read through the
// same object would start with the first one's frames.
class Parser {
public:
    explicit Parser(std::vector<ScenarioFault>& faults) : faults_(faults) {}

    // Fills the scenario as it reads, so after a fault it holds whatever was read up to then.
    // Faults in the top-level settings do not stop the steps from being checked, so one pass
    // reports both.
    void File(const Json& doc, Scenario& out) {
        if (!doc.is_object()) {
            faults_.push_back({0, "the file must hold a JSON object with a \"steps\" array"});
            return;
        }
        Fields top(doc, "the file", faults_, 0);
        out.scene = top.Text("scene", false);
        if (const Json* seed = top.Find("seed")) {
            // The library stores whole numbers without a minus sign as unsigned, which covers the
            // full 64-bit range. -1 is signed and 1.0 is a float, so both are refused.
            if (seed->is_number_unsigned())
                out.seed = seed->get<uint64_t>();
            else
                top.Fault("\"seed\" must be a whole number from 0 to 18446744073709551615");
        }
        if (auto clock = top.Text("clock", false)) out.clock = Clock(top, *clock);
        out.network = top.Flag("network", false);
        out.adProfile = top.Text("adProfile", false);
        // Text refuses an empty string, so the front() call below has a character to look at.
        out.after = top.Text("after", false);
        // A name in the same folder only: it becomes part of a path.
        if (out.after && (out.after->find_first_of("/\\") != std::string::npos || out.after->front() == '.')) {
            top.Fault("\"after\" must name a scenario of the same folder, without / or a leading .");
            out.after.reset();
        }
        if (const Json* store = top.Find("store")) Store(top, *store, out);
        // Asked for before ReportUnknown, or "steps" itself would be listed as an unknown key.
        const Json* steps = top.Required("steps", "an array of steps");
        top.ReportUnknown();
        if (!steps) return;
        if (!steps->is_array()) {
            top.Fault("\"steps\" must be an array of steps");
            return;
        }
        for (size_t i = 0; i < steps->size(); ++i) {
            // Tested before each step, so a badly broken file ends with one closing message
            // instead of a fault for every remaining step. One step can add several faults, so the
            // list may pass the limit by a few.
            if (faults_.size() >= kMaxScenarioFaults) {
                faults_.push_back({0, "too many faults; the rest of the file was not checked"});
                return;
            }
            // Faults number steps from 1, as 0 means the file itself.
            int number = static_cast<int>(i + 1);
            std::optional<ScenarioStep> s = Step((*steps)[i], number);
            // A refused step leaves no gap, so indices in the list match the step numbers only
            // when there are no faults. The runner relies on that match and runs only a scenario
            // without faults.
            if (s) out.steps.push_back(std::move(*s));
        }
    }

private:
    // Shared by the top-level "clock" setting and the "clock" step, so both take the same format
    // and give the same message.
    static std::optional<rc::LocalDateTime> Clock(Fields& f, const std::string& text) {
        auto t = rc::LocalDateTime::Parse(text);
        if (!t) f.Fault("\"clock\" must be a date and time such as 2026-12-23T21:30:00");
        return t;
    }

    // Keeps the number kind the file used: 5 becomes an int32 entry and 5.0 a float entry. The
    // kind matters later, because an "expect" on the store compares kinds as well as amounts.
    static void Store(Fields& top, const Json& store, Scenario& out) {
        if (!store.is_object()) {
            top.Fault("\"store\" must be an object of keys and numbers");
            return;
        }
        for (auto it = store.begin(); it != store.end(); ++it) {
            const Json& v = it.value();
            // is_number_integer is also true for unsigned values, so those are shut out here and
            // handled by the next branch. 2147483648 is unsigned and above INT32_MAX, matches no
            // branch and becomes a fault.
            if (v.is_number_integer() && !v.is_number_unsigned() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX)
                out.store.emplace_back(it.key(), static_cast<int32_t>(v.get<int64_t>()));
            else if (v.is_number_unsigned() && v.get<uint64_t>() <= INT32_MAX)
                out.store.emplace_back(it.key(), static_cast<int32_t>(v.get<uint64_t>()));
            else if (v.is_number_float() && std::isfinite(v.get<double>()) && std::abs(v.get<double>()) <= FLT_MAX)
                out.store.emplace_back(it.key(), v.get<float>());
            else
                top.Fault("store value of " + Quoted(it.key()) + " must be a whole number from -2147483648 to 2147483647 or a float");
        }
    }

    // Adds the frames a step will run to the total for the file. The numbers passed in must cover
    // what the runner's Do for that step runs, or the limit on total game time no longer holds.
    void AddFrames(Fields& f, int64_t frames) {
        // Once the total is over the limit, later steps are not counted. The fault therefore
        // appears once, at the step that crossed the line. Exactly 216000 frames still pass; one
        // more does not.
        if (totalFrames_ > kMaxScenarioFrames) return;
        totalFrames_ += frames;
        if (totalFrames_ > kMaxScenarioFrames)
            f.Fault("the steps run past " + Number(kMaxScenarioSeconds) + " s of game time in all");
    }

    // Settles which single action the step holds, lets Action build it, and returns a step only if
    // no fault was added on the way.
    std::optional<ScenarioStep> Step(const Json& json, int number) {
        if (!json.is_object()) {
            faults_.push_back({number, "a step must be an object"});
            return std::nullopt;
        }
        std::vector<const char*> actions = Present(json, kActions);
        // A drag's "frames" is its length, not a step of its own.
        if (json.contains("drag") || json.contains("dragUi"))
            std::erase_if(actions, [](const char* a) { return std::strcmp(a, "frames") == 0; });
        // With no action found, every key of the step is listed, as one of them is probably a
        // misspelt action: {"pres": "A"} gives unknown key "pres" followed by the valid names.
        if (actions.empty()) {
            std::vector<std::string> keys;
            for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(Quoted(it.key()));
            std::string found = keys.empty() ? "an empty step" : (keys.size() == 1 ? "unknown key " : "unknown keys ") + Joined(keys);
            faults_.push_back({number, found + "; a step needs one of " + OneOf(kActions)});
            return std::nullopt;
        }
        if (actions.size() > 1) {
            faults_.push_back({number, "a step does one thing, but this one has " + Listed(actions)});
            return std::nullopt;
        }
        const std::string action = actions[0];
        Fields f(json, "a " + Quoted(action) + " step", faults_, number);
        // Action can return a step even though a value in it was bad. For {"drag": [10, 0],
        // "frames": 0} Count records a fault, the length falls back to 1 and a Drag is still
        // built. Comparing the fault count before and after catches this, and unknown keys too.
        size_t before = faults_.size();
        std::optional<ScenarioStep> s = Action(f, action);
        f.ReportUnknown();
        if (faults_.size() != before) return std::nullopt;
        return s;
    }

    // Joins with commas and a final "and": three names read "a", "b" and "c", two read "a" and
    // "b", and a single one stands alone.
    static std::string Joined(const std::vector<std::string>& quoted) {
        std::string s;
        for (size_t i = 0; i < quoted.size(); ++i) s += (i ? (i + 1 == quoted.size() ? " and " : ", ") : "") + quoted[i];
        return s;
    }

    static std::string Listed(const std::vector<const char*>& names) {
        std::vector<std::string> quoted;
        for (const char* n : names) quoted.push_back(Quoted(n));
        return Joined(quoted);
    }

    static constexpr const char* kPair = "[dx, dy] in pixels";

    // Turns the chosen action into its typed step. Branches with several keys read them all before
    // testing any, so one bad value does not make the remaining valid keys show up as unknown.
    std::optional<ScenarioStep> Action(Fields& f, const std::string& action) {
        if (action == "frames") {
            // Zero is allowed and gives a step that runs no frame.
            auto n = f.Count("frames", 0, kMaxScenarioFrames);
            if (!n) return std::nullopt;
            AddFrames(f, *n);
            return step::Frames{*n};
        }
        if (action == "seconds" || action == "realSeconds") {
            auto s = f.Real(action.c_str(), true, 0, kMaxScenarioSeconds);
            if (!s) return std::nullopt;
            // Uses the same rounding to whole frames as the runner: 0.5 s is 30 frames, 0.01 s is
            // 0.6 and rounds to 1, and 0.008 s is 0.48 and rounds to 0.
            AddFrames(f, std::llround(*s * 60));
            return step::Seconds{*s, action == "realSeconds"};
        }
        if (action == "touch") return Touch(f);
        if (action == "drag") {
            auto by = f.Numbers<2>("drag", true, kMaxScenarioPixels, kPair);
            // Without "frames" the whole move happens in one frame. The lower bound of 1 matters
            // because the runner divides by this number.
            int frames = f.Count("frames", 1, kMaxScenarioFrames).value_or(1);
            if (!by) return std::nullopt;
            // The extra frame is the one the runner spends on putting the finger down when no
            // touch is held. With a touch held it is not run, so the count is then one too high,
            // never too low.
            AddFrames(f, frames + 1);
            return step::Drag{{(*by)[0], (*by)[1]}, frames};
        }
        if (action == "dragUi") {
            auto path = f.Text("dragUi", true);
            auto by = f.Numbers<2>("by", true, kMaxScenarioPixels, kPair);
            int frames = f.Count("frames", 1, kMaxScenarioFrames).value_or(1);
            if (!path || !by) return std::nullopt;
            // Two frames on top of the move: one after the finger goes down and one after it is
            // lifted.
            AddFrames(f, frames + 2);
            return step::DragUi{*path, {(*by)[0], (*by)[1]}, frames};
        }
        if (action == "press") {
            auto path = f.Text("press", true);
            if (!path) return std::nullopt;
            AddFrames(f, 1);
            return step::Press{*path};
        }
        if (action == "slide") {
            auto path = f.Text("slide", true);
            auto value = f.Real("value", true, -1e6, 1e6);
            if (!path || !value) return std::nullopt;
            AddFrames(f, 1);
            return step::Slide{*path, static_cast<float>(*value)};
        }
        if (action == "background" || action == "foreground" || action == "back") {
            auto on = f.Flag(action.c_str(), true);
            if (!on) return std::nullopt;
            // These actions have no opposite meaning for false, so {"back": false} is refused
            // instead of being quietly ignored.
            if (!*on) {
                f.Fault(Quoted(action) + " must be true");
                return std::nullopt;
            }
            if (action == "background") return step::Background{};
            if (action == "back") {
                // Key down and key up take a frame each. Background and foreground run no frame
                // and add nothing to the total.
                AddFrames(f, 2);
                return step::Back{};
            }
            return step::Foreground{};
        }
        if (action == "clock") {
            auto text = f.Text("clock", true);
            if (!text) return std::nullopt;
            auto t = Clock(f, *text);
            if (!t) return std::nullopt;
            return step::SetClock{*t};
        }
        if (action == "closeAd") return CloseAd(f);
        if (action == "network") {
            auto on = f.Flag("network", true);
            if (!on) return std::nullopt;
            return step::SetNetwork{*on};
        }
        // Only "expect" is left here. An action added to kActions without a branch above would
        // also land here, where Expect takes for granted that the key exists.
        return Expect(f);
    }

    std::optional<ScenarioStep> CloseAd(Fields& f) {
        const Json* v = f.Required("closeAd", "true or \"watched\"");
        if (!v) return std::nullopt;
        // Accepts the value true or the string "watched" and nothing else, false included. After
        // this test, being a string is enough to mean watched.
        if (!(v->is_boolean() && v->get<bool>()) && !(v->is_string() && v->get_ref<const std::string&>() == "watched")) {
            f.Fault("\"closeAd\" must be true or \"watched\"");
            return std::nullopt;
        }
        AddFrames(f, 1);
        return step::CloseAd{v->is_string()};
    }

    static std::optional<ScenarioStep> Touch(Fields& f) {
        auto what = f.Text("touch", true);
        if (!what) return std::nullopt;
        // Returns without asking for "x" or "y", so {"touch": "up", "x": 3} is reported as having
        // an unknown key.
        if (*what == "up") return step::TouchUp{};
        if (*what != "down") {
            f.Fault("\"touch\" must be \"down\" or \"up\"");
            return std::nullopt;
        }
        // A coordinate that is not given stays unset, and the runner then takes the middle of the
        // screen for that axis.
        step::TouchDown down;
        if (auto x = f.Real("x", false, -kMaxScenarioPixels, kMaxScenarioPixels)) down.x = static_cast<float>(*x);
        if (auto y = f.Real("y", false, -kMaxScenarioPixels, kMaxScenarioPixels)) down.y = static_cast<float>(*y);
        return down;
    }

    std::optional<ScenarioStep> Expect(Fields& step) {
        // Not null, since Step comes here only when "expect" is the action it found in this
        // object.
        const Json* e = step.Find("expect");
        if (!e->is_object()) {
            step.Fault("\"expect\" must be an object");
            return std::nullopt;
        }
        std::vector<const char*> kinds = Present(*e, kExpectations);
        if (kinds.size() > 1) {
            step.Fault("an \"expect\" checks one thing, but this one has " + Listed(kinds));
            return std::nullopt;
        }
        if (kinds.empty()) {
            std::vector<std::string> keys;
            for (auto it = e->begin(); it != e->end(); ++it) keys.push_back(Quoted(it.key()));
            std::string found = keys.empty() ? "" : (keys.size() == 1 ? " (unknown key " : " (unknown keys ") + Joined(keys) + ")";
            step.Fault("an \"expect\" needs one of " + OneOf(kExpectations) + found);
            return std::nullopt;
        }
        const std::string kind = kinds[0];
        // The inner object gets a reader of its own, so its keys are tracked apart from those of
        // the step. A key such as "is" written beside "expect" instead of inside it is therefore
        // reported as unknown by Step.
        Fields f(*e, "a " + Quoted(kind) + " expectation", faults_, step.step());
        std::optional<ScenarioStep> s = Expectation(f, kind);
        f.ReportUnknown();
        return s;
    }

    // Builds the check for one kind. As in Action, the result may be set although a fault was
    // recorded; Step then discards it.
    static std::optional<ScenarioStep> Expectation(Fields& f, const std::string& kind) {
        const char* k = kind.c_str();
        if (kind == "active") {
            auto path = f.Text(k, true);
            bool is = f.Flag("is", false).value_or(true);
            if (!path) return std::nullopt;
            return step::ExpectActive{*path, is};
        }
        if (kind == "text" || kind == "tag") {
            auto path = f.Text(k, true);
            // An empty string is allowed here, so a scenario can check that a text or tag is
            // blank.
            auto equals = f.Text("equals", true, true);
            if (!path || !equals) return std::nullopt;
            if (kind == "text") return step::ExpectText{*path, *equals};
            return step::ExpectTag{*path, *equals};
        }
        if (kind == "store") {
            auto key = f.Text(k, true);
            const Json* equals = f.Required("equals", "a number");
            if (!key || !equals) return std::nullopt;
            // The comparison value is held as int64 or as double according to how the file wrote
            // it. That choice decides whether the runner looks for a stored int or a stored float.
            step::ExpectStore s{*key, int64_t{0}, ""};
            if (equals->is_number_integer() && !equals->is_number_unsigned())
                s.equals = equals->get<int64_t>();
            else if (equals->is_number_unsigned() && equals->get<uint64_t>() <= INT64_MAX)
                s.equals = static_cast<int64_t>(equals->get<uint64_t>());
            else if (equals->is_number_float() && std::isfinite(equals->get<double>()))
                s.equals = equals->get<double>();
            else {
                f.Fault("\"equals\" of a \"store\" expectation must be a number");
                return std::nullopt;
            }
            // Keeps the number as JSON writes it for the failure message, where 5 and 5.0 stay
            // distinguishable.
            s.shown = equals->dump();
            return s;
        }
        if (kind == "sound") {
            auto path = f.Text(k, true);
            auto volume = f.Real("volume", false, 0, 1);
            auto clip = f.Text("clip", false);
            auto playing = f.Flag("playing", false);
            if (!path) return std::nullopt;
            // Looks at the keys, not at the values read above. With "volume": 2 the value is empty
            // because it was out of range and already reported, so a second message about a
            // lacking key would mislead.
            if (!f.Find("volume") && !f.Find("clip") && !f.Find("playing")) {
                f.Fault("a \"sound\" expectation needs \"volume\", \"clip\" or \"playing\"");
                return std::nullopt;
            }
            std::optional<float> v;
            if (volume) v = static_cast<float>(*volume);
            return step::ExpectSound{*path, v, clip, playing};
        }
        if (kind == "sprite") {
            auto path = f.Text(k, true);
            auto equals = f.Text("equals", true, true);
            if (!path || !equals) return std::nullopt;
            return step::ExpectSprite{*path, *equals};
        }
        if (kind == "position") {
            auto path = f.Text(k, true);
            auto near = f.Numbers<3>("near", true, 1e6, "[x, y, z]");
            auto within = f.Real("within", false, 0, 1e6);
            if (!path || !near) return std::nullopt;
            // Without "within", a distance of up to 0.5 from the given point is accepted.
            return step::ExpectPosition{*path, {(*near)[0], (*near)[1], (*near)[2]}, static_cast<float>(within.value_or(0.5))};
        }
        // The remaining kinds, "absent", "log" and "scene", each take one non-empty string.
        auto text = f.Text(k, true);
        if (!text) return std::nullopt;
        if (kind == "absent") return step::ExpectAbsent{*text};
        // Without "count" the line only has to be in the log; with it the number must match
        // exactly, so a count of 0 demands that the line was not logged.
        if (kind == "log") return step::ExpectLog{*text, f.Count("count", 0, 1000000)};
        return step::ExpectScene{*text};
    }

    std::vector<ScenarioFault>& faults_;
    // Frames of all steps counted so far, kept up by AddFrames. It grows no further once it is
    // past the limit.
    int64_t totalFrames_ = 0;
};

} // namespace

ParsedScenario ParseScenario(std::string_view text) {
    ParsedScenario result;
    // Must come before the parse, so that no deeply nested value is ever built, walked or
    // destroyed.
    if (NestedDeeperThan(text, kMaxDepth)) {
        result.faults.push_back({0, "values are nested more than " + std::to_string(kMaxDepth) + " deep"});
        return result;
    }
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::exception& e) {
        result.faults.push_back({0, std::string("malformed JSON: ") + e.what()});
        return result;
    }
    try {
        // The parser writes straight into the result, so faults found before an exception are kept
        // and the one from the handler is added after them.
        Parser(result.faults).File(doc, result.scenario);
    } catch (const Json::exception& e) {
        // Every access above is type-checked first; this is a last guard, not a path.
        result.faults.push_back({0, std::string("malformed scenario: ") + e.what()});
    }
    return result;
}

std::string FormatFault(const ScenarioFault& fault) { return "scenario: step " + std::to_string(fault.step) + ": " + fault.what; }

std::optional<std::string> ReadScenarioFile(const std::filesystem::path& file, std::string& error) {
    return rc::FileReader::ReadAll(file, kMaxScenarioBytes, error);
}

} // namespace app
