/*
 * Tests of how a parameter's type follows from its mask and key, how values are shown, and how
 * input values and field names are checked. They also test `FindKey` and the 32-bit text-to-number
 * readers. Validation depends on the globals `default_string_size` and `sysfuncs`, which tests
 * here assign. The reserved-name test clears `sysfuncs` when done.
 */
#include "TestTools.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A one-parameter tool for mask and key tests.
std::unique_ptr<ToolInfo> OneParam(const char* key, const char* mask)
{
    // The pointer owns the tool `MakeTool` builds, so each temporary in the loops is freed after
    // its check.
    return std::unique_ptr<ToolInfo>(MakeTool("action", "t", {{key, mask}}));
}

} // namespace

TEST(ParameterTypeTest, MaskAndKeyDecideTheType)
{
    // A range or a plain integer (leading spaces and a minus allowed) gives a number. Other masks
    // give a string, or a string combo when the key starts with "var", compared without case and
    // past a leading '!'. Aliases alone give a choice, and a range plus aliases gives a range
    // combo. A "_>" entry makes a number combo when its value and the range are numeric, else a
    // string combo, but "_>0" alone does not make a combo. A '*' start means a file. A plain
    // number beside aliases ("5,Off>0") is no range.
    const struct {
        const char* mask;
        const char* key;
        int type;
    } cases[] = {
        {"0~100", "vol", PTYPE_NUMBER},
        {"7", "n", PTYPE_NUMBER},
        {"-5", "n", PTYPE_NUMBER},
        {"  3~9", "n", PTYPE_NUMBER},
        {"-x", "n", PTYPE_STRING},
        {"-x", "var_n", PTYPE_STRING_COMBO},
        {"Off>0,On>1", "m", PTYPE_CHOICE},
        {"0~255,Off>0,Full>255", "m", PTYPE_RANGE_COMBO},
        {"_>0,Off>0,On>1", "m", PTYPE_NUMBER_COMBO},
        {"_>name,All>0", "m", PTYPE_STRING_COMBO},
        {"1~10,_>1", "m", PTYPE_NUMBER_COMBO},
        {"1~10,_>x", "m", PTYPE_STRING_COMBO},
        {" _>-1,A>1", "m", PTYPE_NUMBER_COMBO},
        {"", "var_count", PTYPE_STRING_COMBO},
        {"", "!VarX", PTYPE_STRING_COMBO},
        {"", "text", PTYPE_STRING},
        {"_>0", "x", PTYPE_STRING},
        {"_>0", "varx", PTYPE_STRING_COMBO},
        {"*", "f", PTYPE_FILE},
        {"*.mp3,Off>0", "f", PTYPE_FILE},
        {"5,Off>0", "m", PTYPE_CHOICE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OneParam(c.key, c.mask)->ParameterType(0), c.type) << "mask '" << c.mask << "' key " << c.key;
}

TEST(ParameterTypeTest, RangeFields)
{
    // A range is integer, '~', integer. Spaces may precede the first number but not the second or
    // follow the minus, and both ends are required.
    const struct {
        const char* field;
        bool range;
    } cases[] = {{"0~100", true},  {"  3~9", true}, {"-5~-1", true}, {"1~ x", false}, {"1~ 5", false},
                 {"~5", false},    {"a~5", false},  {"1~", false},   {"5", false},    {"- 1~5", false}};
    for (const auto& c : cases)
        EXPECT_EQ(is_range_field(c.field), c.range) << "'" << c.field << "'";
}

TEST(ParameterTypeTest, MaskFieldsHonourEscapedCommas)
{
    // A backslash before a comma keeps the comma inside the field and is itself dropped; other
    // backslashes stay ("x\\y").
    const wxArrayString fields = SplitMask("A\\,B>1,C>2,x\\y");
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0], "A,B>1");
    EXPECT_EQ(fields[2], "x\\y");
    EXPECT_TRUE(SplitMask("").empty());
    auto tool = OneParam("m", "A\\,B>1,C>2");
    EXPECT_EQ(tool->ParameterType(0), PTYPE_CHOICE);
    // The alias keeps the escaped comma.
    EXPECT_EQ(tool->ValueToAlias(0, "1"), "A,B");
}

TEST(ValueToAliasTest, ShowsValuesByType)
{
    // Values match aliases by number, so "01" and " +1" find 1, while text that is no number is
    // shown as is. An entry value with a leading space (" 1") or beyond 32 bits does not match,
    // and a lone sign counts as zero. The first matching entry wins, and the "_" entry shows the
    // value itself. Underscores in aliases show as spaces. File names lose their directory (either
    // separator) and everything from the first dot; a value equal to the mask shows empty.
    // Anything longer than 12 characters is cut to 10 plus "...".
    const struct {
        const char* mask;
        const char* key;
        const char* value;
        const char* shown;
    } cases[] = {
        // choices show the alias of a matching entry
        {"Off>0,On>1", "m", "1", "On"},
        {"Off>0,On>1", "m", "2", "2"},
        {"Off>0,On>1", "m", "01", "On"},
        {"Off>0,On>1", "m", "on", "on"},
        {"Off>0,On>1", "m", " +1", "On"},
        {"Off>0,On_Air>3", "m", "3", "On Air"},
        {"x>1,_>1", "m", "1", "x"},
        {"_>5,Low>1,High>9", "m", "5", "5"},
        {"_>5,Low>1,High>9", "m", "9", "High"},
        {"Off> 1,On>1", "m", "1", "On"},
        {"_>1,_>2", "m", "2", "2"},
        {"a>1,_>2,Big>99999999999", "m", "0", "0"},
        {"Off>-,On>1", "m", "0", "Off"},
        {"Off>+,On>1", "m", "0", "Off"},
        {"Off>-,On>1", "m", "1", "On"},
        {"0~10,Full>10", "m", "10", "Full"},
        {"0~10,Full>10", "m", "abc", "abc"},
        // string combos are never looked up
        {"_>name,All>0", "m", "0", "0"},
        // files show their bare name
        {"*.mp3", "f", "C:\\media\\song.final.mp3", "song"},
        {"*.mp3", "f", "/home/u/media/track.mp3", "track"},
        {"*.mp3", "f", "abcdefghijklm.mp3", "abcdefghij..."},
        {"*.mp3", "f", "abcdefghijkl.mp3", "abcdefghijkl"},
        {"*.mp3", "f", "*.mp3", ""},
        // texts and numbers are shortened from 13 characters on
        {"", "t", "abcdefghijkl", "abcdefghijkl"},
        {"", "t", "abcdefghijklm", "abcdefghij..."},
        {"7", "n", "1234567890123", "1234567890..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OneParam(c.key, c.mask)->ValueToAlias(0, c.value), c.shown)
            << "mask '" << c.mask << "' value '" << c.value << "'";
}

TEST(ValidValueTest, AppliesTheRuleOfEachType)
{
    // Strings must be shorter than `default_string_size`: 99 passes and 100 fails at a size of
    // 100.
    default_string_size = 100;
    const wxString s99(99, 'x'), s100(100, 'x');
    EXPECT_TRUE(IsValidValue(s99, PTYPE_STRING, ""));
    EXPECT_FALSE(IsValidValue(s100, PTYPE_STRING, ""));
    EXPECT_FALSE(IsValidValue(s100, PTYPE_STRING_COMBO, ""));

    // Number ranges are inclusive, and empty or "-" read as 0, so they pass 0~10 but not 1~10. A
    // mask without a range ("7") accepts any signed 32-bit integer, and nothing beyond that range
    // passes for any type. Range combos take only in-range numbers, not alias text. Number combos
    // also take names of letters, digits and underscores, still bounded by a range if one is
    // given. Choices and files accept any text.
    const struct {
        const char* value;
        int type;
        const char* mask;
        bool valid;
    } cases[] = {
        {"10", PTYPE_NUMBER, "1~10", true},
        {"1", PTYPE_NUMBER, "1~10", true},
        {"11", PTYPE_NUMBER, "1~10", false},
        {"word", PTYPE_NUMBER, "1~10", false},
        {"", PTYPE_NUMBER, "1~10", false},
        {"", PTYPE_NUMBER, "0~10", true},
        {"-", PTYPE_NUMBER, "0~10", true},
        {"+7", PTYPE_NUMBER, "0~10", true},
        {"1.5", PTYPE_NUMBER, "7", false},
        {"123456", PTYPE_NUMBER, "7", true},
        // beyond 32 bits: never a valid number, whatever the range says
        {"4294967296", PTYPE_NUMBER, "0~10", false},
        {"99999999999", PTYPE_NUMBER, "7", false},
        {"2147483647", PTYPE_NUMBER, "7", true},
        {"-2147483648", PTYPE_NUMBER, "7", true},
        {"2147483648", PTYPE_NUMBER, "7", false},
        {"5", PTYPE_RANGE_COMBO, "0~10,Off>0", true},
        {"50", PTYPE_RANGE_COMBO, "0~10,Off>0", false},
        {"Off", PTYPE_RANGE_COMBO, "0~10,Off>0", false},
        {"4294967296", PTYPE_RANGE_COMBO, "0~10,Off>0", false},
        {"123", PTYPE_NUMBER_COMBO, "_>0,Off>0", true},
        {"-123", PTYPE_NUMBER_COMBO, "_>0,Off>0", true},
        {"my_var1", PTYPE_NUMBER_COMBO, "_>0,Off>0", true},
        {"my var", PTYPE_NUMBER_COMBO, "_>0,Off>0", false},
        {"my-var", PTYPE_NUMBER_COMBO, "_>0,Off>0", false},
        {"11", PTYPE_NUMBER_COMBO, "1~10,_>1", false},
        {"4294967296", PTYPE_NUMBER_COMBO, "_>0", false},
        {"anything at all", PTYPE_CHOICE, "Off>0", true},
        {"anything", PTYPE_FILE, "*.mp3", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidValue(c.value, c.type, c.mask), c.valid)
            << "value '" << c.value << "' type " << c.type << " mask '" << c.mask << "'";
}

TEST(ValidValueTest, NamesAreAsciiLettersDigitsAndUnderscore)
{
    // Only ASCII letters, digits and underscores pass, and the empty name passes too.
    EXPECT_TRUE(IsValidName(""));
    EXPECT_TRUE(IsValidName("a_Z9"));
    EXPECT_FALSE(IsValidName(wxString::FromUTF8("stärke")));
    EXPECT_FALSE(IsValidName("a.b"));
}

// A store field named like a system function or true/false would be taken
// for that name in the script and never declared.
TEST(ValidValueTest, ReservedNamesAreNoStoreFieldNames)
{
    // Matching against `sysfuncs` and true/false ignores case. Such names stay valid names but are
    // refused as store fields and as number-combo values.
    sysfuncs = wxArrayString();
    sysfuncs.Add("random");
    sysfuncs.Add("playing");
    for (const char* name : {"random", "RANDOM", "true", "False", "playing"}) {
        EXPECT_TRUE(IsValidName(name)) << name;
        EXPECT_FALSE(IsStoreFieldName(name)) << name;
        EXPECT_FALSE(IsValidValue(name, PTYPE_NUMBER_COMBO, "_>0")) << name;
    }
    // "0", "000" and "-2" are refused as store fields, while "007", "random2" and the empty string
    // are accepted.
    for (const char* number : {"0", "000", "-2"})
        EXPECT_FALSE(IsStoreFieldName(number)) << number;
    EXPECT_TRUE(IsStoreFieldName("007"));
    EXPECT_TRUE(IsStoreFieldName("random2"));
    EXPECT_TRUE(IsStoreFieldName(""));
    EXPECT_TRUE(IsValidValue("count", PTYPE_NUMBER_COMBO, "_>0"));

    // A condition's field may name a system function, which it calls; a
    // set block's or a counter's may not.
    std::unique_ptr<ToolInfo> ifTool(MakeTool("flow", "if", {{"!var", ""}, {"value", ""}}));
    std::unique_ptr<ToolInfo> loopTool(MakeTool("flow", "Loop", {{"var", "_>i"}, {"oper", "a>0,count>6"}}));
    std::unique_ptr<ToolInfo> setTool(MakeTool("compute", "set", {{"!var", ""}, {"value", ""}}));
    // A condition's field may be a system function but not "true"; its index-1 parameter fails.
    // The loop rejects "playing" when its `oper` is 6 ("count") but accepts "PLAYING" with 0. A
    // set block rejects any system function.
    const struct {
        const ToolInfo* tool;
        std::vector<const char*> values;
        size_t index;
        bool valid;
    } cases[] = {
        {ifTool.get(), {"playing"}, 0, true},
        {ifTool.get(), {"true"}, 0, false},
        {ifTool.get(), {"a b"}, 0, false},
        {ifTool.get(), {"x", "playing"}, 1, false},
        {loopTool.get(), {"PLAYING", "0"}, 0, true},
        {loopTool.get(), {"playing", "6"}, 0, false},
        {loopTool.get(), {"i", "6"}, 0, true},
        {setTool.get(), {"random"}, 0, false},
        {setTool.get(), {"count"}, 0, true},
    };
    for (const auto& c : cases) {
        Block block;
        block.m_tool = c.tool;
        for (size_t i = 0; i < c.values.size(); ++i)
            block.SetParam(i, c.values[i]);
        EXPECT_EQ(block.HasValidFieldName(c.index), c.valid) << c.tool->key << " " << c.values[0];
    }
    sysfuncs.Clear();
}

TEST(FindKeyTest, ComparesKeysWithoutPrefixIgnoringCase)
{
    std::unique_ptr<ToolInfo> tool(MakeTool("action", "t", {{"mode", ""}, {"*level", ""}, {"!Name", ""}}));
    // Stored keys are compared past their '*' or '!' prefix and without case, but the searched
    // text keeps its own prefix, so "*level" finds nothing.
    EXPECT_EQ(tool->FindKey("LEVEL"), 1);
    EXPECT_EQ(tool->FindKey("*level"), -1);
    EXPECT_EQ(tool->FindKey("name"), 2);
    EXPECT_EQ(tool->FindKey("missing"), -1);
}

TEST(NumberTextTest, ThirtyTwoBitReadings)
{
    // `IntegerOfText` skips leading spaces, stops at the first non-digit and gives 0 beyond 32
    // bits. `IsWholeInteger` allows leading but not trailing spaces. `StrToLong32` clamps to the
    // int32 limits and accepts "0x" in base 16. `IsNumericText` passes empty text and a lone "-"
    // but no spaces and only ASCII digits.
    EXPECT_EQ(IntegerOfText("  -12abc"), -12);
    EXPECT_EQ(IntegerOfText("99999999999"), 0);
    EXPECT_EQ(IntegerOfText("x"), 0);
    EXPECT_TRUE(IsWholeInteger(" 01"));
    EXPECT_FALSE(IsWholeInteger("1 "));
    EXPECT_FALSE(IsWholeInteger("4294967296"));
    EXPECT_EQ(StrToLong32("99999999999"), 2147483647);
    EXPECT_EQ(StrToLong32("-99999999999"), -2147483647 - 1);
    EXPECT_EQ(StrToLong32("0x1F", 16), 31);
    EXPECT_EQ(StrToLong32("12abc"), 12);
    EXPECT_TRUE(IsNumericText(""));
    EXPECT_TRUE(IsNumericText("-"));
    EXPECT_FALSE(IsNumericText(" 1"));
    EXPECT_FALSE(IsNumericText(wxString::FromUTF8("١٢"))); // Arabic-Indic digits are no digits here
}
