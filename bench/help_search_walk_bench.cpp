// The help window's search walk, from the hits of a search to the topic it
// shows, beside its floor: the search itself. A generated document of 1,000
// topics, every tenth without the word searched for and the others holding
// it eight times (7,200 hits), shown in a help view of 800 x 600; the walk
// starts from the last topic, which has no hits, so that it goes round the
// whole document. Times are medians of 25 runs; the goal: the walk within
// the search's time.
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
const char* const WORD = "dongle";

std::string Document()
{
    std::string source;
    for (int t = 1; t <= TOPICS; ++t) {
        const bool hits = t % 10 != 0;
        source += "topic " + std::to_string(t) + "\nhead Topic " + std::to_string(t) + "\n";
        for (int p = 0; p < 4; ++p) {
            source += "text The settings of page " + std::to_string(p) + " say how the ";
            source += hits ? WORD : "device";
            source += " links its wireless buttons, and which script the ";
            source += hits ? WORD : "receiver";
            source += " runs when a button is pressed.\n";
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
        view->SetTopic(view->TopicIdAt(last), -1);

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
        std::printf("  %-44s %10.3f ms\n", "the search (floor)", search);
        std::printf("  %-44s %10.3f ms %7.3fx   (shows topic %d)\n", "walk of a new search from a topic without hits",
                    walk, walk / search, picked);
        std::printf("  %-44s %10.3f ms %7.3fx   (shows topic %d)\n", "walk of the search repeated", walkRepeated,
                    walkRepeated / search, repeated);
        delete window.frame;
    }
    EndToolkit();
    return 0;
}
