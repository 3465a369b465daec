// The browser's entry point. The page turns its query into flags (?scene=Level1&seed=3 is
// --scene Level1 --seed 3); content and data have fixed places in the page's file system.
#include <cstdio>
#include <string>
#include <vector>

#include <emscripten.h>

#include "app/RunOptions.h"
#include "app/web/WebRunner.h"

int main(int argc, char** argv) {
    std::vector<std::string> words{argc > 0 ? argv[0] : "rollcourse", "--content", "/content", "--data-dir", "/data"};
    for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
    std::vector<char*> args;
    for (auto& w : words) args.push_back(w.data());
    int exitCode = 0;
    auto options = app::ParseCommandLine(static_cast<int>(args.size()), args.data(), exitCode);
    if (!options) {
        std::printf("error: the page's flags cannot be used; see the lines above\n");
        return exitCode;
    }
    options->headless = false;
    if (!options->sceneGiven) options->scene = app::RunOptions::kWindowedStartScene;
    app::RunWeb(*options);
    return 0;
}
