// The rules of file safety on small scratch folders: what is opened, what
// is replaced, the rights of temporary and written files, the order of a
// replacing write's steps, long names, and folders whose names change while
// files are written into them.
#include "FileSafety.h"
#include "OddFiles.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using filesafety::Access;
using filesafety::Folder;
using filesafety::Kind;
using filesafety::NoHandle;
using filesafety::ReplacingWriter;
using filesafety::WriteStep;

class FileSafety : public ::testing::Test {
protected:
    void TearDown() override { filesafety::SetWriteWatcher(nullptr); }

    std::string Path(const std::string& name) const { return dir + "/" + name; }
    void WriteFile(const std::string& name, const std::string& bytes, unsigned rights = 0644)
    {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        ASSERT_EQ(chmod(Path(name).c_str(), rights), 0);
    }
    std::string ReadFile(const std::string& name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Every name in a folder of the scratch folder, sorted.
    std::vector<std::string> Names(const std::string& folder = "") const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? dir : Path(folder)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    ScratchFolder scratch{ "filesafety" };
    const std::string dir = scratch.path;
};

unsigned RightsOf(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

// What the watcher saw: each step with its name, and the rights the name
// had then.
struct Seen {
    WriteStep step;
    std::string name;
    unsigned rights;
    bool operator==(const Seen& o) const { return step == o.step && name == o.name && rights == o.rights; }
};
std::vector<Seen> seen;
std::vector<std::pair<dev_t, ino_t>> seenFolders;

void Watch(WriteStep step, filesafety::Handle folder, const std::string& name)
{
    struct stat st {};
    fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW);
    seen.push_back({ step, name, unsigned(st.st_mode & 07777) });
    struct stat folderStat {};
    fstat(folder, &folderStat);
    seenFolders.emplace_back(folderStat.st_dev, folderStat.st_ino);
}

std::ostream& operator<<(std::ostream& out, const Seen& s)
{
    return out << int(s.step) << " " << s.name << " " << std::oct << s.rights << std::dec;
}

bool Write(const std::string& path, const std::string& bytes,
           ReplacingWriter::Links links = ReplacingWriter::FollowLinks)
{
    ReplacingWriter writer;
    ReplacingWriter::Options options;
    options.links = links;
    return writer.Open(path, options) && writer.Write(bytes.data(), bytes.size()) && writer.Commit();
}

} // namespace

// Every way of opening or replacing a named file, on every kind of node
// that is no regular file: each returns at once, and the node stays as it
// was. A folder says so (EISDIR); anything else reads as a file that is not
// there and is never replaced.
TEST_F(FileSafety, NothingButARegularFileIsOpenedOrReplaced)
{
    const std::string path = Path("odd");
    ForEachOddFile(path, [&](const OddCase& c) {
        const bool folder = c.kind == OddKind::Folder;
        const int refused = folder ? EISDIR : ENOENT;
        for (Access access : { Access::Read, Access::ReadWrite }) {
            int error = 0;
            Kind kind = Kind::Regular;
            EXPECT_EQ(filesafety::OpenRegular(path, error, &kind, access), NoHandle);
            EXPECT_EQ(error, refused);
            EXPECT_EQ(kind, folder ? Kind::Folder : Kind::Other);
            error = 0;
            EXPECT_EQ(filesafety::OpenRegularStream(path, error, nullptr, access), nullptr);
            EXPECT_EQ(error, refused);
        }
        int error = 0;
        std::string bytes = "as it was";
        EXPECT_FALSE(filesafety::ReadRegular(path, bytes, error));
        EXPECT_EQ(error, refused);
        EXPECT_EQ(bytes, "as it was");
        EXPECT_EQ(filesafety::KindOf(path), folder ? Kind::Folder : Kind::Other);

        ReplacingWriter writer;
        EXPECT_FALSE(writer.Open(path));
        EXPECT_EQ(writer.Error(), folder ? EISDIR : EEXIST);
        // Where links are replaced, a link may go; what it leads to stays.
        // The write is given up here, so the link stays too.
        ReplacingWriter::Options replace;
        replace.links = ReplacingWriter::ReplaceLinks;
        EXPECT_EQ(writer.Open(path, replace), std::filesystem::is_symlink(path));
        writer.Abandon();
        EXPECT_EQ(Names().size(), c.kind == OddKind::LinkToFifo ? 2u : 1u) << "no temporary file stays";
    });
}

TEST_F(FileSafety, ARegularFileIsOpenedThroughALinkUnlessLinksAreRefused)
{
    WriteFile("real", "content");
    ASSERT_EQ(symlink("real", Path("link").c_str()), 0);
    int error = 0;
    std::string bytes;
    ASSERT_TRUE(filesafety::ReadRegular(Path("link"), bytes, error));
    EXPECT_EQ(bytes, "content");
    EXPECT_EQ(error, 0);

    Kind kind = Kind::Missing;
    EXPECT_EQ(filesafety::OpenRegular(Path("link"), error, &kind, Access::Read, false), NoHandle);
    EXPECT_EQ(error, ELOOP);
    EXPECT_EQ(kind, Kind::Link);
    EXPECT_EQ(filesafety::OpenRegular(Path("missing"), error, &kind), NoHandle);
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(kind, Kind::Missing);
    EXPECT_EQ(filesafety::OpenRegular(Path("real/x"), error, &kind), NoHandle);
    EXPECT_EQ(error, ENOTDIR);

    // Written in place through a stream opened for reading and writing.
    FILE* stream = filesafety::OpenRegularStream(Path("link"), error, &kind, Access::ReadWrite);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(kind, Kind::Regular);
    ASSERT_EQ(std::fwrite("CON", 1, 3, stream), 3u);
    EXPECT_TRUE(filesafety::FlushToDisk(stream, error));
    std::fclose(stream);
    EXPECT_EQ(ReadFile("real"), "CONtent");
}

// The temporary file is its owner's only from its creation until all its
// bytes are in; the written file then has the old file's rights, or those
// of any new file under the umask.
TEST_F(FileSafety, TheTemporaryIsPrivateAndTheResultKeepsItsRights)
{
    const struct {
        const char* label;
        unsigned before; // 0: a new file
        mode_t umask;
        unsigned after;
    } cases[] = {
        { "0600", 0600, 022, 0600 },
        { "0640", 0640, 022, 0640 },
        { "0644", 0644, 077, 0644 },
        { "new under umask 022", 0, 022, 0644 },
        { "new under umask 077", 0, 077, 0600 },
    };
    filesafety::SetWriteWatcher(Watch);
    const mode_t umaskBefore = umask(022);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::remove(Path("f").c_str());
        if (c.before)
            WriteFile("f", "old", c.before);
        umask(c.umask);
        seen.clear();

        ReplacingWriter writer;
        ASSERT_TRUE(writer.Open(Path("f")));
        ASSERT_TRUE(writer.Write("new bytes", 9));
        struct stat written {};
        ASSERT_EQ(fstat(writer.Temporary(), &written), 0);
        EXPECT_EQ(written.st_mode & 07777, 0600u) << "with its bytes in";
        ASSERT_TRUE(writer.Commit());

        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen[0], (Seen{ WriteStep::TemporaryCreated, "f.~0", 0600 }));
        EXPECT_EQ(RightsOf(Path("f")), c.after);
        EXPECT_EQ(ReadFile("f"), "new bytes");
        EXPECT_EQ(Names(), std::vector<std::string>{ "f" });
    }
    umask(umaskBefore);
}

// A write counts as done only once the folder holding the new name is on
// the disk: the folder is flushed after the rename, before Commit reports
// success; a write given up neither renames nor flushes.
TEST_F(FileSafety, TheFolderIsFlushedAfterTheRenameBeforeSuccess)
{
    filesafety::SetWriteWatcher(Watch);
    WriteFile("f", "old", 0640);
    seen.clear();
    seenFolders.clear();
    ReplacingWriter writer;
    ASSERT_TRUE(writer.Open(Path("f")));
    ASSERT_TRUE(writer.Write("new", 3));
    EXPECT_EQ(seen.size(), 1u) << "nothing but the temporary file before Commit";
    EXPECT_TRUE(writer.Commit());
    EXPECT_EQ(seen, (std::vector<Seen>{ { WriteStep::TemporaryCreated, "f.~0", 0600 },
                                        { WriteStep::Renamed, "f", 0640 },
                                        { WriteStep::FolderFlushed, "f", 0640 } }));
    struct stat folder {};
    ASSERT_EQ(stat(dir.c_str(), &folder), 0);
    for (const auto& id : seenFolders)
        EXPECT_EQ(id, std::make_pair(folder.st_dev, folder.st_ino)) << "the file's own folder";

    seen.clear();
    ReplacingWriter given;
    ASSERT_TRUE(given.Open(Path("f")));
    given.Abandon();
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(ReadFile("f"), "new");
    EXPECT_EQ(Names(), std::vector<std::string>{ "f" });
}

// Any name the folder takes can be written: the temporary name is cut
// before its ending to fit, never inside a character.
TEST_F(FileSafety, NamesUpToTheLongestTheFolderTakesAreWritten)
{
    const std::string e = "\xC3\xA9"; // two bytes
    std::string twoByteName;
    for (int i = 0; i < 127; ++i)
        twoByteName += e;
    twoByteName += "x";
    std::string twoByteTemporary;
    for (int i = 0; i < 126; ++i)
        twoByteTemporary += e;
    twoByteTemporary += ".~0";
    const struct {
        size_t length;
        std::string name;
        std::string temporary;
    } cases[] = {
        { 1, "a", "a.~0" },
        { 252, std::string(248, 's') + ".vsk", std::string(248, 's') + ".vsk.~0" },
        { 253, std::string(249, 's') + ".vsk", std::string(249, 's') + ".vs.~0" },
        { 254, std::string(250, 's') + ".vsk", std::string(250, 's') + ".v.~0" },
        { 255, std::string(251, 's') + ".vsk", std::string(251, 's') + "..~0" },
        { 255, twoByteName, twoByteTemporary },
    };
    filesafety::SetWriteWatcher(Watch);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.name.size(), c.length);
        seen.clear();
        EXPECT_TRUE(Write(Path(c.name), "saved"));
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen[0].name, c.temporary);
        EXPECT_EQ(ReadFile(c.name), "saved");
        EXPECT_EQ(Names(), std::vector<std::string>{ c.name });
        std::remove(Path(c.name).c_str());
    }

    // The format's own temporary name, taken: the next one is cut as well.
    const std::string name = std::string(254, 'n') + "i";
    const std::string own = std::string(254, 'n') + "~";
    WriteFile(own, "left over");
    seen.clear();
    ReplacingWriter writer;
    ReplacingWriter::Options options;
    options.temporary = own;
    ASSERT_TRUE(writer.Open(Path(name), options));
    EXPECT_EQ(seen.at(0).name, std::string(254, 'n') + "0");
    ASSERT_TRUE(writer.Write("x", 1) && writer.Commit());
    EXPECT_EQ(ReadFile(own), "left over");
}

// Whatever lies at a temporary name (left over, or planted to have another
// file written) is neither written through nor removed.
TEST_F(FileSafety, TakenTemporaryNamesAreSkipped)
{
    const std::string victim = Path("victim");
    ASSERT_EQ(symlink(victim.c_str(), Path("f.~0").c_str()), 0);
    WriteFile("f.~1", "left over");
    ASSERT_EQ(mkdir(Path("f.~2").c_str(), 0700), 0);
    filesafety::SetWriteWatcher(Watch);
    seen.clear();
    EXPECT_TRUE(Write(Path("f"), "content"));
    EXPECT_EQ(seen.at(0).name, "f.~3");
    EXPECT_EQ(ReadFile("f"), "content");
    EXPECT_EQ(ReadFile("f.~1"), "left over");
    EXPECT_NE(access(victim.c_str(), F_OK), 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{ "f", "f.~0", "f.~1", "f.~2" }));
}

TEST_F(FileSafety, LinksAreFollowedOrReplacedAsAsked)
{
    WriteFile("real", "old", 0640);
    ASSERT_EQ(symlink("real", Path("link").c_str()), 0);
    ASSERT_EQ(symlink("link", Path("outer").c_str()), 0);
    ASSERT_EQ(symlink("later", Path("dangling").c_str()), 0);
    EXPECT_EQ(filesafety::ResolveLinks(Path("outer")), Path("real"));
    EXPECT_EQ(filesafety::ResolveLinks(Path("dangling")), Path("later"));
    EXPECT_EQ(filesafety::ResolveLinks(Path("real")), Path("real"));

    // The file a link leads to is written, and the links stay.
    EXPECT_TRUE(Write(Path("outer"), "followed"));
    EXPECT_EQ(ReadFile("real"), "followed");
    EXPECT_EQ(RightsOf(Path("real")), 0640u);
    EXPECT_TRUE(std::filesystem::is_symlink(Path("outer")));
    EXPECT_TRUE(Write(Path("dangling"), "made"));
    EXPECT_EQ(ReadFile("later"), "made");

    // The link itself is replaced, and what it led to stays.
    EXPECT_TRUE(Write(Path("link"), "replaced", ReplacingWriter::ReplaceLinks));
    EXPECT_FALSE(std::filesystem::is_symlink(Path("link")));
    EXPECT_EQ(ReadFile("link"), "replaced");
    EXPECT_EQ(ReadFile("real"), "followed");

    // A loop of links ends.
    ASSERT_EQ(symlink("loop2", Path("loop1").c_str()), 0);
    ASSERT_EQ(symlink("loop1", Path("loop2").c_str()), 0);
    const std::string end = filesafety::ResolveLinks(Path("loop1"));
    EXPECT_TRUE(end == Path("loop1") || end == Path("loop2")) << end;
}

// What took the name while the new content was written is not replaced.
TEST_F(FileSafety, ANameThatBecameAFifoMeanwhileIsNotReplaced)
{
    WriteFile("f", "old");
    ReplacingWriter writer;
    ASSERT_TRUE(writer.Open(Path("f")));
    ASSERT_TRUE(writer.Write("new", 3));
    ASSERT_EQ(unlink(Path("f").c_str()), 0);
    ASSERT_EQ(mkfifo(Path("f").c_str(), 0600), 0);
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(writer.Error(), EEXIST);
    struct stat st {};
    ASSERT_EQ(lstat(Path("f").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(Names(), std::vector<std::string>{ "f" });
}

TEST_F(FileSafety, AFolderInsideIsOpenedOnlyWhenItIsOne)
{
    Folder top;
    int error = 0;
    ASSERT_TRUE(top.Open(dir, error));
    ASSERT_EQ(mkdir(Path("elsewhere").c_str(), 0700), 0);
    WriteFile("file", "x");
    ASSERT_EQ(symlink("elsewhere", Path("link").c_str()), 0);
    ASSERT_EQ(symlink("none", Path("dangling").c_str()), 0);
    const struct {
        const char* name;
        bool make;
        int error; // 0: opened
    } cases[] = {
        { "made", true, 0 },
        { "elsewhere", false, 0 },
        { "missing", false, ENOENT },
        { "file", true, ENOTDIR },
        { "link", true, ELOOP },
        { "dangling", true, ELOOP },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder inside;
        error = 0;
        EXPECT_EQ(inside.OpenInside(top, c.name, c.make, error), c.error == 0);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(inside.IsStillInside(top, c.name), c.error == 0);
    }
    EXPECT_EQ(top.KindOf("made"), Kind::Folder);
    EXPECT_EQ(top.KindOf("link"), Kind::Link);
    EXPECT_EQ(top.KindOf("none"), Kind::Missing);
    EXPECT_TRUE(std::filesystem::is_empty(Path("elsewhere")));

    // A folder chosen through a link is the folder it leads to.
    Folder chosen;
    ASSERT_TRUE(chosen.Open(Path("link"), error));
    EXPECT_TRUE(chosen.IsStillInside(top, "elsewhere"));
}

// Files written into an open folder are made, renamed and removed in that
// folder, whatever is done to its name meanwhile: nothing goes where a link
// put in its place leads, and nothing is left behind.
TEST_F(FileSafety, WritesStayInTheFolderOpenedWhateverHappensToItsName)
{
    ASSERT_EQ(mkdir(Path("card").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(Path("outside").c_str(), 0700), 0);
    Folder card, media;
    int error = 0;
    ASSERT_TRUE(card.Open(Path("card"), error));
    ASSERT_TRUE(media.OpenInside(card, "media", true, error));
    EXPECT_EQ(Names("card"), std::vector<std::string>{ "media" });

    ReplacingWriter kept, given;
    ASSERT_TRUE(kept.OpenInside(media, "t1.mp3", {}));
    ASSERT_TRUE(given.OpenInside(media, "t2.mp3", {}));
    ASSERT_EQ(rename(Path("card/media").c_str(), Path("card/moved").c_str()), 0);
    ASSERT_EQ(symlink(Path("outside").c_str(), Path("card/media").c_str()), 0);
    EXPECT_FALSE(media.IsStillInside(card, "media"));

    ASSERT_TRUE(kept.Write("track", 5));
    EXPECT_TRUE(kept.Commit());
    given.Abandon();
    EXPECT_EQ(Names("card/moved"), std::vector<std::string>{ "t1.mp3" });
    EXPECT_TRUE(std::filesystem::is_empty(Path("outside")));

    // Removing goes by the folder too.
    EXPECT_TRUE(media.Remove("t1.mp3", error));
    EXPECT_TRUE(std::filesystem::is_empty(Path("card/moved")));
}

TEST_F(FileSafety, AFileWithoutAnyWriteRightIsReadOnly)
{
    const struct {
        unsigned rights;
        bool readOnly;
    } cases[] = { { 0644, false }, { 0200, false }, { 0444, true }, { 0, true } };
    for (const auto& c : cases) {
        WriteFile("f", "x", c.rights);
        EXPECT_EQ(filesafety::IsReadOnly(Path("f")), c.readOnly) << std::oct << c.rights;
    }
    EXPECT_FALSE(filesafety::IsReadOnly(Path("missing")));
}
