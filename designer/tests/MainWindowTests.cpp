// The main window's layout: tool bar, notebook, menus, accelerators,
// fonts, images, and where commands arrive.
#include "DesignerFixture.h"
#include "ZDApp.h"

#include "Images.h"
#include "WindowWaits.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filename.h>
#include <wx/propgrid/propgrid.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <map>

namespace {

// Counts the commands that reach the window's handlers.
class CountingFrame : public ZDFrame {
public:
    // A top-level window with no parent, so the tests can show, raise and click it on its own.
    CountingFrame() : ZDFrame(nullptr) {}
    // Keyed by a short handler name. Reading a missing key with operator[] creates a zero entry,
    // so a test can check for a count of 0 for a handler that never ran.
    std::map<std::string, int> calls;

    // Each override only counts and never calls the base handler, so no file dialog, saving or
    // export runs while commands are routed.
    void OnNew(wxCommandEvent&) override { ++calls["new"]; }
    void OnOpen(wxCommandEvent&) override { ++calls["open"]; }
    void OnSave(wxCommandEvent&) override { ++calls["save"]; }
    void OnSaveAs(wxCommandEvent&) override { ++calls["saveas"]; }
    void OnExport(wxCommandEvent&) override { ++calls["export"]; }
    void OnUndo(wxCommandEvent&) override { ++calls["undo"]; }
    void OnRedo(wxCommandEvent&) override { ++calls["redo"]; }
    void OnProperties(wxCommandEvent&) override { ++calls["properties"]; }
    void OnHelp(wxCommandEvent&) override { ++calls["help"]; }
    void OnAbout(wxCommandEvent&) override { ++calls["about"]; }
    void OnDeleteBlock(wxCommandEvent&) override { ++calls["delete"]; }
    // The drop-down handlers take the AUI tool bar event and count apart from OnSave and OnHelp,
    // so a test can tell a click on an arrow from a click on a tool.
    void OnSaveDropDown(wxAuiToolBarEvent&) override { ++calls["savedrop"]; }
    void OnHelpDropDown(wxAuiToolBarEvent&) override { ++calls["helpdrop"]; }
    // Only left presses are counted. The id of the window the press came from is kept, and for a
    // palette control that id is its tool's id. Other mouse event types pass through uncounted.
    void OnToolMouseEvent(wxMouseEvent& e) override
    {
        if (e.GetEventType() == wxEVT_LEFT_DOWN) {
            ++calls["tooldown"];
            // The cast assumes the event object is set. A synthetic event must call SetEventObject
            // before it is sent here.
            lastToolId = static_cast<wxWindow*>(e.GetEventObject())->GetId();
        }
        // Skip lets the press go on to any later handlers of the control, so counting does not
        // swallow it.
        e.Skip();
    }
    // Stays 0 until a left press arrives.
    int lastToolId = 0;
    // Keys such as "ui5003" join the prefix with the event's numeric id, so the tests read these
    // counts by id rather than by handler name.
    void OnUpdateUI(wxUpdateUIEvent& e) override { ++calls["ui" + std::to_string(e.GetId())]; }
};

// Each test gets a CountingFrame built after the shipped target has been copied. The same window
// is held as frame and, with its own type, as counting, through which the call counts are read.
class MainWindow : public DesignerFixture {
protected:
    void SetUp() override
    {
        DesignerFixture::SetUp();
        CopyShippedTarget();
        EXPECT_NO_DIALOG(frame = counting = new CountingFrame);
    }
    // Null until SetUp runs. It then points to the same object as frame.
    CountingFrame* counting = nullptr;
};

TEST_F(MainWindow, ToolBarHasTheToolsInOrder)
{
    // A row with id -1 and null texts stands for a separator. Every other row gives a tool's id,
    // label, short help and whether it has a drop-down arrow.
    struct Tool {
        int id;
        const char* label;
        const char* tip;
        bool dropDown;
    } tools[] = {
        {wxID_NEW, "New script", "Create a new script.", false},
        {wxID_OPEN, "Open", "Open a script file (Ctrl+O).", false},
        {wxID_SAVE, "Save", "Save the current script (Ctrl+S).", true},
        {ID_EXPORT, "Export", "Build & Export the script to the device (F7).", false},
        {-1, nullptr, nullptr, false},
        {wxID_UNDO, "Undo", "Undo recent action (Ctrl+Z).", false},
        {wxID_REDO, "Redo", "Redo an action that was undone (Ctrl+Y).", false},
        {-1, nullptr, nullptr, false},
        {wxID_PROPERTIES, "Properties", "View and set device-specific properies and options.",
         false},
        {-1, nullptr, nullptr, false},
        {wxID_HELP, "Help", "Show help (F1).", true},
    };
    wxAuiToolBar* bar = frame->m_toolbar;
    // The count includes the separators, so a missing or extra separator fails here before the
    // checks by index.
    ASSERT_EQ(bar->GetToolCount(), int(WXSIZEOF(tools)));
    for (size_t i = 0; i < WXSIZEOF(tools); ++i) {
        wxAuiToolBarItem* item = bar->FindToolByIndex(int(i));
        // For a separator, only its kind is checked.
        if (tools[i].id < 0) {
            EXPECT_EQ(item->GetKind(), wxITEM_SEPARATOR) << i;
            continue;
        }
        EXPECT_EQ(item->GetId(), tools[i].id);
        EXPECT_EQ(item->GetLabel(), tools[i].label);
        EXPECT_EQ(item->GetShortHelp(), tools[i].tip);
        EXPECT_EQ(item->GetLongHelp(), "");
        EXPECT_EQ(item->HasDropDown(), tools[i].dropDown) << tools[i].label;
        // Asking the bundle for wxDefaultSize yields its default bitmap, which must be 48 by 48
        // and have an alpha channel.
        const wxBitmap image = item->GetBitmapBundle().GetBitmap(wxDefaultSize);
        EXPECT_EQ(image.GetSize(), wxSize(48, 48));
        EXPECT_TRUE(image.HasAlpha());
    }
    EXPECT_FALSE(bar->HasFlag(wxAUI_TB_TEXT)); // images only
    // The frame's pointers to the two drop-down tools must be the very items the bar holds.
    EXPECT_EQ(frame->m_toolSave, bar->FindTool(wxID_SAVE));
    EXPECT_EQ(frame->m_toolHelp, bar->FindTool(wxID_HELP));
}

TEST_F(MainWindow, NotebookPagesAndInfoText)
{
    wxAuiNotebook* book = frame->m_notebook;
    // Exactly five pages, in the order of the table below.
    ASSERT_EQ(book->GetPageCount(), 5u);
    struct Page {
        wxWindow* window;
        const char* caption;
        const char* tip;
    } pages[] = {
        {frame->m_paletteEvents, "Events", "Catch and respond to signals from the device."},
        {frame->m_paletteActions, "Actions", "Start or stop activity, toggle I/O pins or relays, ..."},
        {frame->m_paletteFlow, "Flow", "Program flow, conditional execution, loops."},
        {frame->m_paletteCompute, "Compute", "Variables and querying device information."},
        {frame->m_panelInfo, "Info", "A general purpose decription, or other notes about the script."},
    };
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(book->GetPage(i), pages[i].window);
        EXPECT_EQ(book->GetPageText(i), pages[i].caption);
        EXPECT_EQ(pages[i].window->GetName(), "panel");
        // A palette page holds its palette, which carries the tip.
        auto* page = dynamic_cast<PalettePage*>(pages[i].window);
        wxWindow* tipped = page ? page->Palette() : pages[i].window;
        EXPECT_EQ(tipped->GetToolTipText(), pages[i].tip) << pages[i].caption;
    }
    // The window opens on the first page, Events.
    EXPECT_EQ(book->GetSelection(), 0);
    EXPECT_EQ(frame->InfoText()->GetValue(), "Created with Vesk Blocks Designer.");
    EXPECT_EQ(frame->InfoText()->GetName(), "text");
    EXPECT_TRUE(frame->InfoText()->IsMultiLine());
    // Even before the Info page has been shown, InfoText() gives the default text and repeats the
    // Info page's tip.
    EXPECT_EQ(frame->InfoText()->GetToolTipText(), pages[4].tip);
    EXPECT_EQ(frame->m_paletteEvents->Palette()->GetBackgroundColour(), *wxWHITE);
}

TEST_F(MainWindow, InfoTextIsMadeWhenItsPageIsFirstShown)
{
    // The page starts hidden and empty; selecting it makes the text, which
    // fills the page and marks the script changed when typed into.
    EXPECT_EQ(frame->m_textInfo, nullptr);
    frame->Show();
    // Selecting the Info page is what makes the text. The check before this step expects null, and
    // the one after it expects a window.
    frame->m_notebook->SetSelection(frame->m_notebook->GetPageIndex(frame->m_panelInfo));
    ASSERT_NE(frame->m_textInfo, nullptr);
    EXPECT_EQ(frame->m_textInfo, frame->InfoText());
    EXPECT_EQ(frame->m_textInfo->GetParent(), frame->m_panelInfo);
    EXPECT_EQ(frame->m_textInfo->GetSize(), frame->m_panelInfo->GetClientSize());
    EXPECT_EQ(frame->m_textInfo->GetValue(), "Created with Vesk Blocks Designer.");
    // Making the text with its default value leaves modified false. Only the later SetValue sets
    // it.
    EXPECT_FALSE(frame->modified);
    frame->m_textInfo->SetValue("Typed notes");
    EXPECT_TRUE(frame->modified);
}

TEST_F(MainWindow, HiddenPalettesAreMadeWhenTheirPageIsFirstShown)
{
    // Only the page the window opens on has its palette; each other page
    // makes its palette, complete with the target's tools in file order,
    // when the notebook first shows it.
    ASSERT_TRUE(frame->m_paletteEvents->HasPalette());
    // Events is left out because it is the page the window opens on and already holds its palette.
    PalettePage* const hidden[3] = {frame->m_paletteActions, frame->m_paletteFlow, frame->m_paletteCompute};
    // Matched to hidden by index.
    const char* const categories[3] = {"action", "flow", "compute"};
    for (PalettePage* page : hidden)
        EXPECT_FALSE(page->HasPalette());
    frame->Show();
    for (int i = 0; i < 3; ++i) {
        PalettePage* page = hidden[i];
        frame->m_notebook->SetSelection(size_t(frame->m_notebook->GetPageIndex(page)));
        ASSERT_TRUE(page->HasPalette()) << categories[i];
        wxScrolledWindow* palette = page->Palette();
        EXPECT_EQ(palette->GetParent(), page);
        EXPECT_EQ(palette->GetSize(), page->GetClientSize());
        EXPECT_EQ(palette->GetName(), "panel");
        EXPECT_EQ(palette->GetBackgroundColour(), *wxWHITE);
        int ux = 0, uy = 0;
        palette->GetScrollPixelsPerUnit(&ux, &uy);
        // The scroll unit is 5 by 5 pixels, the same as the worksheet's.
        EXPECT_EQ(wxSize(ux, uy), wxSize(5, 5));

        // The tool list holds the newest first.
        std::vector<const ToolInfo*> tools;
        // Starts at the head's next and inserts each match at the front, which reverses the list
        // into file order. For example, tools listed as C, B, A come out as A, B, C.
        for (const ToolInfo* t = frame->Tools.next; t; t = t->next)
            if (t->category == categories[i])
                tools.insert(tools.begin(), t);
        ASSERT_FALSE(tools.empty());
        const wxWindowList& controls = palette->GetChildren();
        // One control per tool and no extras, so controls and tools can be paired by index.
        ASSERT_EQ(controls.size(), tools.size()) << categories[i];
        for (size_t j = 0; j < tools.size(); ++j) {
            wxWindow* control = controls[j];
            EXPECT_EQ(control->GetId(), tools[j]->id);
            EXPECT_EQ(control->GetToolTipText(), tools[j]->description);
            EXPECT_GT(control->GetSize().y, 0);
            wxSizerItem* item = palette->GetSizer()->GetItem(control);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->GetBorder(), 5);
        }
        EXPECT_TRUE(controls[0]->IsShownOnScreen());
        // A press on a control reaches the tool handler with its tool.
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetEventObject(controls[0]);
        controls[0]->GetEventHandler()->ProcessEvent(down);
        EXPECT_EQ(counting->lastToolId, tools[0]->id);
    }
}

TEST_F(MainWindow, ParameterGridIsMadeWhenFirstUsed)
{
    // Until then its panel shows what an empty grid shows.
    EXPECT_FALSE(frame->m_parameterGrid.IsMade());
    frame->Show();
    Flush();
    EXPECT_FALSE(frame->m_parameterGrid.IsMade());
    const wxColour empty = frame->m_panelParameters->GetBackgroundColour();
    // Converting the holder to wxPropertyGrid* is the first use, and it makes the grid, as the
    // IsMade checks before and after show.
    wxPropertyGrid* grid = frame->m_parameterGrid;
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(frame->m_parameterGrid.IsMade());
    EXPECT_EQ(frame->m_parameterGrid.Get(), grid);
    EXPECT_EQ(grid->GetParent(), frame->m_panelParameters);
    EXPECT_EQ(grid->GetSize(), frame->m_panelParameters->GetClientSize());
    // The grid takes the panel's colour, read before the grid existed, for its empty space and
    // background, so the panel looks the same before and after.
    EXPECT_EQ(grid->GetEmptySpaceColour(), empty);
    EXPECT_EQ(grid->GetBackgroundColour(), empty);
}

TEST_F(MainWindow, StatusTextIsPaintedWithTheNextRepaint)
{
    // Setting the text does not paint there and then; the window's next
    // repaint shows it.
    frame->Show();
    Flush();
    // Without waiting for the status bar to be on screen, no paint events would come and the wait
    // below would time out.
    ASSERT_TRUE(YieldUntil([this] { return frame->m_statusBar->IsShownOnScreen(); }));
    int paints = 0;
    // Skip keeps the bar's own painting.
    frame->m_statusBar->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    // A text and the empty string are both tried, so clearing the status text must also wait for
    // the next paint.
    for (const wxString& text : {wxString("Recent action undone"), wxString()}) {
        const int before = paints;
        frame->SetStatusText(text);
        // No paint may happen inside SetStatusText itself.
        EXPECT_EQ(paints, before) << text;
        EXPECT_EQ(frame->m_statusBar->GetStatusText(0), text);
        EXPECT_TRUE(YieldUntil([&] { return paints > before; })) << text;
    }
}

TEST_F(MainWindow, LayoutDirectionIsTheToolkits)
{
    // The designer answers without the toolkit's table of languages; the
    // answer, and the window's direction, must be the toolkit's.
    auto* app = dynamic_cast<ZDApp*>(wxTheApp);
    ASSERT_NE(app, nullptr);
    // The qualified call bypasses ZDApp's override to get the base class's answer.
    const wxLayoutDirection toolkit = app->wxApp::GetLayoutDirection();
    EXPECT_EQ(app->GetLayoutDirection(), toolkit);
    EXPECT_EQ(frame->GetLayoutDirection(), toolkit);
    // Rules out both sides agreeing only on the unresolved default.
    EXPECT_NE(toolkit, wxLayout_Default);
}

TEST_F(MainWindow, WindowPartsAndNames)
{
    EXPECT_EQ(frame->GetName(), "frame");
    EXPECT_EQ(frame->m_splitterMain->GetName(), "splitter");
    EXPECT_EQ(frame->m_splitterPalette->GetName(), "splitter");
    EXPECT_EQ(frame->m_splitterMain->GetWindow1(), frame->m_panelLeft);
    EXPECT_EQ(frame->m_splitterMain->GetWindow2(), frame->m_worksheet);
    // The vertical split mode puts the left panel and the worksheet side by side.
    EXPECT_EQ(frame->m_splitterMain->GetSplitMode(), wxSPLIT_VERTICAL);
    EXPECT_EQ(frame->m_splitterPalette->GetWindow1(), frame->m_panelPalettes);
    EXPECT_EQ(frame->m_splitterPalette->GetWindow2(), frame->m_panelParameters);
    EXPECT_EQ(frame->m_splitterPalette->GetSplitMode(), wxSPLIT_HORIZONTAL);
    EXPECT_EQ(frame->m_parameterGrid->GetName(), "wxPropertyGrid");
    EXPECT_TRUE(frame->m_parameterGrid->HasFlag(wxPG_BOLD_MODIFIED));
    EXPECT_EQ(frame->m_worksheet->GetName(), "panel");
    EXPECT_EQ(frame->m_worksheet->GetBackgroundColour(), wxColour(240, 240, 240));
    int ux = 0, uy = 0;
    frame->m_worksheet->GetScrollPixelsPerUnit(&ux, &uy);
    EXPECT_EQ(wxSize(ux, uy), wxSize(5, 5));
    EXPECT_EQ(frame->GetStatusBar(), frame->m_statusBar);
    EXPECT_EQ(frame->m_statusBar->GetName(), "status_line");
    // There is a single status field, which is why the other tests read field 0.
    EXPECT_EQ(frame->m_statusBar->GetFieldsCount(), 1);
    EXPECT_TRUE(frame->GetIcon().IsOk());
    EXPECT_EQ(frame->GetIcon().GetWidth(), 32);
    EXPECT_EQ(frame->Timer.GetId(), ID_TIMER);
}

TEST_F(MainWindow, FontsAreBoldSansOfTwoPixelHeights)
{
    // The two fonts share weight, style and no underline and differ only in pixel height, 13
    // against 18.
    for (int i = 0; i < 2; ++i) {
        const wxFont& font = frame->Fonts[i].Get();
        ASSERT_TRUE(font.IsOk());
        EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_BOLD);
        EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL);
        EXPECT_FALSE(font.GetUnderlined());
    }
    EXPECT_EQ(frame->Fonts[0].Get().GetPixelSize().GetHeight(), 13);
    EXPECT_EQ(frame->Fonts[1].Get().GetPixelSize().GetHeight(), 18);
    // The large font sets wider text than the small one.
    wxClientDC dc(frame);
    dc.SetFont(frame->Fonts[0].Get());
    const wxCoord small = dc.GetTextExtent("Play sound").x;
    dc.SetFont(frame->Fonts[1].Get());
    EXPECT_GT(dc.GetTextExtent("Play sound").x, small);
}

TEST_F(MainWindow, MenusOfTheDropDownTools)
{
    wxMenu* save = frame->SaveMenu.Get();
    ASSERT_EQ(save->GetMenuItemCount(), 2u);
    EXPECT_EQ(save->FindItemByPosition(0)->GetId(), wxID_SAVE);
    // GetItemLabel returns the raw label, so the tab and accelerator text are part of it.
    EXPECT_EQ(save->FindItemByPosition(0)->GetItemLabel(), "Save\tCtrl+S");
    EXPECT_EQ(save->FindItemByPosition(0)->GetHelp(), "Save the current script.");
    EXPECT_EQ(save->FindItemByPosition(1)->GetId(), wxID_SAVEAS);
    EXPECT_EQ(save->FindItemByPosition(1)->GetItemLabel(), "Save as...");
    EXPECT_EQ(save->FindItemByPosition(1)->GetHelp(), "Save the current script under a new name.");
    wxMenu* help = frame->HelpMenu.Get();
    ASSERT_EQ(help->GetMenuItemCount(), 2u);
    EXPECT_EQ(help->FindItemByPosition(0)->GetId(), wxID_HELP);
    EXPECT_EQ(help->FindItemByPosition(0)->GetItemLabel(), "Help\tF1");
    EXPECT_EQ(help->FindItemByPosition(0)->GetHelp(), "Open help.");
    EXPECT_EQ(help->FindItemByPosition(1)->GetId(), wxID_ABOUT);
    EXPECT_EQ(help->FindItemByPosition(1)->GetItemLabel(), "About...");
    EXPECT_EQ(help->FindItemByPosition(1)->GetHelp(), "Show copyright information.");
}

TEST_F(MainWindow, CommandsReachTheirHandlers)
{
    struct Route {
        int id;
        const char* handler;
    } routes[] = {
        {wxID_NEW, "new"},       {wxID_OPEN, "open"},         {wxID_SAVE, "save"},
        {wxID_SAVEAS, "saveas"}, {ID_EXPORT, "export"},       {wxID_UNDO, "undo"},
        {wxID_REDO, "redo"},     {wxID_PROPERTIES, "properties"}, {wxID_HELP, "help"},
        {wxID_ABOUT, "about"},   {ID_DELETE_BLOCK, "delete"},
    };
    // Each id is sent once as a menu event straight to the frame. A count of exactly 1 right after
    // each send shows the event was handled once, by the expected handler.
    for (const Route& r : routes) {
        wxCommandEvent command(wxEVT_MENU, r.id);
        command.SetEventObject(frame);
        frame->ProcessWindowEvent(command);
        EXPECT_EQ(counting->calls[r.handler], 1) << r.handler;
    }
    // A tool's click comes from the tool bar and travels up to the window.
    wxCommandEvent tool(wxEVT_TOOL, ID_EXPORT);
    tool.SetEventObject(frame->m_toolbar);
    frame->m_toolbar->ProcessWindowEvent(tool);
    EXPECT_EQ(counting->calls["export"], 2);

    // A drop-down event for each arrow tool. Each must reach only its own handler.
    for (int id : {wxID_SAVE, wxID_HELP}) {
        wxAuiToolBarEvent drop(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, id);
        drop.SetEventObject(frame->m_toolbar);
        frame->m_toolbar->ProcessWindowEvent(drop);
    }
    EXPECT_EQ(counting->calls["savedrop"], 1);
    EXPECT_EQ(counting->calls["helpdrop"], 1);

    // Update-UI events for four ids. The counts keyed by the wxWidgets values of wxID_SAVE (5003),
    // wxID_UNDO (5007) and wxID_REDO (5008) must rise to 1, while wxID_NEW (5002) must stay 0, so
    // New has no update-UI route to OnUpdateUI.
    for (int id : {wxID_SAVE, wxID_UNDO, wxID_REDO, wxID_NEW}) {
        wxUpdateUIEvent ui(id);
        frame->ProcessWindowEvent(ui);
    }
    EXPECT_EQ(counting->calls["ui5003"], 1);
    EXPECT_EQ(counting->calls["ui5007"], 1);
    EXPECT_EQ(counting->calls["ui5008"], 1);
    EXPECT_EQ(counting->calls["ui5002"], 0);
}

TEST_F(MainWindow, AcceleratorsRunTheirCommands)
{
    // The window is shown, raised and focused on the worksheet so the simulated keys reach it. The
    // flush and yield let the focus change arrive before the first key.
    frame->Show();
    frame->Raise();
    frame->m_worksheet->SetFocus();
    Flush();
    wxYield();
    struct Key {
        int code;
        int modifiers;
        const char* handler;
    } keys[] = {
        {WXK_F7, wxMOD_NONE, "export"}, {WXK_F1, wxMOD_NONE, "help"},
        {'O', wxMOD_CONTROL, "open"},   {'S', wxMOD_CONTROL, "save"},
        {'Y', wxMOD_CONTROL, "redo"},   {'Z', wxMOD_CONTROL, "undo"},
        {WXK_DELETE, wxMOD_NONE, "delete"},
    };
    wxUIActionSimulator sim;
    for (const Key& k : keys) {
        // Each key goes through the system with its modifiers, and the yield lets it be processed.
        // Each handler count must then go from 0 to 1.
        sim.Char(k.code, k.modifiers);
        wxYield();
        EXPECT_EQ(counting->calls[k.handler], 1) << k.handler;
    }
}

// The panes get their halves of the window before it is first shown, not of
// the splitters' default size (panes a few pixels wide break their scroll
// bars on GTK).
TEST_F(MainWindow, PanesAreCentredBeforeTheFirstShow)
{
    // The frame is never shown in this test, so the sash positions must already have been set.
    ASSERT_FALSE(frame->IsShown());
    for (wxSplitterWindow* splitter : {frame->m_splitterMain, frame->m_splitterPalette}) {
        const wxSize size = splitter->GetClientSize();
        // The main splitter divides left from right, so its width counts. The palette splitter
        // divides top from bottom, so its height counts.
        const int length = splitter == frame->m_splitterMain ? size.x : size.y;
        EXPECT_GT(length, 100);
        // Within 3 pixels of half. For example, a client area 700 pixels wide wants a sash between
        // 347 and 353.
        EXPECT_NEAR(splitter->GetSashPosition(), length / 2, 3);
    }
    EXPECT_GT(frame->m_parameterGrid->GetSize().x, 100);
    EXPECT_GT(frame->m_notebook->GetSize().y, 50);
}

// Palette images are windows of their own, so a real click on one reaches
// the tool handler with the tool's id.
TEST_F(MainWindow, ClickOnAPaletteImageReachesTheToolHandler)
{
    frame->Show();
    frame->Raise();
    Flush();
    wxYield();
    wxWindow* image = frame->m_paletteEvents->Palette()->GetChildren()[0];
    ASSERT_TRUE(image->IsShownOnScreen());
    wxUIActionSimulator sim;
    // Point (40, 8) in the image's client coordinates. The click goes through the system to
    // whatever window lies there, so a palette drawn onto a shared window would not give the
    // tool's id.
    sim.MouseMove(image->ClientToScreen(wxPoint(40, 8)));
    wxYield();
    sim.MouseClick();
    wxYield();
    EXPECT_EQ(counting->calls["tooldown"], 1);
    EXPECT_EQ(counting->lastToolId, image->GetId());
    EXPECT_GE(image->GetId(), 0x4000);
}

TEST_F(MainWindow, SplitterIdleHandlersRunOnce)
{
    frame->Show();
    Flush();
    wxYield();
    // These sash positions are set after the first idle time. A further idle event must leave them
    // alone, which shows the centring ran only once.
    frame->m_splitterMain->SetSashPosition(123);
    frame->m_splitterPalette->SetSashPosition(111);
    wxIdleEvent idle;
    frame->m_splitterMain->ProcessWindowEvent(idle);
    frame->m_splitterPalette->ProcessWindowEvent(idle);
    EXPECT_EQ(frame->m_splitterMain->GetSashPosition(), 123);
    EXPECT_EQ(frame->m_splitterPalette->GetSashPosition(), 111);
}

TEST(DesignerImages, SizesAndTransparency)
{
    struct Image {
        DesignerImage id;
        int w, h;
    } images[] = {
        {IMG_MARK_INSERT, 160, 8},     {IMG_MARK_EVENT_TAIL, 21, 6}, {IMG_MARK_FLOW_TAIL, 160, 18},
        {IMG_MARK_FLOW_TAIL2, 160, 18}, {IMG_MARK_ERROR, 25, 23},
    };
    for (const Image& i : images) {
        // LoadPngBitmap hands back a pointer that the unique_ptr frees.
        std::unique_ptr<wxBitmap> b(LoadPngBitmap(i.id));
        EXPECT_EQ(b->GetSize(), wxSize(i.w, i.h)) << i.id;
        // The mark images carry a mask for their transparency.
        EXPECT_NE(b->GetMask(), nullptr);
    }
    // Walks the enum range of ids, skipping IMG_MARK_EVENT_TAIL through IMG_MARK_INSERT, which the
    // table above checks. Every remaining id must load as 160 by 32.
    for (int id = IMG_TOOL_EVENT_PALETTE; id <= IMG_FOCUS_ACTION; ++id) {
        if (id >= IMG_MARK_EVENT_TAIL && id <= IMG_MARK_INSERT)
            continue;
        std::unique_ptr<wxBitmap> b(LoadPngBitmap(DesignerImage(id)));
        EXPECT_EQ(b->GetSize(), wxSize(160, 32)) << id;
        // Black is transparent; the corner at the bottom right is empty.
        EXPECT_TRUE(b->ConvertToImage().IsTransparent(159, 31)) << id;
    }
    for (int id = IMG_TOOLBAR_NEW; id <= IMG_TOOLBAR_HELP; ++id)
        EXPECT_EQ(GetToolbarBitmap(DesignerImage(id)).GetSize(), wxSize(48, 48)) << id;
    EXPECT_EQ(GetOkButtonBitmap().GetSize(), wxSize(20, 20));
    EXPECT_EQ(GetCancelButtonBitmap().GetSize(), wxSize(20, 20));
    EXPECT_TRUE(GetOkButtonBitmap().HasAlpha());
    // Equal addresses show the same bitmap object is returned on each call.
    EXPECT_EQ(&GetOkButtonBitmap(), &GetOkButtonBitmap()); // decoded once
    EXPECT_EQ(GetAboutIcon().GetWidth(), 64);

    const unsigned char junk[] = {1, 2, 3};
    // Three bytes that are not a PNG. The result must still be a bitmap object, because it is
    // dereferenced, but one that is not OK.
    std::unique_ptr<wxBitmap> bad(LoadPngBitmap(junk, sizeof junk));
    EXPECT_FALSE(bad->IsOk());
}

// Shows the window with the M2255 palettes; with DESIGNER_SCREENSHOT set,
// saves a picture of the screen there.
TEST_F(MainWindow, ShowsThePalettes)
{
    frame->Show();
    Flush();
    // Three timer ticks are delivered by hand, each after a yield, so the work OnTimer does runs
    // without waiting for the real timer.
    for (int i = 0; i < 3; ++i) {
        wxYield();
        wxTimerEvent tick(frame->Timer);
        frame->OnTimer(tick);
    }
    wxWindow* first = frame->m_paletteEvents->Palette()->GetChildren()[0];
    EXPECT_TRUE(first->IsShownOnScreen());
    EXPECT_GT(first->GetSize().x, 0);
    // The main sash must have moved away from the far left edge.
    EXPECT_GT(frame->m_splitterMain->GetSashPosition(), 50);

    wxString shot;
    // Copies the whole screen, not just the window, by blitting a screen DC into a memory DC. The
    // bitmap is deselected from the DC before SaveFile writes it.
    if (wxGetEnv("DESIGNER_SCREENSHOT", &shot)) {
        wxScreenDC screen;
        const wxSize size = screen.GetSize();
        wxBitmap bitmap(size);
        wxMemoryDC dc(bitmap);
        dc.Blit(0, 0, size.x, size.y, &screen, 0, 0);
        dc.SelectObject(wxNullBitmap);
        EXPECT_TRUE(bitmap.SaveFile(shot, wxBITMAP_TYPE_PNG));
    }
}

} // namespace
