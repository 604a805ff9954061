// Waits of the window tests on what the toolkit does, instead of a fixed
// number of event rounds.
#pragma once

#include <functional>

// Handles events until the condition holds, for at most five seconds; true
// when it holds.
bool YieldUntil(const std::function<bool()>& done);
