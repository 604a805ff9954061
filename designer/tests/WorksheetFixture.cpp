/*
 * Test fixtures for the worksheet. BlockTreeBuilder makes made-up tools and blocks that it owns
 * and frees. WorksheetWindow shows the real main window, reroutes its timer and drives it by
 * calling its handlers directly with built mouse events and ticks. RealInputWindow sends the same
 * gestures through the UI action simulator and watches which motions arrive. Screenshot has the X
 * server dump the screen, reads the 24 or 32 bit xwd file here and saves it as PNG.
 */
#include "WorksheetFixture.h"

#include "DesignText.h"
#include "Folders.h"
#include "WindowWaits.h"
#include "WorksheetLayout.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include <cstdint>
#include <cstdlib>

namespace {

// xwd header fields are stored most significant byte first.
uint32_t BigEndian32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Counts the zero bits below the lowest set bit, e.g. 0xff00 gives 8; a zero mask gives 0.
int MaskShift(uint32_t mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// A true-colour X window dump (xwd) of 24 or 32 bits per pixel.
wxImage ReadXwd(const wxString& path)
{
    wxFFile f(path, "rb");
    // An unopened file gives an empty buffer, which the size check below turns into an invalid
    // image.
    std::vector<unsigned char> data(size_t(f.IsOpened() ? f.Length() : 0));
    // 100 bytes hold every header field read below; the last one ends at byte 80.
    if (data.size() < 100 || f.Read(data.data(), data.size()) != data.size())
        return wxImage();
    const unsigned char* h = data.data();
    const uint32_t headerSize = BigEndian32(h), width = BigEndian32(h + 16),
                   height = BigEndian32(h + 20), byteOrder = BigEndian32(h + 28),
                   bitsPerPixel = BigEndian32(h + 44), bytesPerLine = BigEndian32(h + 48),
                   red = BigEndian32(h + 56),
                   green = BigEndian32(h + 60), blue = BigEndian32(h + 64),
                   colours = BigEndian32(h + 76);
    // Pixels follow the header and a colour map of 12 bytes per entry, e.g. a 100 byte header and
    // 256 colours start at 3172.
    const size_t start = size_t(headerSize) + size_t(colours) * 12;
    const uint32_t step = bitsPerPixel / 8;
    // Rows are measured by bytesPerLine, not width * step, so padded rows are accepted as long as
    // the data holds them all.
    if ((step != 3 && step != 4) || start + size_t(bytesPerLine) * height > data.size())
        return wxImage();
    wxImage image(static_cast<int>(width), static_cast<int>(height));
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = data.data() + start + y * bytesPerLine + x * step;
            uint32_t v = 0;
            for (uint32_t i = 0; i < step; ++i)
                v |= uint32_t(p[byteOrder ? i : step - 1 - i]) << (8 * (step - 1 - i));
            // Each channel is masked, then shifted down by its mask's low zero bits, e.g. red mask
            // 0xff0000 shifts by 16.
            image.SetRGB(int(x), int(y), (v & red) >> MaskShift(red),
                         (v & green) >> MaskShift(green), (v & blue) >> MaskShift(blue));
        }
    }
    return image;
}

} // namespace

BlockTreeBuilder::BlockTreeBuilder()
{
    // Each Tool call links the new tool into tools_, so the destructor frees every one of them.
    event = Tool("event", "press");
    single = Tool("event", "audioend");
    single->flags = TFLAG_SINGLE;
    action = Tool("action", "wait");
    store = Tool("compute", "set");
    iftool = Tool("flow", "if");
    elsetool = Tool("flow", "else");
    loop = Tool("flow", "loop");
}

BlockTreeBuilder::~BlockTreeBuilder()
{
    // Blocks are deleted while the tools they point to still exist.
    root.DeleteChain();
    DeleteToolList(tools_);
}

ToolInfo* BlockTreeBuilder::Tool(const wxString& category, const wxString& key)
{
    auto* tool = new ToolInfo;
    tool->category = category;
    tool->key = key;
    tool->id = ToolId(category, key);
    // Every made-up tool has parameter offset 60 and 160 by 32 fake drag images; event tools get
    // no second image.
    tool->paramoffset = 60;
    tool->dragbmp = std::make_unique<FakeImage>(160, 32);
    if (category != "event")
        tool->dragbmp2 = std::make_unique<FakeImage>(160, 32);
    // Prepends to the list headed by tools_, so the newest tool comes first.
    tool->next = tools_.next;
    tools_.next = tool;
    return tool;
}

Block* BlockTreeBuilder::Top(ToolInfo* tool, int x, int y)
{
    auto* block = new Block;
    block->m_tool = tool;
    block->m_x = x;
    block->m_y = y;
    // Goes after any top-level blocks already in the chain.
    root.AppendToChain(block);
    return block;
}

Block* BlockTreeBuilder::Child(Block* parent, ToolInfo* tool)
{
    auto* block = new Block;
    block->m_tool = tool;
    parent->AppendChild(block);
    return block;
}

void BlockTreeBuilder::Face(Block* block, int w, int h)
{
    block->m_bitmap = std::make_unique<FakeImage>(w, h);
}

void WorksheetWindow::SetUp()
{
    // The frame must exist before its timer can be stopped and rerouted, and both happen before it
    // is shown.
    DesignerFixture::SetUp();
    CopyShippedTarget();
    EXPECT_NO_DIALOG(CreateFrame());
    // The ticks are the tests' own: the timer may run (the flight restarts
    // it), but its events go elsewhere.
    frame->Timer.Stop();
    // timerSink has no handlers, so real ticks are dropped; Tick calls OnTimer itself.
    frame->Timer.SetOwner(&timerSink, ID_TIMER);
    ShowAndSettle();
}

void WorksheetWindow::ShowAndSettle()
{
    frame->Show();
    frame->Raise();
    // Three rounds of flushing and yielding let the show, raise and first paints be handled.
    for (int i = 0; i < 3; ++i) {
        Flush();
        wxYield();
    }
}

const ToolInfo* WorksheetWindow::Tool(const wxString& category, const wxString& key) const
{
    // On a miss the failure is recorded, and null is still returned.
    const ToolInfo* tool = FindTool(frame->Tools, ToolId(category, key));
    EXPECT_NE(tool, nullptr) << category << ":" << key;
    return tool;
}

wxWindow* WorksheetWindow::PaletteControl(const ToolInfo* tool) const
{
    // Pages are searched events, actions, flow, compute; the first control with the tool's id
    // wins.
    for (PalettePage* page : {frame->m_paletteEvents, frame->m_paletteActions, frame->m_paletteFlow,
                              frame->m_paletteCompute}) {
        if (wxWindow* control = page->Palette()->FindWindow(tool->id))
            return control;
    }
    ADD_FAILURE() << "no palette control for " << tool->key;
    return nullptr;
}

wxString WorksheetWindow::Line(const ToolInfo* tool, int x, int y, int children,
                               const std::vector<wxString>& values)
{
    // Id, tab, "x y", tab, child count, then one tab-separated value per parameter label. Missing
    // values are empty. For example, id 5 at (32, 32) with one child and value "1" for its one
    // label gives "5\t32 32\t1\t1\n".
    wxString line = wxString::Format("%d\t%d %d\t%d", tool->id, x, y, children);
    for (size_t i = 0; i < tool->plabel.size(); ++i)
        line << '\t' << (i < values.size() ? values[i] : wxString());
    return line + "\n";
}

void WorksheetWindow::Load(const wxString& designText)
{
    // Focus is dropped before the chain is deleted, so it never points at a freed block.
    frame->SetBlockFocus(nullptr, false);
    frame->Root.DeleteChain();
    size_t pos = 0;
    while (pos < designText.length()) {
        size_t consumed = 0;
        // A null block still advances by what it consumed; the assertion returns early rather than
        // loop forever when nothing is consumed.
        Block* block = UnSerialize(designText.substr(pos), consumed, &frame->Tools);
        ASSERT_GT(consumed, 0u);
        pos += consumed;
        if (block)
            frame->Root.AppendToChain(block);
    }
    // Each top-level tree is laid out and its pictures rebuilt before the scroll area is resized
    // to them.
    for (Block* b = frame->Root.m_next; b; b = b->m_next) {
        frame->FormatBlock(b, false);
        frame->UpdateBitmapTree(b);
    }
    frame->UpdateVirtualSize();
    frame->m_worksheet->Refresh();
}

std::vector<Block*> WorksheetWindow::TopLevel() const
{
    std::vector<Block*> blocks;
    for (Block* b = frame->Root.m_next; b; b = b->m_next)
        blocks.push_back(b);
    return blocks;
}

std::vector<Block*> WorksheetWindow::Children(const Block* block)
{
    std::vector<Block*> blocks;
    // m_children is a head node whose m_next is the first child; no head means no children.
    for (Block* b = block->m_children ? block->m_children->m_next : nullptr; b; b = b->m_next)
        blocks.push_back(b);
    return blocks;
}

wxPoint WorksheetWindow::OnCaption(const Block* block)
{
    // 12, 10 inside the block's top-left corner.
    return AbsolutePosition(block) + wxPoint(12, 10);
}

wxMouseEvent WorksheetWindow::SheetEvent(wxEventType type, const wxPoint& sheet, int buttons,
                                         bool control) const
{
    wxMouseEvent event(type);
    event.SetEventObject(frame->m_worksheet);
    // Handlers receive scrolled client positions, so the unscrolled sheet point is converted.
    event.SetPosition(frame->m_worksheet->CalcScrolledPosition(sheet));
    // buttons is a bit set: 1 left, 2 middle, 4 right.
    event.SetLeftDown((buttons & 1) != 0);
    event.SetMiddleDown((buttons & 2) != 0);
    event.SetRightDown((buttons & 4) != 0);
    event.SetControlDown(control);
    return event;
}

wxMouseEvent WorksheetWindow::FrameEvent(wxEventType type, const wxPoint& client,
                                         bool leftDown) const
{
    wxMouseEvent event(type);
    event.SetEventObject(frame);
    event.SetPosition(client);
    event.SetLeftDown(leftDown);
    return event;
}

wxPoint WorksheetWindow::SheetToFrame(const wxPoint& sheet) const
{
    const wxPoint onSheet = frame->m_worksheet->CalcScrolledPosition(sheet);
    // Sheet client, then screen, then frame client coordinates.
    return frame->ScreenToClient(frame->m_worksheet->ClientToScreen(onSheet));
}

void WorksheetWindow::DropTool(const ToolInfo* tool, const wxPoint& sheet)
{
    wxWindow* control = PaletteControl(tool);
    ASSERT_NE(control, nullptr);
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetEventObject(control);
    // The same 20, 10 offset is added to the release point, so the image's top-left lands on
    // `sheet`.
    down.SetPosition(wxPoint(20, 10));
    down.SetLeftDown(true);
    frame->OnToolMouseEvent(down);
    ASSERT_TRUE(frame->IsDragUnderWay());
    const wxPoint target = SheetToFrame(sheet + wxPoint(20, 10));
    wxMouseEvent motion = FrameEvent(wxEVT_MOTION, target, true);
    frame->OnFrameMouseEvent(motion);
    wxMouseEvent up = FrameEvent(wxEVT_LEFT_UP, target, false);
    frame->OnFrameMouseEvent(up);
}

void WorksheetWindow::MoveBlock(const wxPoint& from, const wxPoint& to, bool copy)
{
    wxMouseEvent down = SheetEvent(wxEVT_LEFT_DOWN, from, 1);
    frame->OnPanelMouseEvent(down);
    // The control flag rides on the motion that starts the drag, which is where move or copy is
    // decided.
    wxMouseEvent motion = SheetEvent(wxEVT_MOTION, to, 1, copy);
    frame->OnPanelMouseEvent(motion);
    // Once a drag runs, the rest goes to the frame handler, where the captured mouse's events
    // arrive.
    if (!frame->IsDragUnderWay())
        return;
    wxMouseEvent drag = FrameEvent(wxEVT_MOTION, SheetToFrame(to), true);
    frame->OnFrameMouseEvent(drag);
    wxMouseEvent up = FrameEvent(wxEVT_LEFT_UP, SheetToFrame(to), false);
    frame->OnFrameMouseEvent(up);
}

void WorksheetWindow::Tick(int count)
{
    for (int i = 0; i < count; ++i) {
        wxTimerEvent tick(frame->Timer);
        frame->OnTimer(tick);
    }
}

wxString WorksheetWindow::Design() const
{
    wxString text;
    // SerializeAll fills `text` and returns the design text.
    return frame->SerializeAll(text, false);
}

wxImage WorksheetWindow::RenderSheet(const wxSize& size) const
{
    wxBitmap bitmap(size);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(frame->m_worksheet->GetBackgroundColour()));
        dc.Clear();
        // Drawing starts at the first top-level block, at the bitmap's origin.
        frame->DrawBlock(dc, frame->Root.m_next, wxPoint(0, 0));
    }
    return bitmap.ConvertToImage();
}

void WorksheetWindow::Screenshot(const wxString& name)
{
    wxString folder;
    if (!wxGetEnv("DESIGNER_SCREENSHOT_DIR", &folder))
        return;
    frame->Refresh();
    frame->Update();
    for (int i = 0; i < 3; ++i)
        wxYield();
    // The toolkit's screen context keeps showing its first picture of the
    // screen on GTK 3, so the X server's own dump is read instead.
    const wxString dump = JoinPath(folder, name + ".xwd");
    // argv ends in null; slot 4 takes the path, whose buffer must live until wxExecute returns.
    const char* argv[] = {"xwd", "-root", "-silent", "-out", nullptr, nullptr};
    const wxScopedCharBuffer path = dump.utf8_str();
    argv[4] = path.data();
    // Without disabling the windows meanwhile: that would take the
    // keyboard focus away from the window or dialog in use.
    ASSERT_EQ(wxExecute(argv, wxEXEC_SYNC | wxEXEC_NODISABLE), 0);
    const wxImage image = ReadXwd(dump);
    // The dump is removed before the result is checked, so a failed read leaves no file behind.
    wxRemoveFile(dump);
    ASSERT_TRUE(image.IsOk());
    EXPECT_TRUE(image.SaveFile(JoinPath(folder, name + ".png"), wxBITMAP_TYPE_PNG));
}

RealInputWindow::RealInputWindow()
{
    // The filter stays registered for the fixture's whole life.
    wxEvtHandler::AddFilter(&motions);
}

RealInputWindow::~RealInputWindow()
{
    wxEvtHandler::RemoveFilter(&motions);
}

int RealInputWindow::MotionWatch::FilterEvent(wxEvent& event)
{
    if (event.GetEventType() == wxEVT_MOTION) {
        // Only motions aimed at a window count; their position is kept in screen coordinates.
        if (const auto* window = wxDynamicCast(event.GetEventObject(), wxWindow)) {
            ++count;
            last = window->ClientToScreen(static_cast<wxMouseEvent&>(event).GetPosition());
        }
    }
    // Event_Skip lets every event go on to its handlers.
    return Event_Skip;
}

void RealInputWindow::TearDown()
{
    // Keys the simulator may have left down.
    sim.KeyUp(WXK_CONTROL);
    WorksheetWindow::TearDown();
}

void RealInputWindow::Settle()
{
    for (int i = 0; i < 4; ++i)
        wxYield();
}

wxPoint RealInputWindow::Screen(const wxPoint& sheet) const
{
    return frame->m_worksheet->ClientToScreen(frame->m_worksheet->CalcScrolledPosition(sheet));
}

void RealInputWindow::MoveTo(const wxPoint& screen)
{
    const wxPoint start = wxGetMousePosition();
    // Five steps at sixths of the way, e.g. from (0, 0) to (60, 120): (10, 20) through (50, 100).
    // The last step is made below.
    for (int i = 1; i < 6; ++i) {
        sim.MouseMove(start + (screen - start) * i / 6);
        Settle();
    }
    // Under Xvfb the last of the simulated motions now and then never
    // reaches the program. A hand is never that still: when no window of
    // the program was told of a motion to about there (a native control's
    // inner window reports a pixel or two off), the pointer goes a pixel
    // aside and back. Where no window of the program lies under the
    // pointer, none need come.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
            // On retries the pointer first goes one pixel right so that the move back is a real
            // motion.
            sim.MouseMove(screen + wxPoint(1, 0));
            Settle();
        }
        const int before = motions.count;
        sim.MouseMove(screen);
        Settle();
        // True once a new motion arrived since `before`, within 2 pixels of the target on each
        // axis.
        const auto arrived = [this, before, screen] {
            const wxPoint off = motions.last - screen;
            return motions.count > before && std::abs(off.x) <= 2 && std::abs(off.y) <= 2;
        };
        // After three attempts without arrival it returns anyway.
        if (!wxFindWindowAtPoint(screen) || YieldUntil(arrived, 150))
            return;
    }
}

void RealInputWindow::Drag(const wxPoint& from, const wxPoint& to, int button, const wxString& shot)
{
    MoveTo(from);
    sim.MouseDown(button);
    Settle();
    MoveTo(to);
    // The picture is taken with the button still down, before the release.
    if (!shot.empty())
        Screenshot(shot);
    sim.MouseUp(button);
    Settle();
}

void RealInputWindow::ClickAt(const wxPoint& screen)
{
    MoveTo(screen);
    sim.MouseClick();
    Settle();
}
