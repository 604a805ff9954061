// The simulated dongle's state file: what it accepts, what it refuses and
// never writes over, and what happens when a change cannot be stored.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "FileSafety.h"
#include "OddFiles.h"
#include "hidfunctions.h"
#include "m2200constants.h"
#include "m2200device.h"
#include "m2200sim.h"
#include "simclock.h"
#include "simfixture.h"
#include "simstate.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file byte for byte, so tests can compare it with its exact earlier contents. A
// missing file reads as empty.
std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SimStateText, AcceptsOurLinesCommentsAndBothLineEnds) {
    SimDongleState state;
    std::string error;
    // An empty text must parse and give a default-constructed state.
    ASSERT_TRUE(ParseSimState("", state, error));
    EXPECT_TRUE(state == SimDongleState()) << "an empty file is a fresh dongle";

    // This text mixes comment lines starting with '#' or ';', a comment with non-ASCII text, blank
    // and whitespace-only lines, and both CRLF and LF endings. The empty value slot2= maps to
    // actions[1], so slot numbers start at 1.
    ASSERT_TRUE(ParseSimState("# made by hand, Gr\xC3\xBC\xC3\x9F" "e\r\n\r\n; another note\r\n"
                              "serial=9\r\n  \t\nlinks=0,0,0,0,0,32767\nslot2=\nactive=1\n",
                              state, error))
        << error;
    EXPECT_EQ(state.serial, 9);
    EXPECT_EQ(state.links[5], 32767);
    EXPECT_TRUE(state.actions[1].empty());
    // The text says active=1, yet with no script line the parsed state is not active.
    EXPECT_FALSE(state.active) << "no script, nothing active";

    // Every field is set away from its default, and values sit at their range limits: firmware
    // 65535, link 32767, and 60 words in one slot. Text() followed by ParseSimState must then give
    // back an equal state.
    SimDongleState full;
    full.serial = 200;
    full.type = 1;
    full.firmware = 65535;
    full.links[0] = 1;
    full.links[5] = 32767;
    full.script = {0x00, 0x11, 0xAB, 0xCD, 0xEF, 0x01, 0x02, 0xFF};
    full.active = true;
    full.flags = 0x0002;
    full.actions[2] = std::vector<uint16_t>(60, 0x201E);
    std::string text = full.Text();
    EXPECT_EQ(text.find('\r'), std::string::npos) << "plain line ends";
    ASSERT_TRUE(ParseSimState(text, state, error)) << error;
    EXPECT_TRUE(state == full) << text;
}

// Builds "201E" followed by 60 more words, so 61 words in all, one over the per-slot limit.
std::string sixty_one_words() {
    std::string words = "201E";
    for (int i = 1; i < 61; ++i) words += " 201E";
    return words;
}

TEST(SimStateText, RefusesAnythingElseNamingTheLine) {
    const struct {
        std::string text;
        const char *error;
    } cases[] = {
        {"just some words\n", "line 1 is not a key=value line"},
        {"serial=1\n\nfoo\n", "line 3 is not a key=value line"},
        {"Serial=1", "line 1: unknown key 'Serial'"},
        {" serial=1", "line 1: unknown key ' serial'"},
        {"slot7=201E", "line 1: unknown key 'slot7'"},
        {"serial=0", "line 1: serial must be a number from 1 to 255"},
        {"serial=256", "line 1: serial must be a number from 1 to 255"},
        {"serial=+5", "line 1: serial must be a number from 1 to 255"},
        {"serial=", "line 1: serial must be a number from 1 to 255"},
        {"type=16", "line 1: type must be a number from 0 to 15"},
        {"firmware=65536", "line 1: firmware must be a number from 0 to 65535"},
        {"firmware=99999999999", "line 1: firmware must be a number from 0 to 65535"},
        {"links=1234,0,56789,0,0,7",
         "line 1: links must be six button serials from 0 to 32767, comma-separated"},
        {"links=1,2,3", "line 1: links must be six button serials from 0 to 32767, comma-separated"},
        {"links=1,2,3,4,5,6,7",
         "line 1: links must be six button serials from 0 to 32767, comma-separated"},
        {"links=5,x,0,0,0,9",
         "line 1: links must be six button serials from 0 to 32767, comma-separated"},
        {"script=001", "line 1: script must be hex digits in whole 8-byte blocks, at most 65535 blocks"},
        {"script=0011", "line 1: script must be hex digits in whole 8-byte blocks, at most 65535 blocks"},
        {"script=00112233445566GG",
         "line 1: script must be hex digits in whole 8-byte blocks, at most 65535 blocks"},
        {"script=" + std::string(65536 * 16, '0'),
         "line 1: script must be hex digits in whole 8-byte blocks, at most 65535 blocks"},
        {"active=2", "line 1: active must be 0 or 1"},
        {"flags=FFF", "line 1: flags must be four hex digits"},
        {"flags=0FFFF", "line 1: flags must be four hex digits"},
        {"slot1=201E 20", "line 1: slot1 must be up to 60 words of four hex digits, blank-separated"},
        {"slot1=201E  201E", "line 1: slot1 must be up to 60 words of four hex digits, blank-separated"},
        {"slot1=" + sixty_one_words(), "line 1: slot1 must be up to 60 words of four hex digits, blank-separated"},
        {std::string("serial=1\n\0\n", 11), "it holds bytes that are not text"},
        {"serial=1\n\x1B[0m\n", "it holds bytes that are not text"},
        {"# caf\xC3\n", "it holds bytes that are not text"},
        {"\xFF\xFE" "s\0e\0", "it holds bytes that are not text"},
    };
    for (const auto &c : cases) {
        SimDongleState state;
        // The value 42 is a marker: a refused text must not leave even the lines parsed before the
        // bad one in the state.
        state.serial = 42;
        std::string error;
        EXPECT_FALSE(ParseSimState(c.text, state, error)) << c.text.substr(0, 40);
        EXPECT_EQ(error, c.error) << c.text.substr(0, 40);
        EXPECT_EQ(state.serial, 42) << "a refused text changes nothing";
    }
}

// The cases show the rule. A pause normally ends ms after the previous end: {0, 7, 5} ends at 5,
// even though now is already past it. Once now is 100 ms or more past the previous end, the pause
// is measured from now instead: {0, 100, 5} ends at 105, while {0, 99, 50} still ends at 50. A
// previous end later than now is kept: {10, 3, 5} ends at 15.
TEST(SimPauses, LieEndToEndUnlessTheCallerComesBackLate) {
    using std::chrono::milliseconds;
    const SimClock::time_point t0 = SimClock::time_point() + std::chrono::hours(1);
    const struct {
        int previous_end, now, ms, end;  // milliseconds after t0
    } cases[] = {
        {0, 0, 5, 5},
        {0, 1, 5, 5},       // overslept or busy for 1 ms: the next pause is shorter
        {0, 7, 5, 5},       // woken 7 ms late: this pause is over at once
        {0, 99, 50, 50},
        {0, 100, 5, 105},   // back 100 ms late: starts afresh
        {0, 60000, 50, 60050},
        {10, 3, 5, 15},     // asked before the previous end: after it
        {0, 2, 0, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(next_pause_end(t0 + milliseconds(c.previous_end), t0 + milliseconds(c.now), unsigned(c.ms)),
                  t0 + milliseconds(c.end))
            << c.previous_end << " " << c.now << " " << c.ms;
}

// An empty subclass, so these tests are grouped under their own suite name.
class SimStateFileTest : public SimDongleTest {};

TEST_F(SimStateFileTest, ARefusedFileIsNoDongleAndIsNeverWritten) {
    // A note, the first bytes of a PNG image, and a state whose links are out of range (56789 >
    // 32767). All three must be refused.
    const std::string kContents[] = {
        "# Notes\n\nBuy milk.\n",
        std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
        "serial=1\nlinks=1234,0,56789,0,0,7\n",
    };
    for (const std::string &content : kContents) {
        SCOPED_TRACE(content.substr(0, 12));
        std::ofstream(state_path_, std::ios::binary | std::ios::trunc) << content;
        // A refused file means no device is found or opened, and both a write through updateconfig
        // and uploadscript return 0. The file must keep its exact bytes, and nothing may reach the
        // trace.
        EXPECT_EQ(hid_CollectDevices(M2200_VID, M2200_PID, nullptr, nullptr, 0), 0);
        EXPECT_EQ(hid_OpenHandle(M2200_VID, M2200_PID, 0), nullptr);
        uint16_t links[6] = {12, 0, 0, 0, 0, 0};
        EXPECT_EQ(updateconfig(0, links, nullptr, nullptr, 1), 0);
        EXPECT_EQ(uploadscript(0, nullptr), 0);
        EXPECT_EQ(slurp(state_path_), content);
        EXPECT_TRUE(Trace().empty()) << "nothing was opened";
    }

    // The state path names a folder here: no device is found, and nothing is created inside the
    // folder.
    fs::create_directory(state_path_ + ".d");
    setenv("M2200_SIM", (state_path_ + ".d").c_str(), 1);
    EXPECT_EQ(hid_CollectDevices(M2200_VID, M2200_PID, nullptr, nullptr, 0), 0) << "a folder";
    EXPECT_TRUE(fs::is_empty(state_path_ + ".d"));
}

// A state file name that holds a FIFO, a link to one or to a device, a
// folder or a socket: no dongle, at once, and the name stays as it was.
TEST_F(SimStateFileTest, ANameThatHoldsNoRegularFileIsNeitherWaitedOnNorReplaced) {
    const std::string path = (dir_ / "odd.ini").string();
    setenv("M2200_SIM", path.c_str(), 1);
    // The check runs for each odd case that ForEachOddFile sets up at path. Every loader and
    // storer must refuse with the same message, and a held file must neither load nor allow a
    // store.
    ForEachOddFile(path, [&](const OddCase &) {
        EXPECT_EQ(hid_CollectDevices(M2200_VID, M2200_PID, nullptr, nullptr, 0), 0);
        SimDongleState state;
        std::string error;
        EXPECT_FALSE(LoadSimState(path, state, error));
        EXPECT_EQ(error, "it is not a plain file");
        EXPECT_FALSE(StoreSimState(path, SimDongleState().Text(), error));
        EXPECT_EQ(error, "it is not a plain file");
        std::shared_ptr<SimStateFile> held = SimStateFile::Hold(path);
        EXPECT_FALSE(held->Load(state, error));
        EXPECT_FALSE(held->CanStore(error));
    });
    // Points the simulator back at the fixture's state file before TearDown runs.
    setenv("M2200_SIM", state_path_.c_str(), 1);
}

namespace {

// note_state_step captures nothing, so it records here. Each case clears this vector before
// storing.
std::vector<std::string> state_steps;

void note_state_step(filesafety::WriteStep step, filesafety::Handle folder, const std::string &name) {
    struct stat st {};
    // AT_SYMLINK_NOFOLLOW looks at the name itself, relative to the folder handle. If the call
    // fails, st stays zeroed and the rights read "0000".
    fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW);
    char rights[8];
    // Only the permission bits, as four octal digits, for example "0600".
    snprintf(rights, sizeof rights, "%04o", unsigned(st.st_mode & 07777));
    // Any step other than these two is recorded as a folder flush.
    const char *what = step == filesafety::WriteStep::TemporaryCreated ? "temporary "
                       : step == filesafety::WriteStep::Renamed        ? "renamed "
                                                                       : "folder flushed ";
    state_steps.push_back(what + std::string(rights));
}

}  // namespace

// The new state is its owner's only until it has taken the state file's
// place with the state file's rights (a new one's under the umask), and a
// change is stored once the folder is on the disk.
TEST_F(SimStateFileTest, ANewStateIsPrivateWhileWrittenAndStoredOnTheDisk) {
    // An existing file keeps its rights whatever the umask, as {0644, 077} gives 0644. A new
    // file's rights follow the umask: 022 gives 0644 and 077 gives 0600.
    const struct {
        unsigned before;  // 0: no state file yet
        mode_t umask;
        const char *after;
    } cases[] = {{0600, 022, "0600"}, {0640, 022, "0640"}, {0644, 077, "0644"},
                 {0, 022, "0644"}, {0, 077, "0600"}};
    filesafety::SetWriteWatcher(note_state_step);
    // Saves the caller's umask so it can be restored after the loop.
    const mode_t umask_before = umask(022);
    SimDongleState linked;
    linked.links[0] = 12;
    // The one-shot StoreSimState and a held file's Store must take the same steps.
    for (bool held : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(held ? "held " : "") + std::to_string(c.before) + " " +
                         std::to_string(c.umask));
            // The file is removed so that cases with before 0 really start without a state file.
            fs::remove(state_path_);
            if (c.before) {
                WriteState({"serial=5"});
                chmod(state_path_.c_str(), c.before);
            }
            // The umask is set only after the case's starting file has been written and chmod-ed,
            // so it affects only the store.
            umask(c.umask);
            state_steps.clear();
            std::string error;
            EXPECT_TRUE(held ? SimStateFile::Hold(state_path_)->Store(linked.Text(), error)
                             : StoreSimState(state_path_, linked.Text(), error))
                << error;
            // The temporary always starts as 0600. The rename step already shows the final rights,
            // and the folder flush comes last.
            EXPECT_EQ(state_steps, (std::vector<std::string>{"temporary 0600", std::string("renamed ") + c.after,
                                                             std::string("folder flushed ") + c.after}));
            EXPECT_EQ(ReadState()["links"], "12,0,0,0,0,0");
        }
    }
    umask(umask_before);
    filesafety::SetWriteWatcher(nullptr);
}

TEST_F(SimStateFileTest, AChangeThatCannotBeStoredFailsItsExchangeAndIsUndone) {
    WriteState({"links=12,0,0,0,0,0", "slot1=201E", "script=0011223344556677", "active=1"});
    std::string before = slurp(state_path_);
    // The state file is made read-only. Every change below is expected to return 0 while the
    // connection goes on answering from the file.
    chmod(state_path_.c_str(), 0444);
    const struct {
        const char *name;
        std::function<int(HID_HANDLE)> op;
    } cases[] = {
        {"bind", [](HID_HANDLE h) { return hid_Bind(h, 1, 7, calc_pin(7), 0); }},
        {"unbind", [](HID_HANDLE h) { return hid_Unbind(h, 0, 12, calc_pin(12)); }},
        {"clear links", [](HID_HANDLE h) { return hid_ClearDongle(h); }},
        {"configuration list",
         [](HID_HANDLE h) {
             // This list differs from the stored slot1 word 201E, so it is a real change to store.
             const uint16_t list[] = {0x1234, 0xFFFF};
             return hid_SetConfig(h, 0, list, 3, 5, 0xFFFFFFFFu);
         }},
        {"flags", [](HID_HANDLE h) { return hid_SetDisabled(h, 0); }},
        {"script upload",
         [](HID_HANDLE h) {
             const uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
             return hid_UploadScript(h, data, 8);
         }},
        {"script clear", [](HID_HANDLE h) { return hid_UploadScript(h, nullptr, 0); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HID_HANDLE h = hid_OpenHandle(M2200_VID, M2200_PID, 0);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(c.op(h), 0);
        // The same connection still answers with what the file holds.
        uint16_t serial = 0;
        // The expected answers come straight from the file: link 12, slot word 201E, and an 8-byte
        // active script.
        EXPECT_EQ(hid_CheckPresent(h, 0, nullptr, &serial), 3);
        EXPECT_EQ(serial, 12);
        uint16_t values[60];
        EXPECT_EQ(hid_GetConfig(h, 0, values, nullptr, nullptr, nullptr, nullptr), 1);
        EXPECT_EQ(values[0], 0x201E);
        uint32_t size = 0, active = 0;
        EXPECT_EQ(hid_CheckScript(h, &size, &active, nullptr), 1);
        EXPECT_EQ(size, 8u);
        EXPECT_EQ(active, 1u);
        hid_CloseHandle(h);
        // After the handle is closed, the file must still hold its exact earlier bytes.
        EXPECT_EQ(slurp(state_path_), before);
    }
    // No failed store may leave its temporary behind.
    EXPECT_FALSE(fs::exists(state_path_ + ".tmp"));

    // Writes that leave the state as it is need no file.
    HID_HANDLE h = hid_OpenHandle(M2200_VID, M2200_PID, 0);
    ASSERT_NE(h, nullptr);
    // This list matches the stored slot1, so nothing changes; the call must succeed even though
    // the file cannot be written.
    const uint16_t same[] = {0x201E, 0xFFFF};
    EXPECT_EQ(hid_SetConfig(h, 0, same, 3, 5, 0xFFFFFFFFu), 1);
    EXPECT_EQ(hid_SetDisabled(h, 1), 1) << "the flags word is 0xFFFF already";
    hid_CloseHandle(h);
}

TEST_F(SimStateFileTest, AStateInAMissingFolderIsReadButNotCreated) {
    std::string missing = (dir_ / "missing" / "dongle.ini").string();
    setenv("M2200_SIM", missing.c_str(), 1);
    uint16_t links[6] = {12, 0, 0, 0, 0, 0};
    // The write reports success, yet the read that follows gets link 0 back, so nothing was stored
    // and no folder was made.
    EXPECT_EQ(updateconfig(0, links, nullptr, nullptr, 1), 1) << "the update reports no failed write";
    EXPECT_EQ(updateconfig(0, links, nullptr, nullptr, 0), 1);
    EXPECT_EQ(links[0], 0) << "the link was not kept";
    // The header claims 24 bytes and the file is 24 bytes long, so the image itself is acceptable.
    std::string script = WriteFile("s.zkv", ZkvImage(24, 24));
    int writes = m2200sim::writeCount();
    EXPECT_EQ(uploadscript(0, script.c_str()), 0);
    // Exactly one more write: the start request was sent, and the upload stopped there.
    EXPECT_EQ(m2200sim::writeCount(), writes + 1) << "the upload failed at its start";
    EXPECT_EQ(uploadscript(0, nullptr), 1) << "nothing to clear";
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(SimStateFileTest, AStoredStateKeepsTheFilesPermissions) {
    WriteState({"serial=5"});
    chmod(state_path_.c_str(), 0600);
    // A changed state is stored by uploading a valid script.
    EXPECT_EQ(uploadscript(0, WriteFile("s.zkv", ZkvImage(24, 24)).c_str()), 1);
    struct stat st;
    ASSERT_EQ(stat(state_path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    std::string text = slurp(state_path_);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // The "\n" before "active=1" shows the line is not the first line, and the file uses LF
    // endings only.
    EXPECT_NE(text.find("\nactive=1\n"), std::string::npos) << text;
}

TEST_F(SimStateFileTest, AStateFileThatIsALinkStaysALink) {
    const struct {
        const char *name;
        std::string link;  // what the state path's link holds
        std::string real;  // the file it comes to name, in the test folder
        bool exists;
    } cases[] = {
        {"relative link", "real.ini", "real.ini", true},
        {"absolute link", "", "real.ini", true},
        {"link to a link", "second.ini", "real.ini", true},
        {"link to a state not made yet", "later.ini", "later.ini", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs in a fresh folder, because each one makes its own links.
        TearDown();
        SetUp();
        std::string real = (dir_ / c.real).string();
        if (c.exists) {
            std::ofstream(real, std::ios::binary) << "serial=5\n";
            chmod(real.c_str(), 0640);
        }
        // An empty link field means the link holds the absolute path of real.
        std::string link = c.link.empty() ? real : c.link;
        if (c.link == "second.ini") {
            ASSERT_EQ(symlink("real.ini", (dir_ / "second.ini").c_str()), 0);
        }
        // The state path becomes a link. In the "link to a link" case it points at second.ini,
        // which in turn points at real.ini.
        ASSERT_EQ(symlink(link.c_str(), state_path_.c_str()), 0);

        uint16_t links[6] = {12, 0, 0, 0, 0, 0};
        EXPECT_EQ(updateconfig(0, links, nullptr, nullptr, 1), 1);
        EXPECT_TRUE(fs::is_symlink(state_path_));
        // The store writes through the link: the link itself and its target text stay unchanged.
        EXPECT_EQ(fs::read_symlink(state_path_).string(), link);
        std::string text = slurp(real);
        EXPECT_NE(text.find("\nlinks=12,0,0,0,0,0\n"), std::string::npos) << text;
        // The file starts with serial=5 exactly when it existed beforehand, and an existing file
        // keeps its 0640 rights.
        EXPECT_EQ(text.find("serial=5\n") == 0, c.exists) << text;
        struct stat st;
        ASSERT_EQ(stat(real.c_str(), &st), 0);
        if (c.exists) {
            EXPECT_EQ(st.st_mode & 07777, 0640u);
        }
    }
}

TEST_F(SimStateFileTest, ReadingAFreshDongleLeavesNoFile) {
    // Opening the dongle makes an empty state to hold; closing it without a
    // change takes it away again, while one that stored keeps its state.
    HID_HANDLE first = hid_OpenHandle(M2200_VID, M2200_PID, 0);
    ASSERT_NE(first, nullptr);
    HID_HANDLE second = hid_OpenHandle(M2200_VID, M2200_PID, 0);
    ASSERT_NE(second, nullptr) << "a second opening in the same program shares the hold";
    hid_CloseHandle(second);
    hid_CloseHandle(first);
    EXPECT_FALSE(StateExists());

    // Leftovers of earlier writes are no obstacle and stay as they are.
    std::ofstream(state_path_ + ".tmp") << "left over";
    // The leftover sits at the state path plus ".tmp". It must neither block the store nor be
    // changed by it.
    HID_HANDLE h = hid_OpenHandle(M2200_VID, M2200_PID, 0);
    ASSERT_NE(h, nullptr);
    // Binds serial 12 with its computed pin, so the state changes and must be stored.
    EXPECT_EQ(hid_Bind(h, 0, 12, calc_pin(12), 0), 1);
    hid_CloseHandle(h);
    EXPECT_EQ(ReadState()["links"], "12,0,0,0,0,0");
    EXPECT_EQ(slurp(state_path_ + ".tmp"), "left over");
    size_t files = 0;
    for (const auto &entry : fs::directory_iterator(dir_)) files += entry.is_regular_file();
    // Counting only three regular files also shows that no temporary file remains.
    EXPECT_EQ(files, 3u) << "state, leftover and trace";
}

TEST_F(SimStateFileTest, TraceLinesEndWithLineFeeds) {
    uint16_t links[6];
    // The last argument 0 reads the configuration without changing it; links is only filled, never
    // read.
    updateconfig(0, links, nullptr, nullptr, 0);
    std::string trace = slurp(trace_path_);
    EXPECT_EQ(trace.find('\r'), std::string::npos);
    EXPECT_EQ(trace.substr(0, 5), "open\n");
    // The trace starts with "open\n" and ends with "close\n", so one read gives one open/close
    // pair.
    EXPECT_EQ(trace.substr(trace.size() - 6), "close\n");
}

}  // namespace
