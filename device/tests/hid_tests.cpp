// Report sequences of the feature-report layer, compared line by line with
// the simulated dongle's trace, and device discovery.
#include <stdlib.h>

#include <chrono>
#include <functional>

#include "hidfunctions.h"
#include "m2200constants.h"
#include "m2200sim.h"
#include "simfixture.h"

namespace {

using Lines = std::vector<std::string>;
using Operation = std::function<int(HID_HANDLE)>;

// The all-zero write report that closes many of these exchanges.
const char kZero[] = "W 00 00 00 00 00 00 00 00 00";
const char kFreshStatus[] = "R 00 FF 00 FF 00 00 00 01 53";
// The status report of slot 0 with button 12 linked and action 0x201E, as kLinked below sets up.
const char kLinkedSlot0[] = "R 00 20 00 1E 80 0C 00 01 53";
// Button 12 linked in slot 0 with the action 0x201E.
const Lines kLinked = {"links=12,0,0,0,0,0", "slot1=201E"};

// Every test in the table starts from a fresh state file and an empty trace.
class HidTest : public SimDongleTest {
protected:
    // Runs op on the opened dongle; returns its result and leaves in
    // trace_ what it exchanged.
    int Run(const Lines &state, const Operation &op) {
        // An empty list keeps the fixture's default state.
        if (!state.empty()) WriteState(state);
        // Serial 0 opens the first device found, here the simulated dongle.
        HID_HANDLE h = hid_OpenHandle(M2200_VID, M2200_PID, 0);
        EXPECT_NE(h, nullptr);
        if (!h) return -1;
        // Clearing after the open keeps the open's own reports out of the trace the case compares.
        ClearTrace();
        int result = op(h);
        // Taken before the close, so no expected trace ends in a close line.
        trace_ = Trace();
        hid_CloseHandle(h);
        return result;
    }
    Lines trace_;
};

// Output buffer for GetConfig, global so that the capture-less lambdas in the tables can reach it;
// its contents carry over between cases.
uint16_t values[61];

// One operation run on an opened dongle: the state lines to start from, the expected return value
// and the exact trace of reports and pauses.
struct SequenceCase {
    const char *name;
    Lines state;
    Operation op;
    int result;
    Lines trace;
};

const SequenceCase kSequences[] = {
    {"GetConfig answered by the status report alone",
     {"slot1=1234"},
     [](HID_HANDLE h) { return hid_GetConfig(h, 0, values, nullptr, nullptr, nullptr, nullptr); },
     1,
     {"R 00 12 00 34 00 00 00 01 53", "S 50"}},
    {"GetConfig of a linked slot: entries up to 0xFFFF, flags word, zero report",
     kLinked,
     [](HID_HANDLE h) {
         uint32_t flags;
         // Passing a flags pointer is what adds the flags request to the expected trace.
         return hid_GetConfig(h, 0, values, nullptr, nullptr, &flags, nullptr);
     },
     1,
     {kLinkedSlot0, "S 50",
      kZero, "S 50", kLinkedSlot0, "S 50",
      "W 00 00 01 00 00 00 00 00 00", "S 50", "R 00 FF 00 FF 80 0C 00 01 53", "S 50",
      "W 00 00 00 00 11 00 00 00 00", "S 50", kFreshStatus, "S 50",
      kZero, "S 50"}},
    {"SetConfig of a long list with a flags word",
     {},
     [](HID_HANDLE h) {
         const uint16_t list[] = {0x201E, 0x1234, 0xFFFF};
         // The list is cut at the 0xFFFF entry; flags 0x10000 has all its low 16 bits clear.
         return hid_SetConfig(h, 2, list, 3, 5, 0x10000);
     },
     1,
     {"W 00 20 00 1E 02 00 00 00 00", "S 50", "W 00 12 01 34 02 00 00 00 01", "S 250",
      "W 00 FF 00 FF 11 00 00 00 01", "S 250", kZero, "S 50"}},
    {"SetConfig of an empty list with version -1 sends the end mark only",
     {},
     [](HID_HANDLE h) {
         const uint16_t list[] = {0xFFFF};
         // The list holds only the end mark, so a single write is expected.
         return hid_SetConfig(h, 1, list, 3, -1, 0);
     },
     1,
     {"W 00 FF 00 FF 01 00 00 00 01", "S 250"}},
    {"SetConfig with all flag bits set writes no flags word",
     {},
     [](HID_HANDLE h) {
         const uint16_t list[] = {0x201E, 0xFFFF};
         // All flag bits set makes the flags request drop out, leaving entry write and zero
         // report.
         return hid_SetConfig(h, 0, list, 3, 5, 0xFFFFFFFFu);
     },
     1,
     {"W 00 20 00 1E 00 00 00 00 01", "S 250", kZero, "S 50"}},
    {"GetLEDFunction stops at a status report with a one-byte serial",
     {},
     [](HID_HANDLE h) { return hid_GetLEDFunction(h, nullptr, nullptr, nullptr); },
     1,
     {kFreshStatus, "S 50"}},
    {"SetLEDFunction sends 0xFF for a = 0",
     {},
     [](HID_HANDLE h) { return hid_SetLEDFunction(h, 0, 2, 3); },
     1,
     {"W 00 02 00 FF 10 00 00 38 01", "S 250", kZero, "S 50"}},
    {"SetLEDs",
     {},
     [](HID_HANDLE h) { return hid_SetLEDs(h, 0x15, 2); },
     1,
     {"W 00 00 00 00 00 00 00 25 01", "S 50"}},
    {"GetButtonStatus of a slot",
     {},
     [](HID_HANDLE h) { return hid_GetButtonStatus(h, 3); },
     0,
     {"W 00 00 00 00 03 00 00 00 00", "S 25", kFreshStatus}},
    {"GetButtonStatus outside 0 to 5 only reads",
     {},
     [](HID_HANDLE h) { return hid_GetButtonStatus(h, 6); },
     0,
     {kFreshStatus}},
    {"SetDisabled on",
     {"flags=0001"},
     [](HID_HANDLE h) { return hid_SetDisabled(h, 1); },
     1,
     {"W 00 00 00 00 11 00 00 00 00", "S 50", "R 00 00 00 01 00 00 00 01 53", "S 50",
      "W 00 00 00 03 11 00 00 00 00", "S 50", kZero, "S 50"}},
    {"SetDisabled off turns a word of 0 into 0xFFFF",
     {"flags=0002"},
     [](HID_HANDLE h) { return hid_SetDisabled(h, 0); },
     1,
     {"W 00 00 00 00 11 00 00 00 00", "S 50", "R 00 00 00 02 00 00 00 01 53", "S 50",
      "W 00 FF 00 FF 11 00 00 00 00", "S 50", kZero, "S 50"}},
    {"SetStandby with a and f",
     {},
     [](HID_HANDLE h) { return hid_SetStandby(h, 1, 1); },
     1,
     {"W 00 00 00 00 00 00 00 05 00", "S 50"}},
    {"SetStandby with a only",
     {},
     [](HID_HANDLE h) { return hid_SetStandby(h, 1, 0); },
     1,
     {"W 00 00 00 00 00 00 00 03 00", "S 50"}},
    {"SetStandby without a",
     {},
     [](HID_HANDLE h) { return hid_SetStandby(h, 0, 1); },
     1,
     {"W 00 00 00 00 00 00 00 04 00", "S 50"}},
    {"GetRecentSwitch with nothing reported",
     {},
     [](HID_HANDLE h) { return hid_GetRecentSwitch(h, nullptr, nullptr); },
     0,
     {"S 50", "W 00 00 00 00 FF 00 00 00 00", "S 50", "R 00 00 00 00 00 00 00 01 53", "S 50"}},
    {"CheckPresent of a linked slot",
     kLinked,
     [](HID_HANDLE h) { return hid_CheckPresent(h, 0, nullptr, nullptr); },
     3,
     {kZero, "S 50", kLinkedSlot0, "S 50", kZero, "S 50"}},
    {"CheckPresent of an empty slot",
     kLinked,
     [](HID_HANDLE h) { return hid_CheckPresent(h, 1, nullptr, nullptr); },
     0,
     {"W 00 00 00 00 01 00 00 00 00", "S 50", kFreshStatus, "S 50", kZero, "S 50"}},
    {"Bind with the flag",
     {},
     [](HID_HANDLE h) { return hid_Bind(h, 1, 12, 3671, 1); },
     1,
     {"W 00 0E 00 57 01 0C 80 80 00", "S 200"}},
    {"Unbind",
     kLinked,
     [](HID_HANDLE h) { return hid_Unbind(h, 0, 12, 3671); },
     1,
     {"W 00 0E 00 57 00 0C 00 81 00", "S 200"}},
    {"ClearDongle",
     kLinked,
     [](HID_HANDLE h) { return hid_ClearDongle(h); },
     1,
     {"W 00 00 00 00 00 00 00 82 00", "S 250"}},
    {"CheckScript of a dongle without script",
     {},
     [](HID_HANDLE h) { return hid_CheckScript(h, nullptr, nullptr, nullptr); },
     1,
     {"W 00 00 00 00 00 00 00 84 00", "S 50", "R 00 FF 64 FF 00 00 00 84 00", "S 50", kZero,
      "S 50"}},
    {"CheckScript of a stored active script",
     {"firmware=4660", "script=00112233445566778899AABBCCDDEEFF", "active=1"},
     [](HID_HANDLE h) { return hid_CheckScript(h, nullptr, nullptr, nullptr); },
     1,
     {"W 00 00 00 00 00 00 00 84 00", "S 50", "R 00 FF 34 FD 12 02 00 84 01", "S 50", kZero,
      "S 50"}},
};

// Each case resets the fixture first, so no state, trace or failure setting of one case reaches
// the next.
TEST_F(HidTest, OperationsExchangeTheirReportSequences) {
    for (const SequenceCase &c : kSequences) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        EXPECT_EQ(Run(c.state, c.op), c.result);
        EXPECT_EQ(trace_, c.trace);
    }
}

TEST_F(HidTest, GetConfigFromTheStatusReportAlone) {
    uint8_t type = 9;
    int8_t version = 0;
    uint32_t flags = 7, serial = 7;
    // An unlinked slot gives one entry from the status report; the other outputs get type 0,
    // version -1, flags 0 and serial 0.
    Run({"slot1=1234"}, [&](HID_HANDLE h) {
        return hid_GetConfig(h, 0, values, &type, &version, &flags, &serial);
    });
    EXPECT_EQ(values[0], 0x1234);
    EXPECT_EQ(values[1], 0xFFFF);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(version, -1);
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(serial, 0u);
}

TEST_F(HidTest, GetConfigFillsTheShortListOfADongle) {
    // 0x5555 marks entries never written, showing where the copy stops.
    for (uint16_t &v : values) v = 0x5555;
    uint8_t type = 0;
    int8_t version = 0;
    uint32_t flags = 0, serial = 0;
    Run(kLinked, [&](HID_HANDLE h) {
        return hid_GetConfig(h, 0, values, &type, &version, &flags, &serial);
    });
    EXPECT_EQ(values[0], 0x201E);
    // The short list is filled with 0xFFFF up to its 20th entry even though the dongle stored a
    // single action.
    for (int i = 1; i < 20; ++i) EXPECT_EQ(values[i], 0xFFFF) << i;
    EXPECT_EQ(values[20], 0x5555) << "a short list ends at 20 entries";
    EXPECT_EQ(type, 3);
    EXPECT_EQ(version, 5);
    EXPECT_EQ(flags, 0xFFFFu) << "no 0x10000 for a short list";
    EXPECT_EQ(serial, 12u);
}

TEST_F(HidTest, SetConfigCutsAShortListAt20Entries) {
    uint16_t list[60];
    for (int i = 0; i < 60; ++i) list[i] = uint16_t(0x100 + i);
    // Flags 4 leaves its low 16 bits nonzero, so a flags word follows the entries.
    Run({}, [&](HID_HANDLE h) { return hid_SetConfig(h, 0, list, 3, 5, 4); });
    int writes = 0;
    for (const std::string &line : trace_) writes += line[0] == 'W';
    EXPECT_EQ(writes, 20 + 2) << "20 entries, the flags word, the zero report";
    // Every write is followed by a pause line, so write k sits at index 2(k-1): the 20th, list[19]
    // = 0x113, is at 38 and the flags word at 40.
    EXPECT_EQ(trace_[38], "W 00 01 13 13 00 00 00 00 01") << "the 20th entry commits";
    EXPECT_EQ(trace_[40], "W 00 00 00 04 11 00 00 00 01");
}

TEST_F(HidTest, CheckPresentAndScriptOutputs) {
    uint8_t type = 0;
    uint16_t serial = 0;
    Run(kLinked, [&](HID_HANDLE h) { return hid_CheckPresent(h, 0, &type, &serial); });
    EXPECT_EQ(type, 3);
    EXPECT_EQ(serial, 12);

    // Outputs start nonzero so that the values written back are seen.
    uint32_t size = 1, active = 1;
    uint16_t firmware = 1;
    Run({"firmware=4660", "script=00112233445566778899AABBCCDDEEFF", "active=1"},
        [&](HID_HANDLE h) { return hid_CheckScript(h, &size, &active, &firmware); });
    EXPECT_EQ(size, 16u);
    EXPECT_EQ(active, 1u);
    // firmware=4660 is 0x1234, and the 16 stored script bytes give size 16.
    EXPECT_EQ(firmware, 0x1234);
}

TEST_F(HidTest, ScriptInfoOfFirmwareWithoutScriptsReadsAsNone) {
    uint32_t size = 1, active = 1;
    uint16_t firmware = 1;
    // A dongle without script support still answers with 1, and every output reads 0.
    EXPECT_EQ(Run({"firmware=0"},
                  [&](HID_HANDLE h) { return hid_CheckScript(h, &size, &active, &firmware); }),
              1);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(active, 0u);
    EXPECT_EQ(firmware, 0);
}

// A failed write or read ends the exchange at once; only the closing zero
// report of CheckPresent and CheckScript may fail unnoticed.
TEST_F(HidTest, AFailedReportEndsTheOperation) {
    // Each case makes one write or read fail, counted from the first after the open; a failed
    // report leaves no trace line, so trace_lines counts only what came before it.
    const struct {
        const char *name;
        Operation op;
        int fail_write, fail_read;
        int result;
        size_t trace_lines;
    } cases[] = {
        {"GetConfig status read",
         [](HID_HANDLE h) { return hid_GetConfig(h, 0, values, nullptr, nullptr, nullptr, nullptr); },
         0, 1, 0, 0},
        {"GetConfig second entry request",
         [](HID_HANDLE h) { return hid_GetConfig(h, 0, values, nullptr, nullptr, nullptr, nullptr); },
         2, 0, 0, 6},
        {"GetConfig flags request",
         [](HID_HANDLE h) {
             uint32_t flags;
             return hid_GetConfig(h, 0, values, nullptr, nullptr, &flags, nullptr);
         },
         3, 0, 0, 10},
        {"GetConfig closing zero report",
         [](HID_HANDLE h) {
             uint32_t flags;
             return hid_GetConfig(h, 0, values, nullptr, nullptr, &flags, nullptr);
         },
         4, 0, 0, 14},
        {"SetConfig first entry",
         [](HID_HANDLE h) {
             const uint16_t list[] = {0x201E, 0xFFFF};
             return hid_SetConfig(h, 0, list, 3, 5, 0);
         },
         1, 0, 0, 0},
        {"SetDisabled read", [](HID_HANDLE h) { return hid_SetDisabled(h, 1); }, 0, 1, 0, 2},
        {"CheckPresent reply", [](HID_HANDLE h) { return hid_CheckPresent(h, 0, nullptr, nullptr); },
         0, 1, 0, 2},
        {"CheckPresent closing zero report",
         [](HID_HANDLE h) { return hid_CheckPresent(h, 0, nullptr, nullptr); }, 2, 0, 3, 5},
        {"CheckScript request", [](HID_HANDLE h) { return hid_CheckScript(h, nullptr, nullptr, nullptr); },
         1, 0, 0, 0},
        {"CheckScript closing zero report",
         [](HID_HANDLE h) { return hid_CheckScript(h, nullptr, nullptr, nullptr); }, 2, 0, 1, 5},
        {"Bind", [](HID_HANDLE h) { return hid_Bind(h, 0, 12, 3671, 0); }, 1, 0, 0, 0},
        {"GetButtonStatus read", [](HID_HANDLE h) { return hid_GetButtonStatus(h, 0); }, 0, 1, 0, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Slot 0 is linked in every case, so CheckPresent and GetConfig take their longer paths.
        WriteState(kLinked);
        HID_HANDLE h = hid_OpenHandle(M2200_VID, M2200_PID, 0);
        ASSERT_NE(h, nullptr);
        // Cleared before the failures are armed, so trace lengths count from the operation.
        ClearTrace();
        m2200sim::failWriteAt(c.fail_write);
        m2200sim::failReadAt(c.fail_read);
        EXPECT_EQ(c.op(h), c.result);
        EXPECT_EQ(Trace().size(), c.trace_lines);
        hid_CloseHandle(h);
    }
}

TEST_F(HidTest, CollectDevicesListsEveryReadableInterface) {
    // Devices added before the dongle come first in the listing, in order of the given position.
    m2200sim::addDeviceBefore(1, 77);
    m2200sim::addDeviceBefore(2, 5, false);  // no access: skipped
    m2200sim::addDeviceBefore(3, 300);       // no one-byte serial: bytes 5-6 count
    WriteState({"serial=200"});
    int32_t serials[6];
    uint8_t types[6];
    EXPECT_EQ(hid_CollectDevices(M2200_VID, M2200_PID, serials, types, 6), 3);
    EXPECT_EQ(serials[0], 77);
    EXPECT_EQ(types[0], 1);
    EXPECT_EQ(serials[1], 300);
    EXPECT_EQ(types[1], 3);
    EXPECT_EQ(serials[2], 200) << "the dongle's serial from the command byte";
    EXPECT_EQ(types[2], 3);
    // Entries past the count but within max are zeroed.
    EXPECT_EQ(serials[3], 0);
    EXPECT_EQ(types[3], 0);
}

TEST_F(HidTest, CollectDevicesCountsPastMax) {
    m2200sim::addDeviceBefore(1, 77);
    int32_t serials[3] = {-1, -1, -1};
    uint8_t types[3] = {9, 9, 9};
    // The return value counts every device found even when max holds fewer; with max 1 only the
    // first entry is written.
    EXPECT_EQ(hid_CollectDevices(M2200_VID, M2200_PID, serials, types, 1), 2);
    EXPECT_EQ(serials[0], 77);
    EXPECT_EQ(serials[1], -1) << "nothing touched past max";
    EXPECT_EQ(types[1], 9);

    EXPECT_EQ(hid_CollectDevices(M2200_VID, M2200_PID, serials, types, 0), 2);
    EXPECT_EQ(serials[0], 77) << "max 0 stores nothing";
    // Null arrays still count.
    EXPECT_EQ(hid_CollectDevices(M2200_VID, M2200_PID, nullptr, nullptr, 6), 2);
}

TEST_F(HidTest, CollectDevicesCountsAnInterfaceListedTwiceOnce) {
    m2200sim::addDeviceBefore(1, 77);
    m2200sim::listTwice(true);
    // The same interface listed twice is counted once: one added device plus the dongle.
    EXPECT_EQ(hid_CollectDevices(M2200_VID, M2200_PID, nullptr, nullptr, 0), 2);
}

TEST_F(HidTest, CollectDevicesSkipsOtherIdsAndUnreadableStatus) {
    m2200sim::addDeviceBefore(1, 77);
    // Another product id finds nothing.
    EXPECT_EQ(hid_CollectDevices(M2200_VID, uint16_t(M2200_PID + 1), nullptr, nullptr, 0), 0);
    // The first device's status read fails, so only the dongle is counted; it keeps the default
    // serial 1 and the failed read leaves just its open and close in the trace.
    m2200sim::failReadAt(1);
    int32_t serials[2];
    EXPECT_EQ(hid_CollectDevices(M2200_VID, M2200_PID, serials, nullptr, 2), 1);
    EXPECT_EQ(serials[0], 1);
    EXPECT_EQ(Trace(), (Lines{"open", "close", "open", kFreshStatus, "close"}));
}

TEST_F(HidTest, OpenHandleBySerial) {
    m2200sim::addDeviceBefore(1, 77);
    const struct {
        int serial;
        bool found;
        int type;
    } cases[] = {{0, true, 1}, {77, true, 1}, {1, true, 3}, {5, false, 0}};
    for (const auto &c : cases) {
        HID_HANDLE h = hid_OpenHandle(M2200_VID, M2200_PID, c.serial);
        EXPECT_EQ(h != nullptr, c.found) << c.serial;
        if (!h) continue;
        uint8_t type = 0;
        hid_CheckPresent(h, 0, &type, nullptr);
        EXPECT_EQ(type, c.type) << c.serial;
        EXPECT_EQ(hid_CloseHandle(h), 1);
    }
    // Closing a null handle fails with 0, while closing an open one gives 1.
    EXPECT_EQ(hid_CloseHandle(nullptr), 0);
}

TEST_F(HidTest, LedFunctionOfADeviceWithoutOneByteSerial) {
    m2200sim::addDeviceBefore(1, 77);
    HID_HANDLE h = hid_OpenHandle(M2200_VID, M2200_PID, 77);
    ASSERT_NE(h, nullptr);
    ClearTrace();
    uint16_t a = 1, b = 1, c = 1;
    EXPECT_EQ(hid_GetLEDFunction(h, &a, &b, &c), 1);
    // Unlike a dongle, whose status report alone answers, this device has no one-byte serial, so
    // the function goes on to a request, a second read and the zero report.
    EXPECT_EQ(Trace(), (Lines{"R 00 00 00 00 00 4D 00 00 51", "S 50", "W 00 00 00 00 10 00 00 00 00",
                              "S 50", "R 00 00 00 00 00 4D 00 00 51", "S 50", kZero, "S 50"}));
    hid_CloseHandle(h);
}

TEST_F(HidTest, FixedResults) {
    EXPECT_EQ(hid_PrivilegeError(), 0);
    EXPECT_EQ(hid_GetKey(), 0);
}

TEST_F(HidTest, PausesAreRecordedNotSlept) {
    ClearTrace();
    auto start = std::chrono::steady_clock::now();
    // Without M2200_SIM_REALTIME the pause is recorded as S 500 at once; the 400 ms bound shows no
    // real wait.
    hid_Sleep(500);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
    EXPECT_EQ(Trace(), (Lines{"S 500"}));
}

TEST_F(HidTest, RealTimePausesAreSlept) {
    // With M2200_SIM_REALTIME set, the pause is both recorded and actually waited out.
    setenv("M2200_SIM_REALTIME", "1", 1);
    ClearTrace();
    auto start = std::chrono::steady_clock::now();
    hid_Sleep(60);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
    EXPECT_EQ(Trace(), (Lines{"S 60"}));
}

}  // namespace
