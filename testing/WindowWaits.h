// Waits of the window tests on what the toolkit does, instead of a fixed
// number of event rounds.
#pragma once

#include <functional>

// Runs the event loop until the condition holds; each round handles what is
// pending, so a bounded number of rounds suffices once the window is mapped
// (and once real input sent through the X server has arrived).
bool YieldUntil(const std::function<bool()>& done);
