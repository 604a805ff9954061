// The simulated M2255 dongle: answers every report as the dongle's firmware
// would (see SIMULATION.md for what is assumed of it), keeps its lasting
// state in the file that M2200_SIM names and traces every exchange to the
// file that M2200_SIM_TRACE names.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <thread>

#include "hidfunctions.h"
#include "hidtransport.h"
#include "m2200constants.h"
#include "m2200device.h"
#include "m2200sim.h"
#include "simstate.h"

namespace {

const char kDonglePath[] = "sim:dongle";
const char kExtraPathPrefix[] = "sim:device";
const uint8_t kProtocolVersion = 0x50;

struct ExtraDevice {
    uint8_t type;
    uint16_t serial;
    bool openable;
};

// Fault injection and counters, shared by all connections of the process.
struct SimControl {
    int writes = 0, reads = 0;
    int fail_write = 0, fail_read = 0;  // absolute count that fails, 0 = none
    int unacknowledged_block = -1;
    bool never_ready = false;
    bool list_twice = false;
    std::vector<ExtraDevice> extra;
} control;

std::string env(const char *name) {
    const char *value = getenv(name);
    return value ? value : "";
}

void trace(const std::string &line) {
    std::string path = env("M2200_SIM_TRACE");
    if (path.empty()) return;
    FILE *f = fopen(path.c_str(), "ab");
    if (!f) return;
    fprintf(f, "%s\r\n", line.c_str());
    fclose(f);
}

void trace_report(char direction, const uint8_t report[HID_REPORT_SIZE]) {
    char line[3 * HID_REPORT_SIZE + 2];
    int pos = snprintf(line, sizeof line, "%c", direction);
    for (int i = 0; i < HID_REPORT_SIZE; ++i)
        pos += snprintf(line + pos, sizeof line - pos, " %02X", report[i]);
    trace(line);
}

// Counts a write or read and tells whether an injected fault hits it.
bool write_fails() { return ++control.writes == control.fail_write; }
bool read_fails() { return ++control.reads == control.fail_read; }

void put_value(uint8_t *r, uint16_t value) {
    r[1] = uint8_t(value >> 8);
    r[3] = uint8_t(value);
}
void put_serial(uint8_t *r, uint16_t serial) {
    r[5] = uint8_t(serial);
    r[6] = uint8_t(serial >> 8);
}
// Counter replies carry the complement of the counter in the value bytes.
void put_counter(uint8_t *r, uint16_t counter, uint8_t echo) {
    put_serial(r, counter);
    r[1] = uint8_t(~r[6]);
    r[3] = uint8_t(~r[5]);
    r[7] = echo;
}

class SimConnectionBase : public HidConnection {
public:
    bool SetFeature(const uint8_t report[HID_REPORT_SIZE]) override {
        if (closed_ || write_fails()) return false;
        trace_report('W', report);
        Receive(report);
        return true;
    }
    bool GetFeature(uint8_t report[HID_REPORT_SIZE]) override {
        if (closed_ || read_fails()) return false;
        memset(report, 0, HID_REPORT_SIZE);
        Reply(report);
        trace_report('R', report);
        return true;
    }
    bool Close() override {
        if (closed_) return false;
        closed_ = true;
        trace("close");
        return true;
    }

protected:
    virtual void Receive(const uint8_t *report) = 0;
    virtual void Reply(uint8_t *report) = 0;

private:
    bool closed_ = false;
};

// Another interface of the family: it only tells its type and serial.
class SimOtherDevice : public SimConnectionBase {
public:
    explicit SimOtherDevice(const ExtraDevice &device) : device_(device) {}

protected:
    void Receive(const uint8_t *) override {}
    void Reply(uint8_t *r) override {
        put_serial(r, device_.serial);
        r[8] = uint8_t(kProtocolVersion | (device_.type & 0x0F));
    }

private:
    ExtraDevice device_;
};

class SimDongle : public SimConnectionBase {
public:
    explicit SimDongle(const std::string &path)
        : path_(path), state_(SimDongleState::Load(path)) {}

protected:
    void Receive(const uint8_t *r) override {
        uint8_t command = r[7];
        if (mode_ == UPLOAD && received_ < blocks_) {
            TakeBlock(r);
            return;
        }
        if (mode_ == UPLOAD && command == CMD_SCRIPT_DONE) {
            FinishUpload();
            return;
        }
        mode_ = SELECT;
        if (command != 0) {
            Command(r);
            return;
        }
        selector_ = r[4];
        index_ = r[2];
        uint16_t value = uint16_t(r[1] << 8 | r[3]);
        if (selector_ < 6 && index_ < 60) {
            // Entries arrive one by one; the one with the commit flag ends the list.
            pending_[index_] = value;
            if (r[8] == 1) {
                state_.actions[selector_].assign(pending_, pending_ + index_ + 1);
                Save();
            }
        } else if (selector_ == SEL_FLAGS && value != 0) {
            state_.flags = value;
            Save();
        }
    }

    void Reply(uint8_t *r) override {
        r[7] = state_.serial;
        r[8] = uint8_t(kProtocolVersion | state_.type);
        switch (mode_) {
        case SCRIPT_INFO: {
            uint16_t blocks = uint16_t(state_.script.size() / 8);
            put_counter(r, blocks, CMD_SCRIPT_INFO);
            r[2] = uint8_t(state_.firmware);
            r[4] = uint8_t(state_.firmware >> 8);
            r[8] = state_.active ? 1 : 0;
            return;
        }
        case UPLOAD:
            put_counter(r, received_, CMD_SCRIPT_UPLOAD);
            return;
        case UPLOAD_REFUSED:
        case SELECT:
            break;
        }
        if (selector_ < 6) {
            const std::vector<uint16_t> &list = state_.actions[selector_];
            put_value(r, index_ < list.size() ? list[index_] : 0xFFFF);
            put_serial(r, state_.links[selector_]);
            if (state_.links[selector_]) r[4] = 0x80;
        } else if (selector_ == SEL_FLAGS) {
            put_value(r, state_.flags);
        }
    }

private:
    enum Mode { SELECT, SCRIPT_INFO, UPLOAD, UPLOAD_REFUSED };

    void Command(const uint8_t *r) {
        uint8_t slot = r[4];
        uint16_t serial = uint16_t((r[5] | r[6] << 8) & 0x7FFF);
        uint16_t pin = uint16_t(r[1] << 8 | r[3]);
        bool scripts = state_.firmware != 0;  // older firmware knows no scripts
        switch (r[7]) {
        case CMD_BIND:
            // The button pairs only with the pin that belongs to its serial.
            if (slot < 6 && serial != 0 && pin == calc_pin(serial)) {
                state_.links[slot] = serial;
                state_.actions[slot].clear();
                Save();
            }
            break;
        case CMD_UNBIND:
            if (slot < 6 && serial != 0 && state_.links[slot] == serial) {
                state_.links[slot] = 0;
                state_.actions[slot].clear();
                Save();
            }
            break;
        case CMD_CLEAR_LINKS:
            for (int i = 0; i < 6; ++i) {
                state_.links[i] = 0;
                state_.actions[i].clear();
            }
            Save();
            break;
        case CMD_SCRIPT_INFO:
            if (scripts) mode_ = SCRIPT_INFO;
            break;
        case CMD_SCRIPT_UPLOAD:
            if (!scripts) break;
            if (control.never_ready) {
                mode_ = UPLOAD_REFUSED;
                break;
            }
            mode_ = UPLOAD;
            blocks_ = uint16_t(r[5] | r[6] << 8);
            received_ = 0;
            upload_.clear();
            break;
        default:
            break;  // standby, LEDs and the like change nothing the tools see
        }
    }

    void TakeBlock(const uint8_t *r) {
        if (control.unacknowledged_block == received_) return;  // lost on the air
        upload_.insert(upload_.end(), r + 1, r + 9);
        ++received_;
    }

    void FinishUpload() {
        mode_ = SELECT;
        if (received_ != blocks_) return;  // an unfinished upload changes nothing
        state_.script = upload_;
        state_.active = !upload_.empty();
        Save();
    }

    void Save() { state_.Save(path_); }

    std::string path_;
    SimDongleState state_;
    Mode mode_ = SELECT;
    uint8_t selector_ = 0, index_ = 0;
    uint16_t pending_[60] = {0};
    uint16_t blocks_ = 0, received_ = 0;
    std::vector<uint8_t> upload_;
};

class SimBackend : public HidBackend {
public:
    bool Enumerate(std::vector<HidInterfaceInfo> &out) override {
        out.clear();
        for (size_t i = 0; i < control.extra.size(); ++i)
            out.push_back({kExtraPathPrefix + std::to_string(i), M2200_VID, M2200_PID});
        out.push_back({kDonglePath, M2200_VID, M2200_PID});
        if (control.list_twice) {
            std::vector<HidInterfaceInfo> once(out);
            out.insert(out.end(), once.begin(), once.end());
        }
        return true;
    }

    std::unique_ptr<HidConnection> Open(const std::string &path) override {
        std::unique_ptr<HidConnection> connection;
        if (path == kDonglePath) {
            connection = std::make_unique<SimDongle>(env("M2200_SIM"));
        } else if (path.compare(0, strlen(kExtraPathPrefix), kExtraPathPrefix) == 0) {
            size_t i = strtoul(path.c_str() + strlen(kExtraPathPrefix), nullptr, 10);
            if (i >= control.extra.size() || !control.extra[i].openable) return nullptr;
            connection = std::make_unique<SimOtherDevice>(control.extra[i]);
        } else {
            return nullptr;
        }
        trace("open");
        return connection;
    }

    void Sleep(unsigned ms) override {
        trace("S " + std::to_string(ms));
        if (env("M2200_SIM_REALTIME") == "1")
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};

}  // namespace

HidBackend &sim_backend() {
    static SimBackend backend;
    return backend;
}

namespace m2200sim {

void reset() { control = SimControl(); }
void failWriteAt(int k) { control.fail_write = k > 0 ? control.writes + k : 0; }
void failReadAt(int k) { control.fail_read = k > 0 ? control.reads + k : 0; }
void neverAcknowledgeBlock(int j) { control.unacknowledged_block = j; }
void neverReady(bool on) { control.never_ready = on; }
void listTwice(bool on) { control.list_twice = on; }
void addDeviceBefore(uint8_t type, uint16_t serial, bool openable) {
    control.extra.push_back({type, serial, openable});
}
int writeCount() { return control.writes; }
int readCount() { return control.reads; }

}  // namespace m2200sim
