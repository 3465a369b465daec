#include <cstdio>

#include "app/Autopilot.h"
#include "app/DesktopRunner.h"
#include "app/HeadlessRunner.h"
#include "app/RunOptions.h"
#include "app/ScenarioRunner.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = app::ParseCommandLine(argc, argv, exitCode);
    if (!options) return exitCode;
    if (!options->headless && options->scenario.empty() && options->autoplay == 0 && app::HasDisplay())
        return app::RunDesktop(*options);
    if (!options->headless) {
        std::printf("info: no display to open a window on; running headless\n");
        options->headless = true;
    }
    if (!options->scenario.empty()) return app::RunScenario(*options);
    if (options->autoplay > 0) return app::RunAutoplay(*options);
    return app::RunHeadless(*options);
}
