// The undo list of design-text snapshots and its positions.
//
// The list keeps whole design texts, oldest first (compactly, sharing what
// consecutive ones have in common: SnapshotList); the position is 1-based
// and names the entry the sheet shows, so Undo shows the entry before it and
// Redo the one after it, and each step changes the sheet. Edits in place or
// in the grid and deletions change the sheet without a snapshot; they are
// noted as an unrecorded change, which Undo records first so that it can be
// taken back and brought back. The rules work on storage the caller owns
// (the main window's members), so that every part of the window that marks
// the document changed shares one state with them.
#pragma once

#include "SnapshotList.h"

#include <wx/string.h>

#include <string>

class UndoHistory {
public:
    // At most this many entries; a new snapshot first trims the list to
    // one less.
    enum { MAX_ENTRIES = 101 };
    // Tool-enable bits.
    enum { TOOL_SAVE = 1, TOOL_UNDO = 2, TOOL_REDO = 4 };

    UndoHistory(SnapshotList& entries, int& index, int& savedIndex, bool& modified,
                bool& unrecorded)
        : m_entries(entries), m_index(index), m_saved(savedIndex), m_modified(modified),
          m_unrecorded(unrecorded)
    {
    }

    // A fresh document: the one snapshot, positions 1, not modified.
    void Reset(const wxString& snapshot);
    void ResetCompact(const std::string& compact);
    // Records the sheet as it is. A snapshot equal to the shown entry
    // changes nothing (the redo steps stay). Otherwise the redo tail goes
    // (which marks the document modified, as the dropped states cannot come
    // back), the oldest entries beyond the cap go (the saved position moves
    // with them), and the snapshot is appended and shown. Either way no
    // change is left unrecorded. The snapshot comes as is or as its
    // compact bytes (WriteBlockLines writes them).
    void Record(const wxString& snapshot);
    void RecordCompact(const std::string& compact);
    // The sheet changed without a snapshot.
    void NoteChange() { m_unrecorded = true; }
    // The steps give the entry to show in `entry`.
    // Undo: the entry before the shown one, which the position then names.
    // False, with nothing changed, at the first entry. The caller records
    // an unrecorded change first.
    bool StepBack(wxString& entry);
    // Redo: the entry after the shown one. False, with nothing changed, at
    // the last entry or while a change is unrecorded (going forward would
    // lose it).
    bool StepForward(wxString& entry);
    // The shown entry, which puts the sheet back as it was recorded (a
    // refused block move); false when the list is empty.
    bool Restore(wxString& entry);
    // The document was written: the current position is the saved one. The
    // caller records the sheet first.
    void MarkSaved();

    bool IsUnsaved() const { return m_index != m_saved || m_modified || m_unrecorded; }
    // TOOL_SAVE when unsaved; TOOL_UNDO and TOOL_REDO exactly when the
    // Undo and Redo commands would change the sheet.
    int ToolBits() const;

private:
    SnapshotList& m_entries;
    int& m_index;
    int& m_saved;
    bool& m_modified;
    bool& m_unrecorded;
};
