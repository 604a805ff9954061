// The in-place parameter editors: small borderless dialogs placed just
// below a parameter field of a block. Each is run modally; after wxID_OK
// the caller reads the edited value with GetValue(). Cancel and Escape end
// the run with wxID_CANCEL and the value stays as it was.
#pragma once

#include "EditorBases.h"

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

// What every editor adds to its generated base: the value it was given,
// which an accepted OK replaces, and the parameter's mask, which the kinds
// that check or map a value read.
template <class GeneratedBase>
class ZDEditor : public GeneratedBase {
public:
    wxString GetValue() const { return m_value; }

protected:
    // Builds the generated base, keeps the value and the mask and moves the
    // dialog to `position`, keeping its size.
    ZDEditor(wxWindow* parent, const wxPoint& position, const wxString& value,
             const wxString& mask);

    // Takes the value and ends the run with wxID_OK.
    void Accept(const wxString& value);
    // Takes the value; ends the run with wxID_OK when it passes the value
    // check of the parameter type, else turns `input` light red and the
    // dialog stays open.
    void AcceptChecked(wxWindow* input, const wxString& value, int type);

    void OnCancel(wxCommandEvent& event) override;

    wxString m_value, m_mask;
};

extern template class ZDEditor<PEditString>;
extern template class ZDEditor<PEditPath>;
extern template class ZDEditor<PEditValue>;
extern template class ZDEditor<PEditChoice>;
extern template class ZDEditor<PEditCombo>;

// Free text, at most `maxLength` characters (0 = no limit).
class ZDEditString : public ZDEditor<PEditString> {
public:
    ZDEditString(wxWindow* parent, const wxPoint& position, const wxString& value,
                 const wxString& mask, int maxLength);

protected:
    void OnOK(wxCommandEvent& event) override;
};

// A file path with a browse button; any path is taken, existing or not.
class ZDEditPath : public ZDEditor<PEditPath> {
public:
    ZDEditPath(wxWindow* parent, const wxPoint& position, const wxString& value,
               const wxString& mask);

protected:
    void OnOK(wxCommandEvent& event) override;
};

// A number, accepted only when valid for the mask; a refused number turns
// the field light red and the dialog stays open. The value is a text of its
// own: the base's text belongs to the validator.
class ZDEditValue : public ZDEditor<PEditValue> {
public:
    ZDEditValue(wxWindow* parent, const wxPoint& position, const wxString& value,
                const wxString& mask);

protected:
    void OnOK(wxCommandEvent& event) override;
};

// One entry of the mask's alias list; hands back its number.
class ZDEditChoice : public ZDEditor<PEditChoice> {
public:
    ZDEditChoice(wxWindow* parent, const wxPoint& position, const wxString& value,
                 const wxString& mask);

protected:
    void OnOK(wxCommandEvent& event) override;
};

// Pick an alias or one of `extra` (variable names), or type a value; the
// text is mapped and checked by the kind of combo the mask makes, and a
// refused text turns the field light red.
class ZDEditCombo : public ZDEditor<PEditCombo> {
public:
    ZDEditCombo(wxWindow* parent, const wxPoint& position, const wxString& value,
                const wxString& mask, const wxArrayString& extra, int maxLength);

protected:
    void OnOK(wxCommandEvent& event) override;
};
