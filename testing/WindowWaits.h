// Waits of the window tests on what the toolkit does, instead of a fixed
// number of event rounds.
#pragma once

#include <functional>

// Handles events until the condition holds, for at most `ms` milliseconds
// (five seconds unless said); true when it holds.
bool YieldUntil(const std::function<bool()>& done, int ms = 5000);
