// The simulated M2255 dongle: answers every report as the dongle's firmware
// would (see SIMULATION.md for what is assumed of it), keeps its lasting
// state in the file that M2200_SIM names and traces every exchange to the
// file that M2200_SIM_TRACE names.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <set>
#include <thread>

#include "hidfunctions.h"
#include "hidtransport.h"
#include "m2200constants.h"
#include "m2200device.h"
#include "m2200sim.h"
#include "simclock.h"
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

// Says once per process what keeps the simulated dongle from working, on
// the error output: the programs themselves only see a device that is
// missing or fails.
void report_problem(const std::string &message) {
    static std::set<std::string> reported;
    if (reported.insert(message).second) fprintf(stderr, "M2200_SIM: %s\n", message.c_str());
}

// The trace file stays open while a simulated device is open, so that an
// upload's ten thousand lines do not each open and close it.
class TraceFile {
public:
    void Line(const char *text, size_t length) {
        if (!file_ && (unwritable_ || !Open())) return;
        fwrite(text, 1, length, file_);
        fputc('\n', file_);
        if (users_ == 0) Close();  // a pause between two devices
    }
    void Line(const std::string &text) { Line(text.data(), text.size()); }
    void DeviceOpened() { ++users_; }
    void DeviceClosed() {
        if (users_ > 0 && --users_ == 0) Close();
    }
    void Flush() {
        if (file_) fflush(file_);
    }
    void Close() {
        if (file_) fclose(file_);
        file_ = nullptr;
        unwritable_ = false;
    }
    void Reset() {
        Close();
        users_ = 0;
    }

private:
    bool Open() {
        std::string path = env("M2200_SIM_TRACE");
        if (path.empty()) return false;
        file_ = fopen(path.c_str(), "ab");
        // Tried again only once the devices are closed, not for every line.
        unwritable_ = !file_ && users_ > 0;
        return file_ != nullptr;
    }

    FILE *file_ = nullptr;
    int users_ = 0;
    bool unwritable_ = false;
} trace_file;

void trace(const std::string &line) { trace_file.Line(line); }

void trace_report(char direction, const uint8_t report[HID_REPORT_SIZE]) {
    static const char hex[] = "0123456789ABCDEF";
    char line[1 + 3 * HID_REPORT_SIZE];
    line[0] = direction;
    for (int i = 0; i < HID_REPORT_SIZE; ++i) {
        line[1 + 3 * i] = ' ';
        line[2 + 3 * i] = hex[report[i] >> 4];
        line[3 + 3 * i] = hex[report[i] & 0xF];
    }
    trace_file.Line(line, sizeof line);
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
    SimConnectionBase() { trace_file.DeviceOpened(); }
    ~SimConnectionBase() override {
        if (!closed_) trace_file.DeviceClosed();
    }
    // A write the device could not carry out fails like a lost report, and
    // is not traced either.
    bool SetFeature(const uint8_t report[HID_REPORT_SIZE]) override {
        if (closed_ || write_fails()) return false;
        if (!Receive(report)) return false;
        trace_report('W', report);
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
        trace_file.DeviceClosed();
        return true;
    }

protected:
    // False when the device fails the write.
    virtual bool Receive(const uint8_t *report) = 0;
    virtual void Reply(uint8_t *report) = 0;

private:
    bool closed_ = false;
};

// Another interface of the family: it only tells its type and serial.
class SimOtherDevice : public SimConnectionBase {
public:
    explicit SimOtherDevice(const ExtraDevice &device) : device_(device) {}

protected:
    bool Receive(const uint8_t *) override { return true; }
    void Reply(uint8_t *r) override {
        put_serial(r, device_.serial);
        r[8] = uint8_t(kProtocolVersion | (device_.type & 0x0F));
    }

private:
    ExtraDevice device_;
};

class SimDongle : public SimConnectionBase {
public:
    SimDongle(std::shared_ptr<SimStateFile> file, const std::string &path,
              const SimDongleState &state)
        : file_(std::move(file)), path_(path), stored_(state), state_(state) {}

    // Another program may open the dongle once this one has closed it.
    bool Close() override {
        bool closed = SimConnectionBase::Close();
        file_.reset();
        return closed;
    }

protected:
    bool Receive(const uint8_t *r) override {
        uint8_t command = r[7];
        if (mode_ == UPLOAD && received_ < blocks_) {
            TakeBlock(r);
            return true;
        }
        if (mode_ == UPLOAD && command == CMD_SCRIPT_DONE) return FinishUpload();
        mode_ = SELECT;
        if (command != 0) return Command(r);
        selector_ = r[4];
        index_ = r[2];
        uint16_t value = uint16_t(r[1] << 8 | r[3]);
        if (selector_ < 6 && index_ < 60) {
            // Entries arrive one by one; the one with the commit flag ends the list.
            pending_[index_] = value;
            if (r[8] == 1) {
                state_.actions[selector_].assign(pending_, pending_ + index_ + 1);
                return Store();
            }
        } else if (selector_ == SEL_FLAGS && value != 0) {
            state_.flags = value;
            return Store();
        }
        return true;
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

    bool Command(const uint8_t *r) {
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
                return Store();
            }
            break;
        case CMD_UNBIND:
            if (slot < 6 && serial != 0 && state_.links[slot] == serial) {
                state_.links[slot] = 0;
                state_.actions[slot].clear();
                return Store();
            }
            break;
        case CMD_CLEAR_LINKS:
            for (int i = 0; i < 6; ++i) {
                state_.links[i] = 0;
                state_.actions[i].clear();
            }
            return Store();
        case CMD_SCRIPT_INFO:
            if (scripts) mode_ = SCRIPT_INFO;
            break;
        case CMD_SCRIPT_UPLOAD: {
            if (!scripts) break;
            if (control.never_ready) {
                mode_ = UPLOAD_REFUSED;
                break;
            }
            blocks_ = uint16_t(r[5] | r[6] << 8);
            // An upload whose end could not be kept is refused at its start,
            // before its blocks are sent for nothing. Clearing a dongle
            // without a script changes nothing and needs no file.
            std::string error;
            bool changes = blocks_ != 0 || !state_.script.empty();
            if (changes && !file_->CanStore(error)) {
                ReportStoreProblem(error);
                return false;
            }
            mode_ = UPLOAD;
            received_ = 0;
            upload_.clear();
            break;
        }
        default:
            break;  // standby, LEDs and the like change nothing the tools see
        }
        return true;
    }

    void TakeBlock(const uint8_t *r) {
        if (control.unacknowledged_block == received_) return;  // lost on the air
        upload_.insert(upload_.end(), r + 1, r + 9);
        ++received_;
    }

    bool FinishUpload() {
        mode_ = SELECT;
        if (received_ != blocks_) return true;  // an unfinished upload changes nothing
        state_.script.swap(upload_);
        upload_.clear();
        state_.active = !state_.script.empty();
        return Store();
    }

    // Keeps a change in the state file at the end of the exchange that made
    // it. A change that cannot be kept is undone and fails that exchange, as
    // a real dongle that did not take it would.
    bool Store() {
        if (state_ == stored_) return true;
        std::string error;
        if (!file_->Store(state_.Text(), error)) {
            ReportStoreProblem(error);
            state_ = stored_;
            return false;
        }
        stored_ = state_;
        return true;
    }

    void ReportStoreProblem(const std::string &error) {
        report_problem("the simulated dongle's state cannot be stored in '" + path_ + "': " + error);
    }

    std::shared_ptr<SimStateFile> file_;  // held while the dongle is open
    std::string path_;
    SimDongleState stored_;  // as the state file holds it
    SimDongleState state_;
    Mode mode_ = SELECT;
    uint8_t selector_ = 0, index_ = 0;
    uint16_t pending_[60] = {0};
    uint16_t blocks_ = 0, received_ = 0;
    std::vector<uint8_t> upload_;
};

// Holds the state file M2200_SIM names and reads it; a refused file is
// reported once and never written.
std::shared_ptr<SimStateFile> hold_state(const std::string &path, SimDongleState &state) {
    std::shared_ptr<SimStateFile> file = SimStateFile::Hold(path);
    std::string error;
    if (file->Load(state, error)) return file;
    report_problem("'" + path + "' is not a simulated dongle's state file (" + error +
                   "); it is left as it is and no dongle is simulated.");
    return nullptr;
}

class SimBackend : public HidBackend {
public:
    bool Enumerate(std::vector<HidInterfaceInfo> &out) override {
        out.clear();
        for (size_t i = 0; i < control.extra.size(); ++i)
            out.push_back({kExtraPathPrefix + std::to_string(i), M2200_VID, M2200_PID});
        // A refused state file shows when the dongle is opened: it does not
        // open, so the programs find no dongle.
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
            std::string state_path = env("M2200_SIM");
            SimDongleState state;
            std::shared_ptr<SimStateFile> file = hold_state(state_path, state);
            if (!file) return nullptr;
            connection = std::make_unique<SimDongle>(std::move(file), state_path, state);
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
        if (env("M2200_SIM_REALTIME") == "1") {
            pause_end_ = next_pause_end(pause_end_, SimClock::now(), ms);
            std::this_thread::sleep_until(pause_end_);
        }
    }

private:
    SimClock::time_point pause_end_;
};

}  // namespace

HidBackend &sim_backend() {
    static SimBackend backend;
    return backend;
}

namespace m2200sim {

void reset() {
    control = SimControl();
    trace_file.Reset();
}
void flushTrace() { trace_file.Flush(); }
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
