// Folder derivation, target list entries and settings texts.
#include "Folders.h"
#include "OddFiles.h"
#include "Settings.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <vector>

namespace {

// The toolkit's standard paths need an application object.
class Toolkit : public ::testing::Environment {
public:
    // Registered through AddGlobalTestEnvironment, so it runs once before any test in the binary,
    // and gtest owns the Toolkit object.
    void SetUp() override { ASSERT_TRUE(wxInitialize()); }
    void TearDown() override { wxUninitialize(); }
};
::testing::Environment* const toolkit = ::testing::AddGlobalTestEnvironment(new Toolkit);

// Only a last component spelled "bin" in any case is dropped: "bin2" and "xbin" stay, "/bin"
// leaves an empty string, and a bare relative "bin" stays whole.
TEST(ProgramFolder, StripsATrailingBinFolderInAnyCase)
{
    struct Case {
        const char* exe;
        const char* program;
    } cases[] = {
        {"/opt/vesk/bin", "/opt/vesk"},   {"/opt/vesk/Bin", "/opt/vesk"},
        {"/opt/vesk/BIN", "/opt/vesk"},   {"/opt/vesk/bin2", "/opt/vesk/bin2"},
        {"/opt/vesk/xbin", "/opt/vesk/xbin"}, {"/opt/vesk", "/opt/vesk"},
        {"/bin", ""},                     {"bin", "bin"},
    };
    // Each failure names the executable folder of its case.
    for (const Case& c : cases)
        EXPECT_EQ(ProgramFolderOf(c.exe), wxString(c.program)) << c.exe;
}

// The entry is the file name without its last extension ("a.b.vtd" gives "a.b"), then " - " and
// the label, even an empty one. ModelOfEntry takes the text before the first " - " without leading
// blanks, or the whole text when there is no dash.
TEST(TargetEntry, ModelLabelAndModelPart)
{
    EXPECT_EQ(TargetEntryText("M2255.vtd", "Dongle"), "M2255 - Dongle");
    EXPECT_EQ(TargetEntryText("M2200.vtd", ""), "M2200 - ");
    EXPECT_EQ(TargetEntryText("a.b.vtd", "x"), "a.b - x");
    EXPECT_EQ(ModelOfEntry("M2200 - "), "M2200");
    EXPECT_EQ(ModelOfEntry("  M2255 - USB - dongle"), "M2255");
    EXPECT_EQ(ModelOfEntry("NoDash"), "NoDash");
}

// Each test gets its own empty temporary folder, removed with everything in it afterwards.
class TargetFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // CreateTempFileName makes a unique plain file; removing it frees the name so it can be
        // made again as a directory.
        folder = wxFileName::CreateTempFileName("vtdfolder");
        wxRemoveFile(folder);
        ASSERT_TRUE(wxMkdir(folder));
    }
    void TearDown() override { wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE); }
    // Writes an empty file. The name may go through a subfolder, as in "target/M2255.vtd", once
    // that folder exists.
    void Touch(const wxString& name) { WriteBytes(JoinPath(folder, name), ""); }
    wxString folder;
};

// Only names ending in .vtd in any case that hold a regular file are listed, and links to one
// count. "sub.vtd" (a folder), "notes.txt", "M2255.vtd.bak" and the odd files are left out.
// Sorting ignores case, so "b.VTD" comes before "linked.vtd".
TEST_F(TargetFolder, ListsDescriptionFilesSortedIgnoringCase)
{
    Touch("m2258.vtd");
    Touch("M2200.vtd");
    Touch("b.VTD");
    Touch("notes.txt");
    Touch("M2255.vtd.bak");
    ASSERT_TRUE(wxMkdir(JoinPath(folder, "sub.vtd")));
    // Names that hold no description, and a link to one that does.
    std::string why;
    // Each odd name is "ZZ<kind>.vtd", which would sort last if it were listed. On failure, why
    // says what could not be made.
    for (OddKind kind : { OddKind::Fifo, OddKind::LinkToFifo, OddKind::Device, OddKind::Socket })
        ASSERT_TRUE(MakeOddFile(kind, JoinPath(folder, wxString::Format("ZZ%d.vtd", int(kind))).utf8_string(),
                                why)) << why;
    // The relative link target resolves inside the folder, to the regular file M2200.vtd.
    ASSERT_EQ(symlink("M2200.vtd", JoinPath(folder, "linked.vtd").utf8_string().c_str()), 0);
    const wxArrayString names = ListTargetFiles(folder);
    EXPECT_EQ(std::vector<wxString>(names.begin(), names.end()),
              (std::vector<wxString>{ "b.VTD", "linked.vtd", "M2200.vtd", "m2258.vtd" }));
    // A folder that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(ListTargetFiles(JoinPath(folder, "missing")).empty());
}

// The model gets ".vtd" added and is matched ignoring case. The result keeps the file's own
// spelling, so "m2255" yields ".../M2255.vtd". An unknown or empty model yields an empty string.
TEST_F(TargetFolder, FindsAModelFileIgnoringCase)
{
    Touch("M2255.vtd");
    EXPECT_EQ(FindTargetFile(folder, "M2255"), JoinPath(folder, "M2255.vtd"));
    EXPECT_EQ(FindTargetFile(folder, "m2255"), JoinPath(folder, "M2255.vtd"));
    EXPECT_EQ(FindTargetFile(folder, "M9999"), "");
    EXPECT_EQ(FindTargetFile(folder, ""), "");
}

TEST_F(TargetFolder, OnlyPlainModelNamesAreLookedUp)
{
    // A description outside the target folder, reachable by a path.
    ASSERT_TRUE(wxMkdir(JoinPath(folder, "target")));
    const wxString targets = JoinPath(folder, "target");
    Touch("outside.vtd");
    Touch("target/M2255.vtd");
    Touch("target/a..b.vtd");
    // This file exists, so the empty results below come from rejecting the name, not from a
    // missing file.
    ASSERT_TRUE(wxFileExists(JoinPath(targets, "M2255.vtd")));
    // Rejected are separators of either kind, any "..", including "a..b" whose file exists,
    // absolute paths and the empty name.
    for (const char* model : {"../outside", "..", "../target/M2255", "sub/M2255", "/etc/passwd",
                              "..\\outside", "a..b", ""}) {
        EXPECT_FALSE(IsPlainModelName(model)) << model;
        EXPECT_EQ(FindTargetFile(targets, model), "") << model;
    }
    // A single dot and blanks are allowed.
    for (const char* model : {"M2255", "m2255", "M2255.1", "my model"})
        EXPECT_TRUE(IsPlainModelName(model)) << model;
}

// Values that are missing or not numbers read as 0, as "x9" does. Signs are taken, and letters
// after the digits end a value, so "12abc 34" gives 12 and 34. Values out of range are held to the
// int limits.
TEST(SettingNumbers, ReadOneAfterTheOther)
{
    struct Case {
        const char* text;
        std::vector<int> values;
    } cases[] = {
        {"100 80 800 600", {100, 80, 800, 600}},
        {"100 80", {100, 80, 0, 0}},
        {"", {0, 0, 0, 0}},
        {"-5 +7 x9 12", {-5, 7, 0, 12}},
        {"1  2 3 4", {1, 2, 2, 3}}, // blanks are skipped, yet the rest starts after the first
        {"12abc 34", {12, 34, 0, 0}},
        {"99999999999 -99999999999", {2147483647, -2147483647 - 1, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadSettingNumbers(c.text, 4), c.values) << c.text;
}

TEST(FrameSetting, PositionAndSizeAreJudgedApart)
{
    struct Case {
        int x, y, w, h;
        bool move, resize;
    } cases[] = {
        {100, 80, 800, 600, true, true},
        {0, 40, 800, 600, false, true},   // x must be above 0
        {100, 0, 800, 600, false, true},
        {100, 80, 300, 400, true, false}, // width must exceed 300
        {100, 80, 301, 150, true, false}, // height must exceed 150
        {100, 80, 0, 0, true, false},
        {1229, 80, 800, 600, true, true}, // 1280 - 50 = 1230
        {1230, 80, 800, 600, false, true},
        {100, 974, 800, 600, false, true}, // 1024 - 50 = 974
    };
    for (const Case& c : cases) {
        // The screen is 1280 by 1024. For example, x = 1229 moves, but 1230 does not, since 1230
        // is not below 1280 - 50.
        const FramePlacement p = JudgeFrameSetting(c.x, c.y, c.w, c.h, 1280, 1024);
        EXPECT_EQ(p.move, c.move) << c.x << " " << c.y;
        EXPECT_EQ(p.resize, c.resize) << c.w << " " << c.h;
    }
}

// Width and height are each capped at the screen size, even at INT_MAX. A screen size of -1 keeps
// the stored values.
TEST(FrameSetting, TheSizeIsHeldToTheScreen)
{
    struct Case {
        int w, h, screenW, screenH;
        int width, height;
    } cases[] = {
        {800, 600, 1280, 1024, 800, 600},
        {1280, 1024, 1280, 1024, 1280, 1024},
        {5000, 600, 1280, 1024, 1280, 600},
        {800, 2147483647, 1280, 1024, 800, 1024},
        {2147483647, 2147483647, 1280, 1024, 1280, 1024},
        {5000, 4000, -1, -1, 5000, 4000}, // no screen size known: as stored
    };
    for (const Case& c : cases) {
        const FramePlacement p = JudgeFrameSetting(100, 80, c.w, c.h, c.screenW, c.screenH);
        EXPECT_TRUE(p.resize) << c.w << " " << c.h;
        EXPECT_EQ(p.width, c.width) << c.w << " " << c.h;
        EXPECT_EQ(p.height, c.height) << c.w << " " << c.h;
    }
}

TEST(TargetFolders, BesideTheProgramThenTheInstalledTreeThenThePrefix)
{
    // In order: <program>/target, <program>/share/veskblocks/target, and last an absolute folder
    // ending in share/veskblocks/target.
    const wxArrayString folders = TargetFolderCandidates("/opt/vesk");
    ASSERT_GE(folders.size(), 2u);
    EXPECT_EQ(folders[0], "/opt/vesk/target");
    EXPECT_EQ(folders[1], "/opt/vesk/share/veskblocks/target");
    EXPECT_TRUE(folders.Last().StartsWith("/")) << folders.Last();
    EXPECT_TRUE(folders.Last().EndsWith("/share/veskblocks/target")) << folders.Last();
}

// The first entry that is a directory wins. When none is, the last entry is returned even if it is
// a file or missing. An empty list gives an empty string.
TEST_F(TargetFolder, TheFirstFolderThatExistsIsTaken)
{
    const wxString a = JoinPath(folder, "a"), b = JoinPath(folder, "b"), c = JoinPath(folder, "c");
    ASSERT_TRUE(wxMkdir(b));
    ASSERT_TRUE(wxMkdir(c));
    Touch("file");
    const wxString file = JoinPath(folder, "file");
    struct Case {
        std::vector<wxString> folders;
        wxString taken;
    } cases[] = {
        {{a, b, c}, b},
        {{c, b}, c},
        {{file, a, c}, c}, // a file is no folder
        {{a, file}, file}, // none exists: the last one, for the messages to name
        {{}, ""},
    };
    for (const Case& k : cases) {
        wxArrayString folders;
        for (const wxString& f : k.folders)
            folders.Add(f);
        EXPECT_EQ(FirstExistingFolder(folders), k.taken);
    }
}

// HOME points at a fresh folder, so per-user lookups never reach the real home. The ScopedEnv is a
// member so the setting outlives SetUp.
class UserFolders : public TargetFolder {
protected:
    void SetUp() override
    {
        TargetFolder::SetUp();
        home = JoinPath(folder, "home");
        ASSERT_TRUE(wxMkdir(home));
        env.Set("HOME", home);
    }
    wxString home;
    ScopedEnv env;
};

// XDG_CONFIG_HOME counts only when it is set to an absolute path. An unset, empty or relative
// value falls back to HOME/.config.
TEST_F(UserFolders, SettingsGoUnderTheXdgConfigHome)
{
    const wxString absolute = JoinPath(folder, "cfg"), empty, relative = "cfg";
    struct Case {
        const wxString* configHome; // none: unset
        wxString settings;
    } cases[] = {
        {&absolute, JoinPath(absolute, "VeskBlocks")},
        {nullptr, JoinPath(JoinPath(home, ".config"), "VeskBlocks")},
        {&empty, JoinPath(JoinPath(home, ".config"), "VeskBlocks")},
        {&relative, JoinPath(JoinPath(home, ".config"), "VeskBlocks")}, // only absolute ones count
    };
    for (const Case& c : cases) {
        // Each case sets or unsets the variable through its own ScopedEnv.
        ScopedEnv local;
        if (c.configHome)
            local.Set("XDG_CONFIG_HOME", *c.configHome);
        else
            local.Unset("XDG_CONFIG_HOME");
        EXPECT_EQ(UserSettingsFolder(), c.settings) << (c.configHome ? *c.configHome : "unset");
    }
    EXPECT_FALSE(wxDirExists(JoinPath(home, ".config"))) << "finding the folder makes nothing";
}

// The documents entry is read from user-dirs.dirs under XDG_CONFIG_HOME, with $HOME expanded. It
// is used only if that folder exists, otherwise home is used.
TEST_F(UserFolders, FileDialogsStartInTheDocumentsFolderElseAtHome)
{
    const wxString config = JoinPath(folder, "cfg");
    ASSERT_TRUE(wxMkdir(config));
    env.Set("XDG_CONFIG_HOME", config);
    EXPECT_EQ(DefaultDocumentFolder(), home) << "no user folders configured";

    WriteBytes(JoinPath(config, "user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(DefaultDocumentFolder(), home) << "the configured folder does not exist";
    ASSERT_TRUE(wxMkdir(JoinPath(home, "Dokumente")));
    EXPECT_EQ(DefaultDocumentFolder(), JoinPath(home, "Dokumente"));
}

// Records what is logged instead of showing it.
class LogRecorder : public wxLog {
public:
    // Becomes the active log target and keeps the one before it, which the destructor puts back.
    // The recorder therefore has to live no longer than the scope that reads it.
    LogRecorder() : previous(wxLog::SetActiveTarget(this)) {}
    ~LogRecorder() override { wxLog::SetActiveTarget(previous); }
    wxArrayString messages;

protected:
    // Every message is recorded, whatever its level.
    void DoLogTextAtLevel(wxLogLevel, const wxString& text) override { messages.Add(text); }

private:
    wxLog* previous;
};

// Missing parents are made, and a folder that already exists counts as success. A plain file in
// the path makes it fail without logging anything.
TEST_F(UserFolders, MakeFolderMakesParentsAndFailsQuietly)
{
    const wxString nested = JoinPath(JoinPath(JoinPath(home, ".config"), "VeskBlocks"), "x");
    EXPECT_TRUE(MakeFolder(nested));
    EXPECT_TRUE(wxDirExists(nested));
    EXPECT_TRUE(MakeFolder(nested)) << "an existing folder is fine";

    Touch("plain-file");
    LogRecorder log;
    EXPECT_FALSE(MakeFolder(JoinPath(JoinPath(folder, "plain-file"), "VeskBlocks")));
    // gtest evaluates the streamed message only when the check fails, so messages[0] is read only
    // when at least one message exists.
    EXPECT_TRUE(log.messages.empty()) << log.messages[0];
}

} // namespace
