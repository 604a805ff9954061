#include "splitbutton_module.h"

#include <wx/dynlib.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/object.h>
#include <wx/stdpaths.h>
#include <wx/window.h>

namespace {

const char handlerClass[] = "SplitButtonXmlHandler";

// The folders that may hold the module, most likely first.
wxArrayString ModuleFolders()
{
    wxArrayString folders;
    wxFileName besideExecutable(wxStandardPaths::Get().GetExecutablePath());
    besideExecutable.SetFullName(wxString());
    besideExecutable.AppendDir("..");
    for (const wxString& part : wxSplit(M2200_MODULE_RELATIVE_DIR, '/'))
        besideExecutable.AppendDir(part);
    besideExecutable.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    folders.Add(besideExecutable.GetPath());
    folders.Add(M2200_MODULE_INSTALL_DIR);
    return folders;
}

} // namespace

bool LoadSplitButtonXmlHandler()
{
    static bool tried = false;
    if (!tried) {
        tried = true;
        // A missing module costs only the handler, which the programs never
        // use themselves: no message for the user.
        wxLogNull quiet;
        for (const wxString& folder : ModuleFolders()) {
            wxDynamicLibrary module(wxFileName(folder, SPLITBUTTON_MODULE_FILE).GetFullPath());
            if (module.IsLoaded()) {
                // Its classes stay registered until the program ends.
                module.Detach();
                break;
            }
        }
    }
    return wxClassInfo::FindClass(handlerClass) != nullptr;
}

void LoadSplitButtonXmlHandlerAfterPaint(wxWindow* window)
{
    if (!window)
        return;
    window->Bind(wxEVT_PAINT, [window, painted = false](wxPaintEvent& event) mutable {
        event.Skip();
        if (painted)
            return;
        painted = true;
        // The rest of the window paints in the same round; the module waits
        // for the idle time after it.
        window->CallAfter([] { LoadSplitButtonXmlHandler(); });
    });
}
