// ZDPropertiesAudio: the "Project properties" dialog, where the project's
// additional audio tracks are listed in playlist order and the playlist
// flag is set. The caller fills it, runs it modally and, after wxID_OK,
// takes m_tracks and m_createPlaylist.
#pragma once

#include "PropertiesAudio.h"

#include <wx/arrstr.h>

#include <vector>

class ZDPropertiesAudio : public PropertiesAudio {
public:
    ZDPropertiesAudio(wxWindow* parent, wxWindowID id, const wxString& title,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    // Shows the project's tracks and playlist flag; no row selected.
    void Fill(const wxArrayString& tracks, bool createPlaylist);

    void OnFileSelect(wxListEvent& event) override;
    void OnFileChanged(wxFileDirPickerEvent& event) override;
    void OnMoveUp(wxCommandEvent& event) override;
    void OnMoveDown(wxCommandEvent& event) override;
    void OnRemove(wxCommandEvent& event) override;
    void OnOK(wxCommandEvent& event) override;

    wxArrayString m_tracks;       // the rows, handed back on OK
    bool m_createPlaylist = true; // the check box, handed back on OK

private:
    // Indexes of the selected rows, ascending.
    std::vector<long> SelectedRows() const;
    // Up, Down and Remove as the selection allows.
    void UpdateButtons();
    void DisableButtons();
    // Empties the list and gives it its one column again.
    void ResetList();
    void MoveSelection(bool up);
};
