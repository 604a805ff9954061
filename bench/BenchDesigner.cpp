/*
 * Drives the designer's main window inside the benchmark's own process. StartDesigner installs the
 * app and shows a frame, Load rebuilds the worksheet from design text, and DropTool fakes the
 * press, drag and release of a palette drag. WaitForPaint is shared by Load and by callers timing
 * a command until the screen shows it.
 */
#include "BenchDesigner.h"

#include "BenchTools.h"

#include "ZDApp.h"
#include "ToolInfo.h"

#include <wx/evtloop.h>
#include <wx/ffile.h>
#include <wx/init.h>

#include <cstdio>

namespace {

// Binary mode writes the UTF-8 bytes with no newline translation; true only when opening, writing
// and closing all succeed.
bool WriteText(const wxString& path, const wxString& text)
{
    wxFFile file(path, "wb");
    return file.IsOpened() && file.Write(text, wxConvUTF8) && file.Close();
}

// Searches the four palette pages in order for a window whose id is the tool's id; null when no
// page holds it.
wxWindow* PaletteControl(ZDFrame* frame, const ToolInfo* tool)
{
    for (PalettePage* page : {frame->m_paletteEvents, frame->m_paletteActions, frame->m_paletteFlow,
                              frame->m_paletteCompute}) {
        if (wxWindow* control = page->Palette()->FindWindow(tool->id))
            return control;
    }
    return nullptr;
}

// Sheet points are unscrolled: CalcScrolledPosition gives the worksheet-client point, which goes
// through screen coordinates to the frame's client coordinates that the frame's mouse handler
// takes.
wxPoint SheetToFrame(ZDFrame* frame, const wxPoint& sheet)
{
    const wxPoint onSheet = frame->m_worksheet->CalcScrolledPosition(sheet);
    return frame->ScreenToClient(frame->m_worksheet->ClientToScreen(onSheet));
}

wxMouseEvent FrameMouse(ZDFrame* frame, wxEventType type, const wxPoint& at, bool leftDown)
{
    wxMouseEvent event(type);
    event.SetEventObject(frame);
    event.SetPosition(at);
    event.SetLeftDown(leftDown);
    return event;
}

} // namespace

bool WriteSettings(const wxString& folder, const wxString& script)
{
    return WriteText(folder + "/VeskBlocks.ini", "[Settings]\nTargetModel=M2255\n[Recent]\nactive=" + script + "\n");
}

ZDFrame* StartDesigner(int argc, char** argv, const wxString& userFolder)
{
    auto* app = new ZDApp;
    wxApp::SetInstance(app);
    if (!wxEntryStart(argc, argv))
        return nullptr;
    app->SetUpFolders(wxString::FromUTF8(ProgramFolder()), userFolder);
    auto* frame = new ZDFrame(nullptr);
    frame->Show();
    return frame;
}

void WaitForPaint(ZDFrame* frame)
{
    bool painted = false;
    // Skip lets the worksheet's own paint handler still draw, so a timed wait includes the drawing
    // itself.
    auto mark = [&painted](wxPaintEvent& event) {
        painted = true;
        event.Skip();
    };
    frame->m_worksheet->Bind(wxEVT_PAINT, mark);
    // Refresh without erasing still queues a paint even when nothing changed.
    frame->m_worksheet->Refresh(false);
    // With an active loop, events are dispatched one by one until the paint arrives; without one,
    // Update paints at once. The 60-second cap stops a paint that never comes from hanging the
    // run.
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    const BenchClock::time_point start = BenchClock::now();
    while (!painted && SecondsSince(start) < 60) {
        if (loop)
            loop->Dispatch();
        else
            frame->m_worksheet->Update();
    }
    // Unbinding is needed because the handler holds `painted`, a local, by reference.
    frame->m_worksheet->Unbind(wxEVT_PAINT, mark);
}

void Load(ZDFrame* frame, const wxString& design)
{
    frame->UnSerializeAll(design, true);
    frame->ResetUndo();
    frame->UpdateVirtualSize();
    // The paint is awaited last, after the undo history and virtual size match the new design.
    WaitForPaint(frame);
}

const ToolInfo* TargetTool(ZDFrame* frame, const wxString& category, const wxString& key)
{
    const ToolInfo* tool = FindTool(frame->Tools, ToolId(category, key));
    if (!tool)
        std::fprintf(stderr, "the M2255 target is missing\n");
    return tool;
}

void DropTool(ZDFrame* frame, const ToolInfo* tool, const wxPoint& sheet)
{
    // A tool on no palette page is dropped silently: no event is sent.
    wxWindow* control = PaletteControl(frame, tool);
    if (!control)
        return;
    // The press lands 20, 10 into the palette control; the same offset is added to the drop point,
    // so a sheet point of (40, 66) puts the pointer at (60, 76) and the picture's corner at (40,
    // 66).
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetEventObject(control);
    down.SetPosition(wxPoint(20, 10));
    down.SetLeftDown(true);
    frame->OnToolMouseEvent(down);
    const wxPoint target = SheetToFrame(frame, sheet + wxPoint(20, 10));
    // The move with the button held and the release go straight to the frame's handler, not
    // through the event loop.
    wxMouseEvent motion = FrameMouse(frame, wxEVT_MOTION, target, true);
    frame->OnFrameMouseEvent(motion);
    wxMouseEvent up = FrameMouse(frame, wxEVT_LEFT_UP, target, false);
    frame->OnFrameMouseEvent(up);
}
