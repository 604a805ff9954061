// Link update, compiled-script header check and script upload against the
// simulated dongle.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "OddFiles.h"
#include "hidfunctions.h"
#include "m2200constants.h"
#include "m2200device.h"
#include "m2200sim.h"
#include "simfixture.h"

namespace {

using Lines = std::vector<std::string>;

// The all-zero write report that closes many of the exchanges in the expected traces.
const char kZero[] = "W 00 00 00 00 00 00 00 00 00";
// The status report that a state with no links yields, as the trace records it right after the
// open.
const char kFreshStatus[] = "R 00 FF 00 FF 00 00 00 01 53";
// The script check that updateconfig ends with, here for a dongle holding no script; tests splice
// it between their own lines with concat.
const Lines kScriptQuery = {"W 00 00 00 00 00 00 00 84 00", "S 50", "R 00 FF 64 FF 00 00 00 84 00",
                            "S 50", kZero, "S 50"};

// Joins the parts in order into one expected trace, so the shared script query and the close need
// not be written out in each test.
Lines concat(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines &p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Adds nothing to the shared simulated-dongle fixture; each test starts from its fresh state file
// and empty trace.
class DongleTest : public SimDongleTest {};

TEST_F(DongleTest, WriteModeClearsThenLinksEachButtonWithItsActionList) {
    // Only slots 0 and 2 hold buttons, so the clear is followed by exactly two runs of bind,
    // configuration write and zero report; the zero slots are passed over.
    uint16_t links[6] = {12, 0, 1234, 0, 0, 0};
    EXPECT_EQ(updateconfig(1, links, nullptr, nullptr, 1), 1);
    EXPECT_EQ(Trace(), concat({{"open", kFreshStatus, "W 00 00 00 00 00 00 00 82 00", "S 250",
                                "W 00 0E 00 57 00 0C 00 80 00", "S 200",
                                "W 00 20 00 1E 00 00 00 00 01", "S 250", kZero, "S 50",
                                "W 00 0D 00 FD 02 D2 04 80 00", "S 200",
                                "W 00 20 00 1E 02 00 00 00 01", "S 250", kZero, "S 50"},
                               kScriptQuery,
                               {"close"}}));
    // State keys number slots from 1, so slot1 and slot3 hold the action lists written for slots 0
    // and 2.
    auto state = ReadState();
    EXPECT_EQ(state["links"], "12,0,1234,0,0,0");
    EXPECT_EQ(state["slot1"], "201E");
    EXPECT_EQ(state["slot3"], "201E");
}

TEST_F(DongleTest, WriteModeWithoutButtonsOnlyClears) {
    // Links already stored show that write mode with all slots empty still clears the dongle and
    // leaves every link 0.
    WriteState({"links=5,6,7,0,0,0"});
    uint16_t links[6] = {0};
    EXPECT_EQ(updateconfig(0, links, nullptr, nullptr, 1), 1);
    EXPECT_EQ(Trace(), concat({{"open", "R 00 FF 00 FF 80 05 00 01 53",
                                "W 00 00 00 00 00 00 00 82 00", "S 250"},
                               kScriptQuery,
                               {"close"}}));
    EXPECT_EQ(ReadState()["links"], "0,0,0,0,0,0");
}

TEST_F(DongleTest, ReadModeReportsLinksFirmwareAndScript) {
    WriteState({"firmware=321", "links=0,44,0,0,0,32767", "script=0011223344556677", "active=1"});
    // Each output starts at 9 so that an empty slot read back as 0 proves the slot was written.
    uint16_t links[6] = {9, 9, 9, 9, 9, 9};
    uint16_t firmware = 0;
    uint8_t script = 0;
    EXPECT_EQ(updateconfig(1, links, &firmware, &script, 0), 1);
    EXPECT_EQ(links[0], 0);
    EXPECT_EQ(links[1], 44);
    // 32767 is the largest value a 15-bit link can hold, so it must come back whole.
    EXPECT_EQ(links[5], 32767);
    EXPECT_EQ(firmware, 321);
    EXPECT_EQ(script, 1);
    Lines trace = Trace();
    // 45 lines: two before the first slot, six for each of the six slots, the six-line script
    // query and the close; trace[8] is where slot 1's six lines begin (2 + 6).
    ASSERT_EQ(trace.size(), 2u + 6 * 6 + 6 + 1);
    EXPECT_EQ(trace[2], kZero);
    EXPECT_EQ(trace[8], "W 00 00 00 00 01 00 00 00 00");
    EXPECT_EQ(trace[10], "R 00 FF 00 FF 80 2C 00 01 53");
}

TEST_F(DongleTest, AFailedBindSkipsThatSlotsActionList) {
    uint16_t links[6] = {12, 0, 0, 0, 0, 0};
    // With the bind refused, that slot's action list and zero report are never sent, yet
    // updateconfig still returns 1 and goes on to the script query.
    m2200sim::failWriteAt(2);  // the clear, then the bind
    EXPECT_EQ(updateconfig(1, links, nullptr, nullptr, 1), 1);
    EXPECT_EQ(Trace(), concat({{"open", kFreshStatus, "W 00 00 00 00 00 00 00 82 00", "S 250"},
                               kScriptQuery,
                               {"close"}}));
}

TEST_F(DongleTest, AFailedScriptQueryKeepsTheFirmwareAndReportsNoScript) {
    WriteState({"script=0011223344556677", "active=1"});
    uint16_t links[6];
    uint16_t firmware = 777;
    uint8_t script = 1;
    // The failed write is the script query's request, so the firmware output keeps the 777 it had
    // while the script output is set to 0.
    m2200sim::failWriteAt(13);  // after two writes for each of the six slots
    EXPECT_EQ(updateconfig(1, links, &firmware, &script, 0), 1);
    EXPECT_EQ(firmware, 777);
    EXPECT_EQ(script, 0);
}

TEST_F(DongleTest, NoDongleWithThatSerialTouchesNothing) {
    uint16_t links[6] = {1, 2, 3, 4, 5, 6};
    // An unknown serial fails in both modes before any report is written, leaves the caller's
    // links as they were and creates no state file.
    EXPECT_EQ(updateconfig(99, links, nullptr, nullptr, 1), 0);
    EXPECT_EQ(updateconfig(99, links, nullptr, nullptr, 0), 0);
    EXPECT_EQ(links[5], 6);
    EXPECT_EQ(uploadscript(99, nullptr), 0);
    EXPECT_EQ(m2200sim::writeCount(), 0);
    EXPECT_FALSE(StateExists());
}

TEST_F(DongleTest, StateFileIsCreatedAtTheFirstChangeAndReadWithPlainLineEnds) {
    uint16_t links[6];
    // Read mode alone must not create the state file.
    updateconfig(0, links, nullptr, nullptr, 0);
    EXPECT_FALSE(StateExists()) << "reading changes nothing";

    // Binary mode keeps the line ends exactly as written; firmware=0 is a dongle without script
    // support, so both script outputs come back 0.
    std::ofstream(state_path_, std::ios::binary) << "serial=7\nfirmware=0\nlinks=5,0,0,0,0,9\n";
    int32_t serials[1];
    // The serial stored in the state file is what discovery reports.
    hid_CollectDevices(M2200_VID, M2200_PID, serials, nullptr, 1);
    EXPECT_EQ(serials[0], 7);
    uint16_t firmware = 1;
    uint8_t script = 1;
    EXPECT_EQ(updateconfig(7, links, &firmware, &script, 0), 1);
    EXPECT_EQ(links[0], 5);
    EXPECT_EQ(links[1], 0);
    EXPECT_EQ(links[5], 9);
    EXPECT_EQ(firmware, 0);
    EXPECT_EQ(script, 0);
}

// --- compiled-script files -------------------------------------------------

std::vector<uint8_t> with_byte(std::vector<uint8_t> image, size_t at, uint8_t value) {
    // The image is taken by value, so the caller's image stays as it was and only the returned one
    // differs.
    image[at] = value;
    return image;
}

// ZkvImage's first argument is the size the header claims and its second the bytes actually
// written, so (41, 40) claims one byte more than the file holds.
TEST_F(DongleTest, HeaderCheckRefusesEveryUnusableFile) {
    const struct {
        const char *name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"15 bytes", ZkvImage(15, 15)},
        {"wrong magic", with_byte(ZkvImage(40, 40), 4, 0x00)},
        {"wrong file version", with_byte(ZkvImage(40, 40), 6, ZKV_FILE_VERSION + 1)},
        {"wrong runtime version", with_byte(ZkvImage(40, 40), 7, ZKV_RUNTIME_VERSION + 1)},
        {"size field 0", ZkvImage(0, 40)},
        {"shorter than its header claims", ZkvImage(41, 40)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = WriteFile("bad.zkv", c.bytes);
        EXPECT_EQ(zkv_filesize(path.c_str()), 0u);
        int writes = m2200sim::writeCount();
        EXPECT_EQ(uploadscript(1, path.c_str()), 0);
        // A refused file must be turned down before the device is written to at all.
        EXPECT_EQ(m2200sim::writeCount(), writes) << "nothing sent";
    }
    // A missing file and a null path both read as size 0, and uploading a missing file fails.
    EXPECT_EQ(zkv_filesize((dir_ / "missing.zkv").c_str()), 0u);
    EXPECT_EQ(zkv_filesize(nullptr), 0u);
    EXPECT_EQ(uploadscript(1, (dir_ / "missing.zkv").c_str()), 0);
}

// A named file that is no regular file would make an open or a read wait
// for ever (a FIFO without a writer) or read without end (a device): it is
// refused at once, by the header check, the upload and the state file.
TEST_F(DongleTest, WhatIsNoRegularFileIsRefusedAtOnce) {
    // A valid 24-byte image, used at the end to show that a link to a regular file still works.
    const std::string good = WriteFile("good.zkv", ZkvImage(24, 24));
    const auto refused = [this](const std::string &path) {
        EXPECT_EQ(zkv_filesize(path.c_str()), 0u);
        int writes = m2200sim::writeCount();
        EXPECT_EQ(uploadscript(1, path.c_str()), 0);
        EXPECT_EQ(m2200sim::writeCount(), writes) << "nothing sent";

        // The same as the simulated dongle's state: no dongle, and the
        // name is left as it was.
        setenv("M2200_SIM", path.c_str(), 1);
        EXPECT_EQ(hid_CollectDevices(M2200_VID, M2200_PID, nullptr, nullptr, 0), 0);
        // Restores the fixture's state file so that later checks use the real simulated dongle
        // again.
        setenv("M2200_SIM", state_path_.c_str(), 1);
    };
    // refused is run on odd.zkv once for each case that ForEachOddFile sets up there.
    ForEachOddFile((dir_ / "odd.zkv").string(), [&](const OddCase &) { refused((dir_ / "odd.zkv").string()); });
    for (const char *device : {"/dev/null", "/dev/zero"}) {
        SCOPED_TRACE(device);
        // The time limit turns a blocking read of the device into a failure instead of a hang.
        EXPECT_TRUE(ReturnsWithin(10, [&] { refused(device); }));
    }
    // A regular file reached through a link is still read.
    ASSERT_EQ(symlink(good.c_str(), (dir_ / "good-link.zkv").c_str()), 0);
    EXPECT_EQ(zkv_filesize((dir_ / "good-link.zkv").c_str()), 24u);
    EXPECT_EQ(uploadscript(1, (dir_ / "good-link.zkv").c_str()), 1);
}

TEST_F(DongleTest, HeaderCheckGivesTheClaimedSize) {
    EXPECT_EQ(zkv_filesize(WriteFile("a.zkv", ZkvImage(40, 40)).c_str()), 40u);
    // The claim counts, not the file's length: 16 is reported although 100 bytes are present.
    EXPECT_EQ(zkv_filesize(WriteFile("b.zkv", ZkvImage(16, 100)).c_str()), 16u);
}

TEST_F(DongleTest, UploadSendsTheFileUpToItsClaimedSize) {
    // The header claims 20 of the 30 bytes; the stored script is padded with zeros to 24, the next
    // whole 8-byte block, and the last 10 bytes are never sent.
    std::vector<uint8_t> image = ZkvImage(20, 30);
    EXPECT_EQ(uploadscript(1, WriteFile("s.zkv", image).c_str()), 1);
    std::string expected;
    char hex[3];
    for (size_t i = 0; i < 24; ++i) {
        snprintf(hex, sizeof hex, "%02X", i < 20 ? image[i] : 0);
        expected += hex;
    }
    auto state = ReadState();
    EXPECT_EQ(state["script"], expected);
    EXPECT_EQ(state["active"], "1");
}

TEST_F(DongleTest, UploadWithoutAFileClearsTheScript) {
    // A null path and an empty path both count as no file: the upload succeeds and leaves no
    // script, inactive.
    for (const char *path : {static_cast<const char *>(nullptr), ""}) {
        WriteState({"script=0011223344556677", "active=1"});
        EXPECT_EQ(uploadscript(0, path), 1);
        EXPECT_EQ(ReadState()["script"], "");
        EXPECT_EQ(ReadState()["active"], "0");
    }
}

TEST_F(DongleTest, AScriptTooLargeForTheBlockCountIsRefusedUnsent) {
    // 524281 bytes need 65536 eight-byte blocks, one more than 65535; the header check still
    // accepts the file, but the upload refuses it before writing anything.
    const uint32_t size = 65535u * 8 + 1;
    std::string path = WriteFile("big.zkv", ZkvImage(size, size));
    EXPECT_EQ(zkv_filesize(path.c_str()), size);
    EXPECT_EQ(uploadscript(1, path.c_str()), 0);
    EXPECT_EQ(m2200sim::writeCount(), 0);
}

TEST_F(DongleTest, AFailedTransferIsReported) {
    // firmware=0 marks a dongle without script support, so a valid file still fails to upload.
    WriteState({"firmware=0"});
    EXPECT_EQ(uploadscript(1, WriteFile("s.zkv", ZkvImage(20, 20)).c_str()), 0);
}

}  // namespace
