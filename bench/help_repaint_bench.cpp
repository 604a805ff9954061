// The help view's repaint on pages of about 1 MB in one topic: running text
// (the floor), running text with a table every 4 KB, and one table of 1 MB.
// A repaint is the page pass that the paint handler runs, here on a bitmap
// of the window's client size (800 x 600), after the first pass has laid the
// topic out; times are medians of 25 repaints at each of three positions
// (top, middle, bottom), beside the running-text page's at the same place.
// The goal: no page more than 3 times the running-text page.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" help_repaint_bench
#include "BenchHelp.h"
#include "BenchTools.h"

#include <qgview.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

const size_t PAGE_BYTES = 1000000;

// A sentence from a help document's vocabulary; deterministic.
std::string Sentence(std::mt19937& random)
{
    static const char* const words[] = {
        "the", "dongle", "links", "up", "to", "six", "wireless", "buttons", "and", "runs", "one",
        "compiled", "user", "script", "press", "a", "button", "of", "block", "event", "action",
        "flow", "compute", "parameter", "value", "in", "designer", "export", "target", "device",
        "serial", "number", "pin", "is", "with", "for", "each", "that", "when", "it", "on"};
    const size_t count = sizeof words / sizeof words[0];
    std::string text;
    const int n = 7 + int(random() % 16);
    for (int i = 0; i < n; ++i) {
        if (i)
            text += ' ';
        text += words[random() % count];
    }
    text[0] = char(toupper((unsigned char)text[0]));
    return text + ". ";
}

std::string TextParagraph(std::mt19937& random)
{
    std::string p = "text ";
    const int sentences = 1 + int(random() % 3);
    for (int i = 0; i < sentences; ++i)
        p += Sentence(random);
    return p + "\n";
}

std::string TableRow(std::mt19937& random, int n)
{
    return "row key " + std::to_string(n) + " | " + Sentence(random).substr(0, 20 + random() % 20) +
           " | " + std::to_string(random() % 1000) + "\n";
}

std::string RunningText()
{
    std::mt19937 random(2103);
    std::string source = "topic 1\nhead Running text\n";
    while (source.size() < PAGE_BYTES)
        source += TextParagraph(random);
    return source;
}

std::string TableEvery4K()
{
    std::mt19937 random(2103);
    std::string source = "topic 1\nhead A table every 4 KB\n";
    while (source.size() < PAGE_BYTES) {
        const size_t block = source.size() + 4096;
        source += "row[header] Key | Meaning | Value\n";
        for (int i = 0; i < 8; ++i)
            source += TableRow(random, i);
        while (source.size() < block)
            source += TextParagraph(random);
    }
    return source;
}

std::string OneTable()
{
    std::mt19937 random(2103);
    std::string source = "topic 1\nhead One table\nrow[header] Key | Meaning | Value\n";
    for (int i = 0; source.size() < PAGE_BYTES; ++i)
        source += TableRow(random, i);
    return source;
}

// One page shown in a view of 800 x 600, repainted on a bitmap of that size.
class Page {
public:
    explicit Page(const std::string& source) : document(CompileHelp(source))
    {
        const HelpWindow window = OpenHelpView(document);
        frame = window.frame;
        view = window.view;
        bitmap.Create(800, 600, 24);
        const BenchClock::time_point start = BenchClock::now();
        Paint();
        firstPass = SecondsSince(start) * 1000;
    }
    ~Page() { delete frame; }

    void Paint()
    {
        wxMemoryDC dc(bitmap);
        view->renderpage(reinterpret_cast<QG_GRAPHICS*>(static_cast<wxDC*>(&dc)));
    }

    // The median repaint, in milliseconds, at a fraction of the page.
    double Repaint(double at)
    {
        view->ScrollTo(int(at * (view->GetScrollRange() - view->GetPageSize())), true);
        Paint();
        return MedianMs(25, [this] { Paint(); });
    }

    size_t Bytes() const { return document.size(); }
    double firstPass = 0;

private:
    std::vector<unsigned char> document;
    wxFrame* frame = nullptr;
    wxQuickGuide* view = nullptr;
    wxBitmap bitmap;
};

} // namespace

int main(int argc, char** argv)
{
    if (!StartToolkit(argc, argv))
        return 1;
    {
        Page text(RunningText());
        Page every4k(TableEvery4K());
        Page single(OneTable());
        std::printf("help repaint, 800 x 600, median of 25 (ms); goal: within 3x running text\n");
        std::printf("%-36s %8s %10s %10s\n", "page (first pass ms)", "position", "repaint",
                    "x running");
        const struct {
            const char* name;
            Page* page;
        } pages[] = {{"running text", &text}, {"table every 4 KB", &every4k},
                     {"one table", &single}};
        for (const double at : {0.0, 0.5, 1.0}) {
            const double floor = text.Repaint(at);
            for (const auto& p : pages) {
                const double ms = p.page == &text ? floor : p.page->Repaint(at);
                char name[64];
                std::snprintf(name, sizeof name, "%s, %zu KB (%.0f)", p.name, p.page->Bytes() / 1024,
                              p.page->firstPass);
                std::printf("%-36s %7.0f%% %10.3f %9.2fx\n", name, at * 100, ms, ms / floor);
            }
        }
    }
    EndToolkit();
    return 0;
}
