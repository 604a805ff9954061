// The lasting state of the simulated M2255 dongle, kept as key=value lines
// in the file that M2200_SIM names, so that separate runs of the programs
// see the same dongle.
#ifndef SIMSTATE_H
#define SIMSTATE_H

#include <stdint.h>

#include <string>
#include <vector>

struct SimDongleState {
    uint8_t serial = 1;         // 1-255, travels in the status report's command byte
    uint8_t type = 3;           // device type nibble; 3 = M2255 dongle
    uint16_t firmware = 100;    // build number; 0 = no script support
    uint16_t links[6] = {0};    // linked button serials, 0 = empty slot
    std::vector<uint8_t> script;  // stored compiled script, whole 8-byte blocks
    bool active = false;
    uint16_t flags = 0xFFFF;    // flags word (SEL_FLAGS)
    std::vector<uint16_t> actions[6];  // configuration words per slot

    // A missing or unreadable file gives a fresh dongle.
    static SimDongleState Load(const std::string &path);
    // Writes the whole state; false when the file cannot be written.
    bool Save(const std::string &path) const;
};

#endif
