// Pushing overlapping top-level blocks apart after a drop.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_separation [runs]
//
// The separation alone, on sheets of 5,000, 20,000 and 60,000 top-level
// blocks (events of two actions each, in rows 40 pixels apart sideways and
// 28 downwards) with one more block dropped half over a block in the middle
// of the sheet: its time beside its floor, a pass over every top-level
// block's extent that sizes the scroll area, as the designer does right
// after each separation. Medians of 15 runs, the sizes in turns.
//
// Then the drop in the designer's main window, with its paint: an action
// dropped into an event in the middle of a sheet of 5,000 and of 20,000
// top-level events (each holding a wait), packed as separation leaves them,
// in bands of ten rows. The event grows by a row and pushes the events
// below it in its band down, as many at both sizes; beside a repaint of
// the visible part. Medians of the runs (5 by default), the sizes in turns;
// goal: within 50 ms at 20,000. Without a display only the first part runs.
#include "BenchDesigner.h"
#include "BenchDesigns.h"
#include "BenchTools.h"

#include "TopLevelSeparation.h"
#include "ToolInfo.h"
#include "WorksheetLayout.h"

#include <wx/evtloop.h>
#include <wx/filefn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// --- The separation alone -------------------------------------------------

const int ROW = 100; // blocks in a row of a sheet

// Top-level blocks in rows with one more dropped half over the block in
// the middle of the sheet, and where they all stood.
struct Sheet {
    Block root;
    std::vector<wxPoint> start;

    explicit Sheet(int blocks)
    {
        Block* last = &root; // appended to in constant time
        for (int i = 0; i < blocks; ++i) {
            auto* event = new Block;
            event->m_x = 16 + i % ROW * (FACE_WIDTH + 40);
            event->m_y = 8 + i / ROW * (FACE_HEIGHT + 28);
            for (int k = 0; k < 2; ++k)
                event->AppendChild(new Block);
            last = last->m_next = event;
        }
        const int middle = blocks / 2 + ROW / 2;
        auto* dropped = new Block;
        dropped->m_x = 16 + middle % ROW * (FACE_WIDTH + 40) + FACE_WIDTH / 2;
        dropped->m_y = 8 + middle / ROW * (FACE_HEIGHT + 28) + FACE_HEIGHT / 2;
        last->m_next = dropped;
        for (const Block* b = root.m_next; b; b = b->m_next)
            start.emplace_back(b->m_x, b->m_y);
    }
    ~Sheet() { root.DeleteChain(); }

    void Reset()
    {
        size_t i = 0;
        for (Block* b = root.m_next; b; b = b->m_next, ++i)
            b->m_x = start[i].x, b->m_y = start[i].y;
    }

    int Moved() const
    {
        int moved = 0;
        size_t i = 0;
        for (const Block* b = root.m_next; b; b = b->m_next, ++i)
            moved += wxPoint(b->m_x, b->m_y) != start[i];
        return moved;
    }
};

void TimeSeparation()
{
    const int sizes[] = {5000, 20000, 60000};
    const int runs = 15;
    std::vector<std::unique_ptr<Sheet>> sheets;
    for (int size : sizes)
        sheets.push_back(std::make_unique<Sheet>(size));
    std::vector<std::vector<double>> separation(sheets.size()), floor(sheets.size());
    // The sizes take turns, so that a busy moment of the machine does not
    // fall on one of them alone.
    for (int run = 0; run < runs; ++run) {
        for (size_t i = 0; i < sheets.size(); ++i) {
            Sheet& sheet = *sheets[i];
            sheet.Reset();
            BenchClock::time_point start = BenchClock::now();
            SeparateTopLevel(sheet.root);
            separation[i].push_back(SecondsSince(start));
            start = BenchClock::now();
            const VirtualArea area = ComputeVirtualArea(sheet.root, wxSize(800, 600));
            floor[i].push_back(SecondsSince(start));
            if (area.size.x <= 0)
                std::abort();
        }
    }
    std::printf("Top-level separation after a block was dropped half over another in the middle of the sheet\n"
                "(median of %d runs in turns), beside a pass over every top-level block's extent (the scroll\n"
                "area's); the cost per block should not grow with the sheet:\n", runs);
    std::printf("  %8s %6s %12s %12s %8s %14s\n", "blocks", "moved", "separation", "floor", "ratio", "us per block");
    for (size_t i = 0; i < sheets.size(); ++i) {
        const double ms = Median(separation[i]) * 1e3, floorMs = Median(floor[i]) * 1e3;
        const int blocks = sizes[i] + 1;
        std::printf("  %8d %6d %9.2f ms %9.2f ms %7.1fx %14.3f\n", blocks, sheets[i]->Moved(), ms, floorMs,
                    ms / floorMs, ms * 1e3 / blocks);
    }
    std::fflush(stdout);
}

// --- The drop in the designer ---------------------------------------------

const int BAND = 10; // rows of events packed without a gap

// The largest face of a press event holding a wait, over the event's
// values, as the designer draws it.
wxSize LargestFace(ZDFrame* frame)
{
    wxString design;
    for (int value = 0; value < 7; ++value) {
        design += BlockLine("event", "press", 16 + value * 400, 8, 1, wxString::Format("%d", value));
        design += BlockLine("action", "wait", CHILD_INDENT, BLOCK_ROW, 0, "100");
    }
    Load(frame, design);
    wxSize largest;
    for (const Block* b = frame->Root.m_next; b; b = b->m_next)
        largest.IncTo(wxSize(FaceWidth(b), FaceHeight(b)));
    return largest;
}

// Top-level events holding a wait each, packed as separation leaves them
// (23 pixels between faces of `face`) in rows of ROW, with 40 more pixels
// between bands of BAND rows, so that an event grown by a row pushes down
// only the events below it in its band.
wxString TopLevelDesign(int events, const wxSize& face)
{
    wxString design;
    for (int i = 0; i < events; ++i) {
        const int row = i / ROW;
        design += BlockLine("event", "press", 16 + i % ROW * (face.x + 23),
                            8 + row * (face.y + 23) + row / BAND * 40, 1, wxString::Format("%d", i % 7));
        design += BlockLine("action", "wait", CHILD_INDENT, BLOCK_ROW, 0, "100");
    }
    return design;
}

// The event at the top of the band in the middle of the sheet.
Block* MiddleEvent(ZDFrame* frame, int events)
{
    const int index = (events / ROW / 2 / BAND * BAND) * ROW + ROW / 2;
    Block* b = frame->Root.m_next;
    for (int i = 0; b && i < index; ++i)
        b = b->m_next;
    return b;
}

// Scrolls the worksheet so that a sheet position shows near its top left.
void ScrollTo(ZDFrame* frame, const wxPoint& sheet)
{
    int unitX = 1, unitY = 1;
    frame->m_worksheet->GetScrollPixelsPerUnit(&unitX, &unitY);
    frame->m_worksheet->Scroll(std::max(0, sheet.x - 100) / std::max(unitX, 1),
                               std::max(0, sheet.y - 100) / std::max(unitY, 1));
    WaitForPaint(frame);
}

struct DropTimes {
    int events = 0;
    wxSize face;
    std::vector<double> drop, repaint;
    int pushed = 0;
};

bool TimeDrop(ZDFrame* frame, const ToolInfo* beep, DropTimes& times)
{
    Load(frame, TopLevelDesign(times.events, times.face));
    Block* event = MiddleEvent(frame, times.events);
    if (!event || !event->m_children || !event->m_children->m_next)
        return false;
    ScrollTo(frame, AbsolutePosition(event));
    // As after the click that came before the drop: the checks then found
    // what the script would make of the sheet, which the drop leaves as it
    // is.
    frame->CheckEventConflicts();
    std::vector<wxPoint> before;
    for (const Block* b = frame->Root.m_next; b; b = b->m_next)
        before.emplace_back(b->m_x, b->m_y);

    BenchClock::time_point start = BenchClock::now();
    WaitForPaint(frame);
    times.repaint.push_back(SecondsSince(start));
    start = BenchClock::now();
    DropTool(frame, beep, AbsolutePosition(event->m_children->m_next) + wxPoint(0, BLOCK_ROW));
    WaitForPaint(frame);
    times.drop.push_back(SecondsSince(start));

    if (event->CountChildren() != 2)
        return false; // the drop went elsewhere
    times.pushed = 0;
    size_t i = 0;
    for (const Block* b = frame->Root.m_next; b; b = b->m_next, ++i)
        times.pushed += wxPoint(b->m_x, b->m_y) != before[i];
    return true;
}

int TimeDrops(int argc, char** argv, int runs)
{
    char temp[] = "/tmp/bench_separation.XXXXXX";
    if (!mkdtemp(temp))
        return 1;
    const wxString folder = wxString::FromUTF8(temp);
    WriteSettings(folder, wxString());
    ZDFrame* frame = StartDesigner(argc, argv, folder);
    if (!frame) {
        std::printf("No display: the drop in the designer is left out (run it under xvfb-run).\n");
        wxRmdir(folder);
        return 0;
    }
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    const ToolInfo* beep = TargetTool(frame, "action", "beep");
    if (!beep)
        return 1;
    DropTimes sizes[2];
    sizes[0].events = 5000;
    sizes[1].events = 20000;
    sizes[0].face = sizes[1].face = LargestFace(frame);
    for (int run = 0; run < runs; ++run) {
        for (DropTimes& times : sizes) {
            if (!TimeDrop(frame, beep, times)) {
                std::fprintf(stderr, "the drop on %d events did not land in the event\n", times.events);
                return 1;
            }
        }
    }
    std::printf("\nAn action dropped into an event in the middle of a sheet of top-level events, with its paint\n"
                "(min / median / max of %d runs in turns), beside a repaint of the visible part; goal: within\n"
                "50 ms at 20,000:\n", runs);
    for (const DropTimes& t : sizes) {
        const auto [least, most] = std::minmax_element(t.drop.begin(), t.drop.end());
        std::printf("  %6d events, %d pushed: drop + paint %6.1f / %6.1f / %6.1f ms   repaint %5.1f ms\n",
                    t.events, t.pushed, *least * 1e3, Median(t.drop) * 1e3, *most * 1e3,
                    Median(t.repaint) * 1e3);
    }
    std::printf("  20,000 beside 5,000: %.2fx (the same blocks move at both sizes)\n",
                Median(sizes[1].drop) / Median(sizes[0].drop));
    wxRemoveFile(folder + "/VeskBlocks.ini");
    wxRmdir(folder);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    if (argc > 1) {
        char* end = nullptr;
        runs = int(std::strtol(argv[1], &end, 10));
        if (end == argv[1] || *end != '\0' || runs < 1) {
            std::fprintf(stderr, "usage: xvfb-run -a -s \"-screen 0 1280x1024x24\" bench_separation [runs]\n");
            return 2;
        }
    }
    TimeSeparation();
    const int result = TimeDrops(1, argv, runs);
    std::fflush(stdout);
    _exit(result);
}
