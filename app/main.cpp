#include <cstdio>

#include "app/Autopilot.h"
#include "app/ContentCheckRunner.h"
#include "app/DesktopRunner.h"
#include "app/HeadlessRunner.h"
#include "app/RunOptions.h"
#include "app/ScenarioRunner.h"
#include "engine/store/StoreLock.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = app::ParseCommandLine(argc, argv, exitCode);
    if (!options) return exitCode;
    // The check reads content only; its store is a scratch one, so it takes no data folder lock.
    if (options->checkContent) return app::RunContentCheck(*options);
    const bool windowed = !options->headless && options->scenario.empty() && options->autoplay == 0;
    if (!options->screenshot.empty() && !(windowed && app::HasDisplay())) {
        // Headless runs draw nothing: say so rather than run and save no picture.
        const char* why = options->headless            ? "--headless runs draw nothing"
                          : !options->scenario.empty() ? "--scenario runs are headless and draw nothing"
                          : options->autoplay > 0      ? "--autoplay runs are headless and draw nothing"
                                                       : "there is no display to open a window on";
        std::printf("error: no screenshot taken: %s\n", why);
        return 1;
    }
    // One instance per data folder, for the whole run: a second one would write over the first one's wins.
    const rc::StoreLock dataLock = rc::StoreLock::Acquire(options->dataDir / "settings.db");
    if (dataLock.state() == rc::StoreLock::State::Taken) {
        std::printf("error: store: another instance of the game is using %s (%s is locked); quit it first\n",
                    options->dataDir.c_str(), dataLock.path().c_str());
        return 1;
    }
    if (dataLock.state() == rc::StoreLock::State::Unguarded)
        std::printf("info: store: cannot lock %s: %s; a second instance on this folder would not be stopped\n",
                    dataLock.path().c_str(), dataLock.reason().c_str());
    if (windowed && app::HasDisplay()) {
        if (!options->sceneGiven) options->scene = app::RunOptions::kWindowedStartScene;
        return app::RunDesktop(*options);
    }
    if (!options->headless) {
        std::printf("info: no display to open a window on; running headless\n");
        options->headless = true;
    }
    if (!options->scenario.empty()) return app::RunScenario(*options);
    if (options->autoplay > 0) return app::RunAutoplay(*options);
    return app::RunHeadless(*options);
}
