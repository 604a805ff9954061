// The undo list's rules without a window: recording, positions, the redo
// tail, the cap and the tool-enable bits, over the compact snapshots.
#include "UndoHistory.h"
#include "Utf8Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Storage like the main window's, starting as a new script: one empty
// snapshot, positions 1.
struct UndoState {
    UndoState() { entries.Add(wxString()); }
    SnapshotList entries;
    int index = 1;
    int saved = 1;
    bool modified = false;
    bool unrecorded = false;
    UndoHistory history{entries, index, saved, modified, unrecorded};
};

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
            const bool moved = op[0] == 'u'   ? s.history.StepBack(entry)
                               : op[0] == 'd' ? s.history.StepForward(entry)
                                              : s.history.Restore(entry);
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
    for (const wxString& e : s.entries.Texts())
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
    while (s.history.StepBack(entry)) {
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
    full.history.StepBack(entry);
    full.history.Record("new");
    EXPECT_EQ(full.entries.size(), 101u);
    EXPECT_EQ(full.entries[0], "");
    EXPECT_EQ(full.entries[100], "new");
    EXPECT_EQ(full.saved, 1);
}

// A design text of one block line per value.
wxString LargeText(const std::vector<std::wstring>& values)
{
    std::wstring text;
    for (size_t i = 0; i < values.size(); ++i)
        text += L"16513\t8 " + std::to_wstring(26 + 32 * i) + L"\t0\t" + values[i] + L"\n";
    return wxString(text);
}

// `lines` values, line `changed` (if any) holding `value`.
std::vector<std::wstring> Values(size_t lines, size_t changed = size_t(-1), const std::wstring& value = L"x")
{
    std::vector<std::wstring> values;
    for (size_t i = 0; i < lines; ++i)
        values.push_back(i == changed ? value : std::to_wstring(100 + i % 50));
    return values;
}

// Texts many pieces long: the operations of the table above on texts that
// differ in one line each, at the start, in the middle and at the end, so
// that entries share most of their pieces; every step shows its text
// exactly.
TEST(UndoRules, LargeTextsShareAndComeBackExactly)
{
    const size_t lines = 5000;
    const wxString A = LargeText(Values(lines, 0)), B = LargeText(Values(lines, lines / 2)),
                   C = LargeText(Values(lines, lines - 1));
    UndoState s;
    s.history.Record(A);
    s.history.Record(B);
    s.history.Record(B); // equal to the shown entry: nothing recorded
    s.history.Record(C);
    ASSERT_EQ(s.entries.size(), 4u);
    wxString entry;
    ASSERT_TRUE(s.history.StepBack(entry));
    EXPECT_TRUE(entry == B);
    ASSERT_TRUE(s.history.StepBack(entry));
    EXPECT_TRUE(entry == A);
    s.history.Record(A); // the shown state again keeps the redo steps
    EXPECT_EQ(s.index, 2);
    ASSERT_TRUE(s.history.StepForward(entry));
    EXPECT_TRUE(entry == B);
    s.history.NoteChange();
    ASSERT_TRUE(s.history.Restore(entry));
    EXPECT_TRUE(entry == B);
    EXPECT_TRUE(s.entries[3] == C);
    // A text one line shorter or longer than an entry is another text.
    const wxString shorter = LargeText(Values(lines - 1, lines / 2)), longer = LargeText(Values(lines + 1, lines / 2));
    s.history.Record(shorter);
    EXPECT_EQ(s.entries.size(), 4u);
    EXPECT_TRUE(s.modified); // the redo tail went
    EXPECT_TRUE(s.entries[3] == shorter);
    s.history.Record(longer);
    EXPECT_EQ(s.entries.size(), 5u);
    EXPECT_TRUE(s.entries[4] == longer);

    // The cap on a large design edited one value at a time: 101 entries,
    // the oldest dropped with the saved position, held in the bytes of one
    // text and a few pieces per edit instead of 101 texts.
    UndoState full;
    std::vector<std::wstring> values = Values(lines);
    std::vector<wxString> recorded;
    for (size_t i = 0; i < 130; ++i) {
        values[i * 1361 % lines] = L"v" + std::to_wstring(i);
        recorded.push_back(LargeText(values));
        full.history.Record(recorded.back());
    }
    EXPECT_EQ(full.entries.size(), 101u);
    EXPECT_EQ(full.saved, -29);
    for (size_t e : {size_t(0), size_t(50), size_t(100)})
        EXPECT_TRUE(full.entries[e] == recorded[29 + e]) << e;
    const size_t oneText = recorded.back().length();
    EXPECT_LE(full.entries.HeldBytes(), oneText + 101 * 2 * SnapshotList::PIECE_BYTES);
}

// Entries come back as they were recorded, every character included, also
// those that UTF-8 cannot hold; a text is held only by an entry of exactly
// its bytes.
TEST(UndoRules, SnapshotsKeepEveryCharacter)
{
    std::wstring odd = L"a\u00e9\u20ac\U0001F600 ";
    for (wchar_t c : {wchar_t(0xD800), wchar_t(0xDFFF), wchar_t(0x110000), wchar_t(0x7FFFFFFF), wchar_t(0x7FF),
                      wchar_t(0x800), wchar_t(0xFFFF), wchar_t(0x10000)})
        odd.push_back(c);
    odd.push_back(wchar_t(-1));
    const wxString texts[] = {wxString(), "1\t2 3\t0\n", wxString(odd), LargeText(Values(3000, 1500, odd))};
    for (const wxString& text : texts) {
        SnapshotList list;
        list.Add(text);
        list.Add(text + "\n");
        EXPECT_TRUE(list[0] == text);
        EXPECT_TRUE(list[1] == text + "\n");
        std::string compact;
        AppendCompactText(compact, text.wc_str(), text.length());
        EXPECT_TRUE(list.Holds(0, compact));
        EXPECT_FALSE(list.Holds(1, compact));
        compact += 'x';
        EXPECT_FALSE(list.Holds(0, compact));
    }
}

} // namespace
