// Template expansion and flow conditions.
#include "CodeGen.h"
#include "Names.h"
#include "ParamTypes.h"
#include "codegen_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Each mask has the single bit at a VTYPE index, so a registry flag word can be compared with one
// type or with two types joined by `|`.
const uint32_t NUMBER_BIT = 1u << VTYPE_NUMBER;
const uint32_t STRING_BIT = 1u << VTYPE_STRING;
const uint32_t SYMBOL_BIT = 1u << VTYPE_SYMBOL;

// Gives one registry name with the flag word it starts with, so each case can begin with some
// fields already typed and others untyped.
struct RegistryEntry {
    const char* name;
    uint32_t flags;
};

// Clears the global varnames and varflags and refills them in step, so the flag word at index i
// always belongs to the i-th name added. An empty list leaves both empty.
void SetRegistry(const std::vector<RegistryEntry>& entries)
{
    varnames.clear();
    varflags.clear();
    for (const RegistryEntry& e : entries) {
        varnames.Add(e.name);
        varflags.push_back(e.flags);
    }
}

// Reads a flag word through FindVariable. A negative index reads as 0, so an unregistered name and
// a registered name without bits give the same result. The tests use this to assert that a value
// was not registered.
uint32_t FlagsOf(const char* name)
{
    const int index = FindVariable(name);
    return index < 0 ? 0 : varflags[size_t(index)];
}

// Before and after each test, sets the global function list to exactly "ticks" and "beep" and
// empties the registry. This keeps global state from leaking between tests.
class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sysfuncs.clear();
        // The case tests use this name: as a value it stays a bare symbol, and as a flow field it
        // is written as a call.
        sysfuncs.Add("ticks");
        sysfuncs.Add("beep");
        SetRegistry({});
    }
    void TearDown() override
    {
        sysfuncs.clear();
        SetRegistry({});
    }

    // Expands the template of a one-off tool for a block with these values.
    wxString Expand(const char* syntax, std::initializer_list<ParamSpec> params,
                    std::initializer_list<const char*> values, int indent = 0)
    {
        tools.emplace_back(MakeTool("action", "t", syntax, params));
        Block* block = sheet.Add(nullptr, tools.back().get(), values);
        wxArrayString lines;
        lines.Add("// line one");
        EXPECT_TRUE(genFromTemplate(lines, block, indent, TEMPLATE_SYNTAX));
        EXPECT_EQ(lines.size(), 2u);
        EXPECT_EQ(block->m_firstline, 2);
        EXPECT_EQ(block->m_lastline, 2);
        // On a wrong line count this returns the empty text rather than indexing past the array,
        // so the caller's expectation still fails and reports.
        return lines.size() == 2 ? lines[1] : wxString();
    }

    // Owns every tool a test makes, and blocks in sheet point into it. Members are destroyed in
    // reverse order, so sheet goes before tools.
    std::vector<std::unique_ptr<ToolInfo>> tools;
    Sheet sheet;
};

// These are plain text parameters with an empty third field, so their values are formatted by what
// they hold and not by a choice list.
const ParamSpec TEXT_X{ "X", "x", "" };
const ParamSpec TEXT_Y{ "Y", "y", "" };

// An empty template fails for both template kinds. It appends nothing and leaves the range that
// was set by hand (7 to 9) untouched.
TEST_F(TemplateTest, EmptyTemplateAddsNoLineAndKeepsTheRange)
{
    tools.emplace_back(MakeTool("action", "t", "", {}));
    Block* block = sheet.Add(nullptr, tools.back().get());
    block->m_firstline = 7;
    block->m_lastline = 9;
    wxArrayString lines;
    EXPECT_FALSE(genFromTemplate(lines, block, 1, TEMPLATE_SYNTAX));
    EXPECT_FALSE(genFromTemplate(lines, block, 1, TEMPLATE_CONFIG));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(block->m_firstline, 7);
    EXPECT_EQ(block->m_lastline, 9);
}

// A number loses a leading "+", and an empty value or a lone sign becomes 0. An overflowing value
// becomes 2147483647. Other text is quoted, with inner quotes and backslashes escaped and outer
// quotes stripped. A function name in any case stays bare.
TEST_F(TemplateTest, TextValuesAreFormattedByWhatTheyHold)
{
    struct Case {
        const char* value;
        const char* expected;
    } cases[] = {
        { "12", "say(12)" },
        { "+5", "say(5)" },
        { "", "say(0)" },
        { "-", "say(0)" },
        { "99999999999", "say(2147483647)" },
        { "hello", "say(\"hello\")" },
        { "\"a\"b\"", "say(\"a\\\"b\")" },
        { "c:\\x", "say(\"c:\\\\x\")" },
        { "\"", "say(\"\\\"\")" },
        { "TICKS", "say(TICKS)" },
        { "false", "sayfalse" }, // "(false)" is folded on every line
    };
    // Streaming the value labels a failing case with the input that caused it.
    for (const Case& c : cases)
        EXPECT_EQ(Expand("say($x)", { TEXT_X }, { c.value }), c.expected) << c.value;
}

// A literal holding nothing but a placeholder ("$x") is the quoted form:
// the value is always text, whatever it holds, unless it names a store
// field, which is written as a text parameter's field is.
TEST_F(TemplateTest, QuotedPlaceholdersAreAlwaysText)
{
    // One number field and one text field are registered, so a value naming either one can be told
    // apart from plain text.
    SetRegistry({ { "num", NUMBER_BIT }, { "str", STRING_BIT } });
    struct Case {
        const char* value;
        const char* expected;
    } cases[] = {
        { "007", "say(\"007\", 0)" },
        { "", "say(\"\", 0)" },
        { "-", "say(\"-\", 0)" },
        { "12345678901", "say(\"12345678901\", 0)" },
        { "beep", "say(\"beep\", 0)" },
        { "true", "say(\"true\", 0)" },
        { "(true)", "say(\"(true)\", 0)" },
        { "a\"b\\c", "say(\"a\\\"b\\\\c\", 0)" },
        { "\"both\"", "say(\"both\", 0)" },
        { "$x", "say(\"$x\", 0)" },
        { "Num", "say(n_Num, 0)" },
        { "str", "say(a_str, 0)" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Expand("say(\"$x\", 0)", { TEXT_X }, { c.value }), c.expected) << c.value;

    // A key the tool does not have reads as the empty text.
    EXPECT_EQ(Expand("say(\"$nokey\")", {}, {}), "say(\"\")");
    // A value ending in a backslash, or a template literal that does, hides
    // no placeholder after it.
    const ParamSpec speed{ "Speed", "speed", "Slow>1" };
    // The escaped trailing backslash yields `"c:\\\\"` followed by the real closing quote, so
    // `$speed` after it is still seen and replaced.
    EXPECT_EQ(Expand("say(\"$x\", $speed)", { TEXT_X, speed }, { "c:\\", "1" }), "say(\"c:\\\\\", 1)");
    EXPECT_EQ(Expand("say($x, $speed)", { TEXT_X, speed }, { "c:\\", "1" }), "say(\"c:\\\\\", 1)");
    // An escaped backslash that ends the template literal also closes it, so the following
    // placeholder is expanded.
    EXPECT_EQ(Expand("say(\"a\\\\\", $speed)", { speed }, { "1" }), "say(\"a\\\\\", 1)");
    // The form is the whole literal only.
    EXPECT_EQ(Expand("say(\"$x \", \"$\")", { TEXT_X }, { "1" }), "say(\"$x \", \"$\")");
    // It decides the type of the field a statement sets.
    const ParamSpec var{ "Field", "var", "" };
    // v is not registered here, so the quoted value makes the assigned field a text field.
    EXPECT_EQ(Expand("$var = \"$x\"", { var, TEXT_X }, { "v", "7" }), "a_v = \"7\"");
    SetRegistry({ { "v", 0 }, { "num", NUMBER_BIT } });
    EXPECT_EQ(Expand("$var = \"$x\"", { var, TEXT_X }, { "v", "num" }), "n_v = n_num");
    EXPECT_EQ(FlagsOf("v"), NUMBER_BIT);
}

TEST_F(TemplateTest, ValuesNamingVariablesUseTheirScriptNames)
{
    SetRegistry({ { "num", NUMBER_BIT }, { "str", STRING_BIT }, { "bare", 0 }, { "track", 0 } });
    // Matching the registered "num" is case-insensitive here, yet the script name keeps the case
    // written in the value. Number fields take the "n_" prefix, text fields take "a_", and fields
    // with no bits take no prefix.
    EXPECT_EQ(Expand("go($x)", { TEXT_X }, { "NUM" }), "go(n_NUM)");
    EXPECT_EQ(Expand("go($x)", { TEXT_X }, { "str" }), "go(a_str)");
    EXPECT_EQ(Expand("go($x)", { TEXT_X }, { "bare" }), "go(bare)");

    // For a file parameter, a value naming a field writes that field as text and types it as text.
    // A path is reduced to "media/" plus its last component, with either kind of separator, and
    // quotes in the name are escaped.
    const ParamSpec file{ "File", "*file", "*.mp3" };
    EXPECT_EQ(Expand("play($file)", { file }, { "track" }), "play(a_track)");
    EXPECT_EQ(FlagsOf("track"), STRING_BIT);
    EXPECT_EQ(Expand("play($file)", { file }, { "C:\\media\\song.final.mp3" }),
              "play(\"media/song.final.mp3\")");
    EXPECT_EQ(Expand("play($file)", { file }, { "sub/dir/x.wav" }), "play(\"media/x.wav\")");
    EXPECT_EQ(Expand("play($file)", { file }, { "/m/say \"hi\".mp3" }), "play(\"media/say \\\"hi\\\".mp3\")");

    // For this number combo, a number is written as it was given ("+7" keeps its sign, unlike a
    // text value). Any name, even an unregistered one, is written as a number field, and a
    // registered one gains NUMBER_BIT.
    const ParamSpec numberCombo{ "Time", "ms", "_>500,Long>1000" };
    EXPECT_EQ(Expand("wait($ms)", { numberCombo }, { "-20" }), "wait(-20)");
    EXPECT_EQ(Expand("wait($ms)", { numberCombo }, { "bare" }), "wait(n_bare)");
    EXPECT_EQ(FlagsOf("bare"), NUMBER_BIT);
    EXPECT_EQ(Expand("wait($ms)", { numberCombo }, { "unknown" }), "wait(n_unknown)");
    // The checks take an empty number or a lone sign for 0; so does the script.
    EXPECT_EQ(Expand("wait($ms)", { numberCombo }, { "" }), "wait(0)");
    EXPECT_EQ(Expand("wait($ms)", { numberCombo }, { "-" }), "wait(0)");
    EXPECT_EQ(Expand("wait($ms)", { numberCombo }, { "+7" }), "wait(+7)");

    // With this choice parameter the check expects "01x" to be written as 1.
    const ParamSpec choice{ "Mode", "!mode", "Off>0,On>1" };
    EXPECT_EQ(Expand("set($mode)", { choice }, { "01x" }), "set(1)");
    // With a range combo the digits are kept as written ("007"). An empty value or a lone sign
    // becomes 0.
    const ParamSpec rangeCombo{ "Key", "code", "0~255,Enter>40" };
    EXPECT_EQ(Expand("key($code)", { rangeCombo }, { "007" }), "key(007)");
    EXPECT_EQ(Expand("key($code)", { rangeCombo }, { "" }), "key(0)");
    EXPECT_EQ(Expand("key($code)", { rangeCombo }, { "+" }), "key(0)");
}

// The checks show that a leading bracketed tag sets the type of the assigned field and that the
// tag is removed from the output. An empty or unclosed bracket is left as literal text.
TEST_F(TemplateTest, TypeTagsAndChildMarker)
{
    const ParamSpec var{ "Field", "var", "" };
    SetRegistry({ { "v", 0 } });
    EXPECT_EQ(Expand("[9]$var = $x", { var, TEXT_X }, { "v", "text" }), "n_v = \"text\"");
    EXPECT_EQ(FlagsOf("v"), NUMBER_BIT);

    SetRegistry({ { "v", 0 } });
    EXPECT_EQ(Expand("[zq]$var = $x", { var, TEXT_X }, { "v", "5" }), "a_v = 5");
    EXPECT_EQ(FlagsOf("v"), STRING_BIT);

    EXPECT_EQ(Expand("[x]go()", {}, {}), "go()");
    EXPECT_EQ(Expand("[]go", {}, {}), "[]go");
    EXPECT_EQ(Expand("[go", {}, {}), "[go");
    // Indent 1 adds four spaces. The "{/}" marker keeps the opening brace and drops everything
    // after it.
    EXPECT_EQ(Expand("if (x) {/} dropped }", {}, {}, 1), "    if (x) {");
}

TEST_F(TemplateTest, DeclaredVariableTakesTheTypeOfTheValue)
{
    const ParamSpec var{ "Field", "var", "" };
    // Both combos have an option list. "_>" sets what a free value means, which decides whether a
    // value such as "str" is written as a field or as a bare word.
    const ParamSpec combo{ "Value", "value", "_>0,Off>0" };
    const ParamSpec textCombo{ "Source", "src", "_>name,All>0" };
    struct Case {
        const char* syntax;
        ParamSpec other;
        const char* value;
        const char* expected;
        uint32_t flags;
    } cases[] = {
        { "$var = $value", combo, "3", "n_v = 3", NUMBER_BIT },
        { "$var = $x", TEXT_X, "hi", "a_v = \"hi\"", STRING_BIT },
        { "$var = $x", TEXT_X, "7", "n_v = 7", NUMBER_BIT },
        { "$var = $x", TEXT_X, "ticks", "n_v = ticks", SYMBOL_BIT },
        { "$var = $x", TEXT_X, "num", "n_v = n_num", NUMBER_BIT },
        { "$var = $src", textCombo, "str", "a_v = str", STRING_BIT },
        { "$var = $src", textCombo, "other", "a_v = other", STRING_BIT },
        { "$var = $src", textCombo, "-4", "n_v = -4", NUMBER_BIT },
    };
    for (const Case& c : cases) {
        // The registry is reset for each case, so v always starts untyped and the flag check sees
        // only what this case added.
        SetRegistry({ { "v", 0 }, { "num", NUMBER_BIT }, { "str", STRING_BIT } });
        EXPECT_EQ(Expand(c.syntax, { var, c.other }, { "v", c.value }), c.expected) << c.syntax << " " << c.value;
        EXPECT_EQ(FlagsOf("v"), c.flags) << c.syntax << " " << c.value;
    }
    // An empty variable value leaves the marker.
    EXPECT_EQ(Expand("$var = 1", { var }, { "" }), "%var% = 1");
}

TEST_F(TemplateTest, PlaceholdersAreFoundOutsideLiteralsAndExpandedOnce)
{
    // The placeholder name is letters and digits only, so "_c" ends it. An escaped quote does not
    // end a literal, a lone "$" is returned alone, and a line with no placeholder gives the empty
    // text.
    EXPECT_EQ(NextPlaceholder("say(\"$a\", $b9_c)"), "$b9");
    EXPECT_EQ(NextPlaceholder("say(\"x\\\" $a\")"), "");
    EXPECT_EQ(NextPlaceholder("cost $"), "$");
    EXPECT_EQ(NextPlaceholder("none"), "");

    EXPECT_EQ(Expand("say(\"a $x\")", { TEXT_X }, { "1" }), "say(\"a $x\")");
    EXPECT_EQ(Expand("say(\"x\\\" $x\")", { TEXT_X }, { "1" }), "say(\"x\\\" $x\")");
    // Replacement is textual: the shorter placeholder found first also eats
    // the front of the longer one.
    const ParamSpec ab{ "AB", "ab", "" };
    // "$x" is replaced before "$xb" is looked at, so the "$x" inside "$xb" is replaced too and "2"
    // never appears.
    EXPECT_EQ(Expand("go($x, $xb)", { TEXT_X, ab }, { "1", "2" }), "go(1, 1b)");
    // A key the tool does not have, or none at all, reads as nothing.
    EXPECT_EQ(Expand("go($nokey, $)", {}, {}), "go(, )");
    // Values that read as placeholders are never expanded again.
    const ParamSpec combo{ "X", "x", "_>a,B>1" };
    const ParamSpec comboY{ "Y", "y", "_>a,B>1" };
    // Inserted values are not scanned again, so a value that reads as a placeholder is written
    // literally.
    EXPECT_EQ(Expand("go($x)", { combo }, { "$x" }), "go($x)");
    EXPECT_EQ(Expand("go($x, $y)", { combo, comboY }, { "$y", "$x$x" }), "go($y, $x$x)");
}

TEST_F(TemplateTest, ConstantConditionsAreFolded)
{
    const ParamSpec n{ "Button", "n", "0~6,Any>0" };
    // With n = 0, "0 == 0" is true and decides the "||", so the whole condition becomes "true" and
    // its parentheses are dropped. With 3, the false "3 == 0" and its "||" are removed.
    const char* idiom = "if ($n == 0 || button == $n) {/}";
    EXPECT_EQ(Expand(idiom, { n }, { "0" }, 1), "    if true {");
    EXPECT_EQ(Expand(idiom, { n }, { "3" }, 1), "    if (button == 3) {");

    struct Case {
        const char* line;
        const char* expected;
    } cases[] = {
        { "if (3 == 3) {", "if (true) {" },
        { "while (3==4) {", "while (false) {" },
        { "if (n_x == 3) {", "if (n_x == 3) {" },
        { "if (n_5 == 5) {", "if (n_5 == 5) {" },
        { "if (5 == 5_) {", "if (5 == 5_) {" },
        { "if (1 == 1 && n_x == 2) {", "if (n_x == 2) {" },
        { "if (2 == 1 || n_x) {", "if (n_x) {" },
        { "if (n_x == 1 && 2 == 2) {", "if (n_x == 1 && 2 == 2) {" },
        { "say(1 == 1)", "say(1 == 1)" },
        { "iffy(1 == 1)", "iffy(1 == 1)" },
        { "beep(true)", "beeptrue" },
        // Text literals are never folded.
        { "say(\"(true)\", \"(false)\")", "say(\"(true)\", \"(false)\")" },
        { "if (strequal(a_s, \"1 == 1\")) {", "if (strequal(a_s, \"1 == 1\")) {" },
        { "if (strequal(a_s, \"\\\"\") && 2 == 2) {", "if (strequal(a_s, \"\\\"\") && true) {" },
        { "if (1 == 1 && strequal(a_s, \"true && 0 == 0 || button == 0\")) {",
          "if (strequal(a_s, \"true && 0 == 0 || button == 0\")) {" },
        { "if (strequal(a_s, \"x\") || (true)) {", "if (strequal(a_s, \"x\") || true) {" },
    };
    // Each case is a full template line with no parameters, so any change in the output comes from
    // folding alone.
    for (const Case& c : cases)
        EXPECT_EQ(Expand(c.line, {}, {}), c.expected) << c.line;
}

TEST_F(TemplateTest, ConditionsOfFlowBlocks)
{
    // A flow tool with a field key, an operator combo and a value key. The Case rows give the
    // expected condition for each operator code, including codes that are out of range or empty.
    std::unique_ptr<ToolInfo> flow(MakeTool("flow", "loop", "",
                                            { { "Field", "!var", "" }, { "Test", "oper", "a>0" },
                                              { "Value", "value", "" } }));
    // askCounting decides whether a flag pointer is passed. counting is the value that
    // ConditionalExpression must store through that pointer. varFlags and valueFlags are the
    // registry words expected afterwards.
    struct Case {
        const char* var;
        const char* oper;
        const char* value;
        bool askCounting;
        std::vector<RegistryEntry> registry;
        const char* expected;
        bool counting;
        uint32_t varFlags;
        uint32_t valueFlags;
    } cases[] = {
        { "x", "0", "5", false, { { "x", 0 } }, "n_x == 5", false, NUMBER_BIT, 0 },
        { "x", "5", "true", false, { { "x", 0 } }, "n_x >= true", false, NUMBER_BIT, 0 },
        { "x", "1", "hello", false, { { "x", 0 } }, "!strequal(a_x, \"hello\")", false, STRING_BIT, 0 },
        { "x", "3", "hello", false, { { "x", 0 } }, "strequal(a_x, \"hello\")", false, STRING_BIT, 0 },
        { "x", "0", "say \"hi\" c:\\", false, { { "x", 0 } }, "strequal(a_x, \"say \\\"hi\\\" c:\\\\\")", false, STRING_BIT, 0 },
        { "x", "0", "\"42\"", false, { { "x", 0 } }, "strequal(a_x, \"42\")", false, STRING_BIT, 0 },
        { "x", "-3", "5", false, { { "x", 0 } }, "n_x == 5", false, NUMBER_BIT, 0 },
        { "x", "", "5", false, { { "x", 0 } }, "n_x == 5", false, NUMBER_BIT, 0 },
        { "Ticks", "4", "100", false, { { "x", 0 } }, "Ticks() > 100", false, 0, 0 },
        // A field compared with a query is still written by its script name.
        { "Ticks", "0", "count", false, { { "count", NUMBER_BIT } }, "Ticks() == n_count", false, 0, NUMBER_BIT },
        { "ticks", "1", "name", false, { { "name", STRING_BIT } }, "!strequal(ticks(), a_name)", false, 0, STRING_BIT },
        { "ticks", "0", "count", false, { { "count", 0 } }, "ticks() == count", false, 0, 0 },
        { "i", "6", "10", true, { { "i", 0 } }, "n_i = 1; n_i <= 10; n_i += 1", true, NUMBER_BIT, 0 },
        { "i", "7", "limit", true, { { "i", 0 } }, "n_i = 1; n_i <= limit; n_i += 1", true, NUMBER_BIT, 0 },
        // A field as the limit is a number field under its script name.
        { "i", "6", "Max", true, { { "i", 0 }, { "max", 0 } }, "n_i = 1; n_i <= n_Max; n_i += 1", true, NUMBER_BIT, NUMBER_BIT },
        { "i", "6", "max", false, { { "i", 0 }, { "max", STRING_BIT } }, "n_i <= n_max", false, NUMBER_BIT, STRING_BIT | NUMBER_BIT },
        { "i", "6", "10", false, { { "i", 0 } }, "n_i <= 10", false, NUMBER_BIT, 0 },
        { "x", "0", "y", false, { { "x", 0 }, { "y", NUMBER_BIT } }, "n_x == n_y", false, NUMBER_BIT, NUMBER_BIT },
        { "x", "0", "y", false, { { "x", 0 }, { "y", STRING_BIT } }, "strequal(a_x, a_y)", false, STRING_BIT, STRING_BIT },
        { "x", "1", "y", false, { { "x", STRING_BIT }, { "y", 0 } }, "!strequal(a_x, a_y)", false, STRING_BIT, STRING_BIT },
        { "x", "0", "y", false, { { "x", 0 }, { "y", 0 } }, "n_x == y", false, SYMBOL_BIT, 0 },
        { "x", "2", "ticks", false, { { "x", 0 } }, "n_x < ticks", false, SYMBOL_BIT, 0 },
        { "unlisted", "0", "5", false, { { "x", 0 } }, "n_unlisted == 5", false, 0, 0 },
        // An empty number or a lone sign counts as 0.
        { "x", "0", "", false, { { "x", 0 } }, "n_x == 0", false, NUMBER_BIT, 0 },
        { "x", "2", "-", false, { { "x", 0 } }, "n_x < 0", false, NUMBER_BIT, 0 },
        // A counting limit that is a text stays a (wrong but readable) text.
        { "i", "6", "a \"b\"", true, { { "i", 0 } }, "n_i = 1; n_i <= \"a \\\"b\\\"\"; n_i += 1", true, NUMBER_BIT, 0 },
        { "i", "6", "(true)", false, { { "i", 0 } }, "n_i <= \"(true)\"", false, NUMBER_BIT, 0 },
    };
    for (const Case& c : cases) {
        SetRegistry(c.registry);
        Block* block = sheet.Add(nullptr, flow.get(), { c.var, c.oper, c.value });
        // The flag starts as the opposite of the expected value, so a match proves that
        // ConditionalExpression wrote it.
        bool counting = !c.counting;
        const wxString condition = ConditionalExpression(block, c.askCounting ? &counting : nullptr);
        SCOPED_TRACE(std::string(c.var) + " " + c.oper + " " + c.value);
        EXPECT_EQ(condition, c.expected);
        if (c.askCounting) {
            EXPECT_EQ(counting, c.counting);
        }
        EXPECT_EQ(FlagsOf(c.var), c.varFlags);
        // When a value is not a registered name this reads 0, which the Case rows use for
        // literals.
        EXPECT_EQ(FlagsOf(c.value), c.valueFlags);
    }
    // A tool without the three keys compares empty texts.
    std::unique_ptr<ToolInfo> bare(MakeTool("flow", "if", "", {}));
    SetRegistry({});
    EXPECT_EQ(ConditionalExpression(sheet.Add(nullptr, bare.get())), "n_ == 0");
}

// Only the children of the given parent are searched, and the group and tool names match without
// regard to case.
TEST_F(TemplateTest, FindToolBlockWalksOneChain)
{
    std::unique_ptr<ToolInfo> press(MakeTool("event", "press", "", {}));
    std::unique_ptr<ToolInfo> other(MakeTool("event", "other", "", {}));
    Block* a = sheet.Add(nullptr, press.get());
    Block* b = sheet.Add(nullptr, other.get());
    Block* c = sheet.Add(nullptr, press.get());
    // The match nested under c must not be found, which shows that the search stays on one chain.
    sheet.Add(c, press.get()); // children are not searched

    EXPECT_EQ(FindToolBlock(&sheet.root, "Event", "PRESS"), a);
    EXPECT_EQ(FindToolBlock(&sheet.root, "event", "press", a), c);
    EXPECT_EQ(FindToolBlock(&sheet.root, "event", "press", c), nullptr);
    EXPECT_EQ(FindToolBlock(&sheet.root, "event", "press", b), nullptr);
    EXPECT_EQ(FindToolBlock(&sheet.root, "action", "press"), nullptr);
}

} // namespace
