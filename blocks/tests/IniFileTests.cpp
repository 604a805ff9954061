/*
 * Tests the settings-file reader and writer against real files in a fresh folder under /tmp. It
 * covers the reading rules for sections, keys, quotes and comments, number parsing, byte-exact
 * writes, and the choice between overwriting in place and rewriting through a temporary named by
 * swapping the last character for '~'. It also covers how writes handle links, odd file kinds,
 * planted temporaries, a full disk, text UTF-8 cannot hold, the line-length limit, and cached
 * lines following later changes. The fixture holds the folder and file path and gives raw byte
 * access and the file's inode.
 */
#include "Blocks.h"
#include "FileSafety.h"
#include "OddFiles.h"
#include "SmallFileSystem.h"
#include "Utf8Cases.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>
#include <sstream>
#include <string>

namespace {

class IniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp fills in the X's in place, so pattern holds the new folder's name afterwards.
        char pattern[] = "/tmp/blocks-ini-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/test.ini";
    }
    void TearDown() override
    {
        std::remove(path.c_str());
        // The temporary is the path with its last character swapped for '~', so "test.ini" gives
        // "test.in~". It is removed in case a test left it behind.
        std::remove((path.substr(0, path.size() - 1) + "~").c_str());
        rmdir(dir.c_str());
    }

    void Write(const std::string& bytes)
    {
        // The unnamed stream is flushed and closed at the end of the statement, so the bytes are
        // on disk before the next line runs.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string Read() const
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A same inode means the file was overwritten in place; a new inode means it was replaced by
    // another file.
    ino_t Inode() const
    {
        struct stat st {};
        stat(path.c_str(), &st);
        return st.st_ino;
    }
    // Each call makes a new IniFile, so a look-up after a write is not answered from an earlier
    // object's kept lines.
    IniFile Ini() const { return IniFile(wxString::FromUTF8(path)); }

    std::string dir, path;
};

} // namespace

// Section and key names are trimmed and matched without case. '=' separates before ':' does, so
// "a:b=c" has key "a:b". Unquoted values end at ';' or '#' and lose trailing blanks. Inside
// quotes, both \" and "" stand for a quote. Keys before the first header belong to the section
// named "".
TEST_F(IniTest, ReadsValuesByTheQuotingAndCommentRules)
{
    Write("top=level\r\n"
          "[ Main ]\n"
          "quoted = \"a;b\"   ; comment\r\n"
          "plain = a;b\r\n"
          "hash = x # y\r\n"
          "escaped = \"say \\\"hi\\\" and \"\"bye\"\"\"\r\n"
          "a:b=c\r\n"
          "k:v\r\n"
          "  Spaced Key  = value  \r\n"
          "empty =\r\n"
          "; note = no\r\n"
          "#note2 = no\r\n"
          "trail = \"ends with blank \"\r\n"
          "[Other]\r\n"
          "plain = other\r\n");
    const IniFile ini = Ini();
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"main", "quoted", "a;b"},
        {"MAIN", "plain", "a"},
        {"Main", "hash", "x"},
        {"Main", "escaped", "say \"hi\" and \"bye\""},
        {"Main", "a:b", "c"},
        {"Main", "k", "v"},
        {"Main", "spaced key", "value"},
        {"Main", "empty", ""},
        {"Main", "trail", "ends with blank "},
        {"Other", "plain", "other"},
        {"", "top", "level"},
        {"Main", "note", "(missing)"},
        {"Main", "note2", "(missing)"},
        {"Main", "top", "(missing)"},
        {"Nowhere", "plain", "(missing)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.GetString(c.section, c.key, "(missing)"), c.value) << c.section << "/" << c.key;
}

TEST_F(IniTest, MissingFileReadsAsEmpty)
{
    const IniFile ini = Ini();
    EXPECT_EQ(ini.GetString("S", "k", "def"), "def");
    EXPECT_EQ(ini.GetLong("S", "k", 100), 100);
    EXPECT_EQ(ini.GetKey("S", 0), "");
}

// "0x" or "0X" reads hex, leading digits read up to the first non-digit, a non-number reads 0, and
// an empty value gives the default. Values too large for the range come back as 2147483647.
TEST_F(IniTest, GetLongReadsDecimalAndHex)
{
    Write("[S]\r\nhex=0x1F\r\nmixed=12abc\r\nword=abc\r\nempty=\r\nneg=-7\r\nhuge=99999999999\r\n"
          "big=0XFFFFFFFF\r\n");
    const IniFile ini = Ini();
    const struct {
        const char* key;
        long value;
    } cases[] = {{"hex", 31},        {"mixed", 12},        {"word", 0},
                 {"empty", 100},     {"neg", -7},          {"missing", 100},
                 {"huge", 2147483647}, {"big", 2147483647}};
    for (const auto& c : cases)
        EXPECT_EQ(ini.GetLong("S", c.key, 100), c.value) << c.key;
}

// Only lines with '=' or ':' count as keys; comments, blank lines and the line without a separator
// are passed over, and an index past the last key gives "".
TEST_F(IniTest, GetKeyEnumeratesKeyLinesOnly)
{
    Write("[S]\r\n; comment\r\n\r\nno separator\r\nfirst=1\r\nsecond:2\r\n[T]\r\nthird=3\r\n");
    const IniFile ini = Ini();
    EXPECT_EQ(ini.GetKey("s", 0), "first");
    EXPECT_EQ(ini.GetKey("S", 1), "second");
    EXPECT_EQ(ini.GetKey("S", 2), "");
    EXPECT_EQ(ini.GetKey("T", 0), "third");
}

TEST_F(IniTest, WritesAreByteExact)
{
    // A null key deletes the section and a null value deletes the key. IniPutEntry returns 1 when
    // it succeeds.
    const struct {
        const char* name;
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    } cases[] = {
        {"new file", nullptr, "S", "k", "v", "[S]\r\nk=v\r\n"},
        {"grow value", "[S]\r\nCount=5\r\nx=1\r\n", "S", "count", "12", "[S]\r\ncount=12\r\nx=1\r\n"},
        {"append to section before next header", "[S]\r\na=1\r\n[T]\r\nb=2\r\n", "S", "c", "3",
         "[S]\r\na=1\r\nc=3\r\n[T]\r\nb=2\r\n"},
        {"append at end of last section", "[S]\r\na=1\r\n", "s", "c", "3", "[S]\r\na=1\r\nc=3\r\n"},
        {"append after a file without final line end", "[S]\r\na=1", "T", "b", "2",
         "[S]\r\na=1\r\n[T]\r\nb=2\r\n"},
        {"key into unterminated section", "[S]\r\na=1", "S", "b", "2", "[S]\r\na=1\r\nb=2\r\n"},
        {"LF-only lines are kept", "[S]\nx=1\n", "S", "x", "22", "[S]\nx=22\r\n"},
        {"quoted value", "[S]\r\n", "S", "k", "a;b \"c\"", "[S]\r\nk=\"a;b \\\"c\\\"\"\r\n"},
        {"trailing blank is quoted", "[S]\r\n", "S", "k", "end ", "[S]\r\nk=\"end \"\r\n"},
        {"leading blank is quoted", "[S]\r\n", "S", "k", " lead", "[S]\r\nk=\" lead\"\r\n"},
        {"only the first of duplicate keys changes", "[S]\r\nk=1\r\nk=1\r\n[S]\r\nk=1\r\n", "S", "k", "22",
         "[S]\r\nk=22\r\nk=1\r\n[S]\r\nk=1\r\n"},
        {"unnamed section", "a=1\r\n[S]\r\n", "", "b", "2", "a=1\r\nb=2\r\n[S]\r\n"},
        {"comments and blank lines are copied", "; c\r\n\r\n[S] ; x\r\n# y\r\nk = 1 ; z\r\n", "S", "k", "22",
         "; c\r\n\r\n[S] ; x\r\n# y\r\nk=22\r\n"},
        {"delete key", "[S]\r\na=1\r\nb=2\r\n", "S", "a", nullptr, "[S]\r\nb=2\r\n"},
        {"delete missing key writes nothing", "[S]\r\na=1", "S", "x", nullptr, "[S]\r\na=1"},
        {"delete section", "[S]\r\na=1\r\n[T]\r\nb=2\r\n", "S", nullptr, nullptr, "[T]\r\nb=2\r\n"},
    };
    // Written lines are "key=value" ending in CR LF with the caller's spelling of the key. New
    // keys go at the end of their section, and a missing final line end is added first. Values
    // with ';', quotes or edge blanks are quoted with backslash escapes. Only the first match
    // changes, and everything else is copied byte for byte.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(path.c_str());
        if (c.before)
            Write(c.before);
        EXPECT_EQ(IniPutEntry(c.section, c.key, c.value, path.c_str()), 1);
        EXPECT_EQ(Read(), c.after);
    }
}

TEST_F(IniTest, SameLengthValueIsWrittenInPlace)
{
    Write("[S]\r\nCount=5\r\nrest=x\r\n");
    // 5 and 7 have the same length, so the file is overwritten in place and keeps its inode.
    const ino_t before = Inode();
    EXPECT_TRUE(Ini().PutLong("S", "Count", 7));
    EXPECT_EQ(Read(), "[S]\r\nCount=7\r\nrest=x\r\n");
    EXPECT_EQ(Inode(), before); // the file itself was overwritten, not replaced

    EXPECT_TRUE(Ini().PutLong("S", "Count", 12));
    EXPECT_EQ(Read(), "[S]\r\nCount=12\r\nrest=x\r\n");
    EXPECT_NE(Inode(), before); // replaced by the rewritten copy
    // The rewrite leaves no temporary behind.
    EXPECT_NE(access((dir + "/test.in~").c_str(), F_OK), 0);
}

TEST_F(IniTest, RewriteKeepsAccessRights)
{
    Write("[S]\r\nk=1\r\n");
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    // The longer value forces a rewrite, and the new file keeps mode 0600.
    EXPECT_TRUE(Ini().PutString("S", "k", "a longer value"));
    struct stat st {};
    stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(IniTest, ReadOnlyFileIsLeftAlone)
{
    Write("[S]\r\nk=1\r\n");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // An unchanged value succeeds without writing; every write that would change the file fails
    // and the file stays as it was.
    EXPECT_TRUE(Ini().PutString("S", "k", "1"));   // nothing to change
    EXPECT_FALSE(Ini().PutString("S", "k", "2"));  // would be written in place
    EXPECT_FALSE(Ini().PutString("S", "k", "22")); // would be rewritten
    EXPECT_FALSE(Ini().PutString("T", "n", "1"));  // would append a section
    EXPECT_EQ(Read(), "[S]\r\nk=1\r\n");
    chmod(path.c_str(), 0644);
}

TEST_F(IniTest, FileBehindALinkIsChangedWhereItLies)
{
    Write("[S]\r\nk=1\r\n");
    const std::string link = dir + "/link.ini";
    ASSERT_EQ(symlink("test.ini", link.c_str()), 0);
    // The rewrite lands on the link's target, and the link itself stays a link.
    EXPECT_TRUE(IniFile(wxString::FromUTF8(link)).PutString("S", "k", "a longer value"));
    struct stat st {};
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Read(), "[S]\r\nk=a longer value\r\n");
    std::remove(link.c_str());
}

TEST_F(IniTest, BytesThatAreNotUtf8ReadAsLatin1)
{
    Write("[S]\r\nk=caf\xE9\r\n");
    // The byte 0xE9 alone is not UTF-8, so it reads as the Latin-1 letter U+00E9.
    EXPECT_EQ(Ini().GetString("S", "k"), wxString::FromUTF8("caf\xC3\xA9"));

    // Only well-formed UTF-8 reads as UTF-8: overlong forms, encoded
    // surrogates and codes beyond U+10FFFF read as Latin-1.
    for (const Utf8Case& c : utf8_cases) {
        // ExpectedText gives what each case should read as between the x and the y.
        Write("[S]\r\nk=x" + c.bytes + "y\r\n");
        EXPECT_EQ(Ini().GetString("S", "k"), ExpectedText(c, "x", "y")) << c.name;
    }
}

TEST_F(IniTest, TextUtf8CannotHoldIsRefused)
{
    Write("[S]\r\nk=1\r\n");
    // Text UTF-8 cannot hold is refused whether it is in the value, the key or the section, and
    // nothing is written.
    EXPECT_FALSE(Ini().PutString("S", "k", UnencodableText()));
    EXPECT_FALSE(Ini().PutString("S", UnencodableText(), "1"));
    EXPECT_FALSE(Ini().PutString(UnencodableText(), "k", "1"));
    EXPECT_EQ(Read(), "[S]\r\nk=1\r\n");
    // Reading with such a name finds nothing.
    EXPECT_EQ(Ini().GetString("S", UnencodableText(), "none"), "none");
}

TEST_F(IniTest, UnchangedValueWritesNothing)
{
    Write("[S]\r\nk = \"v\" ; same\r\n");
    // The modification time is set back so the test can show the file was not touched.
    struct utimbuf old {};
    old.actime = old.modtime = 1000000;
    ASSERT_EQ(utime(path.c_str(), &old), 0);
    // The stored value, quoted and followed by a comment, already reads as "v", so nothing is
    // written and the time stays.
    EXPECT_TRUE(Ini().PutString("S", "k", "v"));
    struct stat st {};
    stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mtime, 1000000);
    EXPECT_EQ(Read(), "[S]\r\nk = \"v\" ; same\r\n");
}

// A name as long as a file name may be, whose own temporary name is taken:
// the next temporary name is cut to fit, and the file is written.
TEST_F(IniTest, ALongNameIsWrittenWhenItsOwnTemporaryIsTaken)
{
    // 251 n's plus ".ini" is 255 bytes, so adding a character to the taken temporary name would
    // make it too long for a file name.
    path = dir + "/" + std::string(251, 'n') + ".ini"; // 255 bytes
    Write("[S]\r\nk=1\r\n");
    const std::string temporary = path.substr(0, path.size() - 1) + "~";
    ASSERT_EQ(mkdir(temporary.c_str(), 0700), 0);
    EXPECT_TRUE(Ini().PutString("S", "k", "123"));
    EXPECT_EQ(Read(), "[S]\r\nk=123\r\n");
    struct stat st {};
    // The folder planted at the temporary name is left in place.
    EXPECT_EQ(stat(temporary.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    rmdir(temporary.c_str());
    std::remove(path.c_str());
    path = dir + "/test.ini";
}

TEST_F(IniTest, AFailedRewriteLeavesTheOriginal)
{
    const std::string disk = dir + "/disk";
    ASSERT_EQ(mkdir(disk.c_str(), 0700), 0);
    {
        // A 64 KiB file system mounted on the folder; the test is skipped when it cannot be
        // mounted.
        SmallFileSystem small(disk, 64 * 1024);
        if (!small.Mounted()) {
            rmdir(disk.c_str());
            GTEST_SKIP() << small.Why();
        }
        path = disk + "/full.ini";
        Write("[S]\r\nk=1\r\n");
        ASSERT_TRUE(small.Fill());
        // Filling the disk makes the 8000-byte rewrite fail, and the original file must be left
        // unchanged.
        EXPECT_FALSE(Ini().PutString("S", "k", std::string(8000, 'v')));
        EXPECT_EQ(Read(), "[S]\r\nk=1\r\n");
        struct stat st {};
        EXPECT_NE(lstat((disk + "/full.in~").c_str(), &st), 0) << "no temporary file stays";
    }
    rmdir(disk.c_str());
    // path is set back so TearDown removes the usual file.
    path = dir + "/test.ini";
}

// A settings file that is a FIFO, a link to one or to a device, a folder
// or a socket reads as a missing file at once, and a write to it fails and
// leaves it as it is.
TEST_F(IniTest, ANameThatHoldsNoRegularFileIsNeitherWaitedOnNorReplaced)
{
    // ForEachOddFile puts each odd kind of file at path in turn. Reads give their defaults at
    // once, and each write, including both deletes, fails.
    ForEachOddFile(path, [&](const OddCase&) {
        const IniFile ini = Ini();
        EXPECT_EQ(ini.GetString("Settings", "TargetModel", "none"), "none");
        EXPECT_EQ(ini.GetLong("Settings", "frame", 100), 100);
        EXPECT_EQ(ini.GetKey("Settings", 0), "");
        EXPECT_FALSE(ini.PutString("Settings", "TargetModel", "M2255"));
        EXPECT_EQ(IniPutEntry("Settings", "TargetModel", nullptr, path.c_str()), 0);
        EXPECT_EQ(IniPutEntry("Settings", nullptr, nullptr, path.c_str()), 0);
        struct stat st {};
        EXPECT_NE(lstat((dir + "/test.in~").c_str(), &st), 0) << "no temporary file stays";
    });
}

namespace {

// The name and permission bits of a temporary file as they were when it was created.
struct SeenTemporary {
    std::string name;
    mode_t rights;
};
std::vector<SeenTemporary> seenTemporaries;

// The write watcher is called at each write step; only the creation of the temporary is recorded.
void NoteTemporary(filesafety::WriteStep step, filesafety::Handle folder, const std::string& name)
{
    if (step != filesafety::WriteStep::TemporaryCreated)
        return;
    struct stat st {};
    // Looked up relative to the folder handle without following links, so the mode is the
    // temporary's own.
    fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW);
    seenTemporaries.push_back({ name, st.st_mode & 07777 });
}

std::string ReadFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

mode_t Rights(const std::string& name)
{
    struct stat st {};
    // Gives 0 when the file cannot be looked at.
    return stat(name.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

// Whatever someone left or planted at the temporary name is neither written
// through nor replaced: the rewrite takes the next free name beside it.
TEST_F(IniTest, TheTemporaryNameIsNeverWrittenThrough)
{
    // Each case plants something at "test.in~". The write must still give the expected settings
    // file, leave the victim's text and mode alone, never create the dangling link's target, and
    // keep a left-over file's text.
    const std::string temporary = dir + "/test.in~";
    const std::string victim = dir + "/victim.txt";
    const std::string missing = dir + "/missing.txt";
    enum Planted { LinkToFile, DanglingLink, RegularFile, Folder };
    const struct {
        const char* name;
        Planted planted;
        bool settingsExist;
    } cases[] = {
        { "a link to another file", LinkToFile, true },
        { "a link to no file", DanglingLink, true },
        { "a file left over", RegularFile, true },
        { "a folder", Folder, true },
        { "a link, for a new settings file", LinkToFile, false },
    };
    // The watcher is set for every case and cleared after the loop.
    filesafety::SetWriteWatcher(NoteTemporary);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(victim, std::ios::binary) << "the victim's own words\n";
        ASSERT_EQ(chmod(victim.c_str(), 0644), 0);
        switch (c.planted) {
        case LinkToFile: ASSERT_EQ(symlink(victim.c_str(), temporary.c_str()), 0); break;
        case DanglingLink: ASSERT_EQ(symlink(missing.c_str(), temporary.c_str()), 0); break;
        case RegularFile: std::ofstream(temporary, std::ios::binary) << "left over\n"; break;
        case Folder: ASSERT_EQ(mkdir(temporary.c_str(), 0700), 0); break;
        }
        // The file is removed first, so the last case starts with no settings file.
        std::remove(path.c_str());
        if (c.settingsExist) {
            Write("[S]\r\nk=1\r\n");
            ASSERT_EQ(chmod(path.c_str(), 0600), 0);
        }
        seenTemporaries.clear();

        EXPECT_TRUE(Ini().PutString("S", "k", "a longer value"));

        EXPECT_EQ(Read(), "[S]\r\nk=a longer value\r\n");
        struct stat st {};
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        if (c.settingsExist) {
            EXPECT_EQ(st.st_mode & 07777, 0600u);
        }
        EXPECT_EQ(ReadFile(victim), "the victim's own words\n");
        EXPECT_EQ(Rights(victim), 0644u);
        EXPECT_NE(access(missing.c_str(), F_OK), 0);
        if (c.planted == RegularFile) {
            EXPECT_EQ(ReadFile(temporary), "left over\n");
        }
        // Written under the next name, readable by its owner only.
        ASSERT_EQ(seenTemporaries.size(), 1u);
        // The rewrite used "test.in~0", created readable and writable by its owner only, and
        // removed it by the end.
        EXPECT_EQ(dir + "/" + seenTemporaries[0].name, temporary + "0");
        EXPECT_EQ(seenTemporaries[0].rights, 0600u);
        EXPECT_NE(access((temporary + "0").c_str(), F_OK), 0) << "no temporary file stays";

        if (c.planted == Folder)
            rmdir(temporary.c_str());
        else
            std::remove(temporary.c_str());
    }
    filesafety::SetWriteWatcher(nullptr);
    std::remove(victim.c_str());
}

TEST_F(IniTest, FileNameEndingInTildeIsNotItsOwnTemporary)
{
    // Swapping the last character would turn "backup.ini~" into itself, yet the write still
    // succeeds.
    path = dir + "/backup.ini~";
    Write("[S]\r\nk=1\r\n");
    EXPECT_TRUE(Ini().PutString("S", "k", "123"));
    EXPECT_EQ(Read(), "[S]\r\nk=123\r\n");
    std::remove(path.c_str());
    path = dir + "/test.ini";
}

TEST_F(IniTest, LineBreaksInValuesAreRefused)
{
    Write("[S]\r\nk=1\r\n");
    // A line break in a value or key is refused, so a value cannot add a header or key lines of
    // its own.
    EXPECT_FALSE(Ini().PutString("S", "k", "a\r\n[Evil]\r\nx=1"));
    EXPECT_FALSE(Ini().PutString("S", "k\n", "a"));
    EXPECT_EQ(Read(), "[S]\r\nk=1\r\n");
}

TEST_F(IniTest, ValuesRoundTripThroughUtf8)
{
    // These values need care: characters beyond ASCII, a '#', text that is fully quoted already,
    // backslashes, a trailing backslash, and empty text.
    const wxString values[] = {
        wxString::FromUTF8("Grüße ünd ☃"),
        "x # y",
        "\"fully quoted\"",
        "back\\slash",
        "ends with \\",
        "",
    };
    for (const wxString& v : values) {
        EXPECT_TRUE(Ini().PutString("S", "k", v));
        EXPECT_EQ(Ini().GetString("S", "k", "(missing)"), v) << v;
    }
}

TEST_F(IniTest, LongValuesAreCutBetweenCharacters)
{
    // 2-byte characters: the 1019 bytes left for the value end inside one.
    const wxString snowmen(600, wxUniChar(0x00E9));
    EXPECT_TRUE(Ini().PutString("S", "k", snowmen));
    const std::string bytes = Read();
    EXPECT_LE(bytes.size(), 5u + 1023u);
    const wxString back = Ini().GetString("S", "k");
    EXPECT_FALSE(back.empty());
    EXPECT_TRUE(snowmen.StartsWith(back));
    EXPECT_EQ(back.length(), 509u);

    // A value that needs quotes keeps its closing quote when cut.
    const wxString quoted = "\"" + wxString(1200, wxUniChar(0x2603));
    EXPECT_TRUE(Ini().PutString("S", "q", quoted));
    const wxString qback = Ini().GetString("S", "q");
    EXPECT_FALSE(qback.empty());
    // The cut value still reads back as a prefix of what was written.
    EXPECT_TRUE(quoted.StartsWith(qback));

    // A physical line longer than one read is read as two lines, neither
    // of them holding a broken character.
    Write("[S]\r\nlong=" + std::string(1017, 'a') + "\xC3\xA9" + "tail=1\r\n");
    // The first read stops before the two-byte é, so é begins the next line, which reads as the
    // key "étail".
    const wxString cut = Ini().GetString("S", "long");
    EXPECT_EQ(cut, wxString(1017, 'a'));
    EXPECT_EQ(Ini().GetString("S", wxString::FromUTF8("\xC3\xA9tail")), "1");
}

TEST_F(IniTest, ReplacingALineLongerThanOneReadReplacesAllOfIt)
{
    // The tail of the long line would read as a key of its own.
    const std::string longLine = "k=" + std::string(1021, 'a') + "x=phantom\r\n";
    // "k=" plus 1021 a's fills one read of 1023 bytes, so the rest of the line reads as a key x of
    // its own.
    const struct {
        const char* name;
        wxString value;
    } cases[] = {
        { "a value as long as one read (in place)", wxString(1019, 'b') },
        { "a short value (rewrite)", "short" },
    };
    for (const auto& c : cases) {
        Write("[S]\r\n" + longLine + "after=1\r\n");
        ASSERT_EQ(Ini().GetString("S", "x"), "phantom") << c.name;
        // Replacing k replaces both pieces of the long line, whether it is written in place or
        // rewritten.
        EXPECT_TRUE(Ini().PutString("S", "k", c.value)) << c.name;
        EXPECT_EQ(Read(), "[S]\r\nk=" + c.value.utf8_string() + "\r\nafter=1\r\n") << c.name;
    }
    // Deleting the section takes the whole long line too.
    Write("[S]\r\n" + longLine + "[T]\r\nt=1\r\n");
    // Deleting the section removes the whole long line too, not just its first piece.
    EXPECT_EQ(IniPutEntry("S", nullptr, nullptr, path.c_str()), 1);
    EXPECT_EQ(Read(), "[T]\r\nt=1\r\n");
}

// Lines kept in memory answer every look-up as the file does: values, key
// enumeration, missing sections and keys, across line-end kinds, comments,
// duplicates, the unnamed section and lines longer than one read.
TEST_F(IniTest, KeptLinesAnswerAsTheFileDoes)
{
    // The files include a duplicate section under another case, an unclosed header, an empty key,
    // a file with no sections, and an empty file.
    const std::string files[] = {
        "top=level\r\n[ Main ]\nquoted = \"a;b\"   ; c\r\nplain = a;b\r\nk:v\r\n; x=no\r\n#y=no\r\n"
        "empty =\r\n[main]\nquoted=second\r\n[Other\r\nplain=other\r\n[Other]\r\n  Spaced Key  = v  \r\n",
        "[S]\r\nlong=" + std::string(1017, 'a') + "\xC3\xA9" + "tail=1\r\nafter=2",
        "[S]\r\nk=" + std::string(1021, 'a') + "x=phantom\r\n[T]\r\n=empty key\r\nt=\"\"\r\n",
        // Three- and four-byte characters across the end of a full read.
        "[S]\r\nlong=" + std::string(1017, 'a') + "\xE2\x82\xAC" + "tail=1\r\n",
        "[S]\r\nlong=" + std::string(1016, 'a') + "\xF0\x9F\x98\x80" + "tail=1\r\n",
        "no sections=1\nsecond:2\n",
        "",
    };
    // A null section and a null key are also tried; a null key looks up keys by index.
    const char* const sections[] = { nullptr, "", "Main", "main", "Other", "S", "T", "missing" };
    const char* const keys[] = { "top", "quoted", "plain", "k", "empty", "x", "y", "Spaced Key", "long",
                                 "\xC3\xA9tail", "after", "no sections", "second", "t", "", "none" };
    for (const std::string& bytes : files) {
        Write(bytes);
        FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        IniLines kept;
        ASSERT_TRUE(kept.Read(file));
        for (const char* section : sections) {
            auto compare = [&](const char* key, int index) {
                // The buffers start out alike, and the texts are compared only when both look-ups
                // report a hit.
                char fromFile[INI_LINE_MAX + 1] = "-", fromKept[INI_LINE_MAX + 1] = "-";
                // The file is rewound before each look-up so every search starts at its beginning.
                rewind(file);
                const int a = IniFindEntry(file, section, key, index, fromFile, sizeof fromFile);
                const int b = kept.Find(section, key, index, fromKept, sizeof fromKept);
                EXPECT_EQ(a, b) << (section ? section : "(null)") << " " << (key ? key : "#") << index;
                if (a && b) {
                    EXPECT_STREQ(fromFile, fromKept);
                }
            };
            for (const char* key : keys)
                compare(key, 0);
            for (int index = 0; index < 10; ++index)
                compare(nullptr, index);
        }
        std::fclose(file);
    }
}

// An IniFile reads a settled file once and keeps its lines; any change to
// the file, by this process or another, is seen at the next look-up.
TEST_F(IniTest, KeptLinesFollowTheFile)
{
    const std::string paths[] = { dir + "/a.ini", dir + "/b.ini", dir + "/c.ini" };
    for (const std::string& p : paths)
        std::ofstream(p, std::ios::binary) << "[S]\r\nk=1\r\nname=old\r\n";
    // Lines are kept only of a file whose last change lies a second back.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    // Each reader takes in its file's lines on its first look-up.
    std::vector<IniFile> readers;
    for (const std::string& p : paths) {
        readers.emplace_back(wxString::FromUTF8(p));
        EXPECT_EQ(readers.back().GetString("S", "name"), "old");
        EXPECT_EQ(readers.back().GetKey("S", 1), "name");
    }

    // Written by another program, same size.
    std::ofstream(paths[1], std::ios::binary) << "[S]\r\nk=2\r\nname=old\r\n";
    // The file's size is unchanged, yet the new value is seen.
    EXPECT_EQ(readers[1].GetLong("S", "k", 100), 2);

    // Replaced by another file.
    const std::string other = dir + "/other.ini";
    std::ofstream(other, std::ios::binary) << "[S]\r\nname=moved in\r\n";
    ASSERT_EQ(std::rename(other.c_str(), paths[2].c_str()), 0);
    // After the rename the path holds another file, and its lines are read.
    EXPECT_EQ(readers[2].GetString("S", "name"), "moved in");

    // Written in place through another IniFile (same length).
    EXPECT_TRUE(IniFile(wxString::FromUTF8(paths[0])).PutString("S", "name", "new"));
    EXPECT_EQ(readers[0].GetString("S", "name"), "new");

    // Removed.
    for (const std::string& p : paths)
        std::remove(p.c_str());
    // Once the file is removed the look-up gives the default instead of the kept lines.
    EXPECT_EQ(readers[2].GetString("S", "name", "gone"), "gone");
}

TEST_F(IniTest, GetLongReadsAtMostSixtyThreeBytes)
{
    // 62 zeros and "12" make 64 characters, and only 63 are read, so the 2 is dropped.
    Write("[S]\r\nn=" + std::string(62, '0') + "12\r\n");
    EXPECT_EQ(Ini().GetLong("S", "n", 100), 1); // the last digit falls off
}
