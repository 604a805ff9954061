// The in-place parameter editors.
#include "ZDEditors.h"

#include "ParamEntries.h"
#include "ParamTypes.h"

#include <wx/frame.h>

namespace {

const wxColour RefusedColour(255, 128, 128);

// A new dialog gets no keyboard focus by itself where no window manager
// hands it over: once shown, it takes the focus for its input control.
// Enter anywhere in the dialog is OK (a click on the default button);
// Escape is left to the dialog, which clicks Cancel.
void TakeKeyboard(wxDialog* dialog, wxWindow* input)
{
    dialog->Bind(wxEVT_SHOW, [dialog, input](wxShowEvent& event) {
        if (event.IsShown())
            dialog->CallAfter([dialog, input] {
                dialog->Raise();
                input->SetFocus();
            });
        event.Skip();
    });
    dialog->Bind(wxEVT_CHAR_HOOK, [dialog](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        wxWindow* const ok = dialog->FindWindow(wxID_OK);
        if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || !ok) {
            event.Skip();
            return;
        }
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(ok);
        ok->ProcessWindowEvent(click);
    });
}

// Marks the input refused; a number outside its range also gets the range
// on the status line of the main window below the editor.
void MarkRefused(wxWindow* input, const wxString& value, int type, const wxString& mask)
{
    input->SetBackgroundColour(RefusedColour);
    input->Refresh();
    const wxString why = RangeRefusalText(value, type, mask);
    wxFrame* const frame = wxDynamicCast(wxGetTopLevelParent(input)->GetParent(), wxFrame);
    if (!why.empty() && frame && frame->GetStatusBar())
        frame->SetStatusText(why, 0);
}

} // namespace

// --- The shared part -------------------------------------------------------

template <class GeneratedBase>
ZDEditor<GeneratedBase>::ZDEditor(wxWindow* parent, const wxPoint& position,
                                  const wxString& value, const wxString& mask)
    : GeneratedBase(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(-1, -1)),
      m_value(value), m_mask(mask)
{
    this->Move(position);
}

template <class GeneratedBase>
void ZDEditor<GeneratedBase>::Accept(const wxString& value)
{
    m_value = value;
    this->EndModal(wxID_OK);
}

template <class GeneratedBase>
void ZDEditor<GeneratedBase>::AcceptChecked(wxWindow* input, const wxString& value, int type)
{
    m_value = value;
    if (IsValidValue(m_value, type, m_mask))
        this->EndModal(wxID_OK);
    else
        MarkRefused(input, m_value, type, m_mask);
}

template <class GeneratedBase>
void ZDEditor<GeneratedBase>::OnCancel(wxCommandEvent& event)
{
    ::OnCancel(event);
}

template class ZDEditor<PEditString>;
template class ZDEditor<PEditPath>;
template class ZDEditor<PEditValue>;
template class ZDEditor<PEditChoice>;
template class ZDEditor<PEditCombo>;

// --- ZDEditString ---------------------------------------------------------

ZDEditString::ZDEditString(wxWindow* parent, const wxPoint& position, const wxString& value,
                           const wxString& mask, int maxLength)
    : ZDEditor(parent, position, value, mask)
{
    if (maxLength > 0)
        m_text->SetMaxLength(maxLength);
    m_text->ChangeValue(value);
    TakeKeyboard(this, m_text);
}

void ZDEditString::OnOK(wxCommandEvent& WXUNUSED(event)) { Accept(m_text->GetValue()); }

// --- ZDEditPath -----------------------------------------------------------

ZDEditPath::ZDEditPath(wxWindow* parent, const wxPoint& position, const wxString& value,
                       const wxString& mask)
    : ZDEditor(parent, position, value, mask)
{
    // The picker keeps the audio filter of its base; the mask is not used.
    m_filePicker->SetPath(value);
    wxWindow* const text = m_filePicker->GetTextCtrl();
    TakeKeyboard(this, text ? text : static_cast<wxWindow*>(m_filePicker));
}

void ZDEditPath::OnOK(wxCommandEvent& WXUNUSED(event)) { Accept(m_filePicker->GetPath()); }

// --- ZDEditValue ----------------------------------------------------------

ZDEditValue::ZDEditValue(wxWindow* parent, const wxPoint& position, const wxString& value,
                         const wxString& mask)
    : ZDEditor(parent, position, value, mask)
{
    m_textValue = value; // shown by the validator when the dialog starts
    TakeKeyboard(this, m_text);
}

void ZDEditValue::OnOK(wxCommandEvent& WXUNUSED(event))
{
    AcceptChecked(m_text, m_text->GetValue(), PTYPE_NUMBER);
}

// --- ZDEditChoice ---------------------------------------------------------

ZDEditChoice::ZDEditChoice(wxWindow* parent, const wxPoint& position, const wxString& value,
                           const wxString& mask)
    : ZDEditor(parent, position, value, mask)
{
    const std::vector<ChoiceEditorEntry> entries = ChoiceEditorEntries(mask);
    for (const ChoiceEditorEntry& entry : entries)
        m_choice->Append(entry.label);
    if (!entries.empty())
        m_choice->SetSelection(ChoiceEditorSelection(entries, value));
    // The list may be wider than the empty control the dialog was fitted to.
    GetSizer()->SetSizeHints(this);
    TakeKeyboard(this, m_choice);
}

void ZDEditChoice::OnOK(wxCommandEvent& WXUNUSED(event))
{
    const int n = m_choice->GetSelection();
    Accept(ChoiceEditorResult(m_mask, n == wxNOT_FOUND ? 0 : n));
}

// --- ZDEditCombo ----------------------------------------------------------

ZDEditCombo::ZDEditCombo(wxWindow* parent, const wxPoint& position, const wxString& value,
                         const wxString& mask, const wxArrayString& extra, int maxLength)
    : ZDEditor(parent, position, value, mask)
{
    if (maxLength > 0)
        m_comboBox->SetMaxLength(maxLength);
    m_comboBox->Append(ComboAliasLabels(mask));
    m_comboBox->Append(extra);
    m_comboBox->ChangeValue(value);
    TakeKeyboard(this, m_comboBox);
}

void ZDEditCombo::OnOK(wxCommandEvent& WXUNUSED(event))
{
    const int type = EditorComboType(m_mask);
    AcceptChecked(m_comboBox, EditorComboValue(m_comboBox->GetValue(), type, m_mask), type);
}
