// Small helpers shared by the benchmark programs: a clock, medians and the
// folder the program runs from.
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
