/*
 * Window-free rules of the document commands: title and Info text, the save extension, a tool's
 * drop-down split, and two block-tree searches that walk each chain after its head and try a
 * block's children before the block itself.
 */
#include "DocumentRules.h"

#include <wx/filename.h>

const wxString DefaultDescription = wxT("Created with Vesk Blocks Designer [7606M]");

wxString DocumentTitle(const wxString& model, const wxString& scriptPath)
{
    wxString name = wxT("(new script)");
    if (!scriptPath.empty()) {
        // Paths written on either system name the file after the last
        // separator of either kind.
        const wxString file = scriptPath.AfterLast('\\').AfterLast('/');
        // Only the last '.' is cut, so "a.b.vsk" gives "a.b"; a name without any '.' gives an
        // empty name, not the whole file name.
        name = file.Find('.') == wxNOT_FOUND ? wxString() : file.BeforeLast('.');
    }
    return wxT("Vesk Blocks [") + model + wxT("] - ") + name;
}

wxString InfoTextOf(const wxString& description)
{
    return description.empty() ? DefaultDescription : description;
}

bool IsOwnDescription(const wxString& description)
{
    static const wxString ours = wxT("Created with Vesk Blocks Designer");
    // DefaultDescription begins with this prefix, and case is ignored, so the default text in any
    // case is not taken as the user's own.
    return !description.empty() && !description.Left(ours.length()).IsSameAs(ours, false);
}

wxString WithScriptExtension(const wxString& path, bool* added)
{
    wxFileName name(path);
    // A path ending in '.' has an empty extension and is treated like one with none.
    const bool add = !name.HasExt() || name.GetExt().empty();
    if (added)
        *added = add;
    if (!add)
        return path;
    name.SetExt(wxT("vsk"));
    return name.GetFullPath();
}

bool IsDropDownArrowClick(int toolLeft, int toolHeight, int clickX)
{
    // With toolLeft 100 and height 24, a click at x 124 is still the square and 125 is the arrow.
    return clickX > toolLeft + toolHeight;
}

Block* FindBlockOfLine(Block* head, int line)
{
    // Lines count from 1; blocks that were never generated hold 0..0.
    if (line < 1)
        return nullptr;
    for (Block* b = head->m_next; b; b = b->m_next) {
        // A child chain whose head has no m_next holds nothing and is skipped.
        if (b->m_children && b->m_children->m_next) {
            if (Block* inner = FindBlockOfLine(b->m_children, line))
                return inner;
        }
        if (b->m_firstline <= line && b->m_lastline >= line)
            return b;
    }
    return nullptr;
}

Block* FindBlockAtMark(Block* head, int x, int y, int offsetX, int offsetY, int markWidth,
                       int markHeight)
{
    for (Block* b = head->m_next; b; b = b->m_next) {
        const int left = b->m_x + offsetX;
        const int top = b->m_y + offsetY;
        if (b->m_children && b->m_children->m_next) {
            if (Block* inner =
                    FindBlockAtMark(b->m_children, x, y, left, top, markWidth, markHeight))
                return inner;
        }
        if (x >= left && x < left + markWidth && y >= top && y < top + markHeight)
            return b;
    }
    return nullptr;
}
