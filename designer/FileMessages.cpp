/*
 * Builds the texts the user sees for failed saves and opens, for blocks dropped while a design was
 * read, and for a start-up that did not reopen the last script. SystemReason turns an error code
 * into the system's words and is shared by the save, read and not-reopened texts. Each count-based
 * text picks singular or plural wording from its count, and the start-up status texts shorten the
 * path to its file name.
 */
#include "FileMessages.h"

#include "DesignText.h"

#include <wx/log.h>

wxString SystemReason(int error)
{
    // 0 stands for no known reason, so callers get an empty string rather than the system's words
    // for code 0.
    return error ? wxSysErrorMsgStr(static_cast<unsigned long>(error)) : wxString();
}

wxString SaveFailureText(const wxString& path, int error)
{
    wxString text = wxString::Format(wxT("The script could not be saved to\n%s"), path);
    // Without a code the text stops after the path, with no blank lines.
    if (error)
        text << wxT("\n\n") << SystemReason(error);
    return text;
}

wxString UnreadableScriptText(const wxString& path, int error)
{
    return wxString::Format(wxT("This script could not be read:\n%s\n\n%s"), path,
                            SystemReason(error));
}

wxString TooDeepBlocksText(size_t count)
{
    // Counts are cast to int for %d; exactly 1 gets its own sentence, while 0 and anything above 1
    // take the plural one.
    const int limit = DESIGN_MAX_NESTING;
    if (count == 1)
        return wxString::Format(wxT("1 block of this script is nested more than %d levels "
                                    "deep.\nIt was left out; saving the script now removes it "
                                    "from the file."),
                                limit);
    return wxString::Format(wxT("%d blocks of this script are nested more than %d levels "
                                "deep.\nThey were left out; saving the script now removes them "
                                "from the file."),
                            int(count), limit);
}

wxString TooDeepBlocksStatus(size_t count)
{
    const int limit = DESIGN_MAX_NESTING;
    if (count == 1)
        return wxString::Format(wxT("1 block nested more than %d levels deep was left out; saving "
                                    "removes it."),
                                limit);
    return wxString::Format(wxT("%d blocks nested more than %d levels deep were left out; saving "
                                "removes them."),
                            int(count), limit);
}

namespace {

// "1 uses a tool that the target M does not have, 3 are inside it", with
// the numbers and forms of the counts.
wxString LeftOutParts(size_t count, size_t inside, const wxString& model)
{
    // Worked example: count 2, inside 3 and model "M" give "2 use tools that the target M does not
    // have, 3 are inside them".
    wxString text =
        count == 1
            ? wxString::Format(wxT("1 uses a tool that the target %s does not have"), model)
            : wxString::Format(wxT("%d use tools that the target %s does not have"), int(count),
                               model);
    text << wxT(", ")
         << (inside == 1 ? wxString(wxT("1 is")) : wxString::Format(wxT("%d are"), int(inside)))
         << (count == 1 ? wxT(" inside it") : wxT(" inside them"));
    return text;
}

} // namespace

wxString MissingToolBlocksText(size_t count, size_t inside, const wxString& model)
{
    // With blocks inside, the headline total is count + inside: 2 and 3 give "5 blocks of this
    // script were left out: ...".
    if (inside > 0)
        return wxString::Format(wxT("%d blocks of this script were left out: %s.\nSaving the "
                                    "script now removes them from the file."),
                                int(count + inside), LeftOutParts(count, inside, model));
    if (count == 1)
        return wxString::Format(wxT("1 block of this script uses a tool that the target %s does "
                                    "not have.\nIt was left out; saving the script now removes "
                                    "it from the file."),
                                model);
    return wxString::Format(wxT("%d blocks of this script use tools that the target %s does not "
                                "have.\nThey were left out; saving the script now removes them "
                                "from the file."),
                            int(count), model);
}

wxString MissingToolBlocksStatus(size_t count, size_t inside, const wxString& model)
{
    // The same split as MissingToolBlocksText, in the shorter status-line wording.
    if (inside > 0)
        return wxString::Format(wxT("%d blocks were left out: %s; saving removes them."),
                                int(count + inside), LeftOutParts(count, inside, model));
    if (count == 1)
        return wxString::Format(wxT("1 block using a tool that the target %s does not have was "
                                    "left out; saving removes it."),
                                model);
    return wxString::Format(wxT("%d blocks using tools that the target %s does not have were "
                                "left out; saving removes them."),
                            int(count), model);
}

namespace {

// The status line has room for a file name, not for a whole path.
wxString NameOf(const wxString& path)
{
    // Both separators are cut so that "C:\s\a.vbs" and "/home/s/a.vbs" both give "a.vbs"; a path
    // with neither separator comes back whole.
    return path.AfterLast('/').AfterLast('\\');
}

} // namespace

wxString NotReopenedUnreadableText(const wxString& path, int error)
{
    return wxString::Format(wxT("%s was not reopened: it could not be read (%s)."), NameOf(path),
                            SystemReason(error));
}

wxString NotReopenedNoDesignText(const wxString& path)
{
    return wxString::Format(wxT("%s was not reopened: it may not have been created with Vesk "
                                "Blocks Designer."),
                            NameOf(path));
}

wxString NotReopenedTargetText(const wxString& path, const wxString& model)
{
    return wxString::Format(wxT("%s was not reopened: it is built for device %s, which is not "
                                "installed."),
                            NameOf(path), model);
}
