// Real-time pauses of the simulated dongle (M2200_SIM_REALTIME=1).
#ifndef SIMCLOCK_H
#define SIMCLOCK_H

#include <chrono>

using SimClock = std::chrono::steady_clock;

// When a pause of `ms` asked for at `now` ends, given when the previous one
// ended. Pauses are laid end to end, so what a sleep oversleeps, or what the
// caller spends between two pauses, comes off the next pause instead of
// adding up over the thousands of pauses of an upload. A caller that comes
// back after more than a whole pause starts afresh from now.
inline SimClock::time_point next_pause_end(SimClock::time_point previous_end,
                                           SimClock::time_point now, unsigned ms) {
    SimClock::duration length = std::chrono::milliseconds(ms);
    SimClock::time_point start = now < previous_end + length ? previous_end : now;
    return start + length;
}

#endif
