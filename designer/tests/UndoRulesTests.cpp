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
    UndoHistory history{entries, index, saved, modified};
};

// Runs blank-separated operations: "r<text>" records a snapshot (an empty
// text after r is the empty snapshot), "u" steps back, "d" steps forward,
// "s" marks saved, "z<text>" resets. Returns the entries shown by u and d,
// joined by '|', with '-' for a step that did nothing.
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
        case 'z': s.history.Reset(arg); break;
        case 's': s.history.MarkSaved(); break;
        case 'u':
        case 'd': {
            const bool moved = op[0] == 'u' ? s.history.StepBack(entry) : s.history.StepForward(entry);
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
        // Undo shows the entry at the position (the same state first), then
        // the one before; back at the saved position the script is saved.
        {"rA rB u", {"", "A", "B"}, 2, 1, false, S | U | R, "B"},
        {"rA rB u u", {"", "A", "B"}, 1, 1, false, R, "B|A"},
        // Undo works down to position 0 (the tool is off below 2); a further
        // Undo does nothing.
        {"rA u u", {"", "A"}, 0, 1, false, S | R, "A|<empty>"},
        {"rA u u u", {"", "A"}, 0, 1, false, S | R, "A|<empty>|-"},
        // Redo right after Undo shows the same entry; a second one moves on.
        {"rA rB u u d", {"", "A", "B"}, 2, 1, false, S | U | R, "B|A|A"},
        {"rA rB u u d d", {"", "A", "B"}, 3, 1, false, S | U, "B|A|A|B"},
        {"rA d", {"", "A"}, 2, 1, false, S | U, "-"},
        // A new snapshot after Undo drops the redo tail and marks the
        // script modified, so it stays unsaved at the saved position.
        {"rA u u rB", {"B"}, 1, 1, true, S, "A|<empty>"},
        {"rA rB u u rC", {"", "C"}, 2, 1, true, S | U, "B|A"},
        // The same state recorded again after Undo still drops the tail.
        {"rA rB u rB", {"", "A", "B"}, 3, 1, true, S | U, "B"},
        // Saving moves only the saved position; undoing from there unsaves.
        {"rA s", {"", "A"}, 2, 2, false, U, ""},
        {"rA s u", {"", "A"}, 1, 2, false, S | R, "A"},
        {"rA u rB s", {"", "B"}, 2, 2, false, U, "A"},
        // Reset forgets everything.
        {"rA u rB zX", {"X"}, 1, 1, false, 0, "A"},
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
    while (s.history.StepBack(entry)) {
        EXPECT_TRUE(s.history.IsUnsaved());
    }
    EXPECT_EQ(s.index, 0);
    EXPECT_EQ(entry, "3");
    s.history.MarkSaved();
    EXPECT_FALSE(s.history.IsUnsaved());

    // After Undo inside a full list, a new snapshot first drops the tail,
    // so nothing old is lost.
    UndoState full;
    for (int i = 1; i <= 100; ++i)
        full.history.Record(wxString::Format("%d", i));
    full.history.StepBack(entry);
    full.history.Record("new");
    EXPECT_EQ(full.entries.size(), 101u);
    EXPECT_EQ(full.entries[0], "");
    EXPECT_EQ(full.entries[100], "new");
    EXPECT_EQ(full.saved, 1);
}

} // namespace
