/*
 * Finds the target description folders and files. ProgramFolderOf turns an executable folder into
 * the program folder, TargetFolderCandidates lists the folders to try from it, and
 * FirstExistingFolder picks one. ListTargetFiles and FindTargetFile then look inside the chosen
 * folder. FindTargetFile checks the model with IsPlainModelName before joining it to a path.
 */
#include "TargetFolders.h"

#include "FileSafety.h"
#include "ReplacingFile.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>

wxString ProgramFolderOf(const wxString& exeFolder)
{
    const wxString suffix = wxString(wxFileName::GetPathSeparator()) + "bin";
    // The suffix is compared ignoring case. For example, "/opt/vesk/BIN" ends in "/bin" (4
    // characters), so Left(13 - 4) gives "/opt/vesk".
    if (exeFolder.length() >= suffix.length() &&
        exeFolder.Right(suffix.length()).IsSameAs(suffix, false))
        return exeFolder.Left(exeFolder.length() - suffix.length());
    return exeFolder;
}

wxString JoinPath(const wxString& folder, const wxString& name)
{
    const wxUniChar sep = wxFileName::GetPathSeparator();
    if (!folder.empty() && folder.Last() == sep)
        return folder + name;
    return folder + sep + name;
}

wxArrayString ListTargetFiles(const wxString& targetFolder)
{
    wxArrayString names;
    if (!wxDirExists(targetFolder))
        return names;
    wxDir dir(targetFolder);
    if (!dir.IsOpened())
        return names;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more;
         more = dir.GetNext(&name)) {
        // A FIFO or a device of that name is no description: reading it
        // would wait for ever.
        std::string path;
        if (wxFileName(name).GetExt().IsSameAs("vtd", false)
            && FileSystemName(JoinPath(targetFolder, name), path)
            && filesafety::KindOf(path) == filesafety::Kind::Regular)
            names.Add(name);
    }
    // Names equal ignoring case are then ordered case-sensitively, so "A.vtd" comes before "a.vtd"
    // and the order does not depend on how the folder lists them.
    std::sort(names.begin(), names.end(), [](const wxString& a, const wxString& b) {
        const int c = a.CmpNoCase(b);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

bool IsPlainModelName(const wxString& model)
{
    return !model.empty() && model.find_first_of(wxT("/\\")) == wxString::npos &&
           model.find(wxT("..")) == wxString::npos;
}

wxString FindTargetFile(const wxString& targetFolder, const wxString& model)
{
    if (!IsPlainModelName(model))
        return wxString();
    const wxString wanted = model + ".vtd";
    const wxString exact = JoinPath(targetFolder, wanted);
    // The exact spelling is tried first; the full listing is scanned only when the letter case
    // differs.
    if (wxFileExists(exact))
        return exact;
    for (const wxString& name : ListTargetFiles(targetFolder)) {
        if (name.IsSameAs(wanted, false))
            return JoinPath(targetFolder, name);
    }
    return wxString();
}

wxString FirstExistingFolder(const wxArrayString& folders)
{
    for (const wxString& folder : folders) {
        if (wxDirExists(folder))
            return folder;
    }
    // An empty list gives the empty text.
    return folders.empty() ? wxString() : folders.Last();
}

wxArrayString TargetFolderCandidates(const wxString& programFolder)
{
    wxArrayString folders;
    folders.Add(JoinPath(programFolder, "target"));
    // An empty in-tree path adds no folder.
    const wxString inTree = VESKBLOCKS_TARGETS_IN_TREE;
    if (!inTree.empty())
        folders.Add(JoinPath(programFolder, inTree));
    const wxString installed = VESKBLOCKS_INSTALLED_TARGETS;
    // Index compares case-sensitively, so the installed folder is left out only when it already
    // appears with the same spelling.
    if (folders.Index(installed) == wxNOT_FOUND)
        folders.Add(installed);
    return folders;
}
