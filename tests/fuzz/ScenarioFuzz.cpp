// Feeds arbitrary bytes to the scenario parser: it must never crash, hang or throw, and a file
// it accepts must hold only steps whose values are within the runner's limits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "app/ScenarioParser.h"

namespace {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

bool Finite(rc::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool WithinLimits(const app::ScenarioStep& step) {
    return std::visit(Overloaded{[](const app::step::Frames& s) { return s.count >= 0 && s.count <= app::kMaxScenarioFrames; },
                                 [](const app::step::Seconds& s) { return s.seconds >= 0 && s.seconds <= app::kMaxScenarioSeconds; },
                                 [](const app::step::Drag& s) { return s.frames >= 1 && Finite(s.by); },
                                 [](const app::step::DragUi& s) { return s.frames >= 1 && Finite(s.by) && !s.path.empty(); },
                                 [](const auto&) { return true; }},
                      step);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    app::ParsedScenario parsed = app::ParseScenario(std::string_view(reinterpret_cast<const char*>(data), size));
    if (parsed.ok()) {
        for (const app::ScenarioStep& step : parsed.scenario.steps)
            if (!WithinLimits(step)) std::abort();
    } else if (parsed.faults.size() > app::kMaxScenarioFaults + 1) {
        std::abort();
    }
    return 0;
}
