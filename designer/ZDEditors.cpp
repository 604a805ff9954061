// The in-place parameter editors.
#include "ZDEditors.h"

ZDEditString::ZDEditString(wxWindow* parent, const wxPoint& position, const wxString& value,
                           const wxString& mask, int)
    : wxDialog(parent, wxID_ANY, wxEmptyString, position, wxDefaultSize, 0), m_value(value),
      m_mask(mask)
{
}

ZDEditPath::ZDEditPath(wxWindow* parent, const wxPoint& position, const wxString& value,
                       const wxString& mask)
    : wxDialog(parent, wxID_ANY, wxEmptyString, position, wxDefaultSize, 0), m_value(value),
      m_mask(mask)
{
}

ZDEditValue::ZDEditValue(wxWindow* parent, const wxPoint& position, const wxString& value,
                         const wxString& mask)
    : wxDialog(parent, wxID_ANY, wxEmptyString, position, wxDefaultSize, 0), m_result(value),
      m_resultMask(mask)
{
}

ZDEditChoice::ZDEditChoice(wxWindow* parent, const wxPoint& position, const wxString& value,
                           const wxString& mask)
    : wxDialog(parent, wxID_ANY, wxEmptyString, position, wxDefaultSize, 0), m_value(value),
      m_mask(mask)
{
}

ZDEditCombo::ZDEditCombo(wxWindow* parent, const wxPoint& position, const wxString& value,
                         const wxString& mask, const wxArrayString&, int)
    : wxDialog(parent, wxID_ANY, wxEmptyString, position, wxDefaultSize, 0), m_value(value),
      m_mask(mask)
{
}
