/*
 * Snapshots are kept as compact bytes, so Reset and Record convert the text and defer to their
 * compact forms. All state lives in the caller's storage reached through references. m_index is
 * the 1-based shown entry, m_saved the position at the last save, and m_unrecorded blocks Redo
 * until a Record or a step back clears it.
 */
#include "UndoHistory.h"

#include "Utf8Text.h"

void UndoHistory::Reset(const wxString& snapshot)
{
    std::string compact;
    AppendCompactText(compact, snapshot.wc_str(), snapshot.length());
    ResetCompact(compact);
}

void UndoHistory::ResetCompact(const std::string& compact)
{
    m_entries.Clear();
    m_entries.AddCompact(compact);
    m_index = 1;
    // Both positions at 1: the single entry is shown and counts as saved.
    m_saved = 1;
    m_modified = false;
    m_unrecorded = false;
}

void UndoHistory::Record(const wxString& snapshot)
{
    std::string compact;
    AppendCompactText(compact, snapshot.wc_str(), snapshot.length());
    RecordCompact(compact);
}

void UndoHistory::RecordCompact(const std::string& compact)
{
    m_unrecorded = false;
    const int count = int(m_entries.size());
    // A position outside the list is taken as its end before recording.
    if (m_index < 0 || m_index > count)
        m_index = count;
    if (m_index > 0 && m_entries.Holds(size_t(m_index - 1), compact))
        return;
    if (m_index < count) {
        m_entries.RemoveAt(size_t(m_index), size_t(count - m_index));
        m_modified = true;
    }
    // At 101 entries one is dropped and the new one makes 101 again. m_saved drops with it and can
    // fall below 1, where no position can equal it, so the document stays unsaved.
    while (m_entries.size() >= MAX_ENTRIES) {
        m_entries.RemoveAt(0);
        --m_saved;
    }
    m_entries.AddCompact(compact);
    m_index = int(m_entries.size());
}

bool UndoHistory::StepBack(wxString& entry)
{
    if (m_index <= 1 || m_index > int(m_entries.size()))
        return false;
    --m_index;
    m_unrecorded = false;
    // The new position's entry sits at 0-based slot m_index - 1.
    entry = m_entries[size_t(m_index - 1)];
    return true;
}

bool UndoHistory::StepForward(wxString& entry)
{
    if (m_unrecorded || m_index < 1 || m_index >= int(m_entries.size()))
        return false;
    ++m_index;
    entry = m_entries[size_t(m_index - 1)];
    return true;
}

bool UndoHistory::Restore(wxString& entry)
{
    if (m_index < 1 || m_index > int(m_entries.size()))
        return false;
    m_unrecorded = false;
    entry = m_entries[size_t(m_index - 1)];
    return true;
}

void UndoHistory::MarkSaved()
{
    m_saved = m_index;
    m_modified = false;
}

int UndoHistory::ToolBits() const
{
    const int count = int(m_entries.size());
    // At position 1 Undo is still enabled while a change is unrecorded, because Undo records it
    // first and can then step back to position 1.
    const bool undo = (m_index > 1 && m_index <= count) || (m_unrecorded && m_index >= 1);
    const bool redo = !m_unrecorded && m_index >= 1 && m_index < count;
    return (IsUnsaved() ? TOOL_SAVE : 0) | (undo ? TOOL_UNDO : 0) | (redo ? TOOL_REDO : 0);
}
