// The lasting state of the simulated M2255 dongle, kept as key=value lines
// in the file that M2200_SIM names, so that separate runs of the programs
// see the same dongle.
#ifndef SIMSTATE_H
#define SIMSTATE_H

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

struct SimDongleState {
    uint8_t serial = 1;         // 1-255, travels in the status report's command byte
    uint8_t type = 3;           // device type nibble; 3 = M2255 dongle
    uint16_t firmware = 100;    // build number; 0 = no script support
    uint16_t links[6] = {0};    // linked button serials (15 bits), 0 = empty slot
    std::vector<uint8_t> script;  // stored compiled script, whole 8-byte blocks
    bool active = false;
    uint16_t flags = 0xFFFF;    // flags word (SEL_FLAGS)
    std::vector<uint16_t> actions[6];  // configuration words per slot

    bool operator==(const SimDongleState &other) const;
    bool operator!=(const SimDongleState &other) const { return !(*this == other); }

    // The state as the file holds it.
    std::string Text() const;
};

// Reads the state file into `state`. A missing file is a fresh dongle. A
// file that is not a state of ours (foreign text, binary bytes, an unknown
// key, a value out of range) or cannot be read is refused: false, with the
// reason in `error`; such a file must never be written over.
bool LoadSimState(const std::string &path, SimDongleState &state, std::string &error);

// Parses the text of a state file; false with the reason in `error`.
bool ParseSimState(const std::string &text, SimDongleState &state, std::string &error);

// Replaces the state file by `text`, written to a new file of its own in
// the same folder and renamed, so that a reader never sees half a state and
// nothing planted in the folder is written through. A state file that is a
// symbolic link stays one: the file it names is replaced. A read-only state
// file is never replaced. False with the reason in `error` when the state
// cannot be stored.
bool StoreSimState(const std::string &path, const std::string &text, std::string &error);

// The state file of an open simulated dongle, held against every other
// program until the last holder lets go: a program that opens the dongle
// meanwhile waits, so that each sees the changes of the one before and no
// change is lost. A state stored by the holder stays held. Holders in one
// process share the hold.
class SimStateFile {
public:
    // Waits until no other program holds the state file at `path`.
    static std::shared_ptr<SimStateFile> Hold(const std::string &path);
    ~SimStateFile();
    SimStateFile(const SimStateFile &) = delete;
    SimStateFile &operator=(const SimStateFile &) = delete;

    // As LoadSimState and StoreSimState, on the held file.
    bool Load(SimDongleState &state, std::string &error) const;
    bool Store(const std::string &text, std::string &error);
    // Whether Store could store a state now, tried without touching the
    // state file; false with the reason in `error`.
    bool CanStore(std::string &error) const;

private:
    explicit SimStateFile(const std::string &path);

    std::string path_;     // as named
    std::string file_;     // the file it names, links followed
    int fd_ = -1;          // the held file, -1 when there is none to hold
    bool created_ = false; // made empty to be held; removed again unless stored
};

#endif
