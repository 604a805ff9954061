/*
 * Timing, median and process helpers for the benchmarks, reading Linux's /proc and getrusage.
 */
#include "BenchTools.h"

#include <algorithm>
#include <climits>

#include <sys/resource.h>
#include <unistd.h>

double SecondsSince(BenchClock::time_point start)
{
    return std::chrono::duration<double>(BenchClock::now() - start).count();
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    // An odd count takes the middle value; an even one averages the middle two: {1, 3, 4, 9} gives
    // 3.5.
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

std::string ProgramFolder()
{
    char path[PATH_MAX];
    // readlink does not terminate the path, so its length bounds the string; failure or a path
    // without a slash gives ".".
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    const std::string exe(path, size_t(n));
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}

long PeakKilobytes()
{
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
