// A simulated dongle for one test: its state file in a fresh temporary
// folder, named by M2200_SIM while the object lives.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class TestDongle {
public:
    // state: the state file's key=value lines.
    explicit TestDongle(const std::string& state);
    ~TestDongle();
    TestDongle(const TestDongle&) = delete;
    TestDongle& operator=(const TestDongle&) = delete;

    struct Reading {
        bool found = false;
        std::array<std::uint16_t, 6> links{};
        std::uint16_t firmware = 0;
        std::uint8_t script = 0;
    };
    // What the device library reads from the dongle now.
    Reading Read() const;

private:
    std::string m_folder;
    std::string m_path;
};
