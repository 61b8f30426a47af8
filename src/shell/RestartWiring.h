#pragma once
// The restart and guide windows in the running client: their window classes, what leaving the world
// saves and switches, and the teardown of the world in its order.
#include <functional>
#include <utility>
#include <vector>

void InstallRestartWiring();

// The teardown steps, by name, in the order the restart runs them.
const std::vector<std::pair<const char*, std::function<void()>>>& RestartTeardownSteps();
