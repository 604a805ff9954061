// Build & Export rules without windows: the compiler's diagnostics and the
// warnings they leave on blocks, the memory-card folder with its playlist,
// program names and the private folder of the compiled file.
#include "CardExport.h"
#include "DocumentRules.h"
#include "ExportDiagnostics.h"
#include "FileSafety.h"
#include "OddFiles.h"
#include "OutsidePrograms.h"
#include "SmallFileSystem.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------
// Diagnostic lines

TEST(DiagnosticLines, ParsedOrRejected)
{
    // Each row gives a compiler output line, whether ParseDiagnostic must accept it, and the line
    // and number it must then report; rejected rows carry 0, 0, which are never checked.
    struct Case {
        const char* line;
        bool matches;
        long lineNumber, number;
    } cases[] = {
        {"/home/u/my script.vsk(12) : error 29: bad value", true, 12, 29},
        {"a.vsk(7):warning 5:text", true, 7, 5},
        {"a.vsk(3) : fatal error 100 : something", true, 3, 100},
        {"a.vsk(3)  :  error   17  :", true, 3, 17},
        {"a.vsk(0042) : error 0213: leading zeros", true, 42, 213},
        // The match may start anywhere: a '(' earlier in the line is skipped.
        {"(copy) a.vsk(4) : error 1: x", true, 4, 1},
        {"veskcc: a.vsk(8) : warning 300: unused field", true, 8, 300},
        // A line number too big for a number marks no block.
        {"a.vsk(99999999999999999999) : error 29: x", true, -1, 29},
        {"a.vsk(12) error 29: no colon before the kind", false, 0, 0},
        {"a.vsk(x) : error 29: no line number", false, 0, 0},
        {"a.vsk(12) : note 29: unknown kind", false, 0, 0},
        {"a.vsk(12) : error : no number", false, 0, 0},
        {"a.vsk(12) : error 29 no colon after the number", false, 0, 0},
        {"a.vsk 12 : error 29: no parentheses", false, 0, 0},
        {"veskcc: cannot open file", false, 0, 0},
        {"", false, 0, 0},
    };
    // The return value is checked for every row, but the fields only for accepted rows, because
    // nothing is promised about `d` after a rejection.
    for (const Case& c : cases) {
        Diagnostic d;
        // Streaming the input line after each EXPECT names the failing row in the test output.
        EXPECT_EQ(ParseDiagnostic(c.line, &d), c.matches) << c.line;
        if (c.matches) {
            EXPECT_EQ(d.line, c.lineNumber) << c.line;
            EXPECT_EQ(d.number, c.number) << c.line;
        }
    }
}

// Numbers 17, 29, 35 and 213 map to fixed texts. Any other number gives "Compiler error N" plus
// everything after the last ':'. For example, "a.vsk(3) : error 100: unknown name: foo" ends in ":
// foo" and yields "Compiler error 100: foo".
TEST(DiagnosticLines, WarningTextByErrorNumber)
{
    struct Case {
        long number;
        const char* line;
        const char* text;
    } cases[] = {
        {17, "a.vsk(1) : error 17: x", "A store field (or \"variable\" has no name, or the name is invalid)"},
        {29, "a.vsk(1) : error 29: x", "A parameter has invalid content"},
        {35, "a.vsk(1) : error 35: x", "This block cannot mix text parameters and numeric parameters"},
        {213, "a.vsk(1) : error 213: x",
         "A parameter does not have the correct type (string, number or true/false symbol)"},
        // Only the text after the last ':' follows, with its leading blank.
        {100, "a.vsk(3) : error 100: unknown name: foo", "Compiler error 100: foo"},
        {5, "a.vsk(3) : warning 5 :", "Compiler error 5:"},
        {0, "a.vsk(3) : error 0: zero", "Compiler error 0: zero"},
    };
    // The number picks the fixed text; the line is only used when the number has none.
    for (const Case& c : cases)
        EXPECT_EQ(DiagnosticWarningText(c.number, c.line), c.text) << c.number;
}

// A warning can be overwritten by a compiler text only when it is empty or begins exactly with
// "Compiler error". A different case or a leading blank keeps the old warning.
TEST(DiagnosticLines, WhichWarningsACompilerTextReplaces)
{
    // The empty warning counts too, so a block without a warning always takes a compiler text.
    EXPECT_TRUE(TakesCompilerWarning(""));
    EXPECT_TRUE(TakesCompilerWarning("Compiler error 100: foo"));
    EXPECT_TRUE(TakesCompilerWarning("Compiler error"));
    EXPECT_FALSE(TakesCompilerWarning("compiler error 100: case counts"));
    EXPECT_FALSE(TakesCompilerWarning(" Compiler error 100"));
    EXPECT_FALSE(TakesCompilerWarning("A parameter has invalid content"));
    EXPECT_FALSE(TakesCompilerWarning("The value is out of range"));
}

// ---------------------------------------------------------------------
// Diagnostics to warnings over a block tree

// A worksheet of blocks without tools, each with a generated line range:
//   A 1-10 { A1 3-4, A2 5-8 { A2a 6-6 } }, B 12-20, C (never generated)
class DiagnosticTree : public ::testing::Test {
protected:
    // Builds the tree drawn above. C keeps the range 0..0, so no line can ever resolve to it.
    void SetUp() override
    {
        // Add puts a block with a parent under that parent and every other block on root's chain,
        // so parents must be created before their children.
        A = Add(nullptr, 1, 10);
        A1 = Add(A, 3, 4);
        A2 = Add(A, 5, 8);
        A2a = Add(A2, 6, 6);
        B = Add(nullptr, 12, 20);
        C = Add(nullptr, 0, 0);
    }
    // Add allocates each block with new and hands it to root's chain or to a parent; TearDown
    // releases them all through DeleteChain on root.
    void TearDown() override { root.DeleteChain(); }

    // Sets the generated line range (first and last line, both inclusive) and links the new block
    // into the tree.
    Block* Add(Block* parent, int first, int last)
    {
        auto* b = new Block;
        b->m_firstline = first;
        b->m_lastline = last;
        if (parent)
            parent->AppendChild(b);
        else
            root.AppendToChain(b);
        return b;
    }

    // Runs ApplyDiagnostics on the given lines. FindBlockOfLine over this tree serves as the
    // lookup from line to block, and the function's count of diagnostics is returned.
    int Apply(const std::vector<const char*>& lines)
    {
        wxArrayString errors;
        for (const char* l : lines)
            errors.Add(l);
        // The parsed line is a long; it is narrowed to int for FindBlockOfLine.
        return ApplyDiagnostics(errors, [this](long line) { return FindBlockOfLine(&root, int(line)); });
    }

    // root only heads the top-level chain; it is not one of the blocks under test.
    Block root;
    Block *A = nullptr, *A1 = nullptr, *A2 = nullptr, *A2a = nullptr, *B = nullptr, *C = nullptr;
};

TEST_F(DiagnosticTree, InnermostBlockHoldingTheLine)
{
    const std::pair<long, Block*> cases[] = {
        {1, A}, {3, A1}, {4, A1}, {5, A2}, {6, A2a}, {7, A2}, {9, A}, {10, A}, {12, B}, {20, B},
    };
    // Structured binding over the (line, expected block) pairs.
    for (const auto& [line, block] : cases)
        EXPECT_EQ(FindBlockOfLine(&root, int(line)), block) << line;
    // Outside every range, and the lines no block can hold (C was never
    // generated and keeps 0..0).
    for (long line : {11L, 21L, 0L, -1L})
        EXPECT_EQ(FindBlockOfLine(&root, int(line)), nullptr) << line;
}

// Four of the six lines are diagnostics. The line-11 one and the one whose line number overflows
// are counted but mark nothing, because the overflow leaves line -1, which no range holds.
TEST_F(DiagnosticTree, EveryDiagnosticCountsOnlyTheFoundBlocksAreMarked)
{
    const int count = Apply({
        "veskcc 1.0 stand-in",                        // not a diagnostic
        "s.vsk(6) : error 29: bad",                   // A2a
        "s.vsk(11) : error 17: between the blocks",   // counted, marks none
        "s.vsk(99999999999999999999) : error 35: x",  // counted, marks none
        "s.vsk(14) : warning 300: unused field n_x",  // B: a warning marks too
        "1 error(s), 1 warning(s)",                   // not a diagnostic
    });
    // The count includes diagnostics that found no block, so it can exceed the number of blocks
    // marked.
    EXPECT_EQ(count, 4);
    EXPECT_EQ(A2a->m_warning, "A parameter has invalid content");
    EXPECT_EQ(B->m_warning, "Compiler error 300: unused field n_x");
    // C lies outside every range, and A, A1 and A2 are outer blocks of the hits, so none of them
    // is marked.
    for (Block* b : {A, A1, A2, C})
        EXPECT_TRUE(b->m_warning.empty());
}

// Every case runs on the same A1. "before" is the warning set just before the diagnostics, and
// "after" is what must remain.
TEST_F(DiagnosticTree, KeepOrReplaceAnExistingWarning)
{
    struct Case {
        const char* before;                // warning on A1 before the build
        std::vector<const char*> lines;    // diagnostics, all for A1 (line 3)
        const char* after;
    } cases[] = {
        {"", {"s.vsk(3) : error 29: x"}, "A parameter has invalid content"},
        // A warning of the block checks stays.
        {"The value must lie between 0 and 6", {"s.vsk(3) : error 29: x"},
         "The value must lie between 0 and 6"},
        // An unexplained compiler error gives way to the next text.
        {"Compiler error 100: old", {"s.vsk(3) : error 29: x"}, "A parameter has invalid content"},
        {"Compiler error 100: old", {"s.vsk(3) : error 101: new"}, "Compiler error 101: new"},
        // Of several diagnostics the first fixed text stays, while
        // "Compiler error" texts are replaced by later ones.
        {"", {"s.vsk(3) : error 35: x", "s.vsk(3) : error 29: x"},
         "This block cannot mix text parameters and numeric parameters"},
        {"", {"s.vsk(3) : error 7: a", "s.vsk(3) : error 8: b"}, "Compiler error 8: b"},
        {"", {"s.vsk(3) : error 7: a", "s.vsk(3) : error 213: b", "s.vsk(3) : error 9: c"},
         "A parameter does not have the correct type (string, number or true/false symbol)"},
        // No diagnostic for the block: nothing is cleared.
        {"Compiler error 100: old", {"s.vsk(12) : error 29: x"}, "Compiler error 100: old"},
    };
    for (const Case& c : cases) {
        // Set explicitly because A1 keeps the previous case's result otherwise.
        A1->m_warning = c.before;
        Apply(c.lines);
        // Only the first diagnostic is printed, to identify which case failed.
        EXPECT_EQ(A1->m_warning, c.after) << c.before << " / " << c.lines.front();
    }
}

// An unchecked block still counts its diagnostic, but receives no warning text.
TEST_F(DiagnosticTree, ABlockJustDroppedTakesNoWarning)
{
    A1->m_checked = false;
    EXPECT_EQ(Apply({"s.vsk(3) : error 29: x"}), 1);
    EXPECT_TRUE(A1->m_warning.empty());
}

// ---------------------------------------------------------------------
// Memory-card folder

TEST(CardFolder, FolderTextEndsWithOneSeparator)
{
    // Both "" and "/" become "/". Any other path ends up with exactly one trailing '/', whether or
    // not it had one.
    EXPECT_EQ(CardFolderText(""), "/");
    EXPECT_EQ(CardFolderText("/"), "/");
    EXPECT_EQ(CardFolderText("/media/card"), "/media/card/");
    EXPECT_EQ(CardFolderText("/media/card/"), "/media/card/");
}

TEST(CardFolder, PlaylistEntryIsTheMediaPathOfTheTrack)
{
    // The entry is "media/" plus the file name with its folder dropped. The extension is kept, so
    // "/music/a.mp3" gives "media/a.mp3".
    EXPECT_EQ(PlaylistEntry("/music/a.mp3"), "media/a.mp3");
    EXPECT_EQ(PlaylistEntry("/music/two.dots.ogg"), "media/two.dots.ogg");
    EXPECT_EQ(PlaylistEntry("/music/with blank.wav"), "media/with blank.wav");
    // No trailing '.' for a track without an extension.
    EXPECT_EQ(PlaylistEntry("/music/noext"), "media/noext");
}

// Every file and folder under `folder`, relative, folders ending in '/'.
std::vector<std::string> Listing(const wxString& folder, const wxString& prefix = wxString())
{
    // Builds names relative to the top folder. Each recursion passes its own prefix, so "media/a"
    // comes back from a call on the "media" subfolder.
    std::vector<std::string> names;
    wxDir dir(folder);
    // A folder that cannot be opened, for example a missing one, gives an empty list rather than a
    // failure.
    if (!dir.IsOpened())
        return names;
    wxString name;
    for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name)) {
        const wxString path = folder + "/" + name;
        if (wxDirExists(path)) {
            // Folders are listed with a trailing '/' and their contents follow under that prefix.
            names.push_back((prefix + name + "/").ToStdString());
            for (const std::string& inner : Listing(path, prefix + name + "/"))
                names.push_back(inner);
        } else {
            names.push_back((prefix + name).ToStdString());
        }
    }
    // Sorting makes the result independent of the order in which the directory returns its
    // entries, so it can be compared with a literal vector.
    std::sort(names.begin(), names.end());
    return names;
}

class CardExportTest : public ::testing::Test {
protected:
    // Gives each test its own tree under a fresh root: a source folder with the compiled file and
    // media, and an empty card folder.
    void SetUp() override
    {
        root = wxFileName::CreateTempFileName("card-export");
        // CreateTempFileName creates a uniquely named file. It is removed so a folder of the same
        // unique name can be made in its place.
        wxRemoveFile(root);
        ASSERT_TRUE(wxMkdir(root));
        sources = root + "/sources";
        card = root + "/card";
        ASSERT_TRUE(wxMkdir(sources));
        ASSERT_TRUE(wxMkdir(card));
        ASSERT_TRUE(wxMkdir(sources + "/other"));
        // The files cover a plain track, a name with a blank and one without an extension.
        // "other/beep.wav" shares its name with "beep.wav" for the name-clash test.
        WriteBytes(sources + "/startup.zkv", "compiled bytes");
        for (const char* name : {"beep.wav", "t1.mp3", "t2 two.ogg", "noext"})
            WriteBytes(sources + "/" + name, std::string("content of ") + name);
        WriteBytes(sources + "/other/beep.wav", "the other beep");
        job.compiledFile = sources + "/startup.zkv";
        // The card folder passes through CardFolderText, so job.folder ends in exactly one '/'.
        job.folder = CardFolderText(card);
    }
    void TearDown() override
    {
        // Removes the whole tree, including anything an export wrote to the card.
        wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
    }

    wxString root, sources, card;
    CardExportJob job;
};

// Shows the full result of one export. Only "noext" fails, by its card name. The card holds the
// compiled file, the media file, the copied tracks and the CRLF playlist that lists all three
// tracks in their given order. The unrelated old.txt is untouched and the source compiled file is
// gone.
TEST_F(CardExportTest, WritesTheFolderAndThePlaylistExactly)
{
    job.mediaFiles.Add(sources + "/beep.wav");
    // Patterns are added in step with mediaFiles. The pattern string at an index gives the types
    // allowed for the media file at that index.
    job.mediaPatterns.Add("*.mp3 *.wav");
    for (const char* name : {"t1.mp3", "t2 two.ogg", "noext"})
        job.tracks.Add(sources + "/" + name);
    // A file the export has no reason to touch, to show it survives.
    WriteBytes(card + "/old.txt", "left alone");

    // A track without an audio extension is listed but not copied.
    EXPECT_EQ(ExportToCard(job), wxArrayString(1, wxString("media/noext (file type not allowed)")));

    EXPECT_EQ(Listing(card), (std::vector<std::string>{
                                 "media/", "media/beep.wav", "media/playlist.pls",
                                 "media/t1.mp3", "media/t2 two.ogg", "old.txt", "startup.zkv"}));
    EXPECT_EQ(ReadBytes(card + "/startup.zkv"), "compiled bytes");
    EXPECT_EQ(ReadBytes(card + "/media/t2 two.ogg"), "content of t2 two.ogg");
    EXPECT_EQ(ReadBytes(card + "/media/playlist.pls"),
              "[Playlist]\r\n"
              "File1=media/t1.mp3\r\n"
              "File2=media/t2 two.ogg\r\n"
              "File3=media/noext\r\n"
              "NumberOfEntries=3\r\n"
              "Version=2\r\n");
    // The compiled file goes once it is on the card.
    EXPECT_FALSE(wxFileExists(job.compiledFile));
}

// In each case an old playlist must be removed and no new one written: either no tracks were given
// or no playlist was asked for.
TEST_F(CardExportTest, NoPlaylistWithoutTracksOrWhenNotAskedForAndAnOldOneGoes)
{
    struct Case {
        bool tracks;
        bool createPlaylist;
    } cases[] = {{false, true}, {true, false}, {false, false}};
    for (const Case& c : cases) {
        // Each iteration rebuilds media with an old playlist, because the previous case removed
        // it.
        ASSERT_TRUE(wxFileName::Mkdir(card + "/media", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        WriteBytes(card + "/media/playlist.pls", "[Playlist]\r\nFile1=media/old.mp3\r\n");
        // The compiled file is rewritten because a successful export removes it from the sources.
        WriteBytes(job.compiledFile, "compiled bytes");
        job.tracks.Clear();
        if (c.tracks)
            job.tracks.Add(sources + "/t1.mp3");
        job.createPlaylist = c.createPlaylist;
        EXPECT_TRUE(ExportToCard(job).empty());
        EXPECT_FALSE(wxFileExists(card + "/media/playlist.pls"))
            << c.tracks << " " << c.createPlaylist;
        // t1.mp3 reaches the card only in the case that lists it as a track, whether or not a
        // playlist is made.
        EXPECT_EQ(wxFileExists(card + "/media/t1.mp3"), c.tracks);
        wxFileName::Rmdir(card + "/media", wxPATH_RMDIR_RECURSIVE);
    }
}

// Both files map to media/beep.wav. Media files are copied before tracks, so the track from
// "other" overwrites the first copy.
TEST_F(CardExportTest, ALaterFileOfTheSameNameWins)
{
    job.mediaFiles.Add(sources + "/beep.wav");
    job.mediaPatterns.Add("*.wav");
    job.tracks.Add(sources + "/other/beep.wav");
    EXPECT_TRUE(ExportToCard(job).empty());
    EXPECT_EQ(ReadBytes(card + "/media/beep.wav"), "the other beep");
}

// A missing source is reported by its card name, "media/gone.mp3". The export carries on with the
// remaining files.
TEST_F(CardExportTest, FailuresAreNamedAndTheRestIsStillWritten)
{
    // A track that has gone since it was picked.
    job.tracks.Add(sources + "/gone.mp3");
    job.tracks.Add(sources + "/t1.mp3");
    EXPECT_EQ(ExportToCard(job), wxArrayString(1, wxString("media/gone.mp3")));
    EXPECT_TRUE(wxFileExists(card + "/media/t1.mp3"));
    EXPECT_TRUE(wxFileExists(card + "/startup.zkv"));
    // The playlist still lists the track; the user has been told it is missing.
    EXPECT_TRUE(wxFileExists(card + "/media/playlist.pls"));
}

// A folder at startup.zkv and a regular file at media block every write. Failures come in the
// export's order: compiled file, media folder, each track, then the playlist.
TEST_F(CardExportTest, TheCompiledFileStaysWhenItCouldNotBeCopied)
{
    // A folder where the file should go, and a file where the media folder
    // should be: neither can be written, whoever runs the test.
    ASSERT_TRUE(wxMkdir(card + "/startup.zkv"));
    WriteBytes(card + "/media", "not a folder");
    job.tracks.Add(sources + "/t1.mp3");
    const wxArrayString failed = ExportToCard(job);
    EXPECT_EQ(std::vector<wxString>(failed.begin(), failed.end()),
              (std::vector<wxString>{"startup.zkv", "media folder", "media/t1.mp3", "media/playlist.pls"}));
    // The source compiled file is removed only after it reached the card, so here it must stay.
    EXPECT_TRUE(wxFileExists(job.compiledFile));
}

TEST_F(CardExportTest, AFolderNobodyMayWriteIsReported)
{
    // /proc takes no new files, not even from root.
    job.folder = "/proc/";
    job.tracks.Add(sources + "/t1.mp3");
    const wxArrayString failed = ExportToCard(job);
    // ASSERT rather than EXPECT, so failed[0] is never read from an empty array.
    ASSERT_FALSE(failed.empty());
    EXPECT_EQ(failed[0], "startup.zkv");
    EXPECT_TRUE(wxFileExists(job.compiledFile));
}

// Only the final name component is matched, without regard to case. Patterns may be separated by
// blanks or by semicolons. An empty pattern allows nothing and "*" allows everything.
TEST(CardFileTypes, NamesAreHeldToTheirPatterns)
{
    const struct {
        const char* path;
        const char* patterns;
        bool allowed;
    } cases[] = {
        {"/music/song.mp3", "*.mp3 *.wav", true},
        {"/music/SONG.WAV", "*.mp3 *.wav", true},
        {"/music/song.ogg", "*.mp3 *.wav", false},
        {"/music/song.ogg", "*.mp3;*.ogg;*.wav", true},
        {"/home/u/.ssh/id_rsa", "*.mp3;*.ogg;*.wav", false},
        {"/home/u/key.pem", "*.mp3 *.wav", false},
        {"/music/song.mp3.txt", "*.mp3", false},
        {"/music.mp3/song", "*.mp3", false}, // the folder does not count
        {"/music/noext", "*.mp3", false},
        {"/music/song.mp3", "", false},
        {"/music/anything.bin", "*", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAllowedByPatterns(c.path, c.patterns), c.allowed) << c.path << " " << c.patterns;
    // The fixed list of types a track may have.
    EXPECT_EQ(TrackFilePatterns, "*.mp3;*.ogg;*.wav");
}

// Each media file is held to its own pattern and each track to TrackFilePatterns. clip.ogg is
// therefore refused as a media file but copied as a track. "other/../id_rsa" is still judged by
// its final name, id_rsa.
TEST_F(CardExportTest, OnlyFilesOfTheAllowedTypesAreCopied)
{
    // What a crafted script can name: a private file as a block's media
    // file and as a track, beside real audio files.
    WriteBytes(sources + "/id_rsa", "private key");
    WriteBytes(sources + "/clip.ogg", "an ogg clip");
    job.mediaFiles.Add(sources + "/id_rsa");
    job.mediaPatterns.Add("*.mp3 *.wav");
    job.mediaFiles.Add(sources + "/clip.ogg"); // a track type, but not this parameter's
    job.mediaPatterns.Add("*.mp3 *.wav");
    job.mediaFiles.Add(sources + "/beep.wav");
    job.mediaPatterns.Add("*.mp3 *.wav");
    job.tracks.Add(sources + "/other/../id_rsa");
    job.tracks.Add(sources + "/clip.ogg");
    // No playlist, so the card listing holds only the copied files.
    job.createPlaylist = false;

    // Failures appear in order: media files first, then tracks.
    const wxArrayString failed = ExportToCard(job);
    EXPECT_EQ(std::vector<wxString>(failed.begin(), failed.end()),
              (std::vector<wxString>{"media/id_rsa (file type not allowed)",
                                     "media/clip.ogg (file type not allowed)",
                                     "media/id_rsa (file type not allowed)"}));
    EXPECT_EQ(Listing(card), (std::vector<std::string>{"media/", "media/beep.wav", "media/clip.ogg",
                                                       "startup.zkv"}));
}

// Links sit at the names the export writes to first, each ending in ".~0", and point at a path
// that does not exist yet. The export must create its own files instead of following them, so
// victim never appears.
TEST_F(CardExportTest, APlantedTemporaryNameIsNotWrittenThrough)
{
    // Links where the export's temporary files would go first, pointing
    // at files that do not exist yet.
    ASSERT_TRUE(wxMkdir(card + "/media"));
    const wxString victim = root + "/victim";
    for (const wxString& name : {card + "/startup.zkv.~0", card + "/media/t1.mp3.~0",
                                 card + "/media/playlist.pls.~0"})
        ASSERT_EQ(symlink(victim.utf8_string().c_str(), name.utf8_string().c_str()), 0) << name;
    job.tracks.Add(sources + "/t1.mp3");

    EXPECT_TRUE(ExportToCard(job).empty());
    EXPECT_FALSE(wxFileExists(victim));
    EXPECT_EQ(ReadBytes(card + "/startup.zkv"), "compiled bytes");
    EXPECT_EQ(ReadBytes(card + "/media/t1.mp3"), "content of t1.mp3");
    EXPECT_TRUE(wxFileExists(card + "/media/playlist.pls"));
}

// What lies in a folder: every entry's name, kind, rights and bytes.
std::string Snapshot(const wxString& folder)
{
    // Records every entry's path, mode and, for regular files, contents, so any change inside the
    // folder changes the text.
    std::string text;
    std::vector<std::filesystem::path> entries;
    // Links are listed but not descended into, since the iterator is not told to follow them.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.utf8_string()))
        entries.push_back(entry.path());
    // Sorted so two snapshots of an unchanged folder compare equal whatever order the iterator
    // returns.
    std::sort(entries.begin(), entries.end());
    for (const auto& path : entries) {
        struct stat st {};
        // lstat describes a link itself, so retargeting or replacing a link shows up as a change
        // of mode.
        lstat(path.c_str(), &st);
        text += path.string() + " " + std::to_string(st.st_mode) + "\n";
        // Only regular files are read. Reading a link or a FIFO could follow the link or block.
        if (S_ISREG(st.st_mode))
            text += ReadBytes(wxString::FromUTF8(path.string())) + "\n";
    }
    return text;
}

bool IsLink(const wxString& path)
{
    // NO_FOLLOW makes this test the name itself: a link to a folder or file counts, even a
    // dangling one.
    return wxFileName::Exists(path, wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW);
}

bool IsRegularFile(const wxString& path)
{
    // With NO_FOLLOW, a link to a regular file is not itself a regular file, so this is false for
    // any link.
    return wxFileName::Exists(path, wxFILE_EXISTS_REGULAR | wxFILE_EXISTS_NO_FOLLOW);
}

// Links planted in the card folder by whoever prepared it: the card files
// replace links of their names, and what any link leads to is never
// written, created or removed.
TEST_F(CardExportTest, CardFilesAreWrittenInsideTheCardFolderOnly)
{
    // elsewhere stands outside the card, and its snapshot before and after the export must match.
    const wxString elsewhere = root + "/elsewhere";
    const wxString cardFiles[] = {"startup.zkv", "media/t1.mp3", "media/playlist.pls"};
    // When media is not a real folder, the media folder and everything to be written into it fail.
    const std::vector<wxString> noMedia = {"media folder", "media/t1.mp3", "media/playlist.pls"};
    // What is placed in the card before the export runs.
    enum Planted { FileLinks, DanglingLinks, MediaLinkToFolder, MediaLinkToNothing, MediaFile };
    const struct {
        const char* name;
        Planted planted;
        bool createPlaylist;
        std::vector<wxString> failed;
    } cases[] = {
        {"links to files at every card file's name", FileLinks, true, {}},
        {"links to no file at every card file's name", DanglingLinks, true, {}},
        {"an old playlist that is a link, and no new one", FileLinks, false, {}},
        {"media a link to a folder", MediaLinkToFolder, true, noMedia},
        {"media a link to nothing", MediaLinkToNothing, true, noMedia},
        {"media a file", MediaFile, true, noMedia},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty card and an empty elsewhere.
        wxFileName::Rmdir(card, wxPATH_RMDIR_RECURSIVE);
        wxFileName::Rmdir(elsewhere, wxPATH_RMDIR_RECURSIVE);
        ASSERT_TRUE(wxMkdir(card));
        ASSERT_TRUE(wxMkdir(elsewhere));
        // Creates a link in the card folder pointing at target. An ASSERT failure here leaves only
        // the lambda, not the test.
        const auto link = [&](const wxString& target, const wxString& name) {
            ASSERT_EQ(symlink(target.utf8_string().c_str(), (card + "/" + name).utf8_string().c_str()), 0);
        };
        for (const char* name : {"a", "b", "c"}) {
            WriteBytes(elsewhere + "/" + name, std::string("not the card's ") + name);
            // Explicit modes make a change of rights through a link visible in the snapshot.
            ASSERT_EQ(chmod((elsewhere + "/" + name).utf8_string().c_str(), 0640), 0);
        }
        switch (c.planted) {
        case FileLinks:
        case DanglingLinks:
            ASSERT_TRUE(wxMkdir(card + "/media"));
            for (size_t i = 0; i < 3; ++i)
                link(elsewhere + "/" + (c.planted == FileLinks ? "" : "new-") + wxString("abc"[i]), cardFiles[i]);
            break;
        case MediaLinkToFolder: link(elsewhere, "media"); break;
        case MediaLinkToNothing: link(elsewhere + "/none", "media"); break;
        case MediaFile: WriteBytes(card + "/media", "not a folder"); break;
        }
        const std::string before = Snapshot(elsewhere);
        WriteBytes(job.compiledFile, "compiled bytes");
        // Replaces any tracks from a previous case with just t1.mp3.
        job.tracks = wxArrayString(1, sources + "/t1.mp3");
        job.createPlaylist = c.createPlaylist;

        const wxArrayString failed = ExportToCard(job);

        EXPECT_EQ(std::vector<wxString>(failed.begin(), failed.end()), c.failed);
        EXPECT_EQ(Snapshot(elsewhere), before) << "nothing outside the card changes";
        EXPECT_EQ(ReadBytes(card + "/startup.zkv"), "compiled bytes");
        // Every card file that did not fail must now be a regular file and no longer a link. The
        // exception is the playlist when none is asked for: then nothing may remain at its name.
        for (const wxString& name : cardFiles) {
            const wxString path = card + "/" + name;
            if (std::find(c.failed.begin(), c.failed.end(), name) != c.failed.end())
                continue;
            const bool removed = name.EndsWith("playlist.pls") && !c.createPlaylist;
            EXPECT_EQ(wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW), !removed) << name;
            EXPECT_EQ(IsRegularFile(path), !removed) << name;
        }
        // In the two media-link cases the link stays as it was; the export neither removes it nor
        // writes through it.
        EXPECT_EQ(IsLink(card + "/media"), c.planted == MediaLinkToFolder || c.planted == MediaLinkToNothing);
    }
}

TEST_F(CardExportTest, AFullCardKeepsItsOldFiles)
{
    // A 64 KiB file system mounted on the card folder. The test is skipped when the mount is not
    // possible, with the reason given.
    SmallFileSystem disk(card.utf8_string(), 64 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    // The card as an earlier export left it.
    ASSERT_TRUE(wxMkdir(card + "/media"));
    WriteBytes(card + "/startup.zkv", "old compiled");
    WriteBytes(card + "/media/t1.mp3", "old track");
    WriteBytes(card + "/media/playlist.pls", "[Playlist]\r\nFile1=media/t1.mp3\r\n");
    // Fill uses up the space. Its file, "filler", then appears in the listing next to the old
    // files.
    ASSERT_TRUE(disk.Fill());
    // New content that does not fit.
    WriteBytes(job.compiledFile, std::string(256 * 1024, 'z'));
    WriteBytes(sources + "/t1.mp3", std::string(256 * 1024, 't'));
    job.tracks.Add(sources + "/t1.mp3");
    job.tracks.Add(sources + "/t2 two.ogg");

    const wxArrayString failed = ExportToCard(job);
    // Every card file fails, and each old copy keeps its old contents, so a failed write never
    // replaces a good file.
    EXPECT_EQ(std::vector<wxString>(failed.begin(), failed.end()),
              (std::vector<wxString>{"startup.zkv", "media/t1.mp3", "media/t2 two.ogg",
                                     "media/playlist.pls"}));
    EXPECT_EQ(ReadBytes(card + "/startup.zkv"), "old compiled");
    EXPECT_EQ(ReadBytes(card + "/media/t1.mp3"), "old track");
    EXPECT_EQ(ReadBytes(card + "/media/playlist.pls"), "[Playlist]\r\nFile1=media/t1.mp3\r\n");
    // No half-written file and no temporary file is left behind.
    EXPECT_EQ(Listing(card), (std::vector<std::string>{"filler", "media/", "media/playlist.pls",
                                                       "media/t1.mp3", "startup.zkv"}));
    // The compiled file stays for another try.
    EXPECT_TRUE(wxFileExists(job.compiledFile));
}

// Every name below a folder, links not followed; "/" after folders.
std::vector<std::string> Tree(const wxString& folder)
{
    // Like Listing, but it uses std::filesystem and never follows links.
    std::vector<std::string> names;
    const std::filesystem::path top = folder.utf8_string();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(top))
        names.push_back(entry.path().lexically_relative(top).string()
                        + (entry.is_directory() && !entry.is_symlink() ? "/" : ""));
    std::sort(names.begin(), names.end());
    return names;
}

// "media" swapped for a link between the export's check of it and the
// writes into it (after the first track, in the later cases): nothing
// lands where the link leads, the files written before stay in the folder
// they were written into, no temporary file is left anywhere, and the
// export says it is incomplete.
TEST_F(CardExportTest, MediaSwappedForALinkDuringTheExportTakesNothingOutside)
{
    // beforeItem is called with each item's card name before that item is written. At the chosen
    // item it swaps media for a link to outside, so the export meets a changed folder partway
    // through.
    const wxString outside = root + "/outside";
    enum Swap { Removed, RenamedAside, MovedOut };
    const struct {
        const char* name;
        Swap swap;
        const char* before; // the item the swap comes before
        std::vector<wxString> failed;
        std::vector<std::string> left; // in the folder that was "media"
    } cases[] = {
        {"media removed", Removed, "media/t1.mp3",
         {"media/t1.mp3", "media/t2 two.ogg", "media/playlist.pls"}, {}},
        {"media renamed aside", RenamedAside, "media/t1.mp3",
         {"media/t1.mp3", "media/t2 two.ogg", "media/playlist.pls"}, {}},
        {"media moved out of the card", MovedOut, "media/t1.mp3",
         {"media/t1.mp3", "media/t2 two.ogg", "media/playlist.pls"}, {}},
        {"media renamed aside after the first track", RenamedAside, "media/t2 two.ogg",
         {"media/t2 two.ogg", "media/playlist.pls"}, {"t1.mp3"}},
        {"media moved out after the first track", MovedOut, "media/t2 two.ogg",
         {"media/t2 two.ogg", "media/playlist.pls"}, {"t1.mp3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the card, the outside folder and the "moved" folder from the previous case.
        for (const wxString& folder : {card, outside, root + "/moved"})
            wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        ASSERT_TRUE(wxMkdir(card));
        ASSERT_TRUE(wxMkdir(outside));
        WriteBytes(outside + "/t1.mp3", "not the card's");
        const std::string before = Snapshot(outside);
        WriteBytes(job.compiledFile, "compiled bytes");
        job.tracks.Clear();
        job.tracks.Add(sources + "/t1.mp3");
        job.tracks.Add(sources + "/t2 two.ogg");
        const wxString media = card + "/media";
        // Renaming aside keeps the old folder inside the card as old-media; moving out puts it at
        // root/moved.
        const wxString old = c.swap == RenamedAside ? card + "/old-media" : root + "/moved";
        job.beforeItem = [&](const wxString& item) {
            // Only the chosen item triggers the swap, so it happens exactly once per export.
            if (item != c.before)
                return;
            // wxRmdir removes only an empty folder, which is why removal is tried only before the
            // first track.
            if (c.swap == Removed)
                ASSERT_TRUE(wxRmdir(media));
            else
                ASSERT_EQ(rename(media.utf8_string().c_str(), old.utf8_string().c_str()), 0);
            ASSERT_EQ(symlink(outside.utf8_string().c_str(), media.utf8_string().c_str()), 0);
        };

        const wxArrayString failed = ExportToCard(job);

        EXPECT_EQ(std::vector<wxString>(failed.begin(), failed.end()), c.failed);
        EXPECT_EQ(Snapshot(outside), before) << "nothing outside the card changes";
        EXPECT_TRUE(IsLink(media));
        EXPECT_EQ(ReadBytes(card + "/startup.zkv"), "compiled bytes");
        // A removed folder leaves nothing to inspect. Otherwise the old folder must hold exactly
        // the tracks written before the swap.
        if (c.swap != Removed) {
            EXPECT_EQ(Tree(old), c.left);
        }
        // The card keeps "media" as a link (no '/'), the compiled file and, when renamed aside,
        // old-media with its contents, but no temporary names.
        std::vector<std::string> expected = {"media", "startup.zkv"};
        if (c.swap == RenamedAside) {
            expected.push_back("old-media/");
            for (const std::string& name : c.left)
                expected.push_back("old-media/" + name);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Tree(card), expected) << "no temporary file is left";
    }
}

// A track that holds no regular file is refused at once and left as it
// is; so is a card file's name that holds one, and a FIFO named like the
// playlist is no old playlist to remove. A link there is replaced (an old
// playlist that is a link goes), and what it leads to stays.
TEST_F(CardExportTest, NamesThatHoldNoRegularFileAreNeitherWaitedOnNorReplaced)
{
    // Each odd case uses MakeOddFile to put a non-regular node of its kind at the track, startup
    // and playlist names. The FIFOs FifoOf reports for these nodes are collected and passed to
    // ReturnsWithin.
    for (const OddCase& c : OddCases()) {
        SCOPED_TRACE(c.label);
        wxFileName::Rmdir(card, wxPATH_RMDIR_RECURSIVE);
        ASSERT_TRUE(wxMkdir(card));
        ASSERT_TRUE(wxMkdir(card + "/media"));
        const std::string track = (sources + "/odd.mp3").utf8_string();
        const std::string startup = (card + "/startup.zkv").utf8_string();
        const std::string playlist = (card + "/media/playlist.pls").utf8_string();
        std::string why;
        std::vector<std::string> fifos;
        for (const std::string& path : {track, startup, playlist}) {
            ASSERT_TRUE(MakeOddFile(c.kind, path, why)) << why;
            for (const std::string& fifo : FifoOf(c.kind, path))
                fifos.push_back(fifo);
        }
        // Only when the odd kind leaves a link at startup.zkv is the compiled file written over
        // it; otherwise that name fails too.
        const bool link = IsLink(startup);
        const std::string trackBefore = NodeState(track);
        const std::string cardBefore = NodeState(startup) + NodeState(playlist);
        // States of the ".fifo" nodes that links may lead to, which must not change.
        const std::string behindBefore = NodeState(startup + ".fifo") + NodeState(playlist + ".fifo");
        WriteBytes(job.compiledFile, "compiled bytes");
        job.tracks = wxArrayString(1, wxString::FromUTF8(track));
        // With no playlist asked for, an old node at the playlist name is removed only if it is a
        // link.
        job.createPlaylist = false;

        wxArrayString failed;
        // The export must return within the limit ReturnsWithin enforces, so waiting on a FIFO
        // fails the case.
        EXPECT_TRUE(ReturnsWithin(10, [&] { failed = ExportToCard(job); }, fifos));

        std::vector<wxString> expected{"media/odd.mp3"};
        // startup.zkv is reported only when its name holds no link; the track is always refused.
        if (!link)
            expected.insert(expected.begin(), "startup.zkv");
        EXPECT_EQ(std::vector<wxString>(failed.begin(), failed.end()), expected);
        EXPECT_EQ(NodeState(track), trackBefore);
        EXPECT_EQ(NodeState(startup + ".fifo") + NodeState(playlist + ".fifo"), behindBefore);
        // A link at startup.zkv is replaced by the written file and a link at the playlist name is
        // removed. Otherwise both odd nodes stay exactly as before.
        if (link) {
            EXPECT_EQ(ReadBytes(startup), "compiled bytes");
            EXPECT_FALSE(wxFileName::Exists(playlist, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW));
        } else {
            EXPECT_EQ(NodeState(startup) + NodeState(playlist), cardBefore);
        }
        // Each odd node is cleaned up through RemoveOddFile before the next kind is made at the
        // same paths.
        for (const std::string& path : {track, startup, playlist})
            RemoveOddFile(path);
    }
}

namespace {

// At file scope because the watcher is the free function NoteCardStep, which has nowhere else to
// record.
std::vector<std::string> cardSteps;

// Records only renames and flushes. Temporary-file creation is skipped, so the order of "renamed"
// and "flushed" per card file is what gets compared.
void NoteCardStep(filesafety::WriteStep step, filesafety::Handle, const std::string& name)
{
    if (step != filesafety::WriteStep::TemporaryCreated)
        cardSteps.push_back((step == filesafety::WriteStep::Renamed ? "renamed " : "flushed ") + name);
}

} // namespace

// Every card file is on the card, its folder flushed after it took its
// name, before the export says it is written; a name as long as a file
// name may be is no obstacle.
TEST_F(CardExportTest, EachCardFileIsOnTheCardBeforeTheExportEnds)
{
    // 251 't's plus ".mp3" give a 255-byte name, the longest allowed.
    const wxString longName = wxString('t', 251) + ".mp3"; // 255 bytes
    WriteBytes(sources + "/" + longName, "long");
    job.tracks.Add(sources + "/t1.mp3");
    job.tracks.Add(sources + "/" + longName);
    // The watcher is installed only around this export and removed straight after, so other tests
    // are not observed.
    filesafety::SetWriteWatcher(NoteCardStep);
    cardSteps.clear();
    EXPECT_TRUE(ExportToCard(job).empty());
    filesafety::SetWriteWatcher(nullptr);
    const std::string name = longName.utf8_string();
    // Each file is renamed into place and its folder flushed before the next file starts. The
    // compiled file comes first, then the tracks in order, then the playlist.
    EXPECT_EQ(cardSteps, (std::vector<std::string>{"renamed startup.zkv", "flushed startup.zkv",
                                                   "renamed t1.mp3", "flushed t1.mp3",
                                                   "renamed " + name, "flushed " + name,
                                                   "renamed playlist.pls", "flushed playlist.pls"}));
    EXPECT_EQ(ReadBytes(card + "/media/" + longName), "long");
    EXPECT_EQ(Tree(card), (std::vector<std::string>{"media/", "media/playlist.pls", "media/t1.mp3",
                                                    "media/" + name, "startup.zkv"}));
}

// ---------------------------------------------------------------------
// Outside programs

TEST(OutsideProgramNames, OnlyBareNamesInTheExecutableFolder)
{
    // Joins the folder and the name. Blanks are kept as they are, without quoting.
    EXPECT_EQ(OutsideProgramPath("/opt/vesk/bin", "m2200cmd"), "/opt/vesk/bin/m2200cmd");
    EXPECT_EQ(OutsideProgramPath("/opt/my vesk/bin", "my tool"), "/opt/my vesk/bin/my tool");
    // Empty names, names with '/' or '\\', and Windows paths all give "", so only a bare name can
    // select a program.
    for (const char* name : {"", "/usr/bin/m2200cmd", "../m2200cmd", "sub/tool", "..\\tool",
                             "C:\\tools\\tool"})
        EXPECT_EQ(OutsideProgramPath("/opt/vesk/bin", name), "") << name;
    // Never a name for the PATH to resolve.
    EXPECT_EQ(OutsideProgramPath("", "m2200cmd"), "");
    // A relative folder is refused as well.
    EXPECT_EQ(OutsideProgramPath("bin", "m2200cmd"), "");
}

TEST(OutsideProgramNames, ResultsThatMeanNotStarted)
{
    // Only -1 and 255 mean the program did not start. Other codes, including 254, are the
    // program's own result.
    EXPECT_TRUE(IsStartFailure(-1));
    EXPECT_FALSE(IsStartFailure(0));
    EXPECT_FALSE(IsStartFailure(1));
    EXPECT_FALSE(IsStartFailure(254));
    EXPECT_TRUE(IsStartFailure(255));
}

class PrivateFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Same unique-folder step as in CardExportTest.
        root = wxFileName::CreateTempFileName("private-folder");
        wxRemoveFile(root);
        ASSERT_TRUE(wxMkdir(root));
    }
    void TearDown() override { wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE); }
    // Returns the permission and special bits (07777) of the path itself, not of a link's target.
    // A path lstat cannot read gives 0.
    static unsigned Mode(const wxString& path)
    {
        struct stat st;
        return lstat(path.fn_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
    }

    wxString root;
    ScopedEnv env;
};

// An existing XDG_RUNTIME_DIR gives "<dir>/VeskBlocks". A missing or unset one falls back to the
// temp folder with "VeskBlocks-<effective uid>", so each user gets a separate folder.
TEST_F(PrivateFolderTest, InTheRuntimeFolderElseInTheTemporaryFolderPerUser)
{
    env.Set("XDG_RUNTIME_DIR", root);
    EXPECT_EQ(PrivateBuildFolderPath(), root + "/VeskBlocks");
    env.Set("XDG_RUNTIME_DIR", root + "/missing");
    const wxString perUser =
        wxFileName(wxFileName::GetTempDir(), wxString::Format("VeskBlocks-%lu", (unsigned long)geteuid()))
            .GetFullPath();
    EXPECT_EQ(PrivateBuildFolderPath(), perUser);
    env.Unset("XDG_RUNTIME_DIR");
    EXPECT_EQ(PrivateBuildFolderPath(), perUser);
}

// A new folder is created with mode 0700, and an existing folder open to everyone is tightened to
// 0700.
TEST_F(PrivateFolderTest, CreatedOrTightenedForThisUserOnly)
{
    const wxString fresh = root + "/fresh";
    EXPECT_TRUE(PreparePrivateFolder(fresh));
    EXPECT_EQ(Mode(fresh), 0700u);

    const wxString open = root + "/open";
    // mkdir's mode is reduced by the umask, so chmod makes sure the folder really starts as 0777.
    ASSERT_EQ(mkdir(open.fn_str(), 0777), 0);
    ASSERT_EQ(chmod(open.fn_str(), 0777), 0);
    EXPECT_TRUE(PreparePrivateFolder(open));
    EXPECT_EQ(Mode(open), 0700u);
}

// A link, a regular file, a missing parent and an empty path are all refused. Run as root, a
// folder owned by another user is refused too.
TEST_F(PrivateFolderTest, RefusesWhatAnotherUserCouldHavePlacedThere)
{
    const wxString target = root + "/elsewhere";
    ASSERT_TRUE(wxMkdir(target));
    const wxString link = root + "/link";
    ASSERT_EQ(symlink(target.fn_str(), link.fn_str()), 0);
    EXPECT_FALSE(PreparePrivateFolder(link));

    const wxString file = root + "/file";
    WriteBytes(file, "x");
    EXPECT_FALSE(PreparePrivateFolder(file));

    EXPECT_FALSE(PreparePrivateFolder(root + "/no/such/parent"));
    EXPECT_FALSE(PreparePrivateFolder(""));

    if (geteuid() == 0) {
        // Only root can give a folder away to another user.
        const wxString foreign = root + "/foreign";
        ASSERT_EQ(mkdir(foreign.fn_str(), 0700), 0);
        // chown to another owner works only for root, hence the geteuid() check above.
        ASSERT_EQ(chown(foreign.fn_str(), 65534, 65534), 0);
        EXPECT_FALSE(PreparePrivateFolder(foreign));
    }
}

} // namespace
