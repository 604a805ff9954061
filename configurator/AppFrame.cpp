/*
 * Builds the configurator's main window: a bold heading beside a read-only, one-column grid of
 * five labelled rows, above a panel of five buttons, all laid out with sizers and fitted to their
 * content. Each button and the frame's timer are bound to the virtual handlers declared in the
 * header, and the destructor unbinds the same pairs. The derived class fills the grid cells row by
 * row in the order Model, Serial number, Firmware build, User script, Linked Buttons, so the
 * labels here must keep that order.
 */
#include "AppFrame.h"

#include <wx/settings.h>
#include <wx/sizer.h>

AppFrame::AppFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                   const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style)
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));

    wxBoxSizer* mainSizer = new wxBoxSizer(wxVERTICAL);

    // Zero rows and two columns: rows are added as needed, so the heading and the grid sit side by
    // side in one row.
    wxFlexGridSizer* infoSizer = new wxFlexGridSizer(0, 2, 0, 0);
    infoSizer->SetFlexibleDirection(wxBOTH);
    infoSizer->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    m_heading = new wxStaticText(this, wxID_ANY, "Device information");
    m_heading->Wrap(-1);
    m_heading->SetFont(wxFont(12, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    infoSizer->Add(m_heading, 0, wxALL, 5);

    m_infoGrid = new wxGrid(this, wxID_ANY);
    // Five rows, one column: the derived class writes exactly five cells, indices 0 to 4.
    m_infoGrid->CreateGrid(5, 1);
    m_infoGrid->EnableEditing(false);
    m_infoGrid->EnableGridLines(true);
    m_infoGrid->SetGridLineColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    m_infoGrid->EnableDragGridSize(false);
    m_infoGrid->SetMargins(0, 0);
    // Starting width 180; the derived class treats the current width as a floor and only widens
    // it.
    m_infoGrid->SetColSize(0, 180);
    m_infoGrid->EnableDragColMove(false);
    m_infoGrid->EnableDragColSize(true);
    // Label height 0 hides the column header, so only the row labels name the values.
    m_infoGrid->SetColLabelSize(0);
    m_infoGrid->SetColLabelAlignment(wxALIGN_CENTER, wxALIGN_CENTER);
    m_infoGrid->EnableDragRowSize(true);
    m_infoGrid->SetRowLabelValue(0, "Model");
    m_infoGrid->SetRowLabelValue(1, "Serial number");
    m_infoGrid->SetRowLabelValue(2, "Firmware build");
    m_infoGrid->SetRowLabelValue(3, "User script");
    m_infoGrid->SetRowLabelValue(4, "Linked Buttons");
    m_infoGrid->SetRowLabelSize(120);
    m_infoGrid->SetRowLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTER);
    m_infoGrid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_TOP);
    infoSizer->Add(m_infoGrid, 0, wxALL, 5);

    mainSizer->Add(infoSizer, 1, wxEXPAND, 5);

    m_buttonPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_buttonPanel->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_SCROLLBAR));
    wxBoxSizer* buttonSizer = new wxBoxSizer(wxHORIZONTAL);

    m_helpButton = new wxButton(m_buttonPanel, wxID_HELP, "Help");
    buttonSizer->Add(m_helpButton, 0, wxALL, 5);
    m_refreshButton = new wxButton(m_buttonPanel, wxID_ANY, "Refresh");
    buttonSizer->Add(m_refreshButton, 0, wxALL, 5);
    // A stretching spacer: Help and Refresh stay at the left, while Clear All, Edit Links and Exit
    // are pushed to the right end.
    buttonSizer->Add(0, 0, 1, wxEXPAND, 5);
    m_clearAllButton = new wxButton(m_buttonPanel, wxID_ANY, "Clear All");
    buttonSizer->Add(m_clearAllButton, 0, wxALL, 5);
    m_editLinksButton = new wxButton(m_buttonPanel, wxID_ANY, "Edit Links");
    buttonSizer->Add(m_editLinksButton, 0, wxALL, 5);
    m_exitButton = new wxButton(m_buttonPanel, wxID_ANY, "Exit");
    buttonSizer->Add(m_exitButton, 0, wxALL, 5);

    m_buttonPanel->SetSizer(buttonSizer);
    m_buttonPanel->Layout();
    buttonSizer->Fit(m_buttonPanel);
    mainSizer->Add(m_buttonPanel, 0, wxEXPAND, 5);

    SetSizer(mainSizer);
    Layout();
    // Fit must come after SetSizer, since it sizes the frame to the sizer's minimum.
    mainSizer->Fit(this);
    // With the frame as owner, timer events reach the frame, where the Bind below, filtered by the
    // timer's id, routes them to OnTimer.
    m_timer.SetOwner(this);
    // The main window's opener reads this centred position and moves the frame up from it.
    CentreOnScreen(wxBOTH);

    m_helpButton->Bind(wxEVT_BUTTON, &AppFrame::OnHelp, this);
    m_refreshButton->Bind(wxEVT_BUTTON, &AppFrame::OnRefresh, this);
    m_clearAllButton->Bind(wxEVT_BUTTON, &AppFrame::OnClearAll, this);
    m_editLinksButton->Bind(wxEVT_BUTTON, &AppFrame::OnEditLinks, this);
    m_exitButton->Bind(wxEVT_BUTTON, &AppFrame::OnExit, this);
    Bind(wxEVT_TIMER, &AppFrame::OnTimer, this, m_timer.GetId());
}

AppFrame::~AppFrame()
{
    // Each Unbind repeats its Bind's event type, handler, object and id; any difference would
    // leave the binding in place.
    m_helpButton->Unbind(wxEVT_BUTTON, &AppFrame::OnHelp, this);
    m_refreshButton->Unbind(wxEVT_BUTTON, &AppFrame::OnRefresh, this);
    m_clearAllButton->Unbind(wxEVT_BUTTON, &AppFrame::OnClearAll, this);
    m_editLinksButton->Unbind(wxEVT_BUTTON, &AppFrame::OnEditLinks, this);
    m_exitButton->Unbind(wxEVT_BUTTON, &AppFrame::OnExit, this);
    Unbind(wxEVT_TIMER, &AppFrame::OnTimer, this, m_timer.GetId());
}
