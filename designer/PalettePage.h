// PalettePage: a notebook page holding one tool palette, a scrolled window
// with one control per tool. The palette is made when the page is first
// shown or the palette first asked for: a scrolled window costs several
// times a plain panel to make and to size, and three of the four pages are
// hidden when the main window first shows. Until then the page is a plain
// panel and the tools wait in its list; their controls are made with the
// palette, in the order the tools were added.
#pragma once

#include "ToolInfo.h"

#include <wx/panel.h>
#include <wx/scrolwin.h>

#include <functional>
#include <vector>

class PalettePage : public wxPanel {
public:
    // Makes the control of a tool on the palette (a child of the palette,
    // added to its sizer).
    using ControlMaker = std::function<void(wxScrolledWindow* palette, const ToolInfo& tool)>;

    // `tooltip` is the palette's tool tip.
    PalettePage(wxWindow* notebook, const wxString& tooltip);

    // Who makes the tools' controls; set before the first tool is added.
    void SetControlMaker(ControlMaker maker) { m_makeControl = std::move(maker); }

    // The palette, made now when it is not there yet, with the controls of
    // the tools added so far.
    wxScrolledWindow* Palette();
    bool HasPalette() const { return m_palette != nullptr; }

    // Adds a tool after the others: its control is made at once when the
    // palette is there, else with the palette. The record must live until
    // the tools are removed (RemoveTools).
    void AddTool(const ToolInfo& tool);
    // Lays the palette out again after tools were added; nothing to do while
    // there is no palette.
    void LayoutTools();
    // The ids of the tools added since the last RemoveTools, in order, one
    // per tool (two tools may share an id).
    const std::vector<int>& ToolIds() const { return m_ids; }
    // Forgets the tools and destroys their controls; the records are the
    // caller's.
    void RemoveTools();

private:
    void OnShow(wxShowEvent& event);

    wxString m_tooltip;
    ControlMaker m_makeControl;
    wxScrolledWindow* m_palette = nullptr;
    std::vector<const ToolInfo*> m_tools; // in the order added
    std::vector<int> m_ids;               // their ids, read when added
};
