// Helpers of the worksheet tests: tools and blocks without windows for the
// layout and drop rules, and a main window with the shipped M2255 target
// whose worksheet is driven through its handlers or by real input.
#pragma once

#include "DesignerFixture.h"

#include "Block.h"
#include "TestTools.h"
#include "ToolInfo.h"

#include <wx/bitmap.h>
#include <wx/eventfilter.h>
#include <wx/uiaction.h>

#include <memory>
#include <vector>

// Tools and blocks of a small made-up target, for the rules that need no
// window. Tools of every category but "event" have a second shade.
class BlockTreeBuilder {
public:
    BlockTreeBuilder();
    ~BlockTreeBuilder();

    ToolInfo* Tool(const wxString& category, const wxString& key);
    // A new block of a tool, appended to the top-level chain at (x, y).
    Block* Top(ToolInfo* tool, int x = 0, int y = 0);
    // A new block appended as the last child of `parent`.
    Block* Child(Block* parent, ToolInfo* tool);
    // Gives a block a face image of that size.
    static void Face(Block* block, int w, int h);

    Block root;
    ToolInfo* event;  // "event:press"
    ToolInfo* single; // "event:audioend", single instance
    ToolInfo* action; // "action:wait"
    ToolInfo* store;  // "compute:set"
    ToolInfo* iftool; // "flow:if"
    ToolInfo* elsetool;
    ToolInfo* loop;

private:
    ToolInfo tools_;
};

// The main window with the M2255 target, shown; its timer's events do not
// reach it, so that the tests give the ticks themselves.
class WorksheetWindow : public DesignerFixture {
protected:
    void SetUp() override;

    const ToolInfo* Tool(const wxString& category, const wxString& key) const;
    // The palette control of a tool.
    wxWindow* PaletteControl(const ToolInfo* tool) const;

    // A block line of design text.
    static wxString Line(const ToolInfo* tool, int x, int y, int children,
                         const std::vector<wxString>& values = {});
    // Rebuilds the worksheet from block lines, laid out and rendered as
    // after loading a script.
    void Load(const wxString& designText);
    // The top-level blocks and the chain below a block.
    std::vector<Block*> TopLevel() const;
    static std::vector<Block*> Children(const Block* block);
    // A point on a block's caption, clear of its parameter fields.
    static wxPoint OnCaption(const Block* block);

    // Mouse events sent to the handlers. Positions are unscrolled
    // worksheet positions or main-window client positions.
    wxMouseEvent SheetEvent(wxEventType type, const wxPoint& sheet, int buttons = 0,
                            bool control = false) const;
    wxMouseEvent FrameEvent(wxEventType type, const wxPoint& client, bool leftDown) const;
    wxPoint SheetToFrame(const wxPoint& sheet) const;

    // Drags a tool from its palette and releases it with the image's
    // top-left at `sheet` (the grab point is 20, 10 inside the image).
    void DropTool(const ToolInfo* tool, const wxPoint& sheet);
    // Presses on the worksheet at `from`, moves to `to` (starting a move
    // or copy of the block under `from`) and releases there.
    void MoveBlock(const wxPoint& from, const wxPoint& to, bool copy = false);
    // Timer ticks.
    void Tick(int count = 1);
    // The design text of the worksheet.
    wxString Design() const;

    // What the worksheet shows, drawn by its paint code into a bitmap.
    wxImage RenderSheet(const wxSize& size) const;
    // Saves a picture of the screen when DESIGNER_SCREENSHOT_DIR is set.
    void Screenshot(const wxString& name);
    void ShowAndSettle();

    wxEvtHandler timerSink;
};

// The same window under real mouse and keyboard input: the gestures go
// through the X server, so capture, pop-up image and event routing are
// those a user gets.
class RealInputWindow : public WorksheetWindow {
protected:
    RealInputWindow();
    ~RealInputWindow() override;
    void TearDown() override;

    // Lets the toolkit handle what the X server sent.
    static void Settle();
    // Screen position of an unscrolled worksheet point.
    wxPoint Screen(const wxPoint& sheet) const;

    // Moves the mouse in steps, with the events handled after each.
    void MoveTo(const wxPoint& screen);
    // Presses at `from`, drags to `to` and releases there (screen points);
    // `shot` names a picture of the screen taken just before the release.
    void Drag(const wxPoint& from, const wxPoint& to, int button = wxMOUSE_BTN_LEFT,
              const wxString& shot = wxString());
    void ClickAt(const wxPoint& screen);

    wxUIActionSimulator sim;

private:
    // Counts the mouse motions any window of the program is told of, and
    // notes where on the screen the last one happened.
    class MotionWatch : public wxEventFilter {
    public:
        int FilterEvent(wxEvent& event) override;
        int count = 0;
        wxPoint last{-1, -1};
    };
    MotionWatch motions;
};
