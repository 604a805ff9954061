// The upload handshake: start request, ready poll, one block per report
// with its acknowledgement, end request; and every way it can fail.
#include <functional>

#include "hidfunctions.h"
#include "m2200constants.h"
#include "m2200sim.h"
#include "simfixture.h"

namespace {

using Lines = std::vector<std::string>;

// Ten bytes fill one 8-byte block and two bytes of a second, and the rest of the second block is
// padded with zeros.
const uint8_t kTenBytes[10] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA};

class UploadTest : public SimDongleTest {
protected:
    // Clears the trace after the open and takes it before the close, so trace_ holds only the
    // upload's own lines. Returns -1 if no handle could be opened.
    int Upload(const uint8_t *data, uint32_t size) {
        HID_HANDLE h = hid_OpenHandle(M2200_VID, M2200_PID, 0);
        EXPECT_NE(h, nullptr);
        if (!h) return -1;
        ClearTrace();
        int result = hid_UploadScript(h, data, size);
        trace_ = Trace();
        hid_CloseHandle(h);
        return result;
    }
    // Counts trace lines that match exactly.
    int Count(const std::string &line) const {
        int n = 0;
        for (const std::string &l : trace_) n += l == line;
        return n;
    }
    Lines trace_;
};

TEST_F(UploadTest, BlocksAreAcknowledgedOneByOne) {
    EXPECT_EQ(Upload(kTenBytes, sizeof kTenBytes), 1);
    // Each block write is followed by an "S 5" line and one read, and the read's counters step up
    // once per block. The end request is followed by "S 50" and no read.
    EXPECT_EQ(trace_, (Lines{
                          "W 00 00 00 00 00 02 00 85 00", "S 5", "R 00 FF 00 FF 00 00 00 85 53",
                          "W 00 11 22 33 44 55 66 77 88", "S 5", "R 00 FF 00 FE 00 01 00 85 53",
                          "W 00 99 AA 00 00 00 00 00 00", "S 5", "R 00 FF 00 FD 00 02 00 85 53",
                          "W 00 00 00 00 00 00 00 83 00", "S 50",
                      }));
    // The stored script holds both whole blocks, padding included: 16 bytes as 32 hex digits.
    auto state = ReadState();
    EXPECT_EQ(state["script"], "112233445566778899AA000000000000");
    EXPECT_EQ(state["active"], "1");
}

TEST_F(UploadTest, NoDataClearsTheScript) {
    WriteState({"script=0011223344556677", "active=1"});
    // Null data with a nonzero size is expected to upload nothing and clear the stored script.
    EXPECT_EQ(Upload(nullptr, 10), 1) << "null data means size 0";
    EXPECT_EQ(trace_, (Lines{"W 00 00 00 00 00 00 00 85 00", "S 5", "R 00 FF 00 FF 00 00 00 85 53",
                             "W 00 00 00 00 00 00 00 83 00", "S 50"}));
    auto state = ReadState();
    EXPECT_EQ(state["script"], "");
    EXPECT_EQ(state["active"], "0");
}

TEST_F(UploadTest, ABlockCountBeyond16BitsIsRefusedBeforeTheFirstWrite) {
    // 65535 * 8 + 1 bytes need 65536 blocks, one more than 16 bits can count. The upload must be
    // refused before anything is written or traced.
    std::vector<uint8_t> big(65535u * 8 + 1);
    EXPECT_EQ(Upload(big.data(), uint32_t(big.size())), 0);
    EXPECT_TRUE(trace_.empty());
    EXPECT_EQ(m2200sim::writeCount(), 0);
}

TEST_F(UploadTest, EveryFailureEndsTheUpload) {
    const struct {
        const char *name;
        std::function<void()> fault;
        int result;
        // The read counts follow the handshake. "never ready" makes 100 poll reads. "second block
        // never acknowledged" makes 1 poll, 1 acknowledgement and 100 attempts, 102 in all. "end
        // request fails" comes after 3 reads.
        int reads;  // read attempts the upload made
        bool stored;
    } cases[] = {
        {"start request fails", [] { m2200sim::failWriteAt(1); }, 0, 0, false},
        {"ready poll read fails", [] { m2200sim::failReadAt(1); }, 0, 1, false},
        {"never ready", [] { m2200sim::neverReady(true); }, 0, 100, false},
        {"block write fails", [] { m2200sim::failWriteAt(2); }, 0, 1, false},
        {"acknowledgement read fails", [] { m2200sim::failReadAt(2); }, 0, 2, false},
        {"second block never acknowledged", [] { m2200sim::neverAcknowledgeBlock(1); }, 0, 102, false},
        {"end request fails", [] { m2200sim::failWriteAt(4); }, 0, 3, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case clears the folder and the simulator's faults.
        TearDown();
        SetUp();
        WriteState({"script=0011223344556677", "active=1"});
        HID_HANDLE h = hid_OpenHandle(M2200_VID, M2200_PID, 0);
        ASSERT_NE(h, nullptr);
        // Reads are counted from after the open, so only the upload's own reads are compared.
        int reads_before = m2200sim::readCount();
        c.fault();
        EXPECT_EQ(hid_UploadScript(h, kTenBytes, sizeof kTenBytes), c.result);
        EXPECT_EQ(m2200sim::readCount() - reads_before, c.reads);
        hid_CloseHandle(h);
        EXPECT_EQ(ReadState()["script"], c.stored ? "112233445566778899AA000000000000"
                                                  : "0011223344556677")
            << "an unfinished upload keeps the old script";
    }
}

TEST_F(UploadTest, FirmwareWithoutScriptsNeverGetsReady) {
    WriteState({"firmware=0"});
    EXPECT_EQ(Upload(kTenBytes, sizeof kTenBytes), 0);
    EXPECT_EQ(Count("S 5"), 100);
    // One start write plus two lines for each of the 100 polls, and no end request.
    EXPECT_EQ(trace_.size(), 1u + 200u);
}

}  // namespace
