// The help window's search walk, from the hits of a search to the topic it
// shows, beside its floor: the search itself. A generated document of 1,000
// topics of which the 100 before the last hold the word searched for, 80
// times each (8,000 hits), shown in a help view of 800 x 600. The walk
// starts from the last topic, which has none, and goes round past the 899
// topics without hits to the first with hits, for a new search as for a
// repeated one. Times are medians of 25 runs; the goal: the walk within the
// search's time.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" help_search_walk_bench
#include "BenchHelp.h"
#include "BenchTools.h"

#include <qgsearchwalk.h>
#include <qgview.h>

#include <wx/frame.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const int TOPICS = 1000;
const int WITH_HITS = 100; // the topics before the last, which hold the word
const char* const WORD = "dongle";

std::string Document()
{
    std::string source;
    for (int t = 1; t <= TOPICS; ++t) {
        const bool hits = t >= TOPICS - WITH_HITS && t < TOPICS;
        source += "topic " + std::to_string(t) + "\nhead Topic " + std::to_string(t) + "\n";
        for (int p = 0; p < 10; ++p) {
            source += "text Page " + std::to_string(p) + " says how the ";
            for (int k = 0; k < 4; ++k) {
                source += hits ? WORD : "device";
                source += " links its buttons and which script the ";
                source += hits ? WORD : "receiver";
                source += " runs. ";
            }
            source += "\n";
        }
    }
    return source;
}

} // namespace

int main(int argc, char** argv)
{
    if (!StartToolkit(argc, argv))
        return 1;
    {
        const std::vector<unsigned char> document = CompileHelp(Document());
        if (document.empty())
            return 1;
        const HelpWindow window = OpenHelpView(document);
        wxQuickGuide* view = window.view;
        const int last = view->GetTopicCount() - 1;

        int hits = 0;
        const double search = MedianMs(25, [&] { hits = view->Search(WORD, true, false); });
        int picked = -1, repeated = -1;
        const double walk = MedianMs(25, [&] {
            picked = qgPickSearchTopic(view->TopicsWithSearchHits(), last, false);
        });
        const double walkRepeated = MedianMs(25, [&] {
            repeated = qgPickSearchTopic(view->TopicsWithSearchHits(), last, true);
        });

        std::printf("help search walk over %d topics, %d hits (median of 25; goal: within the search's time)\n",
                    view->GetTopicCount(), hits);
        std::printf("  %-52s %9.3f ms\n", "the search (floor)", search);
        std::printf("  %-52s %9.3f ms %7.3fx   (shows topic index %d)\n",
                    "walk of a new search", walk, walk / search, picked);
        std::printf("  %-52s %9.3f ms %7.3fx   (shows topic index %d)\n", "walk of the search repeated",
                    walkRepeated, walkRepeated / search, repeated);
        delete window.frame;
    }
    EndToolkit();
    return 0;
}
