// The rules behind the parameter grid and the in-place editors: number
// bounds, list entries and codes, how typed or picked texts map to stored
// values, file filters and property names.
#include "ParamEntries.h"

#include "ParamTypes.h"
#include "TestTools.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Gathers the labels in entry order so that a whole list can be checked with one comparison.
std::vector<wxString> Labels(const std::vector<ListEntry>& entries)
{
    std::vector<wxString> labels;
    for (const ListEntry& e : entries)
        labels.push_back(e.label);
    return labels;
}

wxArrayString Names(std::initializer_list<const char*> names)
{
    wxArrayString list;
    for (const char* n : names)
        list.Add(n);
    return list;
}

} // namespace

// Each case checks ShownNumber and NumberBoundsOf against the same mask. For example, "250" under
// "0~100" shows 100, and "12abc" reads its leading 12. A mask that is a single number such as "7"
// only gives the value shown for an empty text; its bounds are the whole int32 range.
TEST(ParameterRules, ShownNumberIsClampedToTheMaskRange)
{
    struct Case {
        const char* value;
        const char* mask;
        int32_t shown, min, max;
    } cases[] = {
        {"42", "0~100", 42, 0, 100},
        {"", "0~100", 0, 0, 100},    // the mask stands in for an empty value
        {"250", "0~100", 100, 0, 100},
        {"-3", "0~100", 0, 0, 100},
        {"abc", "0~100", 0, 0, 100}, // no number: 0
        {"12abc", "0~100", 12, 0, 100},
        {"", "5~10", 5, 5, 10},
        {"", "7", 7, INT32_MIN, INT32_MAX}, // a single number: no bounds
        {"-2147483648", "7", INT32_MIN, INT32_MIN, INT32_MAX},
        {"", "-5", -5, INT32_MIN, INT32_MAX},
        {"99999999999", "0~100", 0, 0, 100}, // beyond 32 bits reads as 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShownNumber(c.value, c.mask), c.shown) << c.value << " " << c.mask;
        const NumberBounds b = NumberBoundsOf(c.mask);
        EXPECT_EQ(b.min, c.min) << c.mask;
        EXPECT_EQ(b.max, c.max) << c.mask;
    }
}

// Why a value is not taken, for the status line: a number outside its
// range is told the range (RangeRefusalText, which says nothing of any
// other refusal); every refusal is told why (RefusalText); a value that
// passes gets no text from either.
TEST(ParameterRules, RefusalTextsSayWhyAValueIsNotTaken)
{
    // default_string_size is global, so it is restored at the end for the other tests. Set to 16,
    // it refuses the 16-character "sixteen letters!" and passes the 15-character "fifteen
    // letters": a text must be shorter than the size.
    const int savedSize = default_string_size;
    default_string_size = 16;
    const wxString anyInt = "Value must be between -2147483648 and 2147483647.";
    const wxString to100 = "Value must be between 0 and 100.", to10 = "Value must be between 1 and 10.";
    const wxString tooLong = "Text must be shorter than 16 characters.";
    // The range column is what RangeRefusalText must return and the refusal column is what
    // RefusalText must return. "abc" reads as 0 and lies inside 0~100, yet RefusalText still
    // refuses it as no number. In a number combo, "count" passes as a store-field name, and "999"
    // passes under a mask with no range. String, choice and file types are never refused for a
    // range.
    struct Case {
        const char* value;
        int type;
        const char* mask;
        wxString range, refusal;
    } cases[] = {
        {"250", PTYPE_NUMBER, "0~100", to100, to100},
        {"-1", PTYPE_NUMBER, "0~100", to100, to100},
        {"", PTYPE_NUMBER, "1~10", to10, to10}, // empty counts as 0
        {"100", PTYPE_NUMBER, "0~100", "", ""},
        {"abc", PTYPE_NUMBER, "0~100", "", to100},
        {"99999999999", PTYPE_NUMBER, "7", anyInt, anyInt},
        {"-2147483648", PTYPE_NUMBER, "7", "", ""},
        {"11", PTYPE_RANGE_COMBO, "1~10,Ten>10", to10, to10},
        {"eleven", PTYPE_RANGE_COMBO, "1~10,Ten>10", "", to10},
        {"10", PTYPE_RANGE_COMBO, "1~10,Ten>10", "", ""},
        {"0", PTYPE_NUMBER_COMBO, "1~10,_>1", to10, to10},
        {"99999999999", PTYPE_NUMBER_COMBO, "_>500,One_second>1000", anyInt, anyInt},
        {"count", PTYPE_NUMBER_COMBO, "1~10,_>1", "", ""},
        {"two words", PTYPE_NUMBER_COMBO, "1~10,_>1", "",
         "Value must be a number or the name of a store field."},
        {"999", PTYPE_NUMBER_COMBO, "_>0,Big_one>5", "", ""},
        {"250", PTYPE_STRING, "0~100", "", ""},
        {"fifteen letters", PTYPE_STRING, "", "", ""},
        {"sixteen letters!", PTYPE_STRING, "", "", tooLong},
        {"sixteen letters!", PTYPE_STRING_COMBO, "_>name", "", tooLong},
        {"250", PTYPE_CHOICE, "Off>0,On>1", "", ""},
        {"/no/such/file.mp3", PTYPE_FILE, "*.mp3", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " " << c.mask);
        EXPECT_EQ(RangeRefusalText(c.value, c.type, c.mask), c.range);
        EXPECT_EQ(RefusalText(c.value, c.type, c.mask), c.refusal);
    }
    default_string_size = savedSize;
}

// Fields are split at every comma, because escapes are not honoured here. So "A\\,B>1" gives "A\\"
// with number 0 and "B" with number 1. "0~5" starts with a digit and contains '~', so it is
// dropped. "-1~3>4" starts with '-', so it stays, with number 4.
TEST(ParameterRules, GridChoiceEntries)
{
    const std::vector<ListEntry> side = GridChoiceEntries("Off>0,Left_side>1,Right_side>2");
    ASSERT_EQ(side.size(), 3u);
    EXPECT_EQ(Labels(side), (std::vector<wxString>{"Off", "Left side", "Right side"}));
    EXPECT_EQ(side[2].number, 2);

    // No escapes here; "digit...~" fields are left out, a '-' range is not;
    // an entry without '>' or without a number gets 0.
    const std::vector<ListEntry> odd = GridChoiceEntries("A\\,B>1,0~5,-1~3>4,Plain,X>y");
    EXPECT_EQ(Labels(odd), (std::vector<wxString>{"A\\", "B", "-1~3", "Plain", "X"}));
    EXPECT_EQ(odd[0].number, 0);
    EXPECT_EQ(odd[1].number, 1);
    EXPECT_EQ(odd[2].number, 4);
    EXPECT_EQ(odd[3].number, 0);
    EXPECT_EQ(odd[4].number, 0);
    EXPECT_TRUE(GridChoiceEntries("").empty());
}

TEST(ParameterRules, ComboListsAndListCodes)
{
    // The free entry is never listed; '_' shows as a blank, trailing blanks go.
    const wxArrayString vars = Names({"total", "Count", "alpha"});
    // The free entry "_>name" is not listed. Aliases come first, then the variables in
    // case-sensitive order. An alias's code is 0x80000000 plus its index. A variable's code is
    // 0x80000100 plus its index after sorting, so "total", the third variable, gets 0x80000102.
    const std::vector<ListEntry> light = GridComboEntries("_>name,Red_light>1", PTYPE_STRING_COMBO, vars);
    EXPECT_EQ(Labels(light), (std::vector<wxString>{"Red light", "Count", "alpha", "total"}));
    EXPECT_EQ(uint32_t(light[0].number), 0x80000000u);
    EXPECT_EQ(uint32_t(light[1].number), 0x80000100u);
    EXPECT_EQ(uint32_t(light[3].number), 0x80000102u);
    EXPECT_EQ(light[1].kind, ListEntry::VARIABLE);

    // In a number combo an alias keeps its own number (5 for Big_one) and is marked ALIAS instead
    // of getting a list code.
    const std::vector<ListEntry> size = GridComboEntries("_>0,Big_one>5", PTYPE_NUMBER_COMBO, vars);
    EXPECT_EQ(Labels(size), (std::vector<wxString>{"Big one", "Count", "alpha", "total"}));
    EXPECT_EQ(size[0].number, 5);
    EXPECT_EQ(size[0].kind, ListEntry::ALIAS);

    // A range combo lists its aliases only; ranges and empty labels go.
    const std::vector<ListEntry> ten = GridComboEntries("1~10,Ten>10,_ _>3,Top__>11", PTYPE_RANGE_COMBO, vars);
    EXPECT_EQ(Labels(ten), (std::vector<wxString>{"Ten", "Top"}));
    EXPECT_EQ(ten[1].number, 11);

    // Alias codes have room for 256 entries (0x80000000 to 0x800000FF). Variable codes have room
    // for 64 (0x80000100 to 0x8000013F), which is why INT32_MIN + 0x140 is no code.
    EXPECT_EQ(uint32_t(AliasListCode(255)), 0x800000FFu);
    EXPECT_EQ(uint32_t(VariableListCode(63)), 0x8000013Fu);
    EXPECT_TRUE(IsListCode(VariableListCode(63)));

    // Beyond the codes' room every entry still has a number of its own, and
    // none is a code of the other range.
    wxArrayString many;
    for (int j = 0; j < 70; ++j)
        many.Add(wxString::Format("v%02d", j));
    // 260 aliases after the unlisted free entry, plus 70 variables, make the 330 entries below.
    wxString aliases = "_>x";
    for (int k = 0; k < 260; ++k)
        aliases << wxString::Format(",A%d>%d", k, k);
    const std::vector<ListEntry> big = GridComboEntries(aliases, PTYPE_STRING_COMBO, many);
    ASSERT_EQ(big.size(), 330u);
    std::set<int32_t> numbers;
    for (const ListEntry& e : big)
        numbers.insert(e.number);
    EXPECT_EQ(numbers.size(), big.size());
    // Index 255 is the last alias that fits. Aliases 256 to 259 get numbers that are not codes.
    // Entry 260 is v00, the first variable, with variable code 0. Entry 329 is v69, which lies
    // past the 64 variable codes.
    EXPECT_EQ(uint32_t(big[255].number), 0x800000FFu);
    EXPECT_FALSE(IsListCode(big[256].number));
    EXPECT_EQ(uint32_t(big[260].number), 0x80000100u); // variable v00
    EXPECT_FALSE(IsListCode(big[329].number));
    EXPECT_FALSE(IsListCode(INT32_MIN + 0x140));
    EXPECT_FALSE(IsListCode(0));
}

// Each case resolves a typed or picked text against the entries of its mask. A shown label matches
// in any letter case. The mask's own spelling with underscores matches only exactly, so "big_one"
// is stored as it was typed. A string combo stores the label as shown ("Red light") but stores the
// mask spelling's number ("1").
TEST(ParameterRules, GridComboTextsMapToStoredValues)
{
    wxArrayString vars;
    for (int j = 0; j < 70; ++j)
        vars.Add(wxString::Format("v%02d", j));
    // "count" is appended after the 70 generated names, so it also lies past the room of the
    // variable codes.
    vars.Add("count");
    struct Case {
        int type;
        const char* mask;
        const char* text;
        const char* stored;
    } cases[] = {
        {PTYPE_NUMBER_COMBO, "_>0,Big_one>5", "Big one", "5"},
        {PTYPE_NUMBER_COMBO, "_>0,Big_one>5", "big one", "5"},   // any letter case
        {PTYPE_NUMBER_COMBO, "_>0,Big_one>5", "Big_one", "5"},   // as the mask writes it
        {PTYPE_NUMBER_COMBO, "_>0,Big_one>5", "big_one", "big_one"},
        {PTYPE_NUMBER_COMBO, "_>0,Big_one>5", "count", "count"},
        {PTYPE_NUMBER_COMBO, "_>0,Big_one>5", "v69", "v69"},     // beyond 64 variables
        {PTYPE_NUMBER_COMBO, "_>0,Big_one>5", "17", "17"},
        {PTYPE_NUMBER_COMBO, "_>0,Big_one>5", "-2147483648", "-2147483648"},
        {PTYPE_STRING_COMBO, "_>name,Red_light>1", "Red light", "Red light"},
        {PTYPE_STRING_COMBO, "_>name,Red_light>1", "red light", "Red light"},
        {PTYPE_STRING_COMBO, "_>name,Red_light>1", "Red_light", "1"},
        {PTYPE_STRING_COMBO, "_>name,Red_light>1", "v65", "v65"},
        {PTYPE_STRING_COMBO, "_>name,Red_light>1", "anything", "anything"},
        {PTYPE_STRING_COMBO, "_>name,A\\,B>2", "A,B", "2"}, // the search honours escaped commas
        {PTYPE_RANGE_COMBO, "1~10,Ten>10", "Ten", "10"},
        {PTYPE_RANGE_COMBO, "1~10,Ten>10", "ten", "10"},
        {PTYPE_RANGE_COMBO, "1~10,Ten>10", "5", "5"},
        {PTYPE_RANGE_COMBO, "1~10,Ten>10", "eleven", "eleven"},
    };
    for (const Case& c : cases) {
        const std::vector<ListEntry> entries = GridComboEntries(c.mask, c.type, vars);
        EXPECT_EQ(ResolveGridComboText(c.text, c.type, c.mask, entries), c.stored)
            << c.mask << " " << c.text;
    }
}

TEST(ParameterRules, FileWildcard)
{
    // Patterns separated by spaces are joined with ';' in both the description part and the filter
    // part.
    EXPECT_EQ(FileWildcard("Track", "*.mp3"), "Track (*.mp3)|*.mp3");
    EXPECT_EQ(FileWildcard("Track", "*.mp3 *.wav"), "Track (*.mp3;*.wav)|*.mp3;*.wav");
}

TEST(ParameterRules, PropertyNamesOfEmptyAndRepeatedKeysAreEmpty)
{
    ToolList tools;
    // The '*' and '!' marks do not count as part of the key, so "*dup" and "!dup" repeat each
    // other and both get an empty name. The empty key does too. An index past the last parameter,
    // such as 9, also gives "".
    ToolInfo* tool = tools.Add(MakeTool("action", "odd", {{"*dup", "1"}, {"!dup", "2"}, {"", ""}, {"fine", "3"}, {"Fine", "4"}}));
    EXPECT_EQ(ParameterPropertyName(*tool, 0), "");
    EXPECT_EQ(ParameterPropertyName(*tool, 1), "");
    EXPECT_EQ(ParameterPropertyName(*tool, 2), "");
    EXPECT_EQ(ParameterPropertyName(*tool, 3), "fine"); // names compare exactly
    EXPECT_EQ(ParameterPropertyName(*tool, 4), "Fine");
    EXPECT_EQ(ParameterPropertyName(*tool, 9), "");
}

TEST(ParameterRules, ChoiceEditorEntriesAndResults)
{
    const wxString mask = "Off>0,Left_side>1,Right_side>2";
    // ChoiceEditorEntries lists every field, a range included. ChoiceEditorSelection returns the
    // index of the entry whose value matches the text, and 0 when none matches (as for "7").
    const std::vector<ChoiceEditorEntry> entries = ChoiceEditorEntries(mask);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].label, "Left side");
    EXPECT_EQ(ChoiceEditorSelection(entries, "2"), 2);
    EXPECT_EQ(ChoiceEditorSelection(entries, "7"), 0);
    EXPECT_EQ(ChoiceEditorResult(mask, 1), "1");
    // Every entry is listed, a range too; the last equal value wins.
    const std::vector<ChoiceEditorEntry> odd = ChoiceEditorEntries("0~5,A>x,B>X,NoNumber");
    EXPECT_EQ(odd.size(), 4u);
    EXPECT_EQ(odd[0].label, "0~5");
    // Both "A>x" and "B>X" match "x"; the later one, index 2, is chosen.
    EXPECT_EQ(ChoiceEditorSelection(odd, "x"), 2);
    // ChoiceEditorResult returns the leading digits after '>' ("A>12abc" gives "12"). It returns
    // "0" when the entry has no '>', when no number follows '>', or when the mask is empty.
    EXPECT_EQ(ChoiceEditorResult("0~5,A>x,B>X,NoNumber", 3), "0"); // no '>'
    EXPECT_EQ(ChoiceEditorResult("0~5,A>x,B>X,NoNumber", 1), "0"); // no number
    EXPECT_EQ(ChoiceEditorResult("A>12abc", 0), "12");
    EXPECT_EQ(ChoiceEditorResult("", 0), "0");
    EXPECT_TRUE(ChoiceEditorEntries("").empty());
}

TEST(ParameterRules, EditorComboTypeAndValue)
{
    // A free entry "_>" followed by a number, even a negative one after a leading blank, makes a
    // number combo. A free entry with a word makes a string combo. A range without a free entry
    // makes a range combo, even when it has no aliases. A mask that is empty or a plain word gives
    // a string combo.
    struct TypeCase {
        const char* mask;
        int type;
    } types[] = {
        {"", PTYPE_STRING_COMBO},
        {"total", PTYPE_STRING_COMBO},
        {"_>0,Big_one>5", PTYPE_NUMBER_COMBO},
        {" _>-1,X>2", PTYPE_NUMBER_COMBO},
        {"_>name,Red_light>1", PTYPE_STRING_COMBO},
        {"1~10,Ten>10", PTYPE_RANGE_COMBO},
        {"1~10", PTYPE_RANGE_COMBO},
        {"1~10,_>1", PTYPE_NUMBER_COMBO},
        {"1~10,_>x", PTYPE_STRING_COMBO},
    };
    for (const TypeCase& c : types)
        EXPECT_EQ(EditorComboType(c.mask), c.type) << c.mask;

    // Unlike the grid's resolver, this one matches labels only in their exact letter case, so
    // "ten" stays "ten". In a string combo, free text has its blanks turned into underscores ("my
    // counter" becomes "my_counter"). The label "Top_ " is matched as "Top", without its trailing
    // blank.
    struct ValueCase {
        const char* mask;
        const char* text;
        const char* value;
    } values[] = {
        {"1~10,Ten>10", "Ten", "10"},
        {"1~10,Ten>10", "ten", "ten"}, // case-sensitive here
        {"1~10,Ten>10", "5", "5"},
        {"_>0,Big_one>5", "Big one", "5"},
        {"_>0,Big_one>5", "Big_one", "5"},
        {"_>0,Big_one>5", "count", "count"},
        {"_>0,Top_ >7", "Top", "7"}, // trailing blanks of the shown label go
        {"_>name,Red_light>1", "my counter", "my_counter"},
        {"total", "total", "total"},
    };
    for (const ValueCase& c : values)
        EXPECT_EQ(EditorComboValue(c.text, EditorComboType(c.mask), c.mask), c.value)
            << c.mask << " " << c.text;
}
