#include "AppFrame.h"

#include "Images.h"
#include "StatusLine.h"

#include <wx/dialog.h>
#include <wx/settings.h>
#include <wx/sizer.h>

namespace {

// The frame's mouse events, all routed to OnFrameMouseEvent.
const wxEventTypeTag<wxMouseEvent>* const frame_mouse_events[] = {
    &wxEVT_LEFT_DOWN,    &wxEVT_LEFT_UP,      &wxEVT_MIDDLE_DOWN, &wxEVT_MIDDLE_UP,
    &wxEVT_RIGHT_DOWN,   &wxEVT_RIGHT_UP,     &wxEVT_AUX1_DOWN,   &wxEVT_AUX1_UP,
    &wxEVT_AUX2_DOWN,    &wxEVT_AUX2_UP,      &wxEVT_MOTION,      &wxEVT_LEFT_DCLICK,
    &wxEVT_MIDDLE_DCLICK, &wxEVT_RIGHT_DCLICK, &wxEVT_AUX1_DCLICK, &wxEVT_AUX2_DCLICK,
    &wxEVT_LEAVE_WINDOW, &wxEVT_ENTER_WINDOW, &wxEVT_MOUSEWHEEL,
};

// The palette tabs' height until they are measured in their own style; a
// measure before that, in the notebook's first style, would be thrown away.
const int HeldTabHeight = 25;

} // namespace

AppFrame::AppFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                   const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style, wxT("frame"))
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);

    m_toolbar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_HORZ_LAYOUT);
    auto addTool = [this](int toolId, const wxString& label, DesignerImage image,
                          const wxString& tip) {
        return m_toolbar->AddTool(toolId, label, GetToolbarBitmap(image), wxNullBitmap,
                                  wxITEM_NORMAL, tip, wxEmptyString, nullptr);
    };
    m_toolNew = addTool(wxID_NEW, wxT("New script"), IMG_TOOLBAR_NEW, wxT("Create a new script."));
    m_toolOpen = addTool(wxID_OPEN, wxT("Open"), IMG_TOOLBAR_OPEN, wxT("Open a script file (Ctrl+O)."));
    m_toolSave = addTool(wxID_SAVE, wxT("Save"), IMG_TOOLBAR_SAVE,
                         wxT("Save the current script (Ctrl+S)."));
    m_toolExport = addTool(ID_EXPORT, wxT("Export"), IMG_TOOLBAR_EXPORT,
                           wxT("Build & Export the script to the device (F7)."));
    m_toolbar->AddSeparator();
    m_toolUndo = addTool(wxID_UNDO, wxT("Undo"), IMG_TOOLBAR_UNDO, wxT("Undo recent action (Ctrl+Z)."));
    m_toolRedo = addTool(wxID_REDO, wxT("Redo"), IMG_TOOLBAR_REDO,
                         wxT("Redo an action that was undone (Ctrl+Y)."));
    m_toolbar->AddSeparator();
    m_toolProperties = addTool(wxID_PROPERTIES, wxT("Properties"), IMG_TOOLBAR_PROPERTIES,
                               wxT("View and set device-specific properies and options."));
    m_toolbar->AddSeparator();
    m_toolHelp = addTool(wxID_HELP, wxT("Help"), IMG_TOOLBAR_HELP, wxT("Show help (F1)."));
    m_toolbar->SetToolDropDown(wxID_SAVE, true);
    m_toolbar->SetToolDropDown(wxID_HELP, true);
    m_toolbar->Realize();
    mainSizer->Add(m_toolbar, 0, wxEXPAND, 5);

    m_splitterMain = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxSP_3D | wxSP_BORDER, wxT("splitter"));
    m_splitterMain->Bind(wxEVT_IDLE, &AppFrame::OnMainSplitterIdle, this);

    m_panelLeft = new wxPanel(m_splitterMain, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL);
    auto* leftSizer = new wxBoxSizer(wxVERTICAL);

    m_splitterPalette = new wxSplitterWindow(m_panelLeft, wxID_ANY, wxDefaultPosition,
                                             wxDefaultSize, wxSP_3D | wxSP_BORDER,
                                             wxT("splitter"));
    m_splitterPalette->Bind(wxEVT_IDLE, &AppFrame::OnPaletteSplitterIdle, this);

    m_panelPalettes = new wxPanel(m_splitterPalette, wxID_ANY, wxDefaultPosition,
                                  wxDefaultSize, wxTAB_TRAVERSAL);
    auto* palettesSizer = new wxBoxSizer(wxVERTICAL);
    // Every added page makes the notebook measure all its tabs again, while
    // the tab height depends on the font alone: a height is held from its
    // creation on, while the pages go in. It stays held until the main
    // window has chosen the tabs' style (ZDFrame::BuildWindowParts), which
    // measures them once, in the style they are drawn in.
    m_notebook = new wxAuiNotebook;
    m_notebook->SetTabCtrlHeight(HeldTabHeight);
    m_notebook->Create(m_panelPalettes, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS);
    m_paletteEvents = AddPalettePage(wxT("Events"),
                                     wxT("Catch and respond to signals from the device."), true);
    m_paletteActions = AddPalettePage(
        wxT("Actions"), wxT("Start or stop activity, toggle I/O pins or relays, ..."), false);
    m_paletteFlow = AddPalettePage(wxT("Flow"),
                                   wxT("Program flow, conditional execution, loops."), false);
    m_paletteCompute = AddPalettePage(wxT("Compute"),
                                      wxT("Variables and querying device information."), false);

    m_panelInfo = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL, wxT("panel"));
    m_panelInfo->SetToolTip(wxT("A general purpose decription, or other notes about the script."));
    m_panelInfo->SetSizer(new wxBoxSizer(wxVERTICAL));
    m_panelInfo->Bind(wxEVT_SHOW, &AppFrame::OnInfoPageShown, this);
    m_notebook->AddPage(m_panelInfo, wxT("Info"), false, wxNullBitmap);

    palettesSizer->Add(m_notebook, 1, wxEXPAND, 5);
    m_panelPalettes->SetSizer(palettesSizer);
    m_panelPalettes->Layout();
    palettesSizer->Fit(m_panelPalettes);

    m_panelParameters = new wxPanel(m_splitterPalette, wxID_ANY, wxDefaultPosition,
                                    wxDefaultSize, wxTAB_TRAVERSAL);
    auto* parametersSizer = new wxBoxSizer(wxVERTICAL);
    // Until the grid is made, the panel shows what an empty grid shows.
    m_panelParameters->SetOwnBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    m_parameterGrid.SetMaker([this] { return MakeParameterGrid(); });
    m_panelParameters->SetSizer(parametersSizer);
    m_panelParameters->Layout();
    parametersSizer->Fit(m_panelParameters);

    m_splitterPalette->SplitHorizontally(m_panelPalettes, m_panelParameters, 0);
    leftSizer->Add(m_splitterPalette, 1, wxEXPAND, 5);
    m_panelLeft->SetSizer(leftSizer);
    m_panelLeft->Layout();
    leftSizer->Fit(m_panelLeft);

    m_worksheet = new wxScrolledWindow(m_splitterMain, wxID_ANY, wxDefaultPosition,
                                       wxDefaultSize, wxHSCROLL | wxVSCROLL, wxT("panel"));
    m_worksheet->SetScrollRate(5, 5);
    m_worksheet->SetBackgroundColour(wxColour(240, 240, 240));

    m_splitterMain->SplitVertically(m_panelLeft, m_worksheet, 0);
    mainSizer->Add(m_splitterMain, 1, wxEXPAND, 5);
    SetSizer(mainSizer);
    Layout();

    m_statusBar = CreateStatusBar(1, wxSTB_SIZEGRIP, wxID_ANY, wxT("status_line"));

    Centre(wxBOTH);
    CentreSashesInFrameSize();

    ConnectEvents(true);
}

AppFrame::~AppFrame()
{
    ConnectEvents(false);
}

wxTextCtrl* AppFrame::InfoText()
{
    if (!m_textInfo) {
        m_textInfo = new wxTextCtrl(m_panelInfo, wxID_ANY, wxT("Created with Vesk Blocks Designer."),
                                    wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE,
                                    wxDefaultValidator, wxT("text"));
        m_textInfo->SetToolTip(m_panelInfo->GetToolTipText());
        m_panelInfo->GetSizer()->Add(m_textInfo, 1, wxEXPAND, 5);
        m_panelInfo->Layout();
        m_textInfo->Bind(wxEVT_TEXT, &AppFrame::OnInfoText, this);
    }
    return m_textInfo;
}

void AppFrame::OnInfoPageShown(wxShowEvent& event)
{
    if (event.IsShown())
        InfoText();
    event.Skip();
}

PalettePage* AppFrame::AddPalettePage(const wxString& caption, const wxString& tooltip, bool select)
{
    auto* page = new PalettePage(m_notebook, tooltip);
    m_notebook->AddPage(page, caption, select, wxNullBitmap);
    // The selected page is shown with the window: its palette is made now,
    // in the page's size. The others make theirs when the notebook shows
    // them.
    if (select)
        page->Palette();
    return page;
}

wxPropertyGrid* AppFrame::MakeParameterGrid()
{
    auto* grid = new wxPropertyGrid(m_panelParameters, wxID_ANY, wxDefaultPosition,
                                    wxDefaultSize, wxPG_BOLD_MODIFIED,
                                    wxT("wxPropertyGrid"));
    m_panelParameters->GetSizer()->Add(grid, 1, wxEXPAND, 5);
    m_panelParameters->Layout();
    grid->Bind(wxEVT_PG_CHANGED, &AppFrame::OnPropertyChanged, this);
    return grid;
}

wxStatusBar* AppFrame::OnCreateStatusBar(int number, long style, wxWindowID id, const wxString& name)
{
    auto* bar = new StatusLine(this, id, style, name);
    bar->SetFieldsCount(number);
    return bar;
}

void AppFrame::ConnectEvents(bool connect)
{
    // One list for both directions keeps connecting and disconnecting in
    // the same order.
    auto on = [connect](wxEvtHandler* source, const auto& type, auto method, auto* sink,
                        int id = wxID_ANY) {
        if (connect)
            source->Bind(type, method, sink, id);
        else
            source->Unbind(type, method, sink, id);
    };
    on(this, wxEVT_CLOSE_WINDOW, &AppFrame::OnClose, this);
    for (const auto* type : frame_mouse_events) {
        if (connect)
            Bind(*type, &AppFrame::OnFrameMouseEvent, this);
        else
            Unbind(*type, &AppFrame::OnFrameMouseEvent, this);
    }
    on(this, wxEVT_TOOL, &AppFrame::OnNew, this, wxID_NEW);
    on(this, wxEVT_TOOL, &AppFrame::OnOpen, this, wxID_OPEN);
    on(this, wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &AppFrame::OnSaveDropDown, this, wxID_SAVE);
    on(this, wxEVT_TOOL, &AppFrame::OnSave, this, wxID_SAVE);
    on(this, wxEVT_UPDATE_UI, &AppFrame::OnUpdateUI, this, wxID_SAVE);
    on(this, wxEVT_TOOL, &AppFrame::OnExport, this, ID_EXPORT);
    on(this, wxEVT_TOOL, &AppFrame::OnUndo, this, wxID_UNDO);
    on(this, wxEVT_UPDATE_UI, &AppFrame::OnUpdateUI, this, wxID_UNDO);
    on(this, wxEVT_TOOL, &AppFrame::OnRedo, this, wxID_REDO);
    on(this, wxEVT_UPDATE_UI, &AppFrame::OnUpdateUI, this, wxID_REDO);
    on(this, wxEVT_TOOL, &AppFrame::OnProperties, this, wxID_PROPERTIES);
    on(this, wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &AppFrame::OnHelpDropDown, this, wxID_HELP);
    on(this, wxEVT_TOOL, &AppFrame::OnHelp, this, wxID_HELP);
    if (m_textInfo) // connected when it is made
        on(m_textInfo, wxEVT_TEXT, &AppFrame::OnInfoText, this);
    if (m_parameterGrid.IsMade()) // connected when it is made
        on(m_parameterGrid.Get(), wxEVT_PG_CHANGED, &AppFrame::OnPropertyChanged, this);
    on(m_worksheet, wxEVT_LEFT_DOWN, &AppFrame::OnPanelMouseEvent, this);
    on(m_worksheet, wxEVT_LEFT_UP, &AppFrame::OnPanelMouseEvent, this);
    on(m_worksheet, wxEVT_MIDDLE_DOWN, &AppFrame::OnPanelMiddleDown, this);
    on(m_worksheet, wxEVT_MIDDLE_UP, &AppFrame::OnPanelMiddleUp, this);
    on(m_worksheet, wxEVT_MOTION, &AppFrame::OnPanelMouseEvent, this);
    on(m_worksheet, wxEVT_PAINT, &AppFrame::OnPaint, this);
    on(m_worksheet, wxEVT_SIZE, &AppFrame::OnPanelSize, this);
}

void AppFrame::CentreSashesInFrameSize()
{
    // The splitters were split while they still had their default size, so
    // "centred" put each sash a few pixels from the edge. Toolkits that
    // size windows only once they are shown (GTK) would then give the panes
    // that width at the first show, which is too small for their scroll
    // bars. Centring again in the frame's size gives the panes a sound
    // first size; the idle handlers centre once more in the final size.
    Layout();
    m_splitterMain->SetSashPosition(0, true);
    m_panelLeft->Layout();
    m_splitterPalette->SetSashPosition(0, true);
    m_panelPalettes->Layout();
    m_panelParameters->Layout();
}

void AppFrame::OnMainSplitterIdle(wxIdleEvent& event)
{
    m_splitterMain->SetSashPosition(0, true);
    m_splitterMain->Unbind(wxEVT_IDLE, &AppFrame::OnMainSplitterIdle, this);
    event.Skip();
}

void AppFrame::OnPaletteSplitterIdle(wxIdleEvent& event)
{
    m_splitterPalette->SetSashPosition(0, true);
    m_splitterPalette->Unbind(wxEVT_IDLE, &AppFrame::OnPaletteSplitterIdle, this);
    event.Skip();
}

void OnCancel(wxCommandEvent& event)
{
    auto* const window = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (auto* const dialog = window ? wxDynamicCast(wxGetTopLevelParent(window), wxDialog) : nullptr)
        dialog->EndModal(wxID_CANCEL);
}
