// Real-time pauses of the simulated dongle (M2200_SIM_REALTIME=1).
#ifndef SIMCLOCK_H
#define SIMCLOCK_H

#include <chrono>

using SimClock = std::chrono::steady_clock;

// A caller that comes back this much after the previous pause's end, or
// later, was busy or idle on purpose: its next pause starts afresh.
const SimClock::duration kPauseCatchUp = std::chrono::milliseconds(100);

// When a pause of `ms` asked for at `now` ends, given when the previous one
// ended. Pauses are laid end to end, so what a sleep oversleeps, what the
// scheduler delays a wake-up by, or what the caller spends between two
// pauses, comes off the following pauses instead of adding up over the
// thousands of pauses of an upload.
inline SimClock::time_point next_pause_end(SimClock::time_point previous_end,
                                           SimClock::time_point now, unsigned ms) {
    SimClock::time_point start = now < previous_end + kPauseCatchUp ? previous_end : now;
    return start + std::chrono::milliseconds(ms);
}

#endif
