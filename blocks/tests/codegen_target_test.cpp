// The shipped target description of the M2255 dongle: it loads, its tools
// are consistent, and every template expands into Vesk that the compiler's
// front end reads without a fault.
#include "CodeGen.h"
#include "Compiler.h"
#include "DesignText.h"
#include "IniFile.h"
#include "Names.h"
#include "NumberText.h"
#include "ParamTypes.h"
#include "Script.h"
#include "TargetFile.h"
#include "TargetModel.h"
#include "codegen_fixture.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/regex.h>

#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace {

wxString ShippedTargetPath()
{
    // The source tree's copy; the build tree's copy when only that exists.
    const wxString source = SourcePath("target/M2255.vtd");
    if (wxFileExists(source))
        return source;
    const char* build = std::getenv("M2200_BUILD_DIR");
    return wxString::FromUTF8(build ? build : ".") + "/target/M2255.vtd";
}

// The shipped target files: those of the source tree's target folder, or
// of the build tree's when only that exists.
wxArrayString ShippedTargetFiles()
{
    wxArrayString files;
    wxDir::GetAllFiles(wxPathOnly(ShippedTargetPath()), &files, "*.vtd", wxDIR_FILES);
    files.Sort();
    return files;
}

// A key line of an INI file as it is written, before any reader sees it.
struct RawEntry {
    int line;
    wxString section, key, value;
};

// Every key line of the text (the first of each key in its section): the
// text after the separator without its surrounding blanks and, when it is
// written in double quotes, without them, escaped quotes unescaped. This is
// the whole value the writer of the file meant.
std::vector<RawEntry> RawEntries(const wxString& text)
{
    std::vector<RawEntry> entries;
    std::set<wxString> seen;
    wxString section;
    const wxArrayString lines = wxSplit(text, '\n', '\0');
    for (size_t n = 0; n < lines.size(); ++n) {
        const wxString line = wxString(lines[n]).Trim(false).Trim(true);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            section = line.Mid(1).BeforeLast(']').Trim(false).Trim(true);
            continue;
        }
        const size_t separator = line.find('=') != wxString::npos ? line.find('=') : line.find(':');
        if (separator == wxString::npos)
            continue;
        RawEntry entry{int(n + 1), section, line.substr(0, separator).Trim(true),
                       line.substr(separator + 1).Trim(false)};
        if (!seen.insert(entry.section.Lower() + "\n" + entry.key.Lower()).second)
            continue;
        if (entry.value.length() >= 2 && entry.value[0] == '"' && entry.value.Last() == '"') {
            entry.value = entry.value.Mid(1, entry.value.length() - 2);
            entry.value.Replace("\\\"", "\"");
            entry.value.Replace("\"\"", "\"");
        }
        entries.push_back(entry);
    }
    return entries;
}

// Every fault the compiler's front end finds in the script, ordered by line;
// unused fields are not faults, as the designer has it compile.
std::vector<Diagnostic> CompilerFindings(const wxString& script, const TargetModel& target)
{
    Diagnostics diagnostics;
    CompileOptions options;
    options.warnUnused = false;
    CompileScript(script.utf8_string(), target, options, diagnostics);
    return diagnostics.Sorted();
}

class ShippedTargetTest : public ::testing::Test {
protected:
    ShippedTargetTest() : target(ShippedTargetPath()) {}
    void TearDown() override
    {
        varnames.clear();
        varflags.clear();
    }

    // A block of the tool holding its defaults as a new block gets them;
    // variable parameters get a name when their default is empty.
    Block* DefaultBlock(Block* parent, const ToolInfo* tool)
    {
        Block* block = sheet.Add(parent, tool);
        for (size_t i = 0; i < tool->pdefault.size(); ++i) {
            wxString value = tool->pdefault[i] == "_" ? wxString() : tool->pdefault[i];
            if (value.empty() && StripKeyPrefix(tool->pkey[i]).Lower().StartsWith("var"))
                value = "field" + tool->key;
            if (value.empty() && tool->ParameterType(int(i)) == PTYPE_FILE)
                value = "/music/tune.mp3";
            block->SetParam(i, value);
        }
        return block;
    }

    LoadedTarget target;
    Sheet sheet;
};

TEST_F(ShippedTargetTest, SettingsAreThoseOfTheDongle)
{
    ASSERT_TRUE(target.loaded);
    const std::string bytes = ReadBytes(ShippedTargetPath());
    EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF") << "no byte-order mark";
    EXPECT_EQ(wxString::FromUTF8(bytes.data(), bytes.size()).empty(), bytes.empty()) << "valid UTF-8";

    const TargetSettings settings = ReadTargetSettings(IniFile(ShippedTargetPath()));
    EXPECT_FALSE(settings.label.empty());
    EXPECT_EQ(settings.transfer, "m2200cmd");
    EXPECT_GE(settings.default_string_size, 16);
    EXPECT_TRUE(IsSysFunc("strequal"));
    // The shared volume is remembered per channel.
    ASSERT_NE(target.shared.next, nullptr);
    EXPECT_EQ(target.shared.next->name, "Volume");
    EXPECT_EQ(target.shared.next->qualifier, "Channel");

    // [SysFunc], which the compiler reads, gives the argument kinds of
    // exactly the SysFunc names.
    const IniFile file(ShippedTargetPath());
    wxArrayString described;
    for (int i = 0; !file.GetKey("SysFunc", i).empty(); ++i)
        described.Add(file.GetKey("SysFunc", i));
    EXPECT_EQ(described, settings.sysfuncs);
    for (const wxString& name : settings.sysfuncs) {
        const wxString kinds = file.GetString("SysFunc", name, "?");
        for (const wxString& kind : wxSplit(kinds, ','))
            EXPECT_TRUE(kind == "number" || kind == "text" || kind == "field") << name << "=" << kinds;
    }
}

// The INI reader ends a value at a ';' or '#' outside double quotes: every
// value of every shipped target, hints and descriptions above all, reads
// whole through the product's reader.
TEST(ShippedTargets, EveryValueReadsWhole)
{
    const wxArrayString files = ShippedTargetFiles();
    ASSERT_FALSE(files.empty());
    for (const wxString& path : files) {
        const std::string bytes = ReadBytes(path);
        const std::vector<RawEntry> entries =
            RawEntries(wxString::FromUTF8(bytes.data(), bytes.size()));
        EXPECT_GT(entries.size(), 50u) << path;
        const IniFile file(path);
        for (const RawEntry& entry : entries)
            EXPECT_EQ(file.GetString(entry.section, entry.key, "(missing)").utf8_string(),
                      entry.value.utf8_string())
                << path << " line " << entry.line << " [" << entry.section << "] " << entry.key;
    }
    // Hints that held a ';' reach the tools whole.
    const LoadedTarget target(ShippedTargetPath());
    const ToolInfo* play = target.Tool("action", "play");
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->ptooltip[play->FindKey("Volume")].EndsWith("the default of that channel"));
    const ToolInfo* change = target.Tool("compute", "change");
    ASSERT_NE(change, nullptr);
    EXPECT_TRUE(change->ptooltip[change->FindKey("var")].EndsWith("not a system function name)"));
}

TEST_F(ShippedTargetTest, ToolsAreConsistent)
{
    ASSERT_TRUE(target.loaded);
    std::set<int> ids;
    std::set<wxString> categories;
    std::set<int> types;
    int bootTools = 0;
    for (const ToolInfo* t = target.tools.next; t; t = t->next) {
        SCOPED_TRACE((t->category + ":" + t->key).utf8_string());
        EXPECT_TRUE(ids.insert(t->id).second) << "tool id used twice";
        categories.insert(t->category);
        EXPECT_FALSE(t->description.empty());
        if (t->category == "event") {
            EXPECT_FALSE(t->templates[TEMPLATE_EVENT].empty());
        }
        if (t->flags & TFLAG_BOOT)
            ++bootTools;
        // The parameter grid finds parameters by their keys, and shared
        // parameters need the label to equal the key.
        std::set<wxString> keys;
        for (size_t i = 0; i < t->pkey.size(); ++i) {
            const wxString key = StripKeyPrefix(t->pkey[i]).Lower();
            EXPECT_FALSE(key.empty()) << t->plabel[i];
            EXPECT_TRUE(keys.insert(key).second) << t->plabel[i];
            EXPECT_FALSE(t->ptooltip[i].empty()) << t->plabel[i];
            EXPECT_NE(t->pdefault[i], "_") << t->plabel[i] << ": give a default after '@'";
            types.insert(t->ParameterType(int(i)));
            if (StripKeyPrefix(t->pkey[i]) == "Volume" || StripKeyPrefix(t->pkey[i]) == "Channel") {
                EXPECT_EQ(t->plabel[i], StripKeyPrefix(t->pkey[i]));
            }
        }
        if (t->category == "flow" && !t->IsElse()) {
            for (const char* key : { "var", "oper", "value" }) {
                EXPECT_GE(t->FindKey(key), 0) << key;
            }
        }
    }
    EXPECT_EQ(bootTools, 1);
    EXPECT_EQ(categories, (std::set<wxString>{ "event", "action", "flow", "compute" }));
    EXPECT_EQ(types.size(), 7u) << "every parameter type is used";
    // A tooltip holding ';' survives because its value is quoted.
    const ToolInfo* key = target.Tool("action", "key");
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->ptooltip[key->FindKey("code")].Contains("; 4 is A"));
}

// A value stored into a number store field is shown as a number: "Set
// number count 0", never a word such as Off that reads as a state.
TEST_F(ShippedTargetTest, ValuesOfNumberFieldsShowAsNumbers)
{
    ASSERT_TRUE(target.loaded);
    int checked = 0;
    for (const ToolInfo* t = target.tools.next; t; t = t->next) {
        if (t->category != "compute" || !t->templates[TEMPLATE_SYNTAX].StartsWith("[9]"))
            continue;
        for (size_t i = 0; i < t->pmask.size(); ++i) {
            if (StripKeyPrefix(t->pkey[i]).Lower().StartsWith("var"))
                continue;
            for (const wxString& field : SplitMask(t->pmask[i])) {
                if (is_range_field(field) || IsFreeEntryField(field) || !field.Contains(">"))
                    continue;
                const wxString value = field.AfterFirst('>');
                const wxString shown = t->ValueToAlias(int(i), value);
                int32_t number = 0;
                EXPECT_TRUE(IsWholeInteger(shown, &number) && number == IntegerOfText(value))
                    << t->key << " " << t->plabel[i] << ": " << value << " is shown as " << shown;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0);
    const ToolInfo* set = target.Tool("compute", "set");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->ValueToAlias(set->FindKey("value"), "0"), "0");
}

TEST_F(ShippedTargetTest, EveryTemplateExpandsAndCallsOnlySystemFunctions)
{
    ASSERT_TRUE(target.loaded);
    wxRegEx call("([A-Za-z_][A-Za-z0-9_]*)\\(", wxRE_EXTENDED);
    for (const ToolInfo* t = target.tools.next; t; t = t->next) {
        SCOPED_TRACE((t->category + ":" + t->key).utf8_string());
        Block* block = DefaultBlock(nullptr, t);
        ResetVariables(sheet.root);
        for (int variant : { TEMPLATE_SYNTAX, TEMPLATE_CONFIG }) {
            if (t->templates[variant].empty())
                continue;
            wxArrayString lines;
            ASSERT_TRUE(genFromTemplate(lines, block, 1, variant));
            const wxString line = lines[0];
            EXPECT_FALSE(line.Contains("$")) << line;
            EXPECT_FALSE(line.Contains("%var%")) << line;
            EXPECT_FALSE(line.Contains("media/\"")) << line;
            for (wxString rest = line; call.Matches(rest);) {
                size_t start = 0, length = 0;
                call.GetMatch(&start, &length, 1);
                const wxString name = call.GetMatch(rest, 1);
                if (name != "if" && name != "while" && name != "for") {
                    EXPECT_TRUE(IsSysFunc(name)) << name << " is not in SysFunc";
                }
                rest = rest.Mid(start + length);
            }
        }
    }
}

// One script using every tool: events at the top, every other tool nested,
// with if and else side by side. It must generate without leftovers.
TEST_F(ShippedTargetTest, ScriptWithEveryToolGenerates)
{
    ASSERT_TRUE(target.loaded);
    const ToolInfo* ifTool = target.Tool("flow", "if");
    const ToolInfo* elseTool = target.Tool("flow", "else");
    ASSERT_TRUE(ifTool && elseTool);
    for (const ToolInfo* event = target.tools.next; event; event = event->next) {
        if (event->category != "event")
            continue;
        Block* top = DefaultBlock(nullptr, event);
        Block* ifBlock = DefaultBlock(top, ifTool);
        DefaultBlock(top, elseTool);
        for (const ToolInfo* t = target.tools.next; t; t = t->next)
            if (t->category != "event" && t != ifTool && t != elseTool)
                DefaultBlock(ifBlock, t);
    }
    TempDir dir;
    const wxString path = dir.File("every.vsk");
    ASSERT_TRUE(WriteScript(path, "M2255", sheet.root, target.tools, wxString(), "All tools"));
    const wxString text = wxString::FromUTF8(ReadBytes(path).c_str());
    EXPECT_FALSE(text.Contains("$"));
    EXPECT_FALSE(text.Contains("%var%"));
    EXPECT_TRUE(text.Contains("event boot() {\r\n"));
    EXPECT_TRUE(text.Contains("event press(button) {\r\n    if true {\r\n"));
    EXPECT_TRUE(text.Contains("var a_fieldsettext{"));
    EXPECT_TRUE(text.Contains("var n_fieldset\r\n"));
    for (Block* b = sheet.root.m_next; b; b = b->m_next)
        EXPECT_GT(b->m_lastline, 0) << b->GetToolKey();
}

// Texts a user can type or pick, tried on every parameter.
const char* const typed_values[] = {
    "", "0", "007", "-", "+", "+5", "-3", "12345678901", "hello", "two words", "say \"hi\"",
    "back\\slash\\", "(true)", "(false)", "true", "wait", "random", "playing", "count", "label",
};

// Every value the in-place editors of that parameter can hand back:
// the typed texts they accept, the values of the mask's entries and range
// ends, and file paths for file parameters. Choice lists offer their
// entries only; the empty value is what a block holds before it is set.
std::vector<wxString> EditorValues(const ToolInfo& tool, int index)
{
    const int type = tool.ParameterType(index);
    const wxString& mask = tool.pmask[size_t(index)];
    std::vector<wxString> values{ wxString() };
    for (const wxString& field : SplitMask(mask)) {
        if (is_range_field(field)) {
            values.push_back(field.BeforeFirst('~').Trim(false));
            values.push_back(field.AfterFirst('~'));
        } else if (!IsFreeEntryField(field) && field.Contains(">")) {
            values.push_back(field.AfterFirst('>'));
        }
    }
    if (type == PTYPE_CHOICE)
        return values;
    for (const char* typed : typed_values)
        values.push_back(wxString::FromUTF8(typed));
    if (type == PTYPE_FILE)
        for (const char* path : { "/music/tune.mp3", "/music/say \"hi\" 50%.mp3", "C:\\media\\x y.wav" })
            values.push_back(path);
    std::vector<wxString> accepted;
    for (const wxString& v : values)
        if (IsValidValue(v, type, mask))
            accepted.push_back(v);
    return accepted;
}

bool IsFieldParameter(const ToolInfo& tool, size_t index)
{
    return StripKeyPrefix(tool.pkey[index]).Lower().StartsWith("var");
}

// A system function of the shipped target that takes arguments, by the
// kinds its [SysFunc] section gives (the compiler's source for them).
bool TakesArguments(const wxString& name)
{
    return IsSysFunc(name) && !IniFile(ShippedTargetPath()).GetString("SysFunc", name).empty();
}

// Values of a flow block's condition that the generator writes as the user
// gave them and the compiler refuses on the block's own line, so that the
// designer marks that block: a system function that takes arguments called
// as a query (error 104), a number beyond 32 bits (29), and a limit of a
// counting loop that is neither a number, a store field nor a query (35 for
// a text, 17 for a name no block sets). `fields` are the store fields.
bool CompilerRefusesOnTheBlock(const Block& block, size_t index, const wxArrayString& fields)
{
    if (!block.IsFlow())
        return false;
    const ToolInfo& tool = *block.m_tool;
    const wxString key = StripKeyPrefix(tool.pkey[index]).Lower();
    const wxString value = block.GetParam(index);
    if ((key == "var" || key == "value") && TakesArguments(value))
        return true;
    if (key != "value")
        return false;
    if (IsNumericText(value))
        return !IsValidValue(value, PTYPE_NUMBER, wxString()); // beyond 32 bits
    const int oper = tool.FindKey("oper");
    const bool counting = oper >= 0 && IntegerOfText(block.GetParam(size_t(oper))) >= 6;
    const bool number = value.CmpNoCase("true") == 0 || value.CmpNoCase("false") == 0;
    return counting && !number && !IsSysFunc(value) && fields.Index(value, false) == wxNOT_FOUND;
}

// Every tool with every value its editors can hand back, each value in a
// block of its own with the other parameters at their defaults, gives a
// script that is correct Vesk: every line in the documented syntax, every
// field declared, every call a system function. A store-field name the
// block check flags (empty, invalid or reserved) is shown on the block
// instead and is left out of the script, and so is a condition that the
// compiler refuses on the block's own line. The script is the fixture that
// the stand-in compiler's tests compile, which must compile clean.
TEST_F(ShippedTargetTest, EveryValueTheEditorsHandBackWritesCorrectVesk)
{
    ASSERT_TRUE(target.loaded);
    Block* boot = DefaultBlock(nullptr, target.Tool("event", "boot"));
    // The store fields that the typed values name.
    for (const char* field : { "count", "hello", "007" })
        sheet.Add(boot, target.Tool("compute", "set"), { field, "1" });
    sheet.Add(boot, target.Tool("compute", "settext"), { "label", "x" });

    std::map<const Block*, wxString> cases; // what each tried block holds
    int flagged = 0, refused = 0;
    for (const ToolInfo* t = target.tools.next; t; t = t->next) {
        for (size_t i = 0; i < t->pkey.size(); ++i) {
            for (const wxString& value : EditorValues(*t, int(i))) {
                const wxString what = t->category + ":" + t->key + " " + t->plabel[i] + "=[" + value + "]";
                Block* block = DefaultBlock(t->category == "event" ? nullptr : boot, t);
                block->SetParam(i, value);
                const bool flag = IsFieldParameter(*t, i) && (value.empty() || !block->HasValidFieldName(i));
                wxArrayString fields;
                CollectVariables(&sheet.root, fields);
                if (flag || CompilerRefusesOnTheBlock(*block, i, fields)) {
                    if (flag) {
                        // Flagged on the block; reserved names among them.
                        EXPECT_TRUE(value.empty() || !IsValidName(value) || IsReservedName(value)
                                    || IntegerOfText(value) <= 0) << what;
                        ++flagged;
                    } else {
                        ++refused;
                    }
                    block->Unlink(block->m_parent ? block->m_parent->m_children : &sheet.root);
                    delete block;
                    continue;
                }
                if (t->category == "event")
                    DefaultBlock(block, target.Tool("action", "beep"));
                cases[block] = what;
            }
        }
    }
    EXPECT_GT(flagged, 0);
    EXPECT_GT(refused, 0);

    TempDir dir;
    const wxString path = dir.File("every_value.vsk");
    ASSERT_TRUE(WriteScript(path, "M2255", sheet.root, target.tools, SerializeAll(sheet.root, false, {}, false),
                            "Every tool with every value its editors hand back"));
    const std::string bytes = ReadBytes(path);
    const wxString script = wxString::FromUTF8(bytes.data(), bytes.size());
    wxArrayString lines = wxSplit(script, '\n', '\0');
    TargetModel compilerTarget;
    std::string error;
    ASSERT_TRUE(ReadTargetModel(ShippedTargetPath().utf8_string(), compilerTarget, error)) << error;
    for (const Diagnostic& p : CompilerFindings(script, compilerTarget)) {
        wxString owner;
        for (const auto& c : cases)
            if (p.line >= c.first->m_firstline && p.line <= c.first->m_lastline)
                owner = c.second;
        const wxString text = p.line >= 1 && size_t(p.line) <= lines.size() ? lines[size_t(p.line) - 1] : wxString();
        ADD_FAILURE() << "line " << p.line << ": " << p.text << ": " << text.utf8_string()
                      << (owner.empty() ? "" : "  (" + owner.utf8_string() + ")");
    }
    // Texts stay texts, whatever they hold.
    for (const char* literal : { "sendtext(\"0\", 0)", "sendtext(\"\", 0)", "sendtext(\"-3\", 0)",
                                 "sendtext(\"wait\", 0)", "sendtext(\"(true)\", 0)",
                                 "sendtext(\"say \\\"hi\\\"\", 0)", "sendtext(\"back\\\\slash\\\\\", 0)",
                                 "sendtext(n_count, 0)", "a_fieldsettext = \"two words\"" })
        EXPECT_TRUE(script.Contains("    " + wxString(literal) + "\r\n")) << literal;
    // Every button choice writes a number.
    EXPECT_TRUE(script.Contains("event press(button) {\r\n    if true {\r\n"));
    EXPECT_TRUE(script.Contains("    if (button == 6) {\r\n"));
    EXPECT_TRUE(script.Contains("holdtime(0, 1000)"));

    // The script is kept as a fixture for the stand-in compiler.
    const wxString golden = SourcePath("blocks/tests/golden/m2255_every_value.vsk");
    if (std::getenv("M2200_UPDATE_GOLDEN"))
        WriteBytes(golden, bytes);
    else
        EXPECT_EQ(ReadBytes(golden), bytes) << "differs from golden file m2255_every_value.vsk";
}

// The compiler's front end finds what breaks a script, so that a script
// it passes above is one the compiler takes.
TEST(CompilerFindingsTest, FindsTheFaultsOfBrokenScripts)
{
    TargetModel target;
    target.model = "test";
    target.events = { { "boot", "", "", true }, { "press", "button", "button", false } };
    target.functions = { { "sendtext", { ArgKind::Text, ArgKind::Number } }, { "ticks", {} } };
    const wxString good = "var n_x\r\nvar a_s{64}\r\n\r\nevent press(button) {\r\n"
                          "    if (button == 3 && n_x < ticks) {\r\n        sendtext(\"a \\\"b\\\" // c\", 0)\r\n"
                          "    }\r\n    else {\r\n        for (n_x = 1; n_x <= 10; n_x += 1) {\r\n"
                          "            a_s = n_x\r\n        }\r\n    }\r\n}\r\n// the end\r\n";
    EXPECT_TRUE(CompilerFindings(good, target).empty());
    const char* const broken[] = {
        "event boot() {\r\n    if ( == 0 || button == ) {\r\n    }\r\n}\r\n",
        "event boot() {\r\n    holdtime(, 500)\r\n}\r\n",
        "event boot() {\r\n    if (0true0) {\r\n    }\r\n}\r\n",
        "event boot() {\r\n    n_random = 5\r\n}\r\n",
        "event boot() {\r\n    sendtext(wait, 0)\r\n}\r\n",
        "event boot() {\r\n    sendtext(\"open, 0)\r\n}\r\n",
        "event boot() {\r\n    %var% = 1\r\n}\r\n",
        "event boot() {\r\n    else {\r\n    }\r\n}\r\n",
        "event boot() {\r\n}\r\nvar n_late\r\n",
        "var sendtext\r\n",
        "event boot() {\r\n",
    };
    for (const char* script : broken)
        EXPECT_FALSE(CompilerFindings(script, target).empty()) << script;
}

} // namespace
