/*
 * A dialog for editing the project's list of audio track paths and its playlist flag. Fill loads
 * the paths into a one-column list, picking a file appends one, and Up, Down and Remove act on the
 * selected rows. The three buttons follow the selection through TrackButtonStates, and after a
 * fill, an added file or a removal all three are disabled. OnOK copies the rows, in order, into
 * m_tracks and the check box into m_createPlaylist, for the caller to read once ShowModal returns
 * wxID_OK.
 */
#include "ZDPropertiesAudio.h"

#include "TrackList.h"

ZDPropertiesAudio::ZDPropertiesAudio(wxWindow* parent, wxWindowID id, const wxString& title,
                                     const wxPoint& pos, const wxSize& size, long style)
    : PropertiesAudio(parent, id, title, pos, size, style)
{
    m_checkPlaylist->SetValue(m_createPlaylist);
    ResetList();
    DisableButtons();
}

void ZDPropertiesAudio::Fill(const wxArrayString& tracks, bool createPlaylist)
{
    m_createPlaylist = createPlaylist;
    m_checkPlaylist->SetValue(createPlaylist);
    ResetList();
    for (const wxString& track : tracks)
        m_listFiles->InsertItem(m_listFiles->GetItemCount(), track);
    m_listFiles->SetColumnWidth(0, wxLIST_AUTOSIZE);
    DisableButtons();
}

void ZDPropertiesAudio::ResetList()
{
    // ClearAll also drops the columns, so the one column has to be inserted again each time.
    m_listFiles->ClearAll();
    m_listFiles->InsertColumn(0, wxT("Path"), wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE_USEHEADER);
}

std::vector<long> ZDPropertiesAudio::SelectedRows() const
{
    std::vector<long> rows;
    for (long row = m_listFiles->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
         row != -1; row = m_listFiles->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(row);
    return rows;
}

void ZDPropertiesAudio::UpdateButtons()
{
    const TrackButtons b = TrackButtonStates(SelectedRows(), m_listFiles->GetItemCount());
    m_buttonUp->Enable(b.up);
    m_buttonDown->Enable(b.down);
    m_buttonRemove->Enable(b.remove);
}

void ZDPropertiesAudio::DisableButtons()
{
    m_buttonUp->Disable();
    m_buttonDown->Disable();
    m_buttonRemove->Disable();
}

void ZDPropertiesAudio::OnFileSelect(wxListEvent& WXUNUSED(event))
{
    UpdateButtons();
}

void ZDPropertiesAudio::OnFileChanged(wxFileDirPickerEvent& event)
{
    const wxString path = event.GetPath();
    if (path.empty())
        return;
    m_listFiles->InsertItem(m_listFiles->GetItemCount(), path);
    m_listFiles->SetColumnWidth(0, wxLIST_AUTOSIZE);
    // The new row is not selected and any old selection is cleared, so the disabled buttons match
    // the list.
    for (long row : SelectedRows())
        m_listFiles->SetItemState(row, 0, wxLIST_STATE_SELECTED);
    DisableButtons();
}

void ZDPropertiesAudio::OnRemove(wxCommandEvent& WXUNUSED(event))
{
    // Each deletion moves the later rows up one place, so every search starts again from -1 rather
    // than from the deleted row.
    for (long row = m_listFiles->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
         row != -1; row = m_listFiles->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        m_listFiles->DeleteItem(row);
    DisableButtons();
}

void ZDPropertiesAudio::MoveSelection(bool up)
{
    for (const RowMove& move : PlanRowMoves(SelectedRows(), m_listFiles->GetItemCount(), up)) {
        const wxString text = m_listFiles->GetItemText(move.from);
        // The text is read before the row is deleted, and the row is selected again at its new
        // place so that a repeated move carries on with it.
        m_listFiles->DeleteItem(move.from);
        m_listFiles->InsertItem(move.to, text);
        m_listFiles->SetItemState(move.to, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    // The moved rows' selection events set the buttons too, but not every
    // toolkit sends them for a selection made by the program.
    UpdateButtons();
}

void ZDPropertiesAudio::OnMoveUp(wxCommandEvent& WXUNUSED(event))
{
    MoveSelection(true);
}

void ZDPropertiesAudio::OnMoveDown(wxCommandEvent& WXUNUSED(event))
{
    MoveSelection(false);
}

void ZDPropertiesAudio::OnOK(wxCommandEvent& WXUNUSED(event))
{
    // A path typed without Enter is added as Enter adds it; one that names
    // no file keeps the dialog open with its text.
    if (!m_filePicker->TakeTypedPath())
        return;
    // The rows' order in the list becomes the track order.
    m_tracks.Clear();
    for (long row = 0; row < m_listFiles->GetItemCount(); ++row)
        m_tracks.Add(m_listFiles->GetItemText(row));
    m_createPlaylist = m_checkPlaylist->GetValue();
    EndModal(wxID_OK);
}
