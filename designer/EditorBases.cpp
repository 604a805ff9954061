/*
 * Borderless editor dialogs of one input control and two image buttons. The base constructor makes
 * the OK and Cancel buttons and binds their clicks to virtual handlers; each derived constructor
 * then makes its control and calls LayOut, which puts control and buttons in a row and sizes the
 * dialog around them. The five derived classes differ only in the control and its border.
 */
#include "EditorBases.h"

#include "Images.h"

#include <wx/sizer.h>

namespace {

// Room for a value of some length; the dialogs are fitted around it.
const wxSize TextInputSize(220, -1);

} // namespace

PEditBase::PEditBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                     const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, wxT("dialog"))
{
    // No size limits are set, so the sizer's fit in LayOut decides the size.
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    m_buttonOK = new wxBitmapButton(this, wxID_OK, GetOkButtonBitmap(), wxDefaultPosition,
                                    wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator,
                                    wxT("button"));
    m_buttonOK->SetBitmapPosition(wxLEFT);
    // Enter in the dialog presses OK.
    m_buttonOK->SetDefault();
    m_buttonCancel = new wxBitmapButton(this, wxID_CANCEL, GetCancelButtonBitmap(),
                                        wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW,
                                        wxDefaultValidator, wxT("button"));
    m_buttonCancel->SetBitmapPosition(wxLEFT);
    // The virtual handlers run on each click; their default skips the event, so it goes on to the
    // dialog, whose standard handling of wxID_OK and wxID_CANCEL then closes it.
    m_buttonOK->Bind(wxEVT_BUTTON, &PEditBase::OnOK, this);
    m_buttonCancel->Bind(wxEVT_BUTTON, &PEditBase::OnCancel, this);
}

PEditBase::~PEditBase()
{
    // The buttons still exist here, since child windows are destroyed later, by the base window's
    // destructor that runs after this body.
    m_buttonOK->Unbind(wxEVT_BUTTON, &PEditBase::OnOK, this);
    m_buttonCancel->Unbind(wxEVT_BUTTON, &PEditBase::OnCancel, this);
}

void PEditBase::LayOut(wxWindow* input, int border)
{
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    // Proportion 1: the input takes any width the row gains.
    sizer->Add(input, 1, wxALL | wxALIGN_CENTER_VERTICAL, border);
    sizer->Add(m_buttonOK, 0, wxALIGN_CENTER_VERTICAL, 0);
    // Only Cancel has a border, 5 pixels on its right, keeping it off the dialog's edge.
    sizer->Add(m_buttonCancel, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
    // The buttons follow the input control in the tab order.
    m_buttonOK->MoveAfterInTabOrder(input);
    m_buttonCancel->MoveAfterInTabOrder(m_buttonOK);
    SetSizer(sizer);
    Layout();
    // Fit after Layout sets the dialog to the sizer's minimum size.
    sizer->Fit(this);
    Centre(wxBOTH);
}

PEditString::PEditString(wxWindow* parent, wxWindowID id, const wxString& title,
                         const wxPoint& pos, const wxSize& size, long style)
    : PEditBase(parent, id, title, pos, size, style)
{
    m_text = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, TextInputSize, 0,
                            wxDefaultValidator, wxT("text"));
    LayOut(m_text, 5);
}

PEditPath::PEditPath(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                     const wxSize& size, long style)
    : PEditBase(parent, id, title, pos, size, style)
{
    // The picker's own text control lets a path be typed; a single filter entry covers three audio
    // extensions.
    m_filePicker = new wxFilePickerCtrl(
        this, wxID_ANY, wxEmptyString, wxT("Select a file"),
        wxT("Audio tracks (*.mp3;*.ogg;*.wav)|*.mp3;*.ogg;*.wav"), wxDefaultPosition,
        wxSize(320, -1), wxFLP_OPEN | wxFLP_SMALL | wxFLP_USE_TEXTCTRL, wxDefaultValidator,
        wxT("filepicker"));
    LayOut(m_filePicker, 3);
}

PEditChoice::PEditChoice(wxWindow* parent, wxWindowID id, const wxString& title,
                         const wxPoint& pos, const wxSize& size, long style)
    : PEditBase(parent, id, title, pos, size, style)
{
    // The choice starts without items.
    m_choice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                            wxDefaultValidator, wxT("choice"));
    LayOut(m_choice, 1);
}

PEditCombo::PEditCombo(wxWindow* parent, wxWindowID id, const wxString& title,
                       const wxPoint& pos, const wxSize& size, long style)
    : PEditBase(parent, id, title, pos, size, style)
{
    m_comboBox = new wxComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, TextInputSize,
                                0, nullptr, 0, wxDefaultValidator, wxT("comboBox"));
    LayOut(m_comboBox, 1);
}

PEditValue::PEditValue(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                       const wxSize& size, long style)
    : PEditBase(parent, id, title, pos, size, style)
{
    // The validator keeps input to numeric characters and moves the text to and from m_textValue
    // on data transfer.
    m_text = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, TextInputSize, 0,
                            wxTextValidator(wxFILTER_NUMERIC, &m_textValue), wxT("text"));
    LayOut(m_text, 5);
}
