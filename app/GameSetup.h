#pragma once
#include <memory>

#include "app/RunOptions.h"
#include "engine/core/Engine.h"

namespace app {

// Registers every component type and installs the services a run needs: clock, stored
// settings, audio, render settings, address opener. Headless runs get the deterministic twins.
void InstallGame(rc::Engine& engine, const RunOptions& options);

// An engine on the options' content and seed, logging to log, with InstallGame done.
std::unique_ptr<rc::Engine> CreateGame(const RunOptions& options, rc::Log& log);

// The exit code of a run whose engine has shut down: also 1 when stored values are still
// unwritten (an unwritable data folder), so a run that lost progress never reports success.
int FinalExitCode(rc::Engine& engine);

// Prints every stored key as key=value, sorted, one a line.
void DumpStore(rc::Engine& engine);

} // namespace app
