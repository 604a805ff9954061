#include "UndoHistory.h"

void UndoHistory::Reset(const wxString& snapshot)
{
    m_entries.Clear();
    m_entries.Add(snapshot);
    m_index = 1;
    m_saved = 1;
    m_modified = false;
}

void UndoHistory::Record(const wxString& snapshot)
{
    if (m_index < 0)
        m_index = 0;
    const int count = int(m_entries.size());
    if (m_index < count) {
        m_entries.RemoveAt(size_t(m_index), size_t(count - m_index));
        m_modified = true;
    }
    if (m_index > 0 && snapshot == m_entries[size_t(m_index - 1)])
        return;
    while (m_entries.size() >= MAX_ENTRIES) {
        m_entries.RemoveAt(0);
        --m_saved;
    }
    m_entries.Add(snapshot);
    m_index = int(m_entries.size());
}

bool UndoHistory::StepBack(wxString& entry)
{
    if (m_index <= 0 || m_index > int(m_entries.size()))
        return false;
    entry = m_entries[size_t(m_index - 1)];
    --m_index;
    return true;
}

bool UndoHistory::StepForward(wxString& entry)
{
    if (m_index < 0 || m_index >= int(m_entries.size()))
        return false;
    entry = m_entries[size_t(m_index)];
    ++m_index;
    return true;
}

void UndoHistory::MarkSaved()
{
    m_saved = m_index;
    m_modified = false;
}

int UndoHistory::ToolBits() const
{
    return (IsUnsaved() ? TOOL_SAVE : 0) | (m_index > 1 ? TOOL_UNDO : 0) |
           (m_index < int(m_entries.size()) ? TOOL_REDO : 0);
}
