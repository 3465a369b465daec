/*
 * Plays a scenario file against a headless game and returns an exit code. RunScenario reads and
 * parses the file and goes on only if it has no faults; a ScenarioRun then builds the engine, puts
 * clock, network and stored values in place, loads the first scene and visits the steps in order.
 * Each step type has a Do overload that returns nothing on success or the reason for failure, and
 * the first failure ends the run. Touch and drag steps share the pointer state, and both ways out
 * go through Finish, which shuts the engine down.
 */
#include "app/ScenarioRunner.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <variant>

#include "app/GameSetup.h"
#include "app/ScenarioParser.h"
#include "engine/ads/AdNetwork.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Reachability.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Ui.h"

namespace app {

namespace {

// Length of one simulated frame. The parser's frame totals and the seconds steps count 60 frames
// per second, so all of these must change together.
constexpr double kFrame = 1.0 / 60;

// Overloads of a visitor, one lambda per step type.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Lets Overloaded{a, b} take its type arguments from the lambdas, whose types cannot be written
// out.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Carries out one run. It keeps references to the options, scenario and log, so all three must
// outlive it. A step type added to the variant does not compile until there is a Do that takes it.
class ScenarioRun {
public:
    ScenarioRun(const RunOptions& options, const Scenario& scenario, rc::Log& log) : options_(options), scenario_(scenario), log_(log) {}

    int Run() {
        // Works on a copy, in which values from the file replace those from the options. Seed and
        // ad profile have to be set before CreateGame, which receives them with the copy.
        RunOptions o = options_;
        o.headless = true;
        if (scenario_.seed) o.seed = *scenario_.seed;
        if (scenario_.adProfile) o.adProfile = *scenario_.adProfile;
        // The scene named in the file wins. Otherwise the one from the options is used if it
        // differs from the default, and "Level1" takes the place of the default.
        if (scenario_.scene)
            o.scene = *scenario_.scene;
        else if (o.scene == RunOptions{}.scene)
            o.scene = "Level1";
        engine_ = CreateGame(o, log_);
        engine_->SetReportUnknownOperations(true);  // a misspelt operation name shows in the run's log
        // Clock, network and stored values are set before the first scene loads, so it already
        // starts with them.
        if (scenario_.clock) SetClock(*scenario_.clock);
        if (scenario_.network) SetNetwork(*scenario_.network);
        auto* store = engine_->Service<rc::KeyValueStore>();
        for (const auto& [key, value] : scenario_.store) {
            if (const auto* i = std::get_if<int32_t>(&value))
                store->SetInt(key, *i);
            else
                store->SetFloat(key, std::get<float>(value));
        }
        if (!engine_->scenes().LoadNow(o.scene)) return Fail(0, "scene '" + o.scene + "' could not be loaded");

        for (size_t i = 0; i < scenario_.steps.size(); ++i) {
            // A quit asked for by the game ends the run early without counting as a failure: the
            // steps left are not run, and the engine's exit code decides.
            if (engine_->quitRequested()) break;
            // Index plus one is the number the parser gave the step, since a scenario without
            // faults has no dropped steps.
            if (auto e = std::visit([this](const auto& s) { return Do(s); }, scenario_.steps[i])) return Fail(static_cast<int>(i + 1), *e);
        }
        return Finish(engine_->exitCode());
    }

private:
    using Outcome = std::optional<std::string>;

    // Prints the fault and flushes it before shutdown starts, so the line is out whatever shutdown
    // does. The result is 1 whatever Finish returns.
    int Fail(int step, const std::string& what) {
        std::printf("%s\n", FormatFault({step, what}).c_str());
        std::fflush(stdout);
        Finish(1);
        return 1;
    }

    // The order matters: the final exit code and the store dump are taken after Shutdown but still
    // need the engine, so it is released last. A non-zero code passed in wins over the one from
    // shutdown; Finish(0) returns the latter.
    int Finish(int code) {
        if (!engine_) return code;
        engine_->Shutdown();
        int saved = FinalExitCode(*engine_);
        if (options_.dumpStore) DumpStore(*engine_);
        engine_.reset();
        return code ? code : saved;
    }

    // Stops as soon as the game asks to quit, so n is an upper bound.
    void Frames(int n) {
        for (int i = 0; i < n && !engine_->quitRequested(); ++i) engine_->Frame(kFrame);
    }

    // Does nothing when the clock service is not a ManualClock, as the cast then gives null.
    // SetNetwork below treats its service the same way.
    void SetClock(const rc::LocalDateTime& at) {
        if (auto* clock = dynamic_cast<rc::ManualClock*>(engine_->Service<rc::Clock>())) clock->Set(at);
    }

    void AdvanceClock(double seconds) {
        auto* clock = dynamic_cast<rc::ManualClock*>(engine_->Service<rc::Clock>());
        if (!clock) return;
        // The clock moves in whole seconds, rounded to the nearest: 1.5 moves it by 2 and 0.4 not
        // at all.
        int64_t unix = clock->UnixSeconds() + static_cast<int64_t>(std::llround(seconds));
        clock->Set(rc::LocalDateTime::FromUnixSeconds(unix));
    }

    rc::Input* input() { return engine_->Service<rc::Input>(); }

    // A player cannot reach the game's controls past a full-screen ad or the consent form.
    bool AdCovers() const {
        // A game without an ad network covers nothing, so Press and Slide go ahead.
        const rc::AdNetwork* ads = rc::AdNetwork::Of(*engine_);
        return ads && (ads->showing() || ads->consent().formShowing());
    }

    Outcome Do(const step::Frames& s) {
        Frames(s.count);
        return std::nullopt;
    }

    Outcome Do(const step::Seconds& s) {
        // The frames run first and the clock jumps afterwards, so for "realSeconds" the game sees
        // the new time only in the frames of later steps. The rounding matches the parser's count.
        Frames(static_cast<int>(std::lround(s.seconds * 60)));
        if (s.real) AdvanceClock(s.seconds);
        return std::nullopt;
    }

    Outcome Do(const step::TouchDown& s) {
        rc::Input* in = input();
        if (!in) return "no input in this build";
        // Each axis falls back on its own: with only x given, y is half the screen height.
        rc::Vec2 at(s.x.value_or(in->screenSize.x / 2), s.y.value_or(in->screenSize.y / 2));
        pointer_ = at;
        in->PointerDown(0, at);
        // Tells a following Drag that the finger is already down at pointer_. No frame runs here,
        // so the touch is first seen in a later step's frames.
        touching_ = true;
        return std::nullopt;
    }

    Outcome Do(const step::TouchUp&) {
        rc::Input* in = input();
        if (!in) return "no input in this build";
        in->PointerUp(0);
        touching_ = false;
        return std::nullopt;
    }

    Outcome Do(const step::Drag& s) {
        rc::Input* in = input();
        if (!in) return "no input in this build";
        // With no touch held, the drag puts the finger down itself and lifts it at the end. With
        // one held, it moves on from pointer_ and leaves the finger down, so several drags can be
        // chained.
        bool implicit = !touching_;
        if (implicit) {
            pointer_ = in->screenSize / 2.f;
            in->PointerDown(0, pointer_);
            // Gives the press a frame of its own before the first move.
            engine_->Frame(kFrame);
        }
        rc::Vec2 start = pointer_;
        for (int i = 1; i <= s.frames; ++i) {
            // Positions from the start point, so the total is exact whatever the rounding per frame.
            pointer_ = start + s.by * (static_cast<float>(i) / static_cast<float>(s.frames));
            in->PointerMove(0, pointer_);
            engine_->Frame(kFrame);
        }
        // No frame follows the release, so the game sees it in the next step that runs one.
        if (implicit) in->PointerUp(0);
        return std::nullopt;
    }

    // A press clicks the control as a tap would, then runs one frame so its effects are seen.
    Outcome Do(const step::Press& s) {
        rc::GameObject* go = engine_->FindPath(s.path);
        if (!go) return "no control at '" + s.path + "'";
        if (AdCovers()) return "the control '" + s.path + "' is under the full-screen ad on screen";
        auto* ui = engine_->Service<rc::UiSystem>();
        if (!go->activeInHierarchy() || !ui || !ui->Press(*go)) return "the control '" + s.path + "' is inactive or cannot be pressed";
        engine_->Frame(kFrame);
        return std::nullopt;
    }

    // A finger put down on the middle of a UI object and moved by "by" pixels over "frames".
    Outcome Do(const step::DragUi& s) {
        // Starts from the object's own rectangle and leaves pointer_ and touching_ alone, so it
        // has no effect on where a later Drag begins.
        rc::GameObject* go = engine_->FindPath(s.path);
        auto* ui = engine_->Service<rc::UiSystem>();
        rc::Input* in = input();
        if (!go || !go->activeInHierarchy() || !ui || !in) return "no active UI object at '" + s.path + "'";
        auto rect = ui->ScreenRect(*go);
        if (!rect) return "'" + s.path + "' is not laid out";
        // The centre of the object: x 100 with width 40 starts the finger at 120.
        rc::Vec2 start(rect->x + rect->width / 2, rect->y + rect->height / 2);
        in->PointerDown(0, start);
        engine_->Frame(kFrame);
        for (int i = 1; i <= s.frames; ++i) {
            in->PointerMove(0, start + s.by * (static_cast<float>(i) / static_cast<float>(s.frames)));
            engine_->Frame(kFrame);
        }
        in->PointerUp(0);
        // Lets the release take effect before the next step. This and the frame after the press
        // are the two that the parser adds to the length.
        engine_->Frame(kFrame);
        return std::nullopt;
    }

    Outcome Do(const step::Slide& s) {
        rc::GameObject* go = engine_->FindPath(s.path);
        if (!go) return "no slider at '" + s.path + "'";
        if (AdCovers()) return "the slider '" + s.path + "' is under the full-screen ad on screen";
        auto* ui = engine_->Service<rc::UiSystem>();
        // Slide is the last test, so the value is only tried on an active object. A refusal ends
        // the run with this message, and success runs one frame so that the effects can be
        // checked.
        if (!go->activeInHierarchy() || !ui || !ui->Slide(*go, s.value)) return "the slider '" + s.path + "' is inactive or cannot slide";
        engine_->Frame(kFrame);
        return std::nullopt;
    }

    // A tap of the key: down for one frame, up in the next, so a following press is new.
    Outcome Do(const step::Back&) {
        rc::Input* in = input();
        if (!in) return "no input in this build";
        in->KeyDown(rc::Key::Back);
        engine_->Frame(kFrame);
        in->KeyUp(rc::Key::Back);
        engine_->Frame(kFrame);
        return std::nullopt;
    }

    Outcome Do(const step::CloseAd& s) {
        rc::AdNetwork* ads = rc::AdNetwork::Of(*engine_);
        // A failure when there is nothing to close, so a scenario cannot pass over an ad that did
        // not appear.
        if (!ads || !ads->CloseShowing(s.watched)) return "no full-screen ad is on screen";
        engine_->Frame(kFrame);
        return std::nullopt;
    }

    Outcome Do(const step::Background&) {
        // Focus goes before the pause, and Foreground undoes the two in reverse. Neither runs a
        // frame.
        engine_->SetApplicationFocus(false);
        engine_->SetApplicationPaused(true);
        return std::nullopt;
    }

    Outcome Do(const step::Foreground&) {
        engine_->SetApplicationPaused(false);
        engine_->SetApplicationFocus(true);
        return std::nullopt;
    }

    Outcome Do(const step::SetClock& s) {
        SetClock(s.at);
        return std::nullopt;
    }

    void SetNetwork(bool reachable) {
        if (auto* network = dynamic_cast<rc::ManualReachability*>(engine_->Service<rc::Reachability>())) network->SetReachable(reachable);
    }

    // Objects that check the network when they are made see the change from the next one on.
    Outcome Do(const step::SetNetwork& s) {
        SetNetwork(s.reachable);
        return std::nullopt;
    }

    Outcome Do(const step::ExpectActive& e) {
        rc::GameObject* go = engine_->FindPath(e.path);
        // An object that does not exist counts as inactive, so an expectation with "is" false
        // passes for a path that leads nowhere.
        bool is = go && go->activeInHierarchy();
        if (is != e.is) return "expected '" + e.path + "' to be " + (e.is ? "active" : "inactive") + (go ? "" : " (no such object)");
        return std::nullopt;
    }

    Outcome Do(const step::ExpectText& e) {
        rc::GameObject* go = engine_->FindPath(e.path);
        rc::Text* text = go ? go->GetComponent<rc::Text>() : nullptr;
        if (!text) return "no text at '" + e.path + "'";
        if (text->text != e.equals) return "expected '" + e.path + "' to read '" + e.equals + "', saw '" + text->text + "'";
        return std::nullopt;
    }

    Outcome Do(const step::ExpectSound& e) {
        rc::GameObject* go = engine_->FindPath(e.path);
        rc::AudioSource* source = go ? go->GetComponent<rc::AudioSource>() : nullptr;
        if (!source) return "no audio source at '" + e.path + "'";
        // Floats are compared with a margin: for a wanted 0.5, a volume of 0.5005 passes and 0.502
        // fails. Volume, clip and playing are each checked only if the scenario gave them.
        if (e.volume && std::abs(source->volume - *e.volume) > 0.001f)
            return "expected '" + e.path + "' at volume " + Number(*e.volume) + ", saw " + Number(source->volume);
        // A source without a clip reads as "none", so a scenario can ask for that by name.
        const std::string clip = source->clip ? source->clip->name() : std::string("none");
        if (e.clip && clip != *e.clip) return "expected '" + e.path + "' to hold the clip '" + *e.clip + "', saw '" + clip + "'";
        if (e.playing && source->isPlaying() != *e.playing)
            return "expected '" + e.path + "' to be " + (*e.playing ? "playing" : "quiet") + ", saw it " + (*e.playing ? "quiet" : "playing");
        return std::nullopt;
    }

    Outcome Do(const step::ExpectSprite& e) {
        rc::GameObject* go = engine_->FindPath(e.path);
        rc::Image* image = go ? go->GetComponent<rc::Image>() : nullptr;
        if (!image) return "no image at '" + e.path + "'";
        if (image->sprite != e.equals) return "expected '" + e.path + "' to show '" + e.equals + "', saw '" + image->sprite + "'";
        return std::nullopt;
    }

    Outcome Do(const step::ExpectStore& e) {
        auto* store = engine_->Service<rc::KeyValueStore>();
        if (!store->HasKey(e.key)) return "expected stored '" + e.key + "' = " + e.shown + ", but it is absent";
        for (const auto& entry : store->All()) {
            if (entry.first != e.key) continue;
            const rc::KeyValueStore::Value& v = entry.second;  // a plain name: lambdas below capture it
            // Kind and amount must both match: an int64 wish accepts only a stored int32, a double
            // only a stored float, so 5.0 does not match a stored 5. The double is narrowed first
            // because 0.1 as a double differs from 0.1 as a float.
            bool same = std::visit(Overloaded{[&](int64_t want) { return std::holds_alternative<int32_t>(v) && std::get<int32_t>(v) == want; },
                                              [&](double want) {
                                                  return std::holds_alternative<float>(v) && std::get<float>(v) == static_cast<float>(want);
                                              }},
                                   e.equals);
            if (!same) return "expected stored '" + e.key + "' = " + e.shown + ", saw " + rc::KeyValueStore::FormatValue(v);
        }
        return std::nullopt;
    }

    Outcome Do(const step::ExpectAbsent& e) {
        if (engine_->Service<rc::KeyValueStore>()->HasKey(e.key)) return "expected '" + e.key + "' to be absent";
        return std::nullopt;
    }

    Outcome Do(const step::ExpectLog& e) {
        if (!e.count) {
            if (!log_.Contains(e.line)) return "expected the log line '" + e.line + "'";
            return std::nullopt;
        }
        int seen = 0;
        // Counts whole lines that are equal to the wanted one; the comparison adds 0 or 1. It
        // reads the captured lines, so capture must be on, as RunScenario sets it.
        for (const rc::LogLine& l : log_.Captured()) seen += l.text == e.line;
        if (seen != *e.count)
            return "expected the log line '" + e.line + "' " + std::to_string(*e.count) + " times, saw it " + std::to_string(seen) + " times";
        return std::nullopt;
    }

    Outcome Do(const step::ExpectPosition& e) {
        rc::GameObject* go = engine_->FindPath(e.path);
        if (!go) return "no object at '" + e.path + "'";
        rc::Vec3 at = go->transform().position();
        // Straight-line distance, not a limit per axis: with 0.5 allowed, being off by 0.4 in both
        // x and y is about 0.57 and fails.
        if (glm::length(at - e.near) > e.within)
            return "expected '" + e.path + "' within " + Number(e.within) + " of " + VecText(e.near) + ", saw " + VecText(at);
        return std::nullopt;
    }

    Outcome Do(const step::ExpectTag& e) {
        rc::GameObject* go = engine_->FindPath(e.path);
        if (!go) return "no object at '" + e.path + "'";
        if (go->tag != e.equals) return "expected '" + e.path + "' tagged '" + e.equals + "', saw '" + go->tag + "'";
        return std::nullopt;
    }

    Outcome Do(const step::ExpectScene& e) {
        const std::string& seen = engine_->scenes().GetActiveScene().name;
        if (seen != e.name) return "expected scene '" + e.name + "', saw '" + seen + "'";
        return std::nullopt;
    }

    // Six significant digits suit a float: 0.1 prints as 0.1, where the parser's fifteen would
    // show its rounding error.
    static std::string Number(float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
    static std::string VecText(rc::Vec3 v) { return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ")"; }

    const RunOptions& options_;
    const Scenario& scenario_;
    rc::Log& log_;
    std::unique_ptr<rc::Engine> engine_;
    // Where the finger was last put by a touch or drag step; the next drag starts here while
    // touching_ is set.
    rc::Vec2 pointer_{0, 0};
    bool touching_ = false;
};

} // namespace

int RunScenario(const RunOptions& options) {
    std::string error;
    std::optional<std::string> text = ReadScenarioFile(options.scenario, error);
    if (!text) {
        std::printf("%s\n", FormatFault({0, error}).c_str());
        return 1;
    }
    ParsedScenario parsed = ParseScenario(*text);
    // Nothing runs, and no saved value is touched, unless the whole file is sound.
    for (const ScenarioFault& fault : parsed.faults) std::printf("%s\n", FormatFault(fault).c_str());
    std::fflush(stdout);
    // Every fault has been printed by now, so one attempt shows all that the parser found.
    if (!parsed.ok()) return 1;
    rc::Log log;
    log.SetConsole(true);
    // Log expectations read the captured lines, so capture is switched on before the game is
    // created.
    log.SetCapture(true);
    return ScenarioRun(options, parsed.scenario, log).Run();
}

} // namespace app
