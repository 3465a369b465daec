/*
 * Builds a TimelineAsset from a JSON document, or an error line that names the faulty spot. The
 * tracks are read first, the duration is taken from them or from the document, and a second pass
 * settles what depends on that duration. FromJson and the resource loader share the same Parse
 * function; the loader then replaces the asset's name with its resource path.
 */
#include "engine/anim/TimelineAsset.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Resources.h"

namespace rc {

namespace {

// Writes straight into the asset it is given and stops at the first fault. After a failure the
// asset may be half filled, so the caller drops it and reads only fault.
class TimelineParser {
public:
    explicit TimelineParser(TimelineAsset& t) : t_(t) {}

    bool Parse(const Json& doc) {
        if (!KindIs(doc, "timeline")) return fault.Set("/kind", "not a timeline (\"kind\": \"timeline\")");
        if (!OnlyKeys(doc, {"kind", "duration", "tracks"}, "", fault)) return false;
        if (!doc.contains("tracks") || !doc["tracks"].is_array()) return fault.Set("/tracks", "expected an array of tracks");
        const Json& tracks = doc["tracks"];
        for (size_t i = 0; i < tracks.size(); ++i)
            if (!Track(tracks[i], "/tracks/" + std::to_string(i))) return false;
        double last = 0;
        // An activation without an end still has end 0 here, so its start counts instead. Such a
        // track starting at 2 and a signal at 3 give a duration of 3.
        for (const auto& tr : t_.tracks) last = std::max(last, tr.type == TimelineTrackType::Signal ? tr.time : std::max(tr.start, tr.end));
        t_.duration = last;
        if (doc.contains("duration")) {
            if (!ReadNumber(doc, "duration", t_.duration, "", fault)) return false;
            if (t_.duration < 0) return fault.Set("/duration", "expected 0 or more seconds");
        }
        for (size_t i = 0; i < t_.tracks.size(); ++i) {
            TimelineTrack& tr = t_.tracks[i];
            // Open activations last to the end of the timeline: start 1 with duration 3 gives end
            // 3. If start lies beyond the duration, end becomes start, so it never comes before
            // it.
            if (tr.type == TimelineTrackType::Activation && openEnded_[i]) tr.end = std::max(t_.duration, tr.start);
            // ForEachPassedMark expects marks within the length, and a clock that does not loop
            // halts there, so a later signal would not be reached. Activation and animation tracks
            // may run past the duration.
            if (tr.type == TimelineTrackType::Signal && tr.time > t_.duration)
                return fault.Set("/tracks/" + std::to_string(i) + "/time", "after the end of the timeline");
        }
        return true;
    }

    ContentFault fault;

private:
    bool Target(const Json& j, TimelineTrack& tr, const std::string& path) {
        // Without the key the path stays empty, which the director takes as its own object.
        if (!j.contains("target")) return true;
        if (!j["target"].is_string()) return fault.Set(path + "/target", "expected an object path");
        tr.target = j["target"].get<std::string>();
        return true;
    }

    // The type is settled first because each type allows different keys. The track is built in a
    // local and added only once it has passed its checks.
    bool Track(const Json& j, const std::string& path) {
        if (!j.is_object()) return fault.Set(path, "expected a track object");
        // A missing type or one that is not a string becomes empty and ends in the last branch
        // with the same error as an unknown name.
        std::string type = j.contains("type") && j["type"].is_string() ? j["type"].get<std::string>() : "";
        TimelineTrack tr;
        bool openEnded = false;
        if (type == "activation") {
            tr.type = TimelineTrackType::Activation;
            if (!OnlyKeys(j, {"type", "target", "start", "end", "after"}, path, fault) || !Target(j, tr, path)) return false;
            if (!ReadNumber(j, "start", tr.start, path, fault) || !ReadNumber(j, "end", tr.end, path, fault)) return false;
            if (tr.start < 0) return fault.Set(path + "/start", "expected 0 or more seconds");
            // Noted by the presence of the key, since the real end is known only after all tracks
            // are read and the duration is set.
            openEnded = !j.contains("end");
            if (!openEnded && tr.end <= tr.start) return fault.Set(path + "/end", "must be after start");
            if (j.contains("after") && !After(j["after"], tr, path + "/after")) return false;
        } else if (type == "signal") {
            tr.type = TimelineTrackType::Signal;
            if (!OnlyKeys(j, {"type", "target", "time", "operation"}, path, fault) || !Target(j, tr, path)) return false;
            if (!j.contains("time")) return fault.Set(path + "/time", "missing");
            if (!ReadNumber(j, "time", tr.time, path, fault)) return false;
            if (tr.time < 0) return fault.Set(path + "/time", "expected 0 or more seconds");
            if (!j.contains("operation") || !j["operation"].is_string() || j["operation"].get<std::string>().empty())
                return fault.Set(path + "/operation", "expected an operation name");
            tr.operation = j["operation"].get<std::string>();
        } else if (type == "animation") {
            tr.type = TimelineTrackType::Animation;
            if (!OnlyKeys(j, {"type", "target", "start", "end", "clip", "loop"}, path, fault) || !Target(j, tr, path)) return false;
            if (!j.contains("clip")) return fault.Set(path + "/clip", "missing");
            auto clip = AnimationClip::FromJson(j["clip"], path + "/clip", fault);
            if (!clip) return false;
            tr.clip = std::move(*clip);
            if (!ReadNumber(j, "start", tr.start, path, fault) || !ReadBool(j, "loop", tr.loop, path, fault)) return false;
            if (tr.start < 0) return fault.Set(path + "/start", "expected 0 or more seconds");
            // The default, which an "end" key replaces: start 0.5 with a 2 second clip gives 2.5.
            tr.end = tr.start + tr.clip.duration;
            if (!ReadNumber(j, "end", tr.end, path, fault)) return false;
            // Unlike activation, an end equal to start is allowed; a clip of duration 0 gives just
            // that.
            if (tr.end < tr.start) return fault.Set(path + "/end", "must not be before start");
        } else {
            return fault.Set(path + "/type", "expected \"activation\", \"signal\" or \"animation\"");
        }
        t_.tracks.push_back(std::move(tr));
        // Pushed together with the track, because Parse reads both lists with the same index.
        openEnded_.push_back(openEnded);
        return true;
    }

    bool After(const Json& v, TimelineTrack& tr, const std::string& path) {
        // A value that is not a string becomes empty and is refused like an unknown word.
        std::string s = v.is_string() ? v.get<std::string>() : "";
        if (s == "leave")
            tr.after = PostPlayback::LeaveAsIs;
        else if (s == "revert")
            tr.after = PostPlayback::Revert;
        else if (s == "active")
            tr.after = PostPlayback::Active;
        else if (s == "inactive")
            tr.after = PostPlayback::Inactive;
        else
            return fault.Set(path, "expected \"leave\", \"revert\", \"active\" or \"inactive\"");
        return true;
    }

    TimelineAsset& t_;
    std::vector<bool> openEnded_;
};

std::shared_ptr<TimelineAsset> Parse(const Json& doc, const std::string& file, std::string& error) {
    auto t = std::make_shared<TimelineAsset>();
    t->name = file;
    TimelineParser parser(*t);
    if (!parser.Parse(doc)) {
        // A fault with an empty path concerns the document as a whole and is shown as "/".
        error = file + ": " + (parser.fault.path.empty() ? "/" : parser.fault.path) + ": " + parser.fault.what;
        return nullptr;
    }
    return t;
}

} // namespace

std::shared_ptr<const TimelineAsset> TimelineAsset::FromJson(const Json& doc, const std::string& file, std::string& error) {
    return Parse(doc, file, error);
}

void TimelineAsset::RegisterLoader(Resources& resources) {
    std::filesystem::path root = resources.resourcesDir();
    // The root is captured by value because the loader runs after this function has returned.
    resources.RegisterLoader<TimelineAsset>({".json"}, [root](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<const TimelineAsset> {
        auto doc = Resources::ReadJson(file, error);
        if (!doc) return nullptr;
        auto t = Parse(*doc, file.string(), error);
        // The name is relative to the root, without extension and with forward slashes:
        // cut/intro.json under the root becomes "cut/intro".
        if (t) t->name = std::filesystem::relative(file, root).replace_extension().generic_string();
        return t;
    });
}

} // namespace rc
