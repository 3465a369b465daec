#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace rc {

class Resources;

enum class AnimatorParameterType { Bool, Trigger, Float, Int };
const char* ParameterTypeName(AnimatorParameterType type);  // "bool", "trigger", "float", "int"

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;  // also holds a bool's (0 or 1) and an int's default
};

struct AnimationEvent {
    float time = 0;          // seconds into the state's clip
    std::string operation;   // sent to the animator's object with SendMessage
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;  // may have no curves: a state that only waits or holds
    bool loop = false;
    float speed = 1;
    std::vector<AnimationEvent> events;  // in time order
};

enum class ConditionKind { Trigger, BoolEquals, FloatGreater, FloatLess, IntEquals, IntGreater, IntLess };

struct AnimatorCondition {
    ConditionKind kind = ConditionKind::Trigger;
    int parameter = 0;  // index into parameters
    float threshold = 0;  // the bool (0 or 1), float or int compared with
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // state index, or any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1;  // normalized time of the state that must have passed
};

// An animator's states, parameters and transitions: a resource shared by every animator using it.
// Content:
//   {"kind": "animator",
//    "parameters": {"checkOut": "bool", "Play": "trigger", "speed": "float", "step": "int",
//                   "shown": {"type": "bool", "default": true}},
//    "states": [{"name": "Idle", "clip": {...}, "loop": true, "speed": 1,
//                "events": [{"time": 1.0, "operation": "DisablCheckPoint"}]}],
//    "transitions": [{"from": "Any", "to": "Show", "trigger": "Play"},
//                    {"from": "Show", "to": "Idle", "bool": "checkOut", "equals": true},
//                    {"from": "Idle", "to": "Run", "float": "speed", "greater": 0.5},
//                    {"from": "Run", "to": "Idle", "int": "step", "less": 1},
//                    {"from": "Show", "to": "Idle", "exitTime": true}],
//    "default": "Idle"}
// A transition holds when all its conditions do; "exitTime": true waits for the state's clip to
// end once (a number: that normalized time, 1 = the end). "bool" without "equals" means true.
// "default" may be left out: the first state.
struct AnimatorController {
    std::string name;  // resource path, for error lines
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // in file order: the first that holds wins
    int defaultState = 0;

    int FindState(std::string_view state) const;
    int FindParameter(std::string_view parameter) const;

    // Null with error "<file>: <JSON path>: <what>" when the document is not a valid controller.
    static std::shared_ptr<const AnimatorController> FromJson(const Json& doc, const std::string& file, std::string& error);
    static void RegisterLoader(Resources& resources);
};

} // namespace rc
