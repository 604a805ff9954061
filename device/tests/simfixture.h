// Test fixture around the simulated dongle: a fresh state file and trace
// file in a temporary folder per test, faults reset.
#ifndef DEVICE_TESTS_SIMFIXTURE_H
#define DEVICE_TESTS_SIMFIXTURE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

class SimDongleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the dongle's state file with these key=value lines.
    void WriteState(const std::vector<std::string> &lines);
    std::map<std::string, std::string> ReadState() const;
    bool StateExists() const;

    std::vector<std::string> Trace() const;  // line ends removed
    void ClearTrace();

    // Writes a file of raw bytes into the test folder and returns its path.
    std::string WriteFile(const std::string &name, const std::vector<uint8_t> &bytes);

    std::filesystem::path dir_;
    std::string state_path_;
    std::string trace_path_;
};

// A compiled-script file image: a valid header claiming size bytes, then
// payload bytes counting up from 0x10 up to the total length given.
std::vector<uint8_t> ZkvImage(uint32_t claimed_size, size_t total_length);

#endif
