#pragma once
#include <string>

#include "app/RunOptions.h"

namespace app {

// Runs a scripted scenario file headless (steps, input, expectations); 0 when every
// expectation held, else 1 after "scenario: step N: WHAT".
int RunScenario(const RunOptions& options);

} // namespace app
