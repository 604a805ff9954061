#include "UndoHistory.h"

void UndoHistory::Reset(const wxString& snapshot)
{
    m_entries.Clear();
    m_entries.Add(snapshot);
    m_index = 1;
    m_saved = 1;
    m_modified = false;
    m_unrecorded = false;
}

void UndoHistory::Record(const wxString& snapshot)
{
    m_unrecorded = false;
    const int count = int(m_entries.size());
    if (m_index < 0 || m_index > count)
        m_index = count;
    if (m_index > 0 && snapshot == m_entries[size_t(m_index - 1)])
        return;
    if (m_index < count) {
        m_entries.RemoveAt(size_t(m_index), size_t(count - m_index));
        m_modified = true;
    }
    while (m_entries.size() >= MAX_ENTRIES) {
        m_entries.RemoveAt(0);
        --m_saved;
    }
    m_entries.Add(snapshot);
    m_index = int(m_entries.size());
}

const wxString* UndoHistory::StepBack()
{
    if (m_index <= 1 || m_index > int(m_entries.size()))
        return nullptr;
    --m_index;
    m_unrecorded = false;
    return &m_entries[size_t(m_index - 1)];
}

const wxString* UndoHistory::StepForward()
{
    if (m_unrecorded || m_index < 1 || m_index >= int(m_entries.size()))
        return nullptr;
    ++m_index;
    return &m_entries[size_t(m_index - 1)];
}

const wxString* UndoHistory::Restore()
{
    if (m_index < 1 || m_index > int(m_entries.size()))
        return nullptr;
    m_unrecorded = false;
    return &m_entries[size_t(m_index - 1)];
}

void UndoHistory::MarkSaved()
{
    m_saved = m_index;
    m_modified = false;
}

int UndoHistory::ToolBits() const
{
    const int count = int(m_entries.size());
    const bool undo = (m_index > 1 && m_index <= count) || (m_unrecorded && m_index >= 1);
    const bool redo = !m_unrecorded && m_index >= 1 && m_index < count;
    return (IsUnsaved() ? TOOL_SAVE : 0) | (undo ? TOOL_UNDO : 0) | (redo ? TOOL_REDO : 0);
}
