// Build & Export: the script is written, compiled by the outside compiler,
// and sent to the target's transfer program or a memory-card folder.
#include "ZDFrame.h"

#include "BusyNotice.h"
#include "CardExport.h"
#include "CompilerOptions.h"
#include "ExportDiagnostics.h"
#include "FileMessages.h"
#include "Folders.h"
#include "KeyboardFocus.h"
#include "OutsidePrograms.h"
#include "ZDApp.h"

#include <wx/choicdlg.h>
#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

const wxString Caption = wxT("Vesk Blocks Designer");
const wxString ExportedText = wxT("Script was successfully exported");

void ShowError(const wxString& message)
{
    wxMessageBox(message, Caption, wxOK | wxICON_ERROR, nullptr);
}

// Runs an outside program under a busy notice titled "<action> <name>",
// put up once the program has run for a moment.
ProgramRun RunWithBusyNotice(wxWindow* frame, const wxString& action, const wxString& name,
                             const wxArrayString& argv)
{
    BusyNotice notice(frame, action, name);
    return RunProgramCollecting(argv, [&notice] { notice.Show(); });
}

// The toolkit sizes the list of a choice dialog for a couple of rows; give
// it room for the compiler's lines, up to ten of them, before it scrolls.
void MakeRoomForLines(wxDialog& dialog, size_t lines)
{
    wxListBox* list = nullptr;
    for (wxWindow* child : dialog.GetChildren())
        if (!list)
            list = dynamic_cast<wxListBox*>(child);
    if (!list || !dialog.GetSizer())
        return;
    const int rowHeight = list->GetTextExtent(wxT("Xy")).y + 8;
    const int wanted = int(std::min<size_t>(lines, 10)) * rowHeight + 4;
    if (list->GetSize().y >= wanted)
        return;
    list->SetMinSize(wxSize(list->GetSize().x, wanted));
    dialog.GetSizer()->SetSizeHints(&dialog);
    dialog.Fit();
    dialog.Centre();
}

wxString FirstLines(const wxArrayString& lines, size_t count)
{
    wxString text;
    for (size_t i = 0; i < lines.size() && i < count; ++i)
        text += (i ? wxT("\n") : wxT("")) + lines[i];
    return text;
}

} // namespace

void ZDFrame::OnExport(wxCommandEvent& WXUNUSED(event))
{
    // A refused grid edit keeps the keyboard in its editor (see OnNew).
    if (IsDragUnderWay() || !TakeOpenGridEdit())
        return;
    // Whatever the command shows, the next shortcut works again.
    const KeyboardReturn keyboard(this, m_worksheet);
    // An earlier export's success must not stand after this one fails or
    // is cancelled; other texts of the status line stay as they are.
    if (m_statusBar->GetStatusText(0) == ExportedText)
        SetStatusText(wxString(), 0);

    if (!RecordSheet() || AskSaveChanges(true) != wxYES)
        return;
    // The compiler must never see an older file than the worksheet.
    int saveError = 0;
    if (!WriteScriptFile(&saveError)) {
        ShowError(SaveFailureText(script_path, saveError));
        return;
    }

    // The compiled file lives in a folder only this user may enter, and an
    // old one is removed first, so that nothing but this build's result can
    // be sent on.
    const wxString buildFolder = PrivateBuildFolderPath();
    const wxString output = JoinPath(buildFolder, wxT("startup.zkv"));
    if (!PreparePrivateFolder(buildFolder) || (wxFileExists(output) && !wxRemoveFile(output))) {
        ShowError(wxString::Format(wxT("The folder for the compiled script cannot be used:\n%s\n"
                                       "Please check its owner and permissions."),
                                   buildFolder));
        return;
    }

    const wxString exeFolder = theZDApp ? theZDApp->exe_folder : wxString();
    const wxString scriptName = wxFileName(script_path).GetName();
    wxArrayString compile;
    compile.Add(OutsideProgramPath(exeFolder, wxT("veskcc")));
    compile.Add(wxString(VeskccTargetOption) + target_model);
    compile.Add(wxString(VeskccNoWarningOption));
    compile.Add(wxString(VeskccOutputOption) + output);
    compile.Add(script_path);
    const ProgramRun build = RunWithBusyNotice(this, wxT("Building"), scriptName, compile);
    if (IsStartFailure(build.result)) {
        ShowError(wxT("Vesk compiler could not be started.\nPlease check the installation."));
        return;
    }

    const int diagnostics = ApplyDiagnostics(
        build.errors, [this](long line) { return FindBlockLine(&Root, int(line)); });
    if (diagnostics > 0) {
        wxSingleChoiceDialog list(this,
                                  wxT("The script cannot run because of errors in the blocks.\n"
                                      "Please review these (look for the \"Warning!\" "
                                      "triangle)."),
                                  Caption, build.errors, nullptr, wxCHOICEDLG_STYLE & ~wxCANCEL);
        MakeRoomForLines(list, build.errors.size());
        list.ShowModal();
        m_worksheet->Refresh(true);
        return;
    }
    if (!wxFileExists(output)) {
        wxString message = wxT("Vesk compiler did not create the compiled script.\nNothing was "
                               "exported.");
        if (!build.errors.empty())
            message += wxT("\n\n") + FirstLines(build.errors, 10);
        ShowError(message);
        return;
    }

    if (!transfer_program.empty()) {
        // Only a program installed beside the designer is started.
        const wxString transfer = OutsideProgramPath(exeFolder, transfer_program);
        ProgramRun run;
        if (!transfer.empty()) {
            wxArrayString argv;
            argv.Add(transfer);
            argv.Add(output);
            run = RunWithBusyNotice(this, wxT("Transferring"), scriptName, argv);
        }
        if (IsStartFailure(run.result)) {
            ShowError(wxT("Transfer utility could not be started.\nPlease check the "
                          "installation."));
            return;
        }
        if (!run.errors.empty()) {
            ShowError(wxT("Transfer failed with message:\n") + run.errors[0]);
            return;
        }
    } else {
        wxDirDialog chooser(this, wxT("Export folder (memory card)"), export_folder,
                            wxDD_DEFAULT_STYLE);
        // A dialog that gives no folder is taken as cancelled: an empty
        // text would put the files into the root folder.
        if (chooser.ShowModal() != wxID_OK || chooser.GetPath().empty())
            return;
        export_folder = chooser.GetPath();

        CardExportJob job;
        job.compiledFile = output;
        job.folder = CardFolderText(export_folder);
        CollectFiles(&Root, job.mediaFiles, &job.mediaPatterns);
        job.tracks = audio_tracks;
        job.createPlaylist = create_playlist;
        const wxArrayString failed = ExportToCard(job);
        if (!failed.empty()) {
            ShowError(wxString::Format(wxT("The export to the memory card is incomplete.\n"
                                           "These could not be written to %s:\n%s"),
                                       job.folder, FirstLines(failed, failed.size())));
            return;
        }
    }
    SetStatusText(ExportedText, 0);
}
