#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace rc {

class Resources;

enum class TimelineTrackType { Activation, Signal, Animation };

// What an activation track leaves its target as when the director stops.
enum class PostPlayback { LeaveAsIs, Revert, Active, Inactive };

struct TimelineTrack {
    TimelineTrackType type = TimelineTrackType::Activation;
    // Object path from the director's object ("Barrel/Flash"); empty: the director's object;
    // starting with "/": from the scene root ("/Canvas/Banner").
    std::string target;
    double start = 0;  // activation: shown from; animation: clip starts
    double end = 0;    // activation: hidden from; animation: clip holds its last pose after
    PostPlayback after = PostPlayback::LeaveAsIs;  // activation
    double time = 0;         // signal
    std::string operation;   // signal: sent to the target with SendMessage
    AnimationClip clip;      // animation
    bool loop = false;       // animation: repeat the clip between start and end
};

// An authored sequence for a PlayableDirector.
// Content:
//   {"kind": "timeline", "duration": 3,
//    "tracks": [{"type": "activation", "target": "Flash", "start": 0, "end": 1.5, "after": "inactive"},
//               {"type": "signal", "time": 2, "operation": "Fire", "target": ""},
//               {"type": "animation", "target": "Barrel", "start": 0.5, "clip": {...}, "loop": false}]}
// An activation target is shown while any of its tracks covers the time (start inclusive, end
// exclusive) and hidden otherwise. "after": "leave" (the default), "revert" (as it was when the
// play began), "active" or "inactive". An animation track without "end" lasts as long as its
// clip. Without "duration" the timeline lasts until its last track ends.
struct TimelineAsset {
    std::string name;  // resource path, for error lines
    double duration = 0;
    std::vector<TimelineTrack> tracks;

    // Null with error "<file>: <JSON path>: <what>" when the document is not a valid timeline.
    static std::shared_ptr<const TimelineAsset> FromJson(const Json& doc, const std::string& file, std::string& error);
    static void RegisterLoader(Resources& resources);
};

} // namespace rc
