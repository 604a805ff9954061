// Project properties: the target's properties program, or the dialog of
// the project's audio tracks.
#include "ZDFrame.h"

#include "KeyboardFocus.h"
#include "OutsidePrograms.h"
#include "ZDApp.h"
#include "ZDPropertiesAudio.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

void ZDFrame::OnProperties(wxCommandEvent& WXUNUSED(event))
{
    // After the program or the dialog, the next shortcut works again.
    const KeyboardReturn keyboard(this, m_worksheet);
    if (!properties_program.empty()) {
        // Only a program installed beside the designer is started.
        const wxString path =
            OutsideProgramPath(theZDApp ? theZDApp->exe_folder : wxString(), properties_program);
        wxBusyCursor busy;
        long result = -1;
        if (!path.empty()) {
            wxWindowDisabler disabler;
            result = RunProgram(wxArrayString(1, &path));
        }
        if (IsStartFailure(result))
            wxMessageBox(wxT("The \"Properties\" tool could not be started.\nPlease check the "
                             "installation."),
                         wxT("Vesk Blocks Designer"), wxOK | wxICON_ERROR, nullptr);
        return;
    }

    ZDPropertiesAudio dialog(this, wxID_ANY, wxT("Project properties"), wxDefaultPosition,
                             wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    dialog.Fill(audio_tracks, create_playlist);
    if (dialog.ShowModal() == wxID_OK) {
        create_playlist = dialog.m_createPlaylist;
        audio_tracks = dialog.m_tracks;
        modified = true;
        SetStatusText(wxT("Properties edited and saved"), 0);
    } else {
        SetStatusText(wxEmptyString, 0);
    }
}
