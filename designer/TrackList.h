// Rules of the project dialog's track list: which buttons a selection
// enables, how Up and Down move the selected rows, and what a path typed
// into the file picker's field adds.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

struct TrackButtons {
    bool up = false;
    bool down = false;
    bool remove = false;
};

// Remove needs a selected row; Up needs the first selected row below row 0,
// Down the last selected row above the last row. `selected` is ascending.
TrackButtons TrackButtonStates(const std::vector<long>& selected, long rowCount);

// One step of a move: the row at `from` is taken out and put in at `to`,
// and that row is selected.
struct RowMove {
    long from;
    long to;
};

// The steps that move the selected rows (ascending) one row up or down as a
// block: each selected row trades places with the row next to it, taken in
// the order that keeps the block together (from the top for Up, from the
// bottom for Down). No steps when a selected row is already at that end.
std::vector<RowMove> PlanRowMoves(const std::vector<long>& selected, long rowCount, bool up);

// Applies the steps to a list of row texts and its selection (a flag per
// row), as the dialog does to its list control.
void ApplyRowMoves(wxArrayString& rows, std::vector<bool>& selected,
                   const std::vector<RowMove>& moves);

// A path typed into the picker's field and not yet added: the field holds
// nothing, or the path the picker itself shows as chosen (already added),
// or a typed path of an existing file (added as a choice would be), or a
// typed path that names no file (refused with a message, the text kept).
enum class TypedTrack { NONE, EXISTING, MISSING };
TypedTrack TypedTrackOf(const wxString& typed, const wxString& chosen);

// The message of a refused typed path.
wxString MissingTrackText(const wxString& path);
