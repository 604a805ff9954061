// The in-place parameter editors: small borderless dialogs placed just
// below a parameter field of a block. Each is run modally; after wxID_OK
// the caller reads the edited value with GetValue(). Cancel and Escape end
// the run with wxID_CANCEL and the value stays as it was.
#pragma once

#include "EditorBases.h"

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

// Free text, at most `maxLength` characters (0 = no limit).
class ZDEditString : public PEditString {
public:
    ZDEditString(wxWindow* parent, const wxPoint& position, const wxString& value,
                 const wxString& mask, int maxLength);
    wxString GetValue() const { return m_value; }

protected:
    void OnOK(wxCommandEvent& event) override;
    void OnCancel(wxCommandEvent& event) override;
    wxString m_value, m_mask;
};

// A file path with a browse button; any path is taken, existing or not.
class ZDEditPath : public PEditPath {
public:
    ZDEditPath(wxWindow* parent, const wxPoint& position, const wxString& value,
               const wxString& mask);
    wxString GetValue() const { return m_value; }

protected:
    void OnOK(wxCommandEvent& event) override;
    void OnCancel(wxCommandEvent& event) override;
    wxString m_value, m_mask;
};

// A number, accepted only when valid for the mask; a refused number turns
// the field light red and the dialog stays open.
class ZDEditValue : public PEditValue {
public:
    ZDEditValue(wxWindow* parent, const wxPoint& position, const wxString& value,
                const wxString& mask);
    wxString GetValue() const { return m_result; }

protected:
    void OnOK(wxCommandEvent& event) override;
    void OnCancel(wxCommandEvent& event) override;
    wxString m_result, m_resultMask;
};

// One entry of the mask's alias list; hands back its number.
class ZDEditChoice : public PEditChoice {
public:
    ZDEditChoice(wxWindow* parent, const wxPoint& position, const wxString& value,
                 const wxString& mask);
    wxString GetValue() const { return m_value; }

protected:
    void OnOK(wxCommandEvent& event) override;
    void OnCancel(wxCommandEvent& event) override;
    wxString m_value, m_mask;
};

// Pick an alias or one of `extra` (variable names), or type a value; the
// text is mapped and checked by the kind of combo the mask makes, and a
// refused text turns the field light red.
class ZDEditCombo : public PEditCombo {
public:
    ZDEditCombo(wxWindow* parent, const wxPoint& position, const wxString& value,
                const wxString& mask, const wxArrayString& extra, int maxLength);
    wxString GetValue() const { return m_value; }

protected:
    void OnOK(wxCommandEvent& event) override;
    void OnCancel(wxCommandEvent& event) override;
    wxString m_value, m_mask;
};
