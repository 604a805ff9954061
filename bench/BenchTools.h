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

// The folder holding the running program.
std::string ProgramFolder();

// The most memory this process has held at once (its peak resident set),
// in kilobytes.
long PeakKilobytes();
