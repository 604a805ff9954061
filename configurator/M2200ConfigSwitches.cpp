#include "M2200ConfigSwitches.h"

#include "LinkRows.h"
#include "SerialText.h"

#include <wx/msgdlg.h>
#include <wx/valtext.h>

namespace {

enum { SERIAL_COL = 0, PIN_COL = 1 };

}  // namespace

M2200ConfigSwitches::M2200ConfigSwitches(wxWindow* parent) : Switches(parent)
{
    for (int row = 0; row < m_grid->GetNumberRows(); ++row) {
        m_grid->SetCellValue(row, SERIAL_COL, wxString());
        m_grid->SetCellValue(row, PIN_COL, wxString());
        // A text editor rather than the number editor: on GTK that one is a
        // spin control, which can hold neither the pin mask nor an empty cell.
        wxGridCellTextEditor* pinEditor = new wxGridCellTextEditor(4);
        pinEditor->SetValidator(wxTextValidator(wxFILTER_DIGITS));
        m_grid->SetCellEditor(row, PIN_COL, pinEditor);
    }
}

bool M2200ConfigSwitches::SetLink(unsigned slot, std::uint16_t serial)
{
    if (slot >= m_serials.size())
        return false;
    m_serials[slot] = serial;
    m_grid->SetCellValue(slot, SERIAL_COL, FormatButtonSerial(serial));
    m_grid->SetCellValue(slot, PIN_COL, PIN_MASK_TEXT);
    return true;
}

std::uint16_t M2200ConfigSwitches::GetLink(unsigned slot) const
{
    return slot < m_serials.size() ? m_serials[slot] : 0;
}

bool M2200ConfigSwitches::AcceptRows()
{
    // A cell still open for editing counts with the text it shows; clicking
    // OK does not always take the focus from it first.
    if (m_grid->IsCellEditControlEnabled())
        m_grid->DisableCellEditControl();

    for (unsigned row = 0; row < m_serials.size(); ++row) {
        const LinkRowCheck check = CheckLinkRow(m_grid->GetCellValue(row, SERIAL_COL),
                                                m_grid->GetCellValue(row, PIN_COL));
        switch (check.verdict) {
        case LinkRowVerdict::Empty:
            m_serials[row] = 0;
            break;
        case LinkRowVerdict::Keep:
            break;
        case LinkRowVerdict::Link:
            m_serials[row] = check.serial;
            break;
        default:
            wxMessageBox(LinkRowMessage(check.verdict, row + 1), "Button Assignments",
                         wxOK | wxICON_EXCLAMATION, nullptr);
            return false;
        }
    }
    return true;
}

void M2200ConfigSwitches::OnCellChanged(wxGridEvent& event)
{
    // A new serial needs its own pin typed in, so the mask of the old link
    // goes. A serial cell merely emptied keeps the mask: OK then reports the
    // row, rather than silently turning a half-cleared row into an unlink.
    const int row = event.GetRow();
    if (event.GetCol() == SERIAL_COL && !m_grid->GetCellValue(row, SERIAL_COL).empty() &&
        m_grid->GetCellValue(row, PIN_COL) == PIN_MASK_TEXT)
        m_grid->SetCellValue(row, PIN_COL, wxString());
    event.Skip();
}

void M2200ConfigSwitches::OnCancel(wxCommandEvent&)
{
    EndModal(wxCANCEL);
}

void M2200ConfigSwitches::OnOK(wxCommandEvent&)
{
    if (AcceptRows())
        EndModal(wxOK);
}
