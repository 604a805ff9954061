// The undo list of design-text snapshots and its positions.
//
// The list keeps whole design texts, oldest first; the position is 1-based
// (0 when everything was undone). The rules work on storage the caller owns
// (the main window's members), so that every part of the window that marks
// the document changed shares one state with them.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class UndoHistory {
public:
    // At most this many entries; a new snapshot first trims the list to
    // one less.
    enum { MAX_ENTRIES = 101 };
    // Tool-enable bits.
    enum { TOOL_SAVE = 1, TOOL_UNDO = 2, TOOL_REDO = 4 };

    UndoHistory(wxArrayString& entries, int& index, int& savedIndex, bool& modified)
        : m_entries(entries), m_index(index), m_saved(savedIndex), m_modified(modified)
    {
    }

    // A fresh document: the one snapshot, positions 1, not modified.
    void Reset(const wxString& snapshot);
    // Records a snapshot: drops the redo tail (which marks the document
    // modified, as the dropped states cannot come back), skips a snapshot
    // equal to the current entry, and otherwise appends it, dropping the
    // oldest entries beyond the cap (the saved position moves with them).
    void Record(const wxString& snapshot);
    // Undo: the entry at the current position, which then moves back one.
    // False, with nothing changed, at position 0.
    bool StepBack(wxString& entry);
    // Redo: the entry after the current position, which then moves to it.
    // False, with nothing changed, at the last entry.
    bool StepForward(wxString& entry);
    // The document was written: the current position is the saved one.
    void MarkSaved();

    bool IsUnsaved() const { return m_index != m_saved || m_modified; }
    // TOOL_SAVE when unsaved; TOOL_UNDO above position 1 (the Undo command
    // itself works down to position 0); TOOL_REDO below the last entry.
    int ToolBits() const;

private:
    wxArrayString& m_entries;
    int& m_index;
    int& m_saved;
    bool& m_modified;
};
