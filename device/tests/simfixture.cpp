/*
 * Gives each test its own temporary folder holding the simulated dongle's state file and trace
 * file, and points the simulator at them through environment variables. SetUp must run before any
 * helper is called, because every path is built from dir_. Tests that loop over cases call
 * TearDown and SetUp themselves to start each case afresh. ReadState and Trace read back what the
 * simulator wrote, with one trailing carriage return dropped from each line. ZkvImage builds
 * compiled-script images whose header may claim more or fewer bytes than the image holds.
 */
#include "simfixture.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "m2200constants.h"
#include "m2200sim.h"

namespace fs = std::filesystem;

void SimDongleTest::SetUp() {
    // mkdtemp replaces the six X's in place, so it needs a writable buffer; after the call the
    // string names the folder that was created.
    std::string pattern = (fs::temp_directory_path() / "m2200sim-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    state_path_ = (dir_ / "dongle.ini").string();
    trace_path_ = (dir_ / "trace.txt").string();
    // The third argument 1 overwrites any value left by the shell or by an earlier test.
    setenv("M2200_SIM", state_path_.c_str(), 1);
    setenv("M2200_SIM_TRACE", trace_path_.c_str(), 1);
    // Removed so that no test starts with whatever value the surrounding environment held.
    unsetenv("M2200_SIM_REALTIME");
    m2200sim::reset();
}

void SimDongleTest::TearDown() {
    // Reset comes before the variables are removed. The error_code overload of remove_all reports
    // failure instead of throwing, so a folder that cannot be removed does not fail the test.
    m2200sim::reset();
    unsetenv("M2200_SIM");
    unsetenv("M2200_SIM_TRACE");
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

void SimDongleTest::WriteState(const std::vector<std::string> &lines) {
    // Binary mode keeps the CRLF endings exactly as written, so the parser sees Windows line ends.
    std::ofstream out(state_path_, std::ios::binary | std::ios::trunc);
    for (const std::string &line : lines) out << line << "\r\n";
}

std::map<std::string, std::string> SimDongleTest::ReadState() const {
    std::map<std::string, std::string> state;
    std::ifstream in(state_path_, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // Only one trailing '\r' is dropped, so LF and CRLF files read the same. The key ends at
        // the first '=', so a value may itself hold '='. A line without '=' is skipped, and a
        // later duplicate key overwrites the earlier one.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t eq = line.find('=');
        if (eq != std::string::npos) state[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return state;
}

bool SimDongleTest::StateExists() const { return fs::exists(state_path_); }

std::vector<std::string> SimDongleTest::Trace() const {
    // flushTrace is called before the file is opened, as in ClearTrace, so lines the simulator
    // holds back are not missed.
    m2200sim::flushTrace();
    std::vector<std::string> lines;
    std::ifstream in(trace_path_, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

void SimDongleTest::ClearTrace() {
    // The trace stays open while a device is open: emptied, not removed.
    m2200sim::flushTrace();
    // The temporary stream truncates the file and closes it at the end of this statement.
    std::ofstream(trace_path_, std::ios::binary | std::ios::trunc);
}

std::string SimDongleTest::WriteFile(const std::string &name, const std::vector<uint8_t> &bytes) {
    std::string path = (dir_ / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

std::vector<uint8_t> ZkvImage(uint32_t claimed_size, size_t total_length) {
    // The vector is first made at least ZKV_HEADER_SIZE long so that the header writes stay in
    // bounds. The resize below then cuts it to total_length, which can leave a truncated header.
    std::vector<uint8_t> bytes(total_length < ZKV_HEADER_SIZE ? ZKV_HEADER_SIZE : total_length);
    // Payload byte i is 0x10 + i cut to eight bits, so the pattern wraps to 0 at index 240.
    for (size_t i = ZKV_HEADER_SIZE; i < bytes.size(); ++i) bytes[i] = uint8_t(0x10 + i);
    // The claimed size is stored little-endian in bytes 0 to 3. ZkvImage(24, 24), for example,
    // claims exactly the image's own length.
    bytes[0] = uint8_t(claimed_size);
    bytes[1] = uint8_t(claimed_size >> 8);
    bytes[2] = uint8_t(claimed_size >> 16);
    bytes[3] = uint8_t(claimed_size >> 24);
    bytes[4] = uint8_t(ZKV_MAGIC);
    bytes[5] = uint8_t(ZKV_MAGIC >> 8);
    bytes[6] = ZKV_FILE_VERSION;
    bytes[7] = ZKV_RUNTIME_VERSION;
    bytes.resize(total_length);
    return bytes;
}
