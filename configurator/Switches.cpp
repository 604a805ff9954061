/*
 * Builds the link dialog: an editable six-row grid with Serial and Pin columns, above Cancel and
 * OK buttons at the right, fitted and centred on screen. Cell changes, editor hiding and both
 * buttons are bound to the header's virtual handlers, and the destructor unbinds the same pairs.
 */
#include "Switches.h"

#include <wx/sizer.h>

Switches::Switches(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                   const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);

    wxBoxSizer* mainSizer = new wxBoxSizer(wxVERTICAL);

    m_grid = new wxGrid(this, wxID_ANY);
    // Six rows, one per link slot, matching the six-entry serial array the derived dialog checks
    // row by row.
    m_grid->CreateGrid(6, 2);
    m_grid->EnableEditing(true);
    m_grid->EnableGridLines(true);
    m_grid->EnableDragGridSize(false);
    m_grid->SetMargins(0, 0);
    m_grid->EnableDragColMove(false);
    m_grid->EnableDragColSize(true);
    m_grid->SetColLabelValue(0, "Serial");
    m_grid->SetColLabelValue(1, "Pin");
    m_grid->SetColLabelAlignment(wxALIGN_CENTER, wxALIGN_CENTER);
    m_grid->EnableDragRowSize(true);
    m_grid->SetRowLabelAlignment(wxALIGN_CENTER, wxALIGN_CENTER);
    m_grid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_TOP);
    mainSizer->Add(m_grid, 0, wxALL, 5);

    wxBoxSizer* buttonSizer = new wxBoxSizer(wxHORIZONTAL);
    // A stretching spacer first, so Cancel and OK sit at the right edge.
    buttonSizer->Add(0, 0, 1, wxEXPAND, 5);
    m_cancelButton = new wxButton(this, wxID_CANCEL, "Cancel");
    buttonSizer->Add(m_cancelButton, 0, wxALL, 5);
    // The handler bound on the button runs before the dialog's own wxID_OK handling; one that does
    // not skip the event keeps the dialog open until it calls EndModal itself.
    m_okButton = new wxButton(this, wxID_OK, "OK");
    buttonSizer->Add(m_okButton, 0, wxALL, 5);
    // Proportion 1 gives any extra height to the button row, so the grid keeps its fitted size.
    mainSizer->Add(buttonSizer, 1, wxEXPAND, 5);

    SetSizer(mainSizer);
    Layout();
    // Fit must follow SetSizer, since it sizes the dialog to the sizer's minimum.
    mainSizer->Fit(this);
    CentreOnScreen(wxBOTH);

    m_grid->Bind(wxEVT_GRID_CELL_CHANGED, &Switches::OnCellChanged, this);
    m_grid->Bind(wxEVT_GRID_EDITOR_HIDDEN, &Switches::OnEditorHidden, this);
    m_cancelButton->Bind(wxEVT_BUTTON, &Switches::OnCancel, this);
    m_okButton->Bind(wxEVT_BUTTON, &Switches::OnOK, this);
}

Switches::~Switches()
{
    m_grid->Unbind(wxEVT_GRID_CELL_CHANGED, &Switches::OnCellChanged, this);
    m_grid->Unbind(wxEVT_GRID_EDITOR_HIDDEN, &Switches::OnEditorHidden, this);
    m_cancelButton->Unbind(wxEVT_BUTTON, &Switches::OnCancel, this);
    m_okButton->Unbind(wxEVT_BUTTON, &Switches::OnOK, this);
}
