/*
 * Tests of reading a target description: splitting parameter lines, deriving defaults from masks,
 * palette entries, type words and function lists. The fixture then writes real files and reads
 * settings and tools from them. `ApplyTargetSettings` changes the globals `sysfuncs` and
 * `default_string_size`, so the fixture's `TearDown` resets them and deletes every file it wrote.
 */
#include "TestTools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <stdlib.h>
#include <unistd.h>

TEST(TargetFileTest, ParameterLinesSplitIntoTheirParts)
{
    // The form is "[key:mask@default]tip", and without '@' the default comes from the mask. A mask
    // starting with '@' is kept whole and also serves as the default. The opening bracket is
    // optional, a value starting with ']' is all tip, a leading colon stays in the key, and the
    // tip keeps its leading space.
    const struct {
        const char* label;
        const char* value;
        ParameterLine expected;
    } cases[] = {
        {"Volume", "[vol:0~100@50]Loudness", {"Volume", "vol", "0~100", "50", "Loudness"}},
        {"Volume", "[vol:0~100]Loudness", {"Volume", "vol", "0~100", "0", "Loudness"}},
        {"Mode", "[!mode:Off>0,On>1]Switch", {"Mode", "!mode", "Off>0,On>1", "0", "Switch"}},
        {"Level", "[lvl:_>5,Low>1,High>9]Level", {"Level", "lvl", "_>5,Low>1,High>9", "_", "Level"}},
        {"Track", "[*file:*.mp3]Sound file", {"Track", "*file", "*.mp3", "", "Sound file"}},
        {"Counter", "[var]Variable to use", {"Counter", "var", "", "", "Variable to use"}},
        {"Note", "A plain hint", {"Note", "", "", "", "A plain hint"}},
        {"Odd", "[key:@3]x", {"Odd", "key", "@3", "@3", "x"}},
        {"Tip", "]tip", {"Tip", "", "", "", "]tip"}},
        {"Range", "[r:5~10] spaced tip", {"Range", "r", "5~10", "5", " spaced tip"}},
        {"NoBracket", "k:1~3]t", {"NoBracket", "k", "1~3", "1", "t"}},
        {"Colon", "[:x]t", {"Colon", ":x", "", "", "t"}},
        {"AtDefault", "[k:Off>0,On>1@1]t", {"AtDefault", "k", "Off>0,On>1", "1", "t"}},
    };
    for (const auto& c : cases) {
        const ParameterLine line = SplitParameterLine(c.label, c.value);
        SCOPED_TRACE(c.value);
        EXPECT_EQ(line.label, c.expected.label);
        EXPECT_EQ(line.key, c.expected.key);
        EXPECT_EQ(line.mask, c.expected.mask);
        EXPECT_EQ(line.defvalue, c.expected.defvalue);
        EXPECT_EQ(line.tooltip, c.expected.tooltip);
    }
}

TEST(TargetFileTest, DefaultsDerivedFromMasks)
{
    // A range gives its lower end, and a "_" entry first gives "_". A file mask gives empty, and
    // aliases give the first alias's value. Anything else, such as ",a" or ">1", is returned
    // unchanged.
    const struct {
        const char* mask;
        const char* def;
    } cases[] = {{"5~10", "5"},      {"_>x,A>1", "_"}, {"*.wav", ""},  {"Off>0,On>1", "0"},
                 {"", ""},           {",a", ",a"},     {"7", "7"},     {"-3~3", "-3"},
                 {"0~9,_>0", "0"},   {">1", ">1"}};
    for (const auto& c : cases)
        EXPECT_EQ(DefaultFromMask(c.mask), c.def) << c.mask;
}

TEST(TargetFileTest, PaletteEntries)
{
    // A leading "[caption]" supplies the caption. Without one, or with no closing bracket, the
    // caption is the key in lower case and the description is the whole value; empty brackets also
    // fall back to the key.
    const struct {
        const char* key;
        const char* value;
        const char* caption;
        const char* description;
    } cases[] = {
        {"play", "[Play sound]Plays a sound file", "Play sound", "Plays a sound file"},
        {"play", "Plays a sound file", "play", "Plays a sound file"},
        {"Play", "[]x", "play", "x"},
        {"play", "[no close", "play", "[no close"},
        {"play", "x [a]b", "play", "x [a]b"},
    };
    for (const auto& c : cases) {
        const PaletteEntry e = SplitPaletteEntry(c.key, c.value);
        EXPECT_EQ(e.caption, c.caption) << c.value;
        EXPECT_EQ(e.description, c.description) << c.value;
    }
}

TEST(TargetFileTest, TypeWordsAndSettingValues)
{
    // Words compare without case and unknown ones are ignored. "single" gives 2 and "boot" gives
    // 3, matching `TFLAG_BOOT | TFLAG_SINGLE` as checked below.
    const struct {
        const char* words;
        uint32_t flags;
    } cases[] = {{"Boot", 3}, {"single", 2}, {"boot single", 3}, {"", 0}, {"other", 0}, {"  SINGLE  x", 2}};
    for (const auto& c : cases)
        EXPECT_EQ(TypeFlagsFromWords(c.words), c.flags) << c.words;

    // Runs of spaces separate names, and no empty names result.
    const wxArrayString names = SplitSysFuncs("  GetTime   Random Beep ");
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "GetTime");
    EXPECT_EQ(names[2], "Beep");
}

class TargetFileOnDisk : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const std::string& p : written)
            std::remove(p.c_str());
        sysfuncs.clear();
        default_string_size = 100;
    }
    IniFile WriteTarget(const std::string& text)
    {
        // `mkstemp` creates a uniquely named file and writes the name into `pattern`. The
        // descriptor is closed because the stream reopens the file by name, and the path is
        // recorded first so `TearDown` deletes it.
        char pattern[] = "/tmp/blocks-target-XXXXXX";
        const int fd = mkstemp(pattern);
        close(fd);
        written.push_back(pattern);
        std::ofstream(pattern, std::ios::binary) << text;
        return IniFile(pattern);
    }
    std::vector<std::string> written;
};

TEST_F(TargetFileOnDisk, DefaultStringIsClampedToSixteen)
{
    // Values under 16 or unreadable become 16, and hexadecimal is read. A missing or empty setting
    // leaves the current size, which `TearDown` keeps at 100.
    const struct {
        const char* settings;
        int size;
    } cases[] = {{"DefaultString=8", 16}, {"DefaultString=0x40", 64}, {"DefaultString=abc", 16},
                 {"", 100},                {"DefaultString=", 100},   {"DefaultString=17", 17}};
    for (const auto& c : cases) {
        const IniFile file = WriteTarget(std::string("[Settings]\r\n") + c.settings + "\r\n");
        EXPECT_EQ(ReadTargetSettings(file).default_string_size, c.size) << c.settings;
    }
}

TEST_F(TargetFileOnDisk, ReadsSettingsAndToolsWithoutImages)
{
    const IniFile file = WriteTarget(
        "[Settings]\r\n"
        "Label = Demo dongle\r\n"
        "Transfer = m2200cmd\r\n"
        "SysFunc = GetTime  Random\r\n"
        "Shared = volume[channel]\r\n"
        "[Event]\r\n"
        "boot = [Start]Runs at power-up\r\n"
        "[Action]\r\n"
        "play = [Play sound]Plays a sound file\r\n"
        "wait = Waits\r\n"
        "[Flow]\r\n"
        "if = Condition\r\n"
        "[event:boot]\r\n"
        ".TYPE = boot\r\n"
        ".Event = \"void boot()\"\r\n"
        "[Action:Play]\r\n"
        ".SYNTAX = \"play($file, $vol); # sound\"\r\n"
        ".remark = ignored\r\n"
        "Track = [*file:*.mp3]Sound file\r\n"
        "Volume = [vol:0~100@50]Loudness\r\n");
    // `shared` receives the "Shared" setting's names, here `volume` with qualifier `channel`.
    ParamBounds shared;
    const TargetSettings settings = ReadTargetSettings(file);
    EXPECT_EQ(settings.label, "Demo dongle");
    EXPECT_EQ(settings.transfer, "m2200cmd");
    EXPECT_EQ(settings.properties, "");
    ApplyTargetSettings(settings, shared);
    ASSERT_EQ(sysfuncs.size(), 2u);
    EXPECT_EQ(sysfuncs[1], "Random");
    EXPECT_EQ(default_string_size, 100);
    ASSERT_NE(shared.next, nullptr);
    EXPECT_EQ(shared.next->qualifier, "channel");

    ToolList tools;
    // The four palette keys become four tools. "[event:boot]" and "[Action:Play]" add details to
    // existing tools, matching the key without case. `.SYNTAX` and `.Event` lose their quotes, and
    // `.remark` is ignored. No images are loaded, so `dragbmp` stays null.
    EXPECT_EQ(ReadTargetTools(file, tools.head), 4);
    // Newest first: the last tool read heads the list.
    const ToolInfo* t = tools.head.next;
    EXPECT_EQ(t->key, "if");
    t = t->next;
    EXPECT_EQ(t->key, "wait");
    const ToolInfo* play = t->next;
    EXPECT_EQ(play->category, "action");
    EXPECT_EQ(play->description, "Plays a sound file");
    EXPECT_EQ(play->id, ToolId("action", "play"));
    EXPECT_EQ(play->templates[TEMPLATE_SYNTAX], "play($file, $vol); # sound");
    EXPECT_EQ(play->flags, 0u);
    ASSERT_EQ(play->plabel.size(), 2u);
    EXPECT_EQ(play->pkey[0], "*file");
    EXPECT_EQ(play->pdefault[1], "50");
    EXPECT_EQ(play->dragbmp, nullptr);
    const ToolInfo* boot = play->next;
    EXPECT_EQ(boot->flags, TFLAG_BOOT | TFLAG_SINGLE);
    EXPECT_EQ(boot->templates[TEMPLATE_EVENT], "void boot()");
    EXPECT_EQ(boot->next, nullptr);

    wxString caption;
    // A single record can be built directly, and the caption is handed back through the last
    // argument.
    std::unique_ptr<ToolInfo> again(NewToolRecord(file, "action", "play", "[Play sound]x", &caption));
    EXPECT_EQ(caption, "Play sound");
    EXPECT_EQ(again->pmask.size(), 2u);
}
