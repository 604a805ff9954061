// The in-place parameter editors: small borderless dialogs placed just
// below a parameter field of a block. Each is run modally; after wxID_OK
// the caller reads the edited value with GetValue().
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

// Free text, at most `maxLength` characters (0 = no limit).
class ZDEditString : public wxDialog {
public:
    ZDEditString(wxWindow* parent, const wxPoint& position, const wxString& value,
                 const wxString& mask, int maxLength);
    wxString GetValue() const { return m_value; }

protected:
    wxString m_value, m_mask;
};

// A file path with a browse button.
class ZDEditPath : public wxDialog {
public:
    ZDEditPath(wxWindow* parent, const wxPoint& position, const wxString& value,
               const wxString& mask);
    wxString GetValue() const { return m_value; }

protected:
    wxString m_value, m_mask;
};

// A number, accepted only when valid for the mask.
class ZDEditValue : public wxDialog {
public:
    ZDEditValue(wxWindow* parent, const wxPoint& position, const wxString& value,
                const wxString& mask);
    wxString GetValue() const { return m_result; }

protected:
    wxString m_result, m_resultMask;
};

// One entry of the mask's alias list; hands back its number.
class ZDEditChoice : public wxDialog {
public:
    ZDEditChoice(wxWindow* parent, const wxPoint& position, const wxString& value,
                 const wxString& mask);
    wxString GetValue() const { return m_value; }

protected:
    wxString m_value, m_mask;
};

// Pick an alias or one of `extra` (variable names), or type a value.
class ZDEditCombo : public wxDialog {
public:
    ZDEditCombo(wxWindow* parent, const wxPoint& position, const wxString& value,
                const wxString& mask, const wxArrayString& extra, int maxLength);
    wxString GetValue() const { return m_value; }

protected:
    wxString m_value, m_mask;
};
