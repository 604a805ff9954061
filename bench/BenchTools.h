// Small helpers shared by the benchmark programs: a clock, medians, the
// folder the program runs from and the process's peak memory.
#pragma once

#include <chrono>
#include <string>
#include <vector>

using BenchClock = std::chrono::steady_clock;

// Seconds elapsed since `start`.
double SecondsSince(BenchClock::time_point start);

// The median of the values (the mean of the middle two for an even count).
double Median(std::vector<double> values);

// The median time of `runs` runs of `work`, in milliseconds.
template <class Work> double MedianMs(int runs, Work&& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const BenchClock::time_point start = BenchClock::now();
        work();
        times.push_back(SecondsSince(start) * 1e3);
    }
    return Median(times);
}

// The folder holding the running program.
std::string ProgramFolder();

// The most memory this process has held at once (its peak resident set),
// in kilobytes.
long PeakKilobytes();
