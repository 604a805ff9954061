// The undo list's rules without a window: recording, positions, the redo
// tail, the cap and the tool-enable bits.
#include "UndoHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Storage like the main window's, starting as a new script: one empty
// snapshot, positions 1.
struct UndoState {
    UndoState() { entries.Add(wxString()); }
    wxArrayString entries;
    int index = 1;
    int saved = 1;
    bool modified = false;
    bool unrecorded = false;
    UndoHistory history{entries, index, saved, modified, unrecorded};
};

// A step's entry copied into `copy`; false, leaving `copy` as it was,
// when the step did nothing.
bool CopyOf(const wxString* entry, wxString& copy)
{
    if (entry)
        copy = *entry;
    return entry != nullptr;
}

// Runs blank-separated operations: "r<text>" records a snapshot (an empty
// text after r is the empty snapshot), "c" notes a change without one, "u"
// steps back, "d" steps forward, "t" restores the shown entry, "s" marks
// saved, "z<text>" resets. Returns the entries shown by u, d and t, joined
// by '|', with '-' for a step that did nothing.
std::string RunOps(UndoState& s, const std::string& ops)
{
    std::string shown;
    size_t start = 0;
    while (start < ops.size()) {
        size_t end = ops.find(' ', start);
        if (end == std::string::npos)
            end = ops.size();
        const std::string op = ops.substr(start, end - start);
        start = end + 1;
        if (op.empty())
            continue;
        const wxString arg = wxString::FromUTF8(op.substr(1));
        wxString entry;
        switch (op[0]) {
        case 'r': s.history.Record(arg); break;
        case 'c': s.history.NoteChange(); break;
        case 'z': s.history.Reset(arg); break;
        case 's': s.history.MarkSaved(); break;
        case 'u':
        case 'd':
        case 't': {
            const bool moved = CopyOf(op[0] == 'u'   ? s.history.StepBack()
                                      : op[0] == 'd' ? s.history.StepForward()
                                                     : s.history.Restore(),
                                      entry);
            if (!shown.empty())
                shown += '|';
            shown += moved ? (entry.empty() ? std::string("<empty>") : entry.ToStdString()) : "-";
            break;
        }
        default: ADD_FAILURE() << "unknown operation " << op;
        }
    }
    return shown;
}

std::vector<std::string> Entries(const UndoState& s)
{
    std::vector<std::string> out;
    for (const wxString& e : s.entries)
        out.push_back(e.ToStdString());
    return out;
}

enum { S = UndoHistory::TOOL_SAVE, U = UndoHistory::TOOL_UNDO, R = UndoHistory::TOOL_REDO };

// The position names the entry the sheet shows: every Undo and Redo shows
// another entry, and the Undo and Redo bits are set exactly when a step
// would.
TEST(UndoRules, OperationTable)
{
    struct Case {
        const char* ops;
        std::vector<std::string> entries;
        int index, saved;
        bool modified;
        int bits;
        const char* shown;
    } cases[] = {
        // A new script: nothing to save, undo or redo.
        {"", {""}, 1, 1, false, 0, ""},
        // A drop records the new state.
        {"rA", {"", "A"}, 2, 1, false, S | U, ""},
        // Focusing without changing anything records nothing.
        {"rA rA", {"", "A"}, 2, 1, false, S | U, ""},
        {"rA rB", {"", "A", "B"}, 3, 1, false, S | U, ""},
        // Undo shows the entry before the shown one; back at the saved
        // position the script is saved.
        {"rA rB u", {"", "A", "B"}, 2, 1, false, S | U | R, "A"},
        {"rA rB u u", {"", "A", "B"}, 1, 1, false, R, "A|<empty>"},
        // At the first entry Undo does nothing.
        {"rA u u", {"", "A"}, 1, 1, false, R, "<empty>|-"},
        // Redo shows the entry after the shown one.
        {"rA rB u u d", {"", "A", "B"}, 2, 1, false, S | U | R, "A|<empty>|A"},
        {"rA rB u u d d", {"", "A", "B"}, 3, 1, false, S | U, "A|<empty>|A|B"},
        {"rA d", {"", "A"}, 2, 1, false, S | U, "-"},
        // A new snapshot after Undo drops the redo tail and marks the
        // script modified, so it stays unsaved at the saved position.
        {"rA u rB", {"", "B"}, 2, 1, true, S | U, "<empty>"},
        {"rA rB u u rC", {"", "C"}, 2, 1, true, S | U, "A|<empty>"},
        {"rA u u rB", {"", "B"}, 2, 1, true, S | U, "<empty>|-"},
        // Recording the shown state again (a click after Undo) keeps the
        // redo steps.
        {"rA rB u rA", {"", "A", "B"}, 2, 1, false, S | U | R, "A"},
        {"rA rB u u r", {"", "A", "B"}, 1, 1, false, R, "A|<empty>"},
        // A change without a snapshot: unsaved, Undo possible even at the
        // first entry, Redo not (it would lose the change).
        {"c", {""}, 1, 1, false, S | U, ""},
        {"rA rB u c", {"", "A", "B"}, 2, 1, false, S | U, "A"},
        {"rA rB u c d", {"", "A", "B"}, 2, 1, false, S | U, "A|-"},
        // Undo records such a change first, so the step back shows the
        // state before it and Redo brings it back.
        {"rA c rX u", {"", "A", "X"}, 2, 1, false, S | U | R, "A"},
        {"rA c rX u d", {"", "A", "X"}, 3, 1, false, S | U, "A|X"},
        {"c r u", {""}, 1, 1, false, 0, "-"},
        {"rA rB u c rX u", {"", "A", "X"}, 2, 1, true, S | U | R, "A|A"},
        // A refused block move puts the shown entry back.
        {"rA c t", {"", "A"}, 2, 1, false, S | U, "A"},
        {"rA rB u t", {"", "A", "B"}, 2, 1, false, S | U | R, "A|A"},
        // Saving moves only the saved position; undoing from there unsaves.
        {"rA s", {"", "A"}, 2, 2, false, U, ""},
        {"rA s u", {"", "A"}, 1, 2, false, S | R, "<empty>"},
        {"rA s u d", {"", "A"}, 2, 2, false, U, "<empty>|A"},
        {"rA u rB s", {"", "B"}, 2, 2, false, U, "<empty>"},
        // Reset forgets everything.
        {"rA u rB c zX", {"X"}, 1, 1, false, 0, "<empty>"},
    };
    for (const Case& c : cases) {
        UndoState s;
        EXPECT_EQ(RunOps(s, c.ops), c.shown) << c.ops;
        EXPECT_EQ(Entries(s), c.entries) << c.ops;
        EXPECT_EQ(s.index, c.index) << c.ops;
        EXPECT_EQ(s.saved, c.saved) << c.ops;
        EXPECT_EQ(s.modified, c.modified) << c.ops;
        EXPECT_EQ(s.history.ToolBits(), c.bits) << c.ops;
        EXPECT_EQ(s.history.IsUnsaved(), (c.bits & S) != 0) << c.ops;
    }
}

TEST(UndoRules, CapDropsTheOldestAndMovesTheSavedPosition)
{
    UndoState s;
    for (int i = 1; i <= 100; ++i)
        s.history.Record(wxString::Format("%d", i));
    ASSERT_EQ(s.entries.size(), 101u);
    EXPECT_EQ(s.index, 101);
    EXPECT_EQ(s.saved, 1);

    s.history.Record("101");
    EXPECT_EQ(s.entries.size(), 101u);
    EXPECT_EQ(s.entries[0], "1"); // the empty first state is gone
    EXPECT_EQ(s.entries[100], "101");
    EXPECT_EQ(s.index, 101);
    EXPECT_EQ(s.saved, 0);

    // The saved position may fall below 0; undoing all the way cannot
    // reach it, so the script stays unsaved until it is saved again.
    s.history.Record("102");
    s.history.Record("103");
    EXPECT_EQ(s.saved, -2);
    wxString entry;
    while (CopyOf(s.history.StepBack(), entry)) {
        EXPECT_TRUE(s.history.IsUnsaved());
    }
    EXPECT_EQ(s.index, 1);
    EXPECT_EQ(entry, "3");
    s.history.MarkSaved();
    EXPECT_FALSE(s.history.IsUnsaved());

    // After Undo inside a full list, a new snapshot first drops the tail,
    // so nothing old is lost.
    UndoState full;
    for (int i = 1; i <= 100; ++i)
        full.history.Record(wxString::Format("%d", i));
    CopyOf(full.history.StepBack(), entry);
    full.history.Record("new");
    EXPECT_EQ(full.entries.size(), 101u);
    EXPECT_EQ(full.entries[0], "");
    EXPECT_EQ(full.entries[100], "new");
    EXPECT_EQ(full.saved, 1);
}

} // namespace
