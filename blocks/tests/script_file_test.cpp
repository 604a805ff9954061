// Script files: round trip, tolerant reading, and safe writing.
#include "CodeGen.h"
#include "DesignText.h"
#include "FileSafety.h"
#include "OddFiles.h"
#include "Script.h"
#include "Utf8Cases.h"
#include "SmallFileSystem.h"
#include "codegen_fixture.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class ScriptFileTest : public ::testing::Test {
protected:
    ScriptFileTest() : target(SourcePath("blocks/tests/golden/Fixture.vtd")) {}
    void TearDown() override
    {
        varnames.clear();
        varflags.clear();
    }

    // The names in the temporary folder.
    wxArrayString Listing() const
    {
        wxArrayString names;
        wxDir::GetAllFiles(dir.path, &names, wxString(), wxDIR_FILES | wxDIR_HIDDEN);
        names.Sort();
        return names;
    }

    LoadedTarget target;
    Sheet sheet;
    TempDir dir;
};

TEST_F(ScriptFileTest, WriteThenReadGivesTheDesignAndDescriptionBack)
{
    ASSERT_TRUE(target.loaded);
    Block* press = sheet.Add(nullptr, target.Tool("event", "press"), { "3" });
    Block* ifBlock = sheet.Add(press, target.Tool("flow", "if"), { "x", "0", "some text" });
    sheet.Add(ifBlock, target.Tool("action", "say"), { "" });
    const wxString design = SerializeAll(sheet.root, false, wxArrayString(), false);
    const wxString path = dir.File("round.vsk");

    ASSERT_TRUE(WriteScript(path, "Fixture", sheet.root, target.tools, design,
                            "Line one\n\n  Line three  \n"));
    wxString description = "stale";
    const wxString text = ReadScript(path, &description);
    // The empty last value of the say block loses its TAB: lines are
    // trimmed on reading, and the missing value reads as empty.
    wxString trimmed = design;
    ASSERT_EQ(trimmed.Replace("\t\n", "\n"), 1u);
    EXPECT_EQ(text, "[Fixture]\n" + trimmed);
    EXPECT_EQ(description, "Line one\n\nLine three");

    // The design text rebuilds the same tree.
    Block root;
    wxArrayString tracks;
    bool playlist = false;
    wxString model;
    UnSerializeAll(text, root, target.tools, true, tracks, playlist, &model);
    EXPECT_EQ(model, "Fixture");
    EXPECT_EQ(SerializeAll(root, false, tracks, playlist), design);
    root.DeleteChain();

    // Writing again replaces the file and leaves nothing else behind.
    ASSERT_TRUE(WriteScript(path, "Fixture", sheet.root, target.tools, wxString(), wxString()));
    EXPECT_EQ(ReadScript(path), "[Fixture]\n");
    ASSERT_EQ(Listing().size(), 1u);
}

// The blocks that reading a script's design leaves out are counted each
// once: too deep with those inside them, or lacking their tool apart from
// those inside them; kept and left-out blocks add up to every block line of
// the file.
TEST_F(ScriptFileTest, TheBlocksLeftOutOfADesignAreCountedOnce)
{
    ASSERT_TRUE(target.loaded);
    const auto line = [this](const char* category, const char* key, int children) {
        return wxString::Format("%d\t8 26\t%d\n", target.Tool(category, key)->id, children);
    };
    const wxString missing = "99\t8 26\t%d\n";
    const auto missingLine = [&missing](int children) { return wxString::Format(missing, children); };
    // `levels` if blocks, each the only child of the one before, the last
    // holding `last` (a block line announced as its one child) when given.
    const auto chain = [&line](int levels, const wxString& last = wxString()) {
        wxString text;
        for (int i = 1; i <= levels; ++i)
            text += line("flow", "if", i < levels || !last.empty() ? 1 : 0);
        return text + last;
    };
    const wxString press = line("event", "press", 0);
    const struct {
        const char* name;
        wxString design;
        size_t kept, tooDeep, missingTool, inside;
    } cases[] = {
        {"nothing left out",
         line("event", "press", 2) + line("flow", "if", 1) + line("action", "say", 0) +
             line("action", "beep", 0) + "-1\t1\n-2\t/m/a.mp3\n",
         4, 0, 0, 0},
        {"a missing tool with one child", press + missingLine(1) + line("action", "say", 0) + press,
         2, 0, 1, 1},
        {"a missing tool holding a nested group",
         line("event", "press", 1) + missingLine(2) + line("flow", "if", 2) +
             line("action", "say", 0) + line("action", "beep", 0) + line("action", "say", 0) + press,
         2, 0, 1, 4},
        {"a missing tool inside a missing tool",
         missingLine(1) + missingLine(1) + line("action", "say", 0), 0, 0, 1, 2},
        {"a missing tool at depth 101 with a child",
         chain(DESIGN_MAX_NESTING, missingLine(1) + line("action", "say", 0)) + press,
         DESIGN_MAX_NESTING + 1, 2, 0, 0},
        {"a chain past the limit inside a missing tool",
         missingLine(1) + chain(DESIGN_MAX_NESTING + 5) + press, 1, 0, 1, DESIGN_MAX_NESTING + 5},
        {"a chain of 500 levels", chain(500) + press, DESIGN_MAX_NESTING + 1, 500 - DESIGN_MAX_NESTING,
         0, 0},
        // A line without a TAB takes a child's place but is no block; a
        // line with one TAB is a damaged block.
        {"damaged lines among the children",
         line("flow", "if", 3) + "junk\n" + "5\t2\n" + line("action", "say", 0), 2, 0, 1, 0},
    };
    const wxString path = dir.File("partly.vsk");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteScript(path, "Fixture", sheet.root, target.tools, c.design, wxString()));
        const wxString design = ReadScript(path);
        ASSERT_FALSE(design.empty());

        Block root;
        wxArrayString tracks;
        bool playlist = false;
        DesignLeftOut leftOut;
        // Each reading counts afresh.
        leftOut.tooDeep = leftOut.missingTool = leftOut.insideMissingTool = 7;
        UnSerializeAll(design, root, target.tools, true, tracks, playlist, nullptr, &leftOut);
        const std::function<size_t(const Block*)> count = [&count](const Block* first) {
            size_t n = 0;
            for (const Block* b = first; b; b = b->m_next)
                n += 1 + (b->m_children ? count(b->m_children->m_next) : 0);
            return n;
        };
        EXPECT_EQ(count(root.m_next), c.kept);
        EXPECT_EQ(leftOut.tooDeep, c.tooDeep);
        EXPECT_EQ(leftOut.missingTool, c.missingTool);
        EXPECT_EQ(leftOut.insideMissingTool, c.inside);
        root.DeleteChain();
    }
}

// The text as UTF-16 LE with its byte-order mark.
std::string Utf16Le(const wchar_t* text)
{
    std::string bytes = "\xFF\xFE";
    for (const wchar_t* c = text; *c; ++c) {
        bytes += char(*c & 0xFF);
        bytes += char((*c >> 8) & 0xFF);
    }
    return bytes;
}

struct ReadCase {
    const char* name;
    const char* file;      // written as "<file>.vsk" ...
    std::string bytes;     // ... with these bytes
    const char* design;    // expected design text (UTF-8)
    const char* description;
};

TEST_F(ScriptFileTest, ReadingIsTolerant)
{
    const ReadCase cases[] = {
        { "LF-only lines", "lf",
          "// lf.vsk\n//\n// Desc\n\nevent boot() {\n}\n//-Begin [M]\n//- 1\t2 3\t0\n//-End\n",
          "[M]\n1\t2 3\t0\n", "Desc" },
        { "byte-order mark", "bom",
          "\xEF\xBB\xBF// bom.vsk\r\n//\r\n// D\xC3\xA9j\xC3\xA0\r\n\r\n//-Begin [M]\r\n//- 1\t0 0\t0\r\n//-End\r\n",
          "[M]\n1\t0 0\t0\n", "D\xC3\xA9j\xC3\xA0" },
        { "UTF-16 with byte-order mark", "wide",
          Utf16Le(L"// wide.vsk\n//\n// \u00E9\n\n//-Begin\n//- 1\t0 0\t0\n"),
          "1\t0 0\t0\n", "\xC3\xA9" },
        { "Latin-1 bytes", "latin",
          "// latin.vsk\r\n//\r\n// Caf\xE9\r\n\r\n//-Begin [M]\r\n//- 1\t0 0\t0\t\"na\xEFve\"\r\n//-End\r\n",
          "[M]\n1\t0 0\t0\t\"na\xC3\xAFve\"\n", "Caf\xC3\xA9" },
        { "damaged design block", "damaged",
          "// damaged.vsk\r\n//\r\n// Kept\r\n\r\n//-Begin [M]\r\n//- 1\t0 0\t0\r\n// oops\r\n//-End\r\n",
          "", "Kept" },
        { "TABs turned into blanks", "blanks",
          "// blanks.vsk\r\n\r\n//-Begin [M]\r\n"
          "//- 16384  10 20  2  \"a  b\"  5   'c  d'\r\n"
          "//- 16385  0 0  0  \"e\\\"  f\"  x y\r\n"
          "//-End\r\n",
          "[M]\n16384\t10 20\t2\t\"a  b\"\t5\t'c  d'\n16385\t0 0\t0\t\"e\\\"  f\"\tx y\n", "" },
        { "header not naming the file", "moved",
          "// original.vsk\r\n//\r\n// Lost\r\n\r\n//-Begin [M]\r\n//- 1\t0 0\t0\r\n//-End\r\n",
          "[M]\n1\t0 0\t0\n", "" },
        { "no model", "nomodel", "//-Begin\r\n//- 1\t0 0\t0\r\n//-End\r\n", "1\t0 0\t0\n", "" },
        { "text after the end", "after",
          "//-Begin [M]\r\n//- 1\t0 0\t0\r\n//-End\r\n//- 2\t0 0\t0\r\n//-Begin [N]\r\n", "[M]\n1\t0 0\t0\n", "" },
        { "empty last value", "trailing", "//-Begin [M]\r\n//- 1\t0 0\t0\t5\t\r\n//-End\r\n",
          "[M]\n1\t0 0\t0\t5\n", "" },
        { "block ended by a code line", "cut",
          "//-Begin [M]\r\n//- 1\t0 0\t0\r\nx = 1\r\n//- 2\t0 0\t0\r\n//-End\r\n", "[M]\n1\t0 0\t0\n", "" },
        { "no design block", "none", "// none.vsk\r\n//\r\n// Only text\r\n", "", "Only text" },
        { "empty first description line", "first",
          "// first.vsk\r\n//\r\n//\r\n// Second\r\n\r\n", "", "Second" },
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = dir.File(wxString(c.file) + ".vsk");
        WriteBytes(path, c.bytes);
        wxString description = "stale";
        EXPECT_EQ(ReadScript(path, &description), wxString::FromUTF8(c.design));
        EXPECT_EQ(description, wxString::FromUTF8(c.description));
        EXPECT_EQ(ReadScript(path), wxString::FromUTF8(c.design));
    }
}

TEST_F(ScriptFileTest, MissingFileReadsAsNothing)
{
    wxString description = "stale";
    EXPECT_EQ(ReadScript(dir.File("missing.vsk"), &description), "");
    EXPECT_EQ(description, "");
    EXPECT_EQ(ReadScript(dir.path, &description), "");
}

TEST_F(ScriptFileTest, ScriptBehindALinkIsReplacedWhereItLies)
{
    ASSERT_TRUE(target.loaded);
    const wxString real = dir.File("real.vsk");
    const wxString link = dir.File("link.vsk");
    WriteBytes(real, "old\r\n");
    ASSERT_EQ(symlink("real.vsk", link.utf8_string().c_str()), 0);
    ASSERT_TRUE(WriteScript(link, "Fixture", sheet.root, target.tools, wxString(), wxString()));
    EXPECT_TRUE(wxFileName(link).Exists(wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW));
    EXPECT_EQ(ReadBytes(real).substr(0, 13), "// link.vsk\r\n");
    EXPECT_EQ(Listing().size(), 2u);

    // A link to a link: both links stay, the file at the end is replaced.
    const wxString outer = dir.File("outer.vsk");
    ASSERT_EQ(symlink(link.utf8_string().c_str(), outer.utf8_string().c_str()), 0);
    ASSERT_TRUE(WriteScript(outer, "Fixture", sheet.root, target.tools, wxString(), wxString()));
    EXPECT_TRUE(wxFileName(link).Exists(wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW));
    EXPECT_TRUE(wxFileName(outer).Exists(wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW));
    EXPECT_EQ(ReadBytes(real).substr(0, 14), "// outer.vsk\r\n");
    EXPECT_EQ(Listing().size(), 3u);
}

std::vector<std::string> writeSteps;

void NoteWriteStep(filesafety::WriteStep step, filesafety::Handle folder, const std::string& name)
{
    struct stat st {};
    fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW);
    char rights[8];
    std::snprintf(rights, sizeof rights, "%04o", unsigned(st.st_mode & 07777));
    const char* what = step == filesafety::WriteStep::TemporaryCreated ? "temporary "
        : step == filesafety::WriteStep::Renamed                       ? "renamed "
                                                                       : "folder flushed ";
    writeSteps.push_back(what + std::string(rights));
}

// While a script is saved, and in what a crash would leave, only its owner
// may read the new text; the saved script then has the old one's rights,
// and it is saved once its folder is on the disk.
TEST_F(ScriptFileTest, ASavedScriptIsReadableByItsOwnerOnlyWhileWritten)
{
    ASSERT_TRUE(target.loaded);
    sheet.Add(nullptr, target.Tool("event", "idle"));
    const mode_t umaskBefore = umask(022);
    const struct {
        unsigned before; // 0: a new script
        const char* after;
    } cases[] = { { 0600, "0600" }, { 0640, "0640" }, { 0644, "0644" }, { 0, "0644" } };
    filesafety::SetWriteWatcher(NoteWriteStep);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        const wxString path = dir.File("private.vsk");
        wxRemoveFile(path);
        if (c.before) {
            WriteBytes(path, "old content\r\n");
            ASSERT_EQ(chmod(path.utf8_string().c_str(), c.before), 0);
        }
        writeSteps.clear();
        ASSERT_TRUE(WriteScript(path, "Fixture", sheet.root, target.tools, wxString(), wxString()));
        EXPECT_EQ(writeSteps, (std::vector<std::string>{ "temporary 0600", std::string("renamed ") + c.after,
                                                         std::string("folder flushed ") + c.after }));
        EXPECT_EQ(Listing().size(), 1u);
    }
    filesafety::SetWriteWatcher(nullptr);
    umask(umaskBefore);
}

// Names up to the longest a file system takes are saved, though their
// temporary names would be longer.
TEST_F(ScriptFileTest, AScriptOfTheLongestNameIsSaved)
{
    ASSERT_TRUE(target.loaded);
    sheet.Add(nullptr, target.Tool("event", "idle"));
    for (size_t length : { 253u, 254u, 255u }) {
        const wxString name = wxString('s', length - 4) + ".vsk";
        const wxString path = dir.File(name);
        int error = -1;
        EXPECT_TRUE(WriteScript(path, "Fixture", sheet.root, target.tools, "1\t2 3\t0\n", wxString(), &error))
            << length;
        EXPECT_EQ(error, 0);
        EXPECT_EQ(ReadBytes(path).substr(0, length + 5), "// " + name.ToStdString() + "\r\n");
        EXPECT_EQ(Listing().size(), 1u);
        wxRemoveFile(path);
    }
}

// A script name that holds a FIFO, a link to one or to a device, a folder
// or a socket: reading says the file is not there (a folder says so),
// saving fails, and both return at once and leave it as it is.
TEST_F(ScriptFileTest, ANameThatHoldsNoRegularFileIsNeitherWaitedOnNorReplaced)
{
    ASSERT_TRUE(target.loaded);
    sheet.Add(nullptr, target.Tool("event", "idle"));
    const std::string path = dir.File("odd.vsk").utf8_string();
    ForEachOddFile(path, [&](const OddCase& c) {
        const wxArrayString names = Listing();
        const bool folder = c.kind == OddKind::Folder;
        int error = 0;
        EXPECT_EQ(ReadScript(wxString::FromUTF8(path), nullptr, &error), "");
        EXPECT_EQ(error, folder ? EISDIR : ENOENT);
        EXPECT_FALSE(WriteScript(wxString::FromUTF8(path), "Fixture", sheet.root, target.tools, wxString(),
                                 wxString(), &error));
        EXPECT_EQ(error, folder ? EISDIR : EEXIST);
        EXPECT_EQ(Listing(), names);
    });
}

TEST_F(ScriptFileTest, FailedWritesReportFalseAndKeepTheOldFile)
{
    ASSERT_TRUE(target.loaded);
    sheet.Add(nullptr, target.Tool("event", "idle"));
    // Each failure names the system's reason.
    const struct {
        wxString path;
        int error;
    } cases[] = {
        {dir.File("no/such/folder/x.vsk"), ENOENT},
        {dir.path, EISDIR},
    };
    for (const auto& c : cases) {
        int error = 0;
        EXPECT_FALSE(WriteScript(c.path, "Fixture", sheet.root, target.tools, wxString(), wxString(),
                                 &error)) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
    }

    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    const wxString path = dir.File("kept.vsk");
    WriteBytes(path, "old content\r\n");
    ASSERT_EQ(chmod(dir.path.utf8_string().c_str(), 0500), 0);
    EXPECT_FALSE(WriteScript(path, "Fixture", sheet.root, target.tools, wxString(), wxString()));
    chmod(dir.path.utf8_string().c_str(), 0700);
    EXPECT_EQ(ReadBytes(path), "old content\r\n");
    EXPECT_EQ(Listing().size(), 1u);

    // An existing file that cannot be opened is not replaced either.
    ASSERT_EQ(chmod(path.utf8_string().c_str(), 0), 0);
    EXPECT_FALSE(WriteScript(path, "Fixture", sheet.root, target.tools, wxString(), wxString()));
    // Nor is a read-only one.
    ASSERT_EQ(chmod(path.utf8_string().c_str(), 0400), 0);
    EXPECT_FALSE(WriteScript(path, "Fixture", sheet.root, target.tools, wxString(), wxString()));
    chmod(path.utf8_string().c_str(), 0600);
    EXPECT_EQ(ReadBytes(path), "old content\r\n");
}

TEST_F(ScriptFileTest, LeftoverTemporaryNamesDoNotBlockTheWrite)
{
    ASSERT_TRUE(target.loaded);
    sheet.Add(nullptr, target.Tool("event", "idle"));
    const wxString path = dir.File("crowded.vsk");
    WriteBytes(path, "old content\r\n");
    // A hundred leftovers, then a planted link to another file that does
    // not exist yet: none is written through or blocks the write.
    for (int i = 0; i < 100; ++i)
        WriteBytes(path + wxString::Format(".~%d", i), "taken");
    const wxString victim = dir.File("victim");
    ASSERT_EQ(symlink(victim.utf8_string().c_str(), (path + ".~100").utf8_string().c_str()), 0);

    int error = -1;
    ASSERT_TRUE(WriteScript(path, "Fixture", sheet.root, target.tools, wxString(), wxString(), &error));
    EXPECT_EQ(error, 0);
    EXPECT_EQ(ReadBytes(path).substr(0, 16), "// crowded.vsk\r\n");
    EXPECT_EQ(ReadBytes(path + ".~0"), "taken");
    EXPECT_EQ(ReadBytes(path + ".~99"), "taken");
    EXPECT_FALSE(wxFileExists(victim));
    EXPECT_TRUE(wxFileName(path + ".~100").Exists(wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW));
    // The script, 100 leftovers and the link: nothing of the write stays
    // behind.
    EXPECT_EQ(Listing().size(), 102u);
}

TEST_F(ScriptFileTest, AFullOrReadOnlyDiskKeepsTheOldFileAndSaysWhy)
{
    ASSERT_TRUE(target.loaded);
    // A design big enough not to fit into the room left.
    Block* press = sheet.Add(nullptr, target.Tool("event", "press"), { "3" });
    for (int i = 0; i < 200; ++i)
        sheet.Add(press, target.Tool("action", "say"), { "a text long enough to take some room" });
    const wxString design = SerializeAll(sheet.root, false, wxArrayString(), false);

    const wxString card = dir.File("card");
    ASSERT_TRUE(wxMkdir(card));
    SmallFileSystem disk(card.utf8_string(), 64 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    const wxString path = card + "/kept.vsk";
    WriteBytes(path, "old content\r\n");
    ASSERT_TRUE(disk.Fill());

    int error = 0;
    EXPECT_FALSE(WriteScript(path, "Fixture", sheet.root, target.tools, design, wxString(), &error));
    EXPECT_EQ(error, ENOSPC);
    EXPECT_EQ(ReadBytes(path), "old content\r\n");
    wxArrayString names;
    wxDir::GetAllFiles(card, &names, wxString(), wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(names.size(), 2u) << "the script and the filler only";

    wxRemoveFile(card + "/filler");
    ASSERT_TRUE(disk.MakeReadOnly());
    error = 0;
    EXPECT_FALSE(WriteScript(path, "Fixture", sheet.root, target.tools, design, wxString(), &error));
    EXPECT_EQ(error, EROFS);
    EXPECT_EQ(ReadBytes(path), "old content\r\n");
}

TEST_F(ScriptFileTest, AnUnreadableFileIsToldFromOneWithoutDesign)
{
    const wxString plain = dir.File("plain.vsk");
    WriteBytes(plain, "// not a design\r\n");
    // A pipe is never opened: reading it would wait for a writer.
    const wxString pipe = dir.File("pipe.vsk");
    ASSERT_EQ(mkfifo(pipe.utf8_string().c_str(), 0600), 0);
    // A script in a folder that may not be entered.
    const wxString locked = dir.File("locked");
    ASSERT_TRUE(wxMkdir(locked));
    WriteBytes(locked + "/in.vsk", "// in.vsk\r\n");
    ASSERT_EQ(chmod(locked.utf8_string().c_str(), 0), 0);
    const bool superuser = geteuid() == 0; // permissions do not bind the superuser
    const struct {
        wxString path;
        int error;
        bool permission;
    } cases[] = {
        {dir.File("missing.vsk"), ENOENT, false},
        {dir.path, EISDIR, false},
        {plain, 0, false},
        {pipe, ENOENT, false},
        {plain + "/x.vsk", ENOTDIR, false},
        {dir.File(wxString('x', 300) + ".vsk"), ENAMETOOLONG, false},
        {locked + "/in.vsk", EACCES, true},
    };
    for (const auto& c : cases) {
        if (c.permission && superuser)
            continue;
        int error = -1;
        EXPECT_EQ(ReadScript(c.path, nullptr, &error), "") << c.path;
        EXPECT_EQ(error, c.error) << c.path;
    }
    chmod(locked.utf8_string().c_str(), 0700);
}

TEST_F(ScriptFileTest, OnlyWellFormedUtf8ReadsAsUtf8)
{
    for (const Utf8Case& c : utf8_cases) {
        const wxString path = dir.File("r.vsk");
        WriteBytes(path, "// r.vsk\r\n//\r\n// x" + c.bytes + "y\r\n\r\n//-Begin [M2255]\r\n//-End\r\n");
        wxString description;
        EXPECT_EQ(ReadScript(path, &description), "[M2255]\n") << c.name;
        EXPECT_EQ(description, ExpectedText(c, "x", "y")) << c.name;
        // Saving what was read keeps the text.
        ASSERT_TRUE(WriteScript(path, "M2255", sheet.root, target.tools, wxString(), description)) << c.name;
        EXPECT_EQ(ReadScript(path, &description), "[M2255]\n");
        EXPECT_EQ(description, ExpectedText(c, "x", "y")) << c.name;
    }
}

TEST_F(ScriptFileTest, TextUtf8CannotHoldFailsTheWriteAndKeepsTheOldFile)
{
    ASSERT_TRUE(target.loaded);
    sheet.Add(nullptr, target.Tool("event", "idle"));
    const wxString path = dir.File("kept.vsk");
    WriteBytes(path, "old content\r\n");
    EXPECT_FALSE(WriteScript(path, "Fixture", sheet.root, target.tools, wxString(), UnencodableText()));
    EXPECT_FALSE(WriteScript(path, "Fixture", sheet.root, target.tools, UnencodableText(), wxString()));
    EXPECT_EQ(ReadBytes(path), "old content\r\n");
    EXPECT_EQ(Listing().size(), 1u);
}

// A script of many pieces (several hundred KB, texts of two- and
// three-byte characters): every line arrives once and in order, and a
// character UTF-8 cannot hold near its end still keeps the old file.
TEST_F(ScriptFileTest, AScriptOfManyPiecesArrivesWholeOrNotAtAll)
{
    ASSERT_TRUE(target.loaded);
    Block* press = sheet.Add(nullptr, target.Tool("event", "press"), { "3" });
    const int says = 4000;
    for (int i = 0; i < says; ++i)
        sheet.Add(press, target.Tool("action", "say"),
                  { i % 2 ? "caf\xC3\xA9 \xE2\x82\xAC and a text long enough to fill the pieces" : "plain text" });
    const wxString design = SerializeAll(sheet.root, false, wxArrayString(), false);
    const wxString path = dir.File("large.vsk");

    ASSERT_TRUE(WriteScript(path, "Fixture", sheet.root, target.tools, design, wxString()));
    const std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 300000u);
    // The design block closes the file, line by line as the design text
    // holds it.
    std::string block = "\r\n// NOTE: The lines below are required for Vesk Blocks Designer.\r\n"
                        "// If you edit or remove this comment, you will longer be able\r\n"
                        "// to edit this program with Vesk Blocks Designer.\r\n//\r\n//-Begin [Fixture]\r\n";
    wxString rest = design;
    while (!rest.empty()) {
        block += "//- " + rest.BeforeFirst('\n').utf8_string() + "\r\n";
        rest = rest.AfterFirst('\n');
    }
    block += "//-End\r\n";
    ASSERT_GT(bytes.size(), block.size());
    EXPECT_EQ(bytes.substr(bytes.size() - block.size()), block);
    // Each text once in the code and once in the design block.
    size_t count = 0;
    for (size_t at = bytes.find("caf\xC3\xA9 \xE2\x82\xAC"); at != std::string::npos;
         at = bytes.find("caf\xC3\xA9 \xE2\x82\xAC", at + 1))
        ++count;
    EXPECT_EQ(count, size_t(says));
    EXPECT_EQ(ReadScript(path), "[Fixture]\n" + design);

    const std::string old = bytes;
    int error = 0;
    EXPECT_FALSE(WriteScript(path, "Fixture", sheet.root, target.tools, design + "1 2 3\t" + UnencodableText(),
                             wxString(), &error));
    EXPECT_EQ(error, EILSEQ);
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(Listing().size(), 1u);
}

TEST(ScriptText, EncodingIsDetected)
{
    struct Case {
        std::string bytes;
        const wchar_t* text;
    } cases[] = {
        { "plain", L"plain" },
        { "\xC3\xA9t\xC3\xA9", L"\u00E9t\u00E9" },
        { "\xE9t\xE9", L"\u00E9t\u00E9" },
        { "\xEF\xBB\xBFx", L"x" },
        { std::string("\xFE\xFF\0x", 4), L"x" },
        { std::string("\xFF\xFEx\0", 4), L"x" },
        { std::string("\xFF\xFE\0\0x\0\0\0", 8), L"x" },
        { "", L"" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeScriptText(c.bytes.data(), c.bytes.size()), wxString(c.text));
}

} // namespace
