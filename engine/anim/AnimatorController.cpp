/*
 * Reads an animator description from JSON into states, parameters and transitions, and registers
 * that reading as the loader for .json resources. ControllerParser fills the controller in place
 * and in a fixed order: parameters, states, transitions, then the default state. The later
 * sections name entries of the earlier ones, and these names are turned into vector indexes
 * through FindState and FindParameter while parsing. The first fault ends the parse; Parse then
 * formats it into the error text and drops the half-filled controller, so callers get a complete
 * controller or null.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Resources.h"

namespace rc {

// Linear search by exact name; -1 when there is none. The parser refuses duplicate state names, so
// in a parsed controller the first match is the only one. The index stays valid only while the
// order of states does, because transitions and defaultState store it.
int AnimatorController::FindState(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

// Works like FindState, over the parameters; conditions store the index it returns.
int AnimatorController::FindParameter(std::string_view parameter) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter) return static_cast<int>(i);
    return -1;
}

// The words are the same ones Parameters accepts, so a type mismatch is reported in the file's own
// vocabulary. The "?" is reached only by a value outside the enum.
const char* ParameterTypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
    }
    return "?";
}

namespace {

// One use per document: it appends to the controller it was given and keeps the fault that stopped
// it. Every step returns false once the fault is set, and its caller must return at once, or a
// later fault would overwrite the first.
class ControllerParser {
public:
    explicit ControllerParser(AnimatorController& c) : c_(c) {}

    bool Parse(const Json& doc) {
        // KindIs is also false for a document that is not an object, so the key lookups below can
        // rely on having one.
        if (!KindIs(doc, "animator")) return fault.Set("/kind", "not an animator controller (\"kind\": \"animator\")");
        if (!OnlyKeys(doc, {"kind", "parameters", "states", "transitions", "default"}, "", fault)) return false;
        if (doc.contains("parameters") && !Parameters(doc["parameters"])) return false;
        // An empty list is refused because defaultState is 0 unless "default" says otherwise, and
        // that index must point at a state.
        if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty())
            return fault.Set("/states", "expected a non-empty array of states");
        // All states are read before any transition, so a transition may name states in any order.
        for (size_t i = 0; i < doc["states"].size(); ++i)
            if (!State(doc["states"][i], "/states/" + std::to_string(i))) return false;
        if (doc.contains("transitions")) {
            const Json& ts = doc["transitions"];
            if (!ts.is_array()) return fault.Set("/transitions", "expected an array of transitions");
            for (size_t i = 0; i < ts.size(); ++i)
                if (!Transition(ts[i], "/transitions/" + std::to_string(i))) return false;
        }
        if (doc.contains("default")) {
            if (!doc["default"].is_string()) return fault.Set("/default", "expected a state name");
            // FindState's -1 overwrites the default here, which is harmless only because the next
            // line then fails the whole parse.
            c_.defaultState = c_.FindState(doc["default"].get<std::string>());
            if (c_.defaultState < 0) return fault.Set("/default", "no state '" + doc["default"].get<std::string>() + "'");
        }
        return true;
    }

    ContentFault fault;

private:
    // Accepts a parameter as a bare type ("step": "int") or as an object with "type" and an
    // optional "default". Both forms end in the same type check, with `type` pointing at the value
    // to test.
    bool Parameters(const Json& ps) {
        if (!ps.is_object()) return fault.Set("/parameters", "expected an object of parameter types by name");
        for (auto it = ps.begin(); it != ps.end(); ++it) {
            std::string path = "/parameters" + PointerStep(it.key());
            AnimatorParameter p;
            p.name = it.key();
            const Json* type = &it.value();
            if (it.value().is_object()) {
                if (!OnlyKeys(it.value(), {"type", "default"}, path, fault)) return false;
                if (!it.value().contains("type")) return fault.Set(path + "/type", "missing");
                type = &it.value()["type"];
                // Extends the path so that a wrong type is reported where it stands, for example
                // /parameters/shown/type in the object form but /parameters/shown in the short
                // one.
                path += "/type";
            }
            std::string t = type->is_string() ? type->get<std::string>() : "";
            if (t == "bool")
                p.type = AnimatorParameterType::Bool;
            else if (t == "trigger")
                p.type = AnimatorParameterType::Trigger;
            else if (t == "float")
                p.type = AnimatorParameterType::Float;
            else if (t == "int")
                p.type = AnimatorParameterType::Int;
            else
                return fault.Set(path, "expected \"bool\", \"trigger\", \"float\" or \"int\"");
            // The default is read only after the type is known, since the type decides which JSON
            // values are allowed. The path is built afresh because `path` may already end in
            // "/type".
            if (it.value().is_object() && it.value().contains("default") && !Default(it.value()["default"], p, "/parameters" + PointerStep(it.key()) + "/default"))
                return false;
            c_.parameters.push_back(std::move(p));
        }
        return true;
    }

    // Stores every kind of default in the one float field: true becomes 1, false 0, and an int its
    // float value. An int must be written as a JSON integer, so 2.0 is refused for it but accepted
    // for a float.
    bool Default(const Json& v, AnimatorParameter& p, const std::string& path) {
        switch (p.type) {
            case AnimatorParameterType::Bool:
            case AnimatorParameterType::Trigger:
                if (!v.is_boolean()) return fault.Set(path, "expected true or false");
                p.defaultFloat = v.get<bool>() ? 1.f : 0.f;
                return true;
            case AnimatorParameterType::Float:
                if (!FiniteFloat(v, p.defaultFloat)) return fault.Set(path, "expected a number");
                return true;
            case AnimatorParameterType::Int:
                if (!v.is_number_integer()) return fault.Set(path, "expected an integer");
                p.defaultFloat = static_cast<float>(v.get<int64_t>());
                return true;
        }
        return true;
    }

    // Builds the state in a local and appends it only once everything in it is valid. The
    // duplicate check therefore compares it with the earlier states and never with itself.
    bool State(const Json& j, const std::string& path) {
        if (!j.is_object()) return fault.Set(path, "expected a state object");
        if (!OnlyKeys(j, {"name", "clip", "loop", "speed", "events"}, path, fault)) return false;
        AnimatorState s;
        if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
            return fault.Set(path + "/name", "expected a state name");
        s.name = j["name"].get<std::string>();
        // A state of this name could not be told apart from the wildcard that StateRef accepts in
        // "from".
        if (s.name == "Any") return fault.Set(path + "/name", "'Any' names every state in transitions; pick another name");
        if (c_.FindState(s.name) >= 0) return fault.Set(path + "/name", "duplicate state '" + s.name + "'");
        if (j.contains("clip")) {
            // The clip has to be read before the events, whose times are checked against its
            // duration.
            auto clip = AnimationClip::FromJson(j["clip"], path + "/clip", fault);
            if (!clip) return false;
            s.clip = std::move(*clip);
        }
        // Absent keys leave the struct's defaults in place: no looping and a speed of 1.
        if (!ReadBool(j, "loop", s.loop, path, fault) || !ReadNumber(j, "speed", s.speed, path, fault)) return false;
        if (s.speed < 0) return fault.Set(path + "/speed", "expected 0 or more");
        if (j.contains("events") && !Events(j["events"], s, path + "/events")) return false;
        c_.states.push_back(std::move(s));
        return true;
    }

    bool Events(const Json& es, AnimatorState& s, const std::string& path) {
        if (!es.is_array()) return fault.Set(path, "expected an array of events");
        for (size_t i = 0; i < es.size(); ++i) {
            std::string p = path + "/" + std::to_string(i);
            const Json& e = es[i];
            if (!e.is_object()) return fault.Set(p, "expected {\"time\": seconds, \"operation\": name}");
            if (!OnlyKeys(e, {"time", "operation"}, p, fault)) return false;
            AnimationEvent ev;
            if (!e.contains("time")) return fault.Set(p + "/time", "missing");
            if (!ReadNumber(e, "time", ev.time, p, fault)) return false;
            // Both ends are allowed: with a clip of 1.5 s an event at 1.5 passes, while one at 1.6
            // is reported as outside "0 to 1.5 s".
            if (ev.time < 0 || ev.time > s.clip.duration)
                return fault.Set(p + "/time", "outside the clip (0 to " + Seconds(s.clip.duration) + " s)");
            if (!e.contains("operation") || !e["operation"].is_string() || e["operation"].get<std::string>().empty())
                return fault.Set(p + "/operation", "expected an operation name");
            ev.operation = e["operation"].get<std::string>();
            s.events.push_back(std::move(ev));
        }
        // Files may list events in any order, but AnimatorState promises time order. The stable
        // sort keeps events with equal times in file order. Sorting after the loop also keeps the
        // indexes in fault paths equal to those in the file.
        std::stable_sort(s.events.begin(), s.events.end(), [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        return true;
    }

    // Shortens the six decimals of std::to_string for messages: 1.5 goes from "1.500000" to "1.5",
    // and 10 from "10.000000" through "10." to "10". The decimal point stops the stripping, so
    // zeros of the whole part survive.
    static std::string Seconds(float s) {
        std::string out = std::to_string(s);
        out.erase(out.find_last_not_of('0') + 1);
        if (!out.empty() && out.back() == '.') out.pop_back();
        return out;
    }

    // Resolves a state name to its index. Only "from" passes allowAny; "to": "Any" falls through
    // to the lookup and fails as an unknown state.
    bool StateRef(const Json& j, const char* key, bool allowAny, int& out, const std::string& path) {
        if (!j.contains(key) || !j[key].is_string()) return fault.Set(path + "/" + key, "expected a state name");
        std::string name = j[key].get<std::string>();
        // Handled before the lookup because kAnyState is -1, the same value FindState returns for
        // a missing name.
        if (allowAny && name == "Any") {
            out = AnimatorTransition::kAnyState;
            return true;
        }
        out = c_.FindState(name);
        if (out < 0) return fault.Set(path + "/" + key, "no state '" + name + "'");
        return true;
    }

    // The caller must have checked that the key exists, since indexing a const JSON object with a
    // missing key is undefined. The type has to match exactly: an int parameter named under
    // "float" is a fault.
    bool ParameterRef(const Json& j, const char* key, AnimatorParameterType type, int& out, const std::string& path) {
        if (!j[key].is_string()) return fault.Set(path + "/" + key, "expected a parameter name");
        std::string name = j[key].get<std::string>();
        out = c_.FindParameter(name);
        if (out < 0) return fault.Set(path + "/" + key, "no parameter '" + name + "'");
        if (c_.parameters[out].type != type)
            return fault.Set(path + "/" + key, "parameter '" + name + "' is a " + ParameterTypeName(c_.parameters[out].type) + ", not a " + ParameterTypeName(type));
        return true;
    }

    // Collects up to three kinds of requirement on one transition: a trigger, comparisons of a
    // single bool, float or int parameter, and an exit time. For example, "trigger" with "int" and
    // "less" gives two conditions that must both hold.
    bool Transition(const Json& j, const std::string& path) {
        if (!j.is_object()) return fault.Set(path, "expected a transition object");
        if (!OnlyKeys(j, {"from", "to", "trigger", "bool", "float", "int", "equals", "greater", "less", "exitTime"}, path, fault)) return false;
        AnimatorTransition t;
        if (!StateRef(j, "from", true, t.from, path) || !StateRef(j, "to", false, t.to, path)) return false;
        if (j.contains("trigger")) {
            AnimatorCondition c{ConditionKind::Trigger};
            if (!ParameterRef(j, "trigger", AnimatorParameterType::Trigger, c.parameter, path)) return false;
            t.conditions.push_back(c);
        }
        // Counts which of the three keys are present. "equals", "greater" and "less" do not say
        // which parameter they belong to, so two valued parameters would be ambiguous; a trigger
        // takes no comparison and is not counted.
        int valued = int(j.contains("bool")) + int(j.contains("float")) + int(j.contains("int"));
        if (valued > 1) return fault.Set(path, "one of bool, float or int per transition");
        if (j.contains("bool") && !BoolCondition(j, t, path)) return false;
        if ((j.contains("float") || j.contains("int")) && !NumberCondition(j, t, path)) return false;
        if (!valued)
            for (const char* k : {"equals", "greater", "less"})
                if (j.contains(k)) return fault.Set(path + "/" + k, "compares nothing: add a bool, float or int parameter");
        if (j.contains("exitTime")) {
            const Json& e = j["exitTime"];
            if (e.is_boolean()) {
                // True keeps the default exitTime of 1, the end of the clip; false is the same as
                // leaving the key out, so it does not satisfy the check for a condition below.
                t.hasExitTime = e.get<bool>();
            } else if (FiniteFloat(e, t.exitTime) && t.exitTime >= 0) {
                t.hasExitTime = true;
            } else {
                return fault.Set(path + "/exitTime", "expected true, false or a normalized time (0 or more)");
            }
        }
        // With nothing to wait for, a transition would hold at all times, because "all conditions
        // hold" is true of an empty list.
        if (t.conditions.empty() && !t.hasExitTime)
            return fault.Set(path, "a transition needs a condition: trigger, bool, float, int or exitTime");
        // Appending keeps file order, which is the priority among transitions.
        c_.transitions.push_back(std::move(t));
        return true;
    }

    // Without "equals" the threshold is 1, so naming the bool alone means that it must be true.
    bool BoolCondition(const Json& j, AnimatorTransition& t, const std::string& path) {
        AnimatorCondition c{ConditionKind::BoolEquals};
        if (!ParameterRef(j, "bool", AnimatorParameterType::Bool, c.parameter, path)) return false;
        bool equals = true;
        if (!ReadBool(j, "equals", equals, path, fault)) return false;
        for (const char* k : {"greater", "less"})
            if (j.contains(k)) return fault.Set(path + "/" + k, "a bool compares with \"equals\"");
        c.threshold = equals ? 1.f : 0.f;
        t.conditions.push_back(c);
        return true;
    }

    // Adds one condition for each comparison present, so "greater": 1 with "less": 4 on an int
    // yields IntGreater 1 and IntLess 4, which together form a range.
    bool NumberCondition(const Json& j, AnimatorTransition& t, const std::string& path) {
        bool isInt = j.contains("int");
        const char* key = isInt ? "int" : "float";
        AnimatorCondition base{};
        if (!ParameterRef(j, key, isInt ? AnimatorParameterType::Int : AnimatorParameterType::Float, base.parameter, path)) return false;
        // A trigger condition may already be in the list, so the check at the end compares sizes
        // instead of testing for empty.
        size_t before = t.conditions.size();
        struct Op {
            const char* key;
            ConditionKind intKind, floatKind;
        };
        // There is no float kind for equality. The first entry repeats IntEquals only to fill the
        // field, and a float with "equals" is refused before the kind is read.
        for (Op op : {Op{"equals", ConditionKind::IntEquals, ConditionKind::IntEquals}, Op{"greater", ConditionKind::IntGreater, ConditionKind::FloatGreater},
                      Op{"less", ConditionKind::IntLess, ConditionKind::FloatLess}}) {
            if (!j.contains(op.key)) continue;
            const Json& v = j[op.key];
            if (!isInt && std::string_view(op.key) == "equals") return fault.Set(path + "/equals", "a float compares with \"greater\" or \"less\"");
            AnimatorCondition c = base;
            // FiniteFloat both checks the number and writes the threshold; for an int, the integer
            // test comes first and turns away values such as 2.5.
            if ((isInt && !v.is_number_integer()) || !FiniteFloat(v, c.threshold))
                return fault.Set(path + "/" + op.key, isInt ? "expected an integer" : "expected a number");
            c.kind = isInt ? op.intKind : op.floatKind;
            t.conditions.push_back(c);
        }
        if (t.conditions.size() == before) return fault.Set(path + "/" + key, isInt ? "add \"equals\", \"greater\" or \"less\"" : "add \"greater\" or \"less\"");
        return true;
    }

    // Owned by Parse, which keeps it alive for as long as the parser exists.
    AnimatorController& c_;
};

std::shared_ptr<AnimatorController> Parse(const Json& doc, const std::string& file, std::string& error) {
    auto c = std::make_shared<AnimatorController>();
    c->name = file;
    ControllerParser parser(*c);
    if (!parser.Parse(doc)) {
        error = file + ": " + (parser.fault.path.empty() ? "/" : parser.fault.path) + ": " + parser.fault.what;
        return nullptr;
    }
    return c;
}

} // namespace

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const Json& doc, const std::string& file, std::string& error) {
    return Parse(doc, file, error);
}

// The root is captured by value because the loader outlives this call.
void AnimatorController::RegisterLoader(Resources& resources) {
    std::filesystem::path root = resources.resourcesDir();
    resources.RegisterLoader<AnimatorController>(
        {".json"}, [root](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<const AnimatorController> {
            auto doc = Resources::ReadJson(file, error);
            if (!doc) return nullptr;
            auto c = Parse(*doc, file.string(), error);
            // Faults have by now been reported with the full file path; a loaded controller is
            // named relative to the root without its extension, with forward slashes on every
            // platform: ui/Show.json under the root becomes "ui/Show".
            if (c) c->name = std::filesystem::relative(file, root).replace_extension().generic_string();
            return c;
        });
}

} // namespace rc
