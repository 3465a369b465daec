#pragma once
#include "app/RunOptions.h"

namespace app {

// --check-content: builds and loads everything under the content folder without playing it.
// One error line per fault and exit 1 if there is any; else exit 0. An info line sums up.
int RunContentCheck(const RunOptions& options);

} // namespace app
