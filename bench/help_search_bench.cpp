// The help engine's search over a large generated document (about 1.15 MB in
// 8,600 paragraphs, one of them 60 KB long), each search's time beside its
// floor: strstr, or strcasestr for folded searches, run over the same
// paragraphs, going on after every match as the search does. Times are
// medians of 15 runs.
//
//   help_search_bench
#include <string.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "qgdoc.h"

namespace {

using Paragraphs = std::vector<std::string>;

// Running text from a fixed vocabulary of a help document about the toolkit,
// with the odd accented word and capitalised words; deterministic.
std::string sentence(std::mt19937 &random) {
    static const char *const words[] = {
        "the", "dongle", "links", "up", "to", "six", "wireless", "buttons", "and", "runs", "one",
        "compiled", "user", "script", "press", "a", "button", "of", "block", "event", "action",
        "flow", "compute", "parameter", "value", "in", "designer", "export", "target", "device",
        "serial", "number", "pin", "is", "with", "for", "each", "that", "when", "it", "on", "this",
        "help", "page", "shows", "settings", "file", "folder", "memory", "card", "audio", "track",
        "Wireless", "WIRELESS", "\xC3\xA9" "clair", "\xC3\x89" "clair", "caf\xC3\xA9", "Stra\xC3\x9F" "e",
        "na\xC3\xAFve", "r\xC3\xB4le", "d\xC3\xA9j\xC3\xA0", "M2255", "VeskBlocks", "(see", "below)",
    };
    const size_t common = sizeof words / sizeof words[0] - 13;
    std::string text;
    int n = 7 + int(random() % 16);
    for (int i = 0; i < n; ++i) {
        // The rarer words at the end of the list come one time in twenty.
        size_t pick = random() % 20 == 0 ? common + random() % 13 : random() % common;
        if (i) text += ' ';
        text += words[pick];
    }
    text[0] = char(toupper((unsigned char)text[0]));
    return text + ". ";
}

Paragraphs make_document() {
    std::mt19937 random(2101);
    Paragraphs paragraphs;
    size_t total = 0;
    while (total < 1150000 - 60000) {
        std::string p;
        int sentences = 1 + int(random() % 2);
        for (int i = 0; i < sentences; ++i) p += sentence(random);
        total += p.size();
        paragraphs.push_back(p);
    }
    // One long paragraph in the middle, as a big table flattened to text.
    std::string long_one;
    while (long_one.size() < 60000) long_one += sentence(random);
    paragraphs.insert(paragraphs.begin() + long(paragraphs.size() / 2), long_one);
    return paragraphs;
}

template <typename Work>
double median_ms(int runs, Work work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The engine's search of every paragraph into one hit list, as the help
// window searches; the number of hits.
size_t engine_search(const Paragraphs &paragraphs, const char *pattern, bool casefold, bool accentfold) {
    QG_SEARCHHIT hits{};
    size_t count = 0;
    for (size_t i = 0; i < paragraphs.size(); ++i)
        count += size_t(qgdoc_search_paragraph(&hits, 1, int32_t(i), pattern, paragraphs[i].c_str(),
                                                casefold, accentfold));
    qgdoc_search_clear(&hits);
    return count;
}

// The floor: the C library's search over the same paragraphs.
size_t library_search(const Paragraphs &paragraphs, const char *pattern, bool fold) {
    size_t count = 0, n = strlen(pattern);
    for (const std::string &p : paragraphs) {
        const char *at = p.c_str();
        while ((at = fold ? strcasestr(at, pattern) : strstr(at, pattern))) {
            ++count;
            at += n;
        }
    }
    return count;
}

void row(const char *what, size_t hits, double measure, size_t floor_hits, double floor) {
    printf("%-34s %7zu %10.2f ms %7zu %10.2f ms %7.1fx\n", what, hits, measure, floor_hits, floor,
           measure / floor);
}

}  // namespace

int main() {
    const Paragraphs document = make_document();
    size_t bytes = 0;
    for (const std::string &p : document) bytes += p.size();
    printf("help search over %zu paragraphs, %.2f MB (median of 15)\n", document.size(), bytes / 1e6);
    printf("%-34s %7s %13s %7s %13s %8s\n", "search", "hits", "measure", "hits", "floor", "ratio");

    const struct {
        const char *name;
        const char *pattern;
        bool casefold, accentfold;
    } searches[] = {
        {"plain, no hits", "zebra crossing", false, false},
        {"case-folded \"WIRELESS\"", "WIRELESS", true, false},
        {"accent and case folded \"eclair\"", "eclair", true, true},
        {"plain \"e\"", "e", false, false},
        {"case-folded \"e\"", "e", true, false},
    };
    const int runs = 15;
    for (const auto &s : searches) {
        size_t hits = 0, floor_hits = 0;
        double measure = median_ms(runs, [&] { hits = engine_search(document, s.pattern, s.casefold, s.accentfold); });
        bool fold = s.casefold || s.accentfold;
        double floor = median_ms(runs, [&] { floor_hits = library_search(document, s.pattern, fold); });
        row(s.name, hits, measure, floor_hits, floor);
    }

    // A long paragraph costs what the same text in short paragraphs costs.
    auto longest = std::max_element(document.begin(), document.end(),
                                     [](const std::string &a, const std::string &b) { return a.size() < b.size(); });
    Paragraphs one{*longest}, pieces;
    for (size_t at = 0; at < longest->size(); at += 140) pieces.push_back(longest->substr(at, 140));
    size_t long_hits = 0, short_hits = 0;
    double long_time = median_ms(runs, [&] { long_hits = engine_search(one, "a", true, true); });
    double short_time = median_ms(runs, [&] { short_hits = engine_search(pieces, "a", true, true); });
    char what[64];
    snprintf(what, sizeof what, "\"a\" folded, one %zu KB paragraph", longest->size() / 1000);
    printf("%-34s %7zu %10.2f ms %7zu %10.2f ms %7.1fx  (floor: the same text in %zu paragraphs)\n",
           what, long_hits, long_time, short_hits, short_time, long_time / short_time, pieces.size());
    return 0;
}
