/*
 * Plain rules behind the project dialog's track list, with no window involved. They cover which
 * buttons an ascending selection enables, the list of steps that moves the selected rows, applying
 * those steps to row texts and their selection flags, and sorting a typed path into nothing to
 * add, an existing file or a missing one.
 */
#include "TrackList.h"

#include <wx/filefn.h>

TrackButtons TrackButtonStates(const std::vector<long>& selected, long rowCount)
{
    TrackButtons b;
    if (selected.empty())
        return b;
    b.remove = true;
    b.up = selected.front() != 0;
    // With rows 2 and 4 selected out of 5, Up is enabled (2 is not 0) but Down is not (4 is the
    // last row).
    b.down = selected.back() != rowCount - 1;
    return b;
}

std::vector<RowMove> PlanRowMoves(const std::vector<long>& selected, long rowCount, bool up)
{
    std::vector<RowMove> moves;
    // A selection that reaches outside the rows gives no steps, so ApplyRowMoves never indexes
    // past the list.
    if (selected.empty() || selected.front() < 0 || selected.back() >= rowCount)
        return moves;
    if (up ? selected.front() == 0 : selected.back() == rowCount - 1)
        return moves;
    if (up) {
        for (long row : selected)
            moves.push_back({row, row - 1});
    } else {
        // Down starts from the bottom. Rows B and C at 1 and 2 of [A,B,C,D] give {2,3} then {1,2},
        // which yields [A,D,B,C]. Starting from the top would carry B past C to the end.
        for (auto it = selected.rbegin(); it != selected.rend(); ++it)
            moves.push_back({*it, *it + 1});
    }
    return moves;
}

void ApplyRowMoves(wxArrayString& rows, std::vector<bool>& selected,
                   const std::vector<RowMove>& moves)
{
    for (const RowMove& m : moves) {
        const wxString text = rows[size_t(m.from)];
        rows.RemoveAt(size_t(m.from));
        selected.erase(selected.begin() + m.from);
        rows.Insert(text, size_t(m.to));
        // Only the moved row gets a true flag; the neighbour it passed keeps its own flag.
        selected.insert(selected.begin() + m.to, true);
    }
}

TypedTrack TypedTrackOf(const wxString& typed, const wxString& chosen)
{
    // An empty field, or the picker's own chosen text, means nothing typed; only other text
    // reaches the file system check.
    if (typed.empty() || typed == chosen)
        return TypedTrack::NONE;
    return wxFileExists(typed) ? TypedTrack::EXISTING : TypedTrack::MISSING;
}

wxString MissingTrackText(const wxString& path)
{
    return wxT("\"") + path + wxT("\" was not added to the tracks: there is no such file.\n"
                                  "Correct the path, choose a file with the button beside it, "
                                  "or clear the field.");
}
