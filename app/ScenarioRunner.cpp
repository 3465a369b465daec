#include "app/ScenarioRunner.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Clock.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Ui.h"

namespace app {

namespace {

using rc::Json;

constexpr double kFrame = 1.0 / 60;

struct StepError {
    std::string what;
};

class Scenario {
public:
    Scenario(const RunOptions& options, rc::Log& log) : options_(options), log_(log) {}

    int Run() {
        std::string error;
        auto doc = rc::Resources::ReadJson(options_.scenario, error);
        if (!doc) return Fail(0, error);
        if (!doc->is_object() || !doc->contains("steps") || !(*doc)["steps"].is_array())
            return Fail(0, "the file needs a \"steps\" array");
        RunOptions o = options_;
        o.headless = true;
        if (doc->contains("seed")) {
            if (!(*doc)["seed"].is_number_unsigned()) return Fail(0, "\"seed\" must be a whole number");
            o.seed = (*doc)["seed"].get<uint64_t>();
        }
        if (doc->contains("scene")) {
            if (!(*doc)["scene"].is_string()) return Fail(0, "\"scene\" must be a scene name");
            o.scene = (*doc)["scene"].get<std::string>();
        } else if (o.scene == RunOptions{}.scene) {
            o.scene = "Level1";
        }
        engine_ = CreateGame(o, log_);
        if (doc->contains("clock")) {
            if (auto e = SetClock((*doc)["clock"])) return Fail(0, *e);
        }
        if (doc->contains("store")) {
            if (auto e = SeedStore((*doc)["store"])) return Fail(0, *e);
        }
        if (!engine_->scenes().LoadNow(o.scene)) return Fail(0, "scene '" + o.scene + "' could not be loaded");

        const Json& steps = (*doc)["steps"];
        for (size_t i = 0; i < steps.size(); ++i) {
            if (engine_->quitRequested()) break;
            if (auto e = Step(steps[i])) return Fail(static_cast<int>(i + 1), *e);
        }
        return Finish(engine_->exitCode());
    }

private:
    int Fail(int step, const std::string& what) {
        std::printf("scenario: step %d: %s\n", step, what.c_str());
        std::fflush(stdout);
        Finish(1);
        return 1;
    }

    int Finish(int code) {
        if (!engine_) return code;
        engine_->Shutdown();
        if (options_.dumpStore) DumpStore(*engine_);
        engine_.reset();
        return code;
    }

    void Frames(int n) {
        for (int i = 0; i < n && !engine_->quitRequested(); ++i) engine_->Frame(kFrame);
    }

    std::optional<std::string> SetClock(const Json& v) {
        auto* clock = dynamic_cast<rc::ManualClock*>(engine_->Service<rc::Clock>());
        if (!v.is_string()) return "\"clock\" must be a date and time such as 2026-12-23T21:30:00";
        auto t = rc::LocalDateTime::Parse(v.get<std::string>());
        if (!t) return "\"clock\" must be a date and time such as 2026-12-23T21:30:00";
        if (clock) clock->Set(*t);
        return std::nullopt;
    }

    std::optional<std::string> SeedStore(const Json& v) {
        auto* store = engine_->Service<rc::KeyValueStore>();
        if (!v.is_object()) return "\"store\" must be an object of keys and numbers";
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it.value().is_number_integer())
                store->SetInt(it.key(), static_cast<int32_t>(it.value().get<int64_t>()));
            else if (it.value().is_number_float())
                store->SetFloat(it.key(), it.value().get<float>());
            else
                return "store value of '" + it.key() + "' must be a number";
        }
        return std::nullopt;
    }

    static std::optional<int> Count(const Json& step, const char* key) {
        if (!step.contains(key)) return std::nullopt;
        const Json& v = step[key];
        if (!v.is_number() || v.get<double>() < 0) return -1;
        return static_cast<int>(v.get<double>());
    }

    static int FramesFor(double seconds) { return static_cast<int>(std::lround(seconds * 60)); }

    rc::Input* input() { return engine_->Service<rc::Input>(); }

    std::optional<std::string> Step(const Json& step) {
        if (!step.is_object()) return "a step must be an object";
        // Steps that carry a "frames" count of their own come before the plain frames step.
        if (step.contains("drag")) return Drag(step);
        if (step.contains("dragUi")) return DragUi(step);
        if (step.contains("frames")) {
            int n = *Count(step, "frames");
            if (n < 0) return "\"frames\" must be a count";
            Frames(n);
            return std::nullopt;
        }
        if (step.contains("seconds") || step.contains("realSeconds")) {
            bool real = step.contains("realSeconds");
            const Json& v = step[real ? "realSeconds" : "seconds"];
            if (!v.is_number() || v.get<double>() < 0) return "seconds must be a non-negative number";
            double s = v.get<double>();
            Frames(FramesFor(s));
            if (real) AdvanceClock(s);
            return std::nullopt;
        }
        if (step.contains("touch")) return Touch(step);
        if (step.contains("background")) {
            engine_->SetApplicationFocus(false);
            engine_->SetApplicationPaused(true);
            return std::nullopt;
        }
        if (step.contains("foreground")) {
            engine_->SetApplicationPaused(false);
            engine_->SetApplicationFocus(true);
            return std::nullopt;
        }
        if (step.contains("clock")) return SetClock(step["clock"]);
        if (step.contains("network")) return std::nullopt;  // reachability arrives with the ad layer
        if (step.contains("press")) return Press(step["press"]);
        if (step.contains("slide")) return Slide(step);
        if (step.contains("expect")) return Expect(step["expect"]);
        return "unknown step " + step.dump();
    }

    void AdvanceClock(double seconds) {
        auto* clock = dynamic_cast<rc::ManualClock*>(engine_->Service<rc::Clock>());
        if (!clock) return;
        int64_t unix = clock->UnixSeconds() + static_cast<int64_t>(std::llround(seconds));
        clock->Set(rc::LocalDateTime::FromUnixSeconds(unix));
    }

    std::optional<std::string> Touch(const Json& step) {
        rc::Input* in = input();
        if (!in) return "no input in this build";
        std::string what = step["touch"].is_string() ? step["touch"].get<std::string>() : "";
        if (what == "down") {
            rc::Vec2 at(step.value("x", in->screenSize.x / 2), step.value("y", in->screenSize.y / 2));
            pointer_ = at;
            in->PointerDown(0, at);
            touching_ = true;
        } else if (what == "up") {
            in->PointerUp(0);
            touching_ = false;
        } else {
            return "\"touch\" must be \"down\" or \"up\"";
        }
        return std::nullopt;
    }

    std::optional<std::string> Drag(const Json& step) {
        rc::Input* in = input();
        if (!in) return "no input in this build";
        const Json& d = step["drag"];
        if (!d.is_array() || d.size() != 2 || !d[0].is_number() || !d[1].is_number()) return "\"drag\" must be [dx, dy] in pixels";
        int frames = step.contains("frames") ? *Count(step, "frames") : 1;
        if (frames <= 0) return "\"frames\" of a drag must be at least 1";
        bool implicit = !touching_;
        if (implicit) {
            pointer_ = in->screenSize / 2.f;
            in->PointerDown(0, pointer_);
            engine_->Frame(kFrame);
        }
        rc::Vec2 total(d[0].get<float>(), d[1].get<float>());
        rc::Vec2 start = pointer_;
        for (int i = 1; i <= frames; ++i) {
            // Positions from the start point, so the total is exact whatever the rounding per frame.
            pointer_ = start + total * (static_cast<float>(i) / frames);
            in->PointerMove(0, pointer_);
            engine_->Frame(kFrame);
        }
        if (implicit) in->PointerUp(0);
        return std::nullopt;
    }

    // A press clicks the control as a tap would, then runs one frame so its effects are seen.
    std::optional<std::string> Press(const Json& v) {
        if (!v.is_string()) return "\"press\" must be an object path";
        std::string path = v.get<std::string>();
        rc::GameObject* go = engine_->FindPath(path);
        if (!go) return "no control at '" + path + "'";
        auto* ui = engine_->Service<rc::UiSystem>();
        if (!go->activeInHierarchy() || !ui || !ui->Press(*go)) return "the control '" + path + "' is inactive or cannot be pressed";
        engine_->Frame(kFrame);
        return std::nullopt;
    }

    // A finger put down on the middle of a UI object and moved by "by" pixels over "frames".
    std::optional<std::string> DragUi(const Json& step) {
        std::string path = step["dragUi"].get<std::string>();
        rc::GameObject* go = engine_->FindPath(path);
        auto* ui = engine_->Service<rc::UiSystem>();
        rc::Input* in = input();
        if (!go || !go->activeInHierarchy() || !ui || !in) return "no active UI object at '" + path + "'";
        auto rect = ui->ScreenRect(*go);
        if (!rect) return "'" + path + "' is not laid out";
        const Json& by = step["by"];
        if (!by.is_array() || by.size() != 2) return "\"by\" must be [dx, dy] in pixels";
        int frames = step.contains("frames") ? *Count(step, "frames") : 1;
        if (frames <= 0) return "\"frames\" of a drag must be at least 1";
        rc::Vec2 start(rect->x + rect->width / 2, rect->y + rect->height / 2);
        rc::Vec2 total(by[0].get<float>(), by[1].get<float>());
        in->PointerDown(0, start);
        engine_->Frame(kFrame);
        for (int i = 1; i <= frames; ++i) {
            in->PointerMove(0, start + total * (static_cast<float>(i) / frames));
            engine_->Frame(kFrame);
        }
        in->PointerUp(0);
        engine_->Frame(kFrame);
        return std::nullopt;
    }

    std::optional<std::string> Slide(const Json& step) {
        std::string path = step["slide"].get<std::string>();
        rc::GameObject* go = engine_->FindPath(path);
        if (!go) return "no slider at '" + path + "'";
        if (!step.contains("value") || !step["value"].is_number()) return "\"slide\" needs a number \"value\"";
        auto* ui = engine_->Service<rc::UiSystem>();
        if (!go->activeInHierarchy() || !ui || !ui->Slide(*go, step["value"].get<float>())) return "the slider '" + path + "' is inactive or cannot slide";
        engine_->Frame(kFrame);
        return std::nullopt;
    }

    std::optional<std::string> Expect(const Json& e) {
        if (!e.is_object()) return "\"expect\" must be an object";
        if (e.contains("active")) {
            std::string path = e["active"].get<std::string>();
            bool want = e.value("is", true);
            rc::GameObject* go = engine_->FindPath(path);
            bool is = go && go->activeInHierarchy();
            if (is != want) return "expected '" + path + "' to be " + (want ? "active" : "inactive") + (go ? "" : " (no such object)");
            return std::nullopt;
        }
        if (e.contains("text")) {
            std::string path = e["text"].get<std::string>();
            rc::GameObject* go = engine_->FindPath(path);
            rc::Text* text = go ? go->GetComponent<rc::Text>() : nullptr;
            if (!text) return "no text at '" + path + "'";
            std::string want = e["equals"].get<std::string>();
            if (text->text != want) return "expected '" + path + "' to read '" + want + "', saw '" + text->text + "'";
            return std::nullopt;
        }
        if (e.contains("store")) {
            auto* store = engine_->Service<rc::KeyValueStore>();
            std::string key = e["store"].get<std::string>();
            if (!store->HasKey(key)) return "expected stored '" + key + "' = " + e["equals"].dump() + ", but it is absent";
            const Json& want = e["equals"];
            auto all = store->All();
            for (const auto& [k, v] : all) {
                if (k != key) continue;
                std::string seen = rc::KeyValueStore::FormatValue(v);
                bool same = want.is_number_integer() ? (std::holds_alternative<int32_t>(v) && std::get<int32_t>(v) == want.get<int64_t>())
                                                     : (want.is_number() && std::holds_alternative<float>(v) && std::get<float>(v) == want.get<float>());
                if (!same) return "expected stored '" + key + "' = " + want.dump() + ", saw " + seen;
            }
            return std::nullopt;
        }
        if (e.contains("absent")) {
            std::string key = e["absent"].get<std::string>();
            if (engine_->Service<rc::KeyValueStore>()->HasKey(key)) return "expected '" + key + "' to be absent";
            return std::nullopt;
        }
        if (e.contains("log")) {
            std::string line = e["log"].get<std::string>();
            if (!log_.Contains(line)) return "expected the log line '" + line + "'";
            return std::nullopt;
        }
        if (e.contains("position")) {
            std::string path = e["position"].get<std::string>();
            rc::GameObject* go = engine_->FindPath(path);
            if (!go) return "no object at '" + path + "'";
            const Json& n = e["near"];
            rc::Vec3 want(n[0].get<float>(), n[1].get<float>(), n[2].get<float>());
            float within = e.value("within", 0.5f);
            rc::Vec3 at = go->transform().position();
            if (glm::length(at - want) > within)
                return "expected '" + path + "' within " + Number(within) + " of " + VecText(want) + ", saw " + VecText(at);
            return std::nullopt;
        }
        if (e.contains("tag")) {
            std::string path = e["tag"].get<std::string>();
            rc::GameObject* go = engine_->FindPath(path);
            if (!go) return "no object at '" + path + "'";
            std::string want = e["equals"].get<std::string>();
            if (go->tag != want) return "expected '" + path + "' tagged '" + want + "', saw '" + go->tag + "'";
            return std::nullopt;
        }
        if (e.contains("scene")) {
            std::string want = e["scene"].get<std::string>();
            const std::string& seen = engine_->scenes().GetActiveScene().name;
            if (seen != want) return "expected scene '" + want + "', saw '" + seen + "'";
            return std::nullopt;
        }
        return "unknown expectation " + e.dump();
    }

    static std::string Number(float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
    static std::string VecText(rc::Vec3 v) { return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ")"; }

    const RunOptions& options_;
    rc::Log& log_;
    std::unique_ptr<rc::Engine> engine_;
    rc::Vec2 pointer_{0, 0};
    bool touching_ = false;
};

} // namespace

int RunScenario(const RunOptions& options) {
    rc::Log log;
    log.SetConsole(true);
    log.SetCapture(true);
    try {
        return Scenario(options, log).Run();
    } catch (const rc::Json::exception& e) {
        // A value of the wrong JSON type somewhere in a step.
        std::printf("scenario: step ?: malformed step: %s\n", e.what());
        return 1;
    }
}

} // namespace app
