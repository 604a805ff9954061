/*
 * Works out the designer's own folders and the text of target list entries, and makes folders when
 * asked.
 */
#include "Folders.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

wxString TargetEntryText(const wxString& fileName, const wxString& label)
{
    // "t.cfg" with label "L" gives "t - L"; only the last extension is dropped.
    return wxFileName(fileName).GetName() + " - " + label;
}

wxString ModelOfEntry(const wxString& entry)
{
    // Undoes TargetEntryText for a name without '-': "t - L" gives "t".
    wxString model = entry.BeforeFirst('-');
    model.Trim(true).Trim(false);
    return model;
}

wxString UserSettingsFolder()
{
    wxStandardPaths& paths = wxStandardPaths::Get();
    // The layout is changed for the whole program, so later standard-path calls also use the XDG
    // layout.
    paths.SetFileLayout(wxStandardPaths::FileLayout_XDG);
    wxString configHome = paths.GetUserConfigDir();
    if (!wxIsAbsolutePath(configHome))
        configHome = JoinPath(wxFileName::GetHomeDir(), ".config");
    return JoinPath(configHome, "VeskBlocks");
}

wxString DefaultDocumentFolder()
{
    wxArrayString folders;
    folders.Add(wxStandardPaths::Get().GetDocumentsDir());
    folders.Add(wxFileName::GetHomeDir());
    return FirstExistingFolder(folders);
}

bool MakeFolder(const wxString& folder)
{
    if (wxDirExists(folder))
        return true;
    // The toolkit would report a failure in an error box of its own.
    wxLogNull quiet;
    return wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
}
