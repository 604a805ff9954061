// The feature-report exchanges of the M2200 family. Every function runs its
// fixed sequence of reports and pauses and gives up at the first failed
// write or read, leaving the device mid-exchange (no closing zero report).
#include "hidfunctions.h"

#include <string.h>

#include <set>

#include "hidtransport.h"

// Handle given to callers: owns the connection and keeps the backend that opened it, so every
// pause goes through that same backend. Only hid_CloseHandle frees it.
struct HidHandle {
    std::unique_ptr<HidConnection> connection;
    HidBackend *backend;
};

namespace {

// Action-list lengths in entries. Device types 2 and 3 keep the short one unless their status sets
// the long-list bit.
enum { LONG_LIST = 60, SHORT_LIST = 20 };
// Bits of a reply's selector byte: long-list support, button pressed, slot linked.
enum { STATUS_LONG_LIST = 0x20, STATUS_PRESSED = 0x40, STATUS_SLOT = 0x80 };

// Every request starts all zeros, so any field left unset reaches the device as 0; an untouched
// request is the zero report.
FeatureReport request() {
    FeatureReport r;
    memset(&r, 0, sizeof r);
    return r;
}

// FeatureReport is laid out byte for byte as the wire report; put and get copy it through a plain
// HID_REPORT_SIZE buffer.
bool put(HID_HANDLE h, const FeatureReport &r) {
    uint8_t bytes[HID_REPORT_SIZE];
    memcpy(bytes, &r, sizeof bytes);
    return h->connection->SetFeature(bytes);
}

bool get(HID_HANDLE h, FeatureReport &r) {
    uint8_t bytes[HID_REPORT_SIZE] = {0};
    // On a failed read the caller's report is left as it was.
    if (!h->connection->GetFeature(bytes)) return false;
    memcpy(&r, bytes, sizeof r);
    return true;
}

void pause(HID_HANDLE h, unsigned ms) { h->backend->Sleep(ms); }

bool zero_report(HID_HANDLE h) { return put(h, request()); }

// Most exchanges are followed by the protocol's fixed pause, but only when
// they succeeded: a failed exchange returns at once.
bool put_then_pause(HID_HANDLE h, const FeatureReport &r, unsigned ms) {
    if (!put(h, r)) return false;
    pause(h, ms);
    return true;
}
bool get_then_pause(HID_HANDLE h, FeatureReport &r, unsigned ms) {
    if (!get(h, r)) return false;
    pause(h, ms);
    return true;
}
bool zero_report_then_pause(HID_HANDLE h, unsigned ms) {
    return put_then_pause(h, request(), ms);
}

// The value is big-endian across value_hi and value_lo; the serial is little-endian. Example:
// serial bytes 0x34, 0x12 give 0x1234.
uint16_t value_of(const FeatureReport &r) { return uint16_t(r.value_hi << 8 | r.value_lo); }
uint16_t serial_of(const FeatureReport &r) { return uint16_t(r.serial[0] | r.serial[1] << 8); }
uint8_t type_of(const FeatureReport &r) { return r.devinfo & 0x0F; }

void set_value(FeatureReport &r, uint16_t value) {
    r.value_hi = uint8_t(value >> 8);
    r.value_lo = uint8_t(value);
}
void set_serial(FeatureReport &r, uint16_t serial) {
    r.serial[0] = uint8_t(serial);
    r.serial[1] = uint8_t(serial >> 8);
}

bool keeps_short_list(uint8_t type) { return type == 2 || type == 3; }

// Serial of a device as its status report tells it: dongle-like types carry
// a one-byte serial in the command byte.
int status_serial(const FeatureReport &status) {
    // Example: type 2 with command byte 7 gives serial 7 whatever the serial bytes hold; a zero
    // command byte falls back to the two-byte serial.
    if (keeps_short_list(type_of(status)) && status.command != 0) return status.command;
    return serial_of(status);
}

// Walks the family's interfaces that answer a status report. The visitor
// gets each open handle with its status; returning true keeps the handle
// (the walk stops and the handle is the result).
template <typename Visitor>
HID_HANDLE for_each_device(uint16_t vendor_id, uint16_t product_id, Visitor visit) {
    HidBackend &backend = hid_backend();
    std::vector<HidInterfaceInfo> interfaces;
    if (!backend.Enumerate(interfaces)) return nullptr;
    // One physical interface may be listed once per top-level usage.
    std::set<std::string> seen;
    for (const HidInterfaceInfo &info : interfaces) {
        if (!seen.insert(info.path).second) continue;
        if (info.vendor_id != vendor_id || info.product_id != product_id) continue;
        std::unique_ptr<HidConnection> connection = backend.Open(info.path);
        if (!connection) continue;  // no permission, or gone meanwhile
        // The handle is heap-allocated here; when the status read fails or the visitor declines
        // it, hid_CloseHandle closes and frees it before the next interface is tried.
        HID_HANDLE handle = new HidHandle{std::move(connection), &backend};
        FeatureReport status;
        if (get(handle, status) && visit(handle, status)) return handle;
        hid_CloseHandle(handle);
    }
    // No device kept, or enumeration failed.
    return nullptr;
}

}  // namespace

int hid_CollectDevices(uint16_t vendor_id, uint16_t product_id, int32_t *serials, uint8_t *types,
                       int max) {
    // The output arrays are cleared up to max first, so entries past the number of devices found
    // read 0.
    if (max > 0) {
        if (serials) memset(serials, 0, sizeof *serials * max);
        if (types) memset(types, 0, sizeof *types * max);
    }
    int count = 0;
    for_each_device(vendor_id, product_id, [&](HID_HANDLE, const FeatureReport &status) {
        // Devices past max are still counted, so a result larger than max tells the caller its
        // arrays were too small.
        if (count < max) {
            if (serials) serials[count] = status_serial(status);
            if (types) types[count] = type_of(status);
        }
        ++count;
        // Declining every device closes each one and makes the walk visit them all.
        return false;
    });
    return count;
}

HID_HANDLE hid_OpenHandle(uint16_t vendor_id, uint16_t product_id, int serial) {
    return for_each_device(vendor_id, product_id, [&](HID_HANDLE, const FeatureReport &status) {
        // Serial 0 keeps the first device whose status read succeeds.
        return serial == 0 || status_serial(status) == serial;
    });
}

int hid_CloseHandle(HID_HANDLE handle) {
    if (!handle) return 0;
    // The handle is freed even when Close fails; the result is 1 only if the connection was still
    // open.
    int result = handle->connection->Close() ? 1 : 0;
    delete handle;
    return result;
}

int hid_GetConfig(HID_HANDLE handle, int slot, uint16_t *values, uint8_t *type, int8_t *version,
                  uint32_t *flags, uint32_t *serial) {
    FeatureReport status;
    if (!get_then_pause(handle, status, 50)) return 0;
    // Zero serial bytes in the status mean nothing is configured; values then gets the status
    // value and an end mark, so it needs room for two entries.
    if (status.serial[0] == 0 && status.serial[1] == 0) {
        // Nothing configured: the status report is all there is.
        values[0] = value_of(status);
        values[1] = 0xFFFF;
        if (type) *type = 0;
        if (version) *version = int8_t(0xFF);
        if (flags) *flags = 0;
        if (serial) *serial = 0;
        return 1;
    }
    // The caller's array must hold length entries: 20 for types 2 and 3 without the long-list bit,
    // 60 otherwise.
    int length = LONG_LIST;
    if (keeps_short_list(type_of(status)) && !(status.selector & STATUS_LONG_LIST))
        length = SHORT_LIST;
    for (int i = 0; i < length; ++i) values[i] = 0xFFFF;

    // Version comes from the status first, then from each reply, so the flags step below uses the
    // last reply's version.
    int8_t reply_version = int8_t(status.devinfo >> 4);
    // Each entry is a write of index and slot followed by a read; the loop stops after the first
    // 0xFFFF, which ends the list and is stored too.
    for (int i = 0; i < length; ++i) {
        FeatureReport r = request();
        r.index = uint8_t(i);
        r.selector = uint8_t(slot);
        if (!put_then_pause(handle, r, 50)) return 0;
        FeatureReport reply;
        if (!get_then_pause(handle, reply, 50)) return 0;
        values[i] = value_of(reply);
        reply_version = int8_t(reply.devinfo >> 4);
        if (type) *type = type_of(reply);
        if (version) *version = reply_version;
        if (serial) *serial = serial_of(reply);
        if (values[i] == 0xFFFF) break;
    }
    if (flags) {
        *flags = 0;
        // Only a version above 3 is asked for its flags word; otherwise the flags stay 0.
        if (reply_version > 3) {
            FeatureReport r = request();
            r.selector = SEL_FLAGS;
            if (!put_then_pause(handle, r, 50)) return 0;
            FeatureReport reply;
            if (!get_then_pause(handle, reply, 50)) return 0;
            *flags = value_of(reply);
        }
        // Bit 16 records a long list on a versioned device, the same bit hid_SetConfig reads to
        // choose 60 entries.
        if (reply_version > 0 && length == LONG_LIST) *flags |= 0x10000;
    }
    // A failed closing zero report fails the whole read, even though values are already filled.
    if (!zero_report_then_pause(handle, 50)) return 0;
    return 1;
}

int hid_SetConfig(HID_HANDLE handle, int slot, const uint16_t *values, uint8_t type, int8_t version,
                  uint32_t flags) {
    int length = LONG_LIST;
    // Example: version 5, type 2 and flags without 0x10000 send at most 20 entries; version 0 or
    // below always sends at most 20.
    if (version <= 0 || (keeps_short_list(type) && !(flags & 0x10000))) length = SHORT_LIST;
    int entries = 0;
    while (entries < length && values[entries] != 0xFFFF) ++entries;
    if (entries == 0) entries = 1;  // an empty list still sends its end mark
    // Each entry is its own report; only the last carries devinfo 1, the commit flag that ends the
    // list, and gets the longer 250 ms pause.
    for (int i = 0; i < entries; ++i) {
        bool last = i == entries - 1;
        FeatureReport r = request();
        set_value(r, values[i]);
        r.index = uint8_t(i);
        r.selector = uint8_t(slot);
        r.devinfo = last ? 1 : 0;
        if (!put(handle, r)) return 0;
        pause(handle, last ? 250 : 50);
    }
    // Flags are written only for a version above 3; 0xFFFFFFFF, which write_action_list passes,
    // leaves them untouched.
    if (version > 3 && flags != 0xFFFFFFFFu) {
        uint16_t word = uint16_t(flags);
        FeatureReport r = request();
        // A zero flags word is sent as 0xFFFF, since a zero value would read as a query.
        set_value(r, word ? word : 0xFFFF);
        r.selector = SEL_FLAGS;
        r.devinfo = 1;
        if (!put_then_pause(handle, r, 250)) return 0;
    }
    // A negative version skips the closing zero report; the list itself was still sent as a short
    // one.
    if (version >= 0) {
        if (!zero_report_then_pause(handle, 50)) return 0;
    }
    return 1;
}

int hid_GetLEDFunction(HID_HANDLE handle, uint16_t *a, uint16_t *b, uint16_t *c) {
    // Outputs are zeroed first, so every early return leaves them at 0.
    if (a) *a = 0;
    if (b) *b = 0;
    if (c) *c = 0;
    FeatureReport status;
    if (!get_then_pause(handle, status, 50)) return 0;
    // No configuration, or a non-zero command byte (the one-byte-serial case), means there is no
    // LED function to read; this still counts as success.
    if ((status.serial[0] == 0 && status.serial[1] == 0) || status.command != 0) return 1;
    FeatureReport r = request();
    r.selector = SEL_LED_FUNCTION;
    if (!put_then_pause(handle, r, 50)) return 0;
    FeatureReport reply;
    if (!get_then_pause(handle, reply, 50)) return 0;
    // a is read from value_lo, b from value_hi and c from the command byte's high nibble.
    if (a) *a = reply.value_lo;
    if (b) *b = reply.value_hi;
    if (c) *c = reply.command >> 4;
    if (!zero_report_then_pause(handle, 50)) return 0;
    return 1;
}

int hid_SetLEDFunction(HID_HANDLE handle, uint16_t a, uint16_t b, uint16_t c) {
    FeatureReport r = request();
    r.value_hi = uint8_t(b);
    // An a of 0 is sent as 0xFF; only the low byte of a and b is sent.
    r.value_lo = a ? uint8_t(a) : 0xFF;
    r.selector = SEL_LED_FUNCTION;
    // c fills the command's high nibble above a fixed 8; bits of c beyond four are lost.
    r.command = uint8_t(c << 4 | 8);
    r.devinfo = 1;
    if (!put_then_pause(handle, r, 250)) return 0;
    if (!zero_report_then_pause(handle, 50)) return 0;
    return 1;
}

int hid_SetLEDs(HID_HANDLE handle, uint16_t a, uint16_t b) {
    FeatureReport r = request();
    // Both values share one command byte. Example: a = 3 and b = 1 give 0x13.
    r.command = uint8_t(b << 4 | (a & 0x0F));
    r.devinfo = 1;
    if (!put_then_pause(handle, r, 50)) return 0;
    return 1;
}

int hid_GetButtonStatus(HID_HANDLE handle, int button) {
    // Buttons 0 to 5 are selected first; any other number reads the current status without a
    // selection.
    if (button >= 0 && button <= 5) {
        FeatureReport r = request();
        r.selector = uint8_t(button);
        if (!put_then_pause(handle, r, 25)) return 0;
    }
    FeatureReport reply;
    if (!get(handle, reply)) return 0;
    // There is no pause after the read; pressed is the 0x40 bit of the reply's selector.
    return (reply.selector & STATUS_PRESSED) ? 1 : 0;
}

int hid_SetDisabled(HID_HANDLE handle, int on) {
    FeatureReport r = request();
    r.selector = SEL_FLAGS;
    if (!put_then_pause(handle, r, 50)) return 0;
    FeatureReport reply;
    if (!get_then_pause(handle, reply, 50)) return 0;
    // Read-modify-write: only the bit with value 2 changes, and every other flag bit is written
    // back as read.
    uint16_t word = value_of(reply);
    if (on) {
        word |= 2;
    } else {
        word &= uint16_t(~2u);
        if (word == 0) word = 0xFFFF;  // 0 would read as a query
    }
    r = request();
    set_value(r, word);
    r.selector = SEL_FLAGS;
    if (!put_then_pause(handle, r, 50)) return 0;
    if (!zero_report_then_pause(handle, 50)) return 0;
    return 1;
}

int hid_SetStandby(HID_HANDLE handle, int a, int f) {
    FeatureReport r = request();
    // With a set, f picks command 5 or 3; with a clear, command 4 is sent whatever f is.
    r.command = a ? (f ? 5 : 3) : 4;
    if (!put_then_pause(handle, r, 50)) return 0;
    return 1;
}

int hid_GetRecentSwitch(HID_HANDLE handle, int *button, int *serial) {
    // Unlike the other exchanges this one pauses before its request, and it sends no closing zero
    // report.
    pause(handle, 50);
    FeatureReport r = request();
    r.selector = SEL_RECENT_SWITCH;
    if (!put_then_pause(handle, r, 50)) return 0;
    FeatureReport reply;
    if (!get_then_pause(handle, reply, 50)) return 0;
    uint16_t raw = serial_of(reply);
    // The button is the selector's low six bits; the serial loses its top bit.
    if (button) *button = reply.selector & 0x3F;
    if (serial) *serial = raw & 0x7FFF;
    return (raw != 0 && raw != 0xFFFF) ? 1 : 0;
}

int hid_CheckPresent(HID_HANDLE handle, int slot, uint8_t *type, uint16_t *serial) {
    FeatureReport r = request();
    r.selector = uint8_t(slot);
    if (!put_then_pause(handle, r, 50)) return 0;
    FeatureReport reply;
    if (!get_then_pause(handle, reply, 50)) return 0;
    uint16_t raw = serial_of(reply);
    if (type) *type = type_of(reply);
    if (serial) *serial = raw & 0x7FFF;
    int result = 0;
    // Bit 0 of the result: a serial is linked, ignoring the top bit and 0xFFFF. Bit 1: the reply's
    // slot bit. So the result runs from 0 to 3.
    if ((raw & 0x7FFF) != 0 && raw != 0xFFFF) result |= 1;
    if (reply.selector & STATUS_SLOT) result |= 2;
    // The closing zero report's result is ignored; only the request and the read can fail the
    // call.
    zero_report(handle);
    pause(handle, 50);
    return result;
}

static int link_request(HID_HANDLE handle, int slot, int serial, int pin, int flag, uint8_t command) {
    FeatureReport r = request();
    set_value(r, uint16_t(pin));
    r.selector = uint8_t(slot);
    // The serial's top bit carries flag, and the pin travels in the value bytes.
    set_serial(r, uint16_t((serial & 0x7FFF) | (flag ? 0x8000 : 0)));
    r.command = command;
    if (!put_then_pause(handle, r, 200)) return 0;
    return 1;
}

int hid_Bind(HID_HANDLE handle, int slot, int serial, int pin, int flag) {
    return link_request(handle, slot, serial, pin, flag, CMD_BIND);
}

int hid_Unbind(HID_HANDLE handle, int slot, int serial, int pin) {
    return link_request(handle, slot, serial, pin, 0, CMD_UNBIND);
}

int hid_ClearDongle(HID_HANDLE handle) {
    FeatureReport r = request();
    r.command = CMD_CLEAR_LINKS;
    if (!put_then_pause(handle, r, 250)) return 0;
    return 1;
}

int hid_CheckScript(HID_HANDLE handle, uint32_t *size, uint32_t *active, uint16_t *firmware) {
    FeatureReport r = request();
    r.command = CMD_SCRIPT_INFO;
    if (!put_then_pause(handle, r, 50)) return 0;
    FeatureReport reply;
    if (!get_then_pause(handle, reply, 50)) return 0;
    if (size) *size = 0;
    if (active) *active = 0;
    if (firmware) *firmware = 0;
    // Firmware without script support answers with an ordinary reply.
    bool valid = reply.serial[0] == uint8_t(~reply.value_lo) &&
                 reply.serial[1] == uint8_t(~reply.value_hi) && reply.command == CMD_SCRIPT_INFO;
    if (valid) {
        // Size is the block count times 8; firmware takes its high byte from selector and its low
        // byte from index.
        if (size) *size = uint32_t(serial_of(reply)) * 8;
        if (active) *active = reply.devinfo;
        if (firmware) *firmware = uint16_t(reply.selector << 8 | reply.index);
    }
    // Returns 1 even when the firmware gave an ordinary reply; the outputs then stay 0.
    zero_report(handle);
    pause(handle, 50);
    return 1;
}

// The dongle echoes the number of blocks it has taken, with the complement
// as a check, in its upload replies.
static bool acknowledges(const FeatureReport &reply, uint16_t counter) {
    // Example: counter 3 means serial bytes 0x03, 0x00 with value_lo 0xFC and value_hi 0xFF.
    return serial_of(reply) == counter && reply.serial[0] == uint8_t(~reply.value_lo) &&
           reply.serial[1] == uint8_t(~reply.value_hi) && reply.command == CMD_SCRIPT_UPLOAD;
}

static bool wait_for_counter(HID_HANDLE handle, uint16_t counter) {
    // Up to 100 polls 5 ms apart, about half a second in all; a failed read ends the wait at once.
    for (int poll = 0; poll < 100; ++poll) {
        pause(handle, 5);
        FeatureReport reply;
        if (!get(handle, reply)) return false;
        if (acknowledges(reply, counter)) return true;
    }
    return false;
}

int hid_UploadScript(HID_HANDLE handle, const uint8_t *data, uint32_t size) {
    // Null data uploads an empty script: a start with zero blocks, no block reports, then the end
    // request.
    if (!data) size = 0;
    // Example: 20 bytes need 3 blocks, and the last one is padded with zeros.
    uint64_t blocks = (uint64_t(size) + 7) / 8;
    // The start request carries the block count in 16 bits; a larger script
    // could never be acknowledged in full, so nothing is sent.
    if (blocks > 0xFFFF) return 0;

    FeatureReport start = request();
    set_serial(start, uint16_t(blocks));
    start.command = CMD_SCRIPT_UPLOAD;
    if (!put(handle, start)) return 0;
    // The dongle must answer counter 0 before any block is sent.
    if (!wait_for_counter(handle, 0)) return 0;

    uint32_t offset = 0;
    for (uint32_t block = 0; offset < size; ++block) {
        // A block report carries no fields: byte 0 stays 0 and up to 8 data bytes fill bytes 1 to
        // 8.
        uint8_t bytes[HID_REPORT_SIZE] = {0};
        uint32_t n = size - offset < 8 ? size - offset : 8;
        memcpy(bytes + 1, data + offset, n);
        offset += n;
        if (!handle->connection->SetFeature(bytes)) return 0;
        // Each block waits for the echoed count block + 1 before the next; a block the dongle
        // never takes leaves the count behind, and the wait times out.
        if (!wait_for_counter(handle, uint16_t(block + 1))) return 0;
    }

    // The device keeps the script only when it takes the end request: an
    // end that fails is a failed transfer.
    FeatureReport done = request();
    done.command = CMD_SCRIPT_DONE;
    if (!put(handle, done)) return 0;
    pause(handle, 50);
    return 1;
}

// Both always return 0 here.
int hid_PrivilegeError(void) { return 0; }

int hid_GetKey(void) { return 0; }

// Pauses through whichever backend hid_backend picks at this call.
void hid_Sleep(unsigned ms) { hid_backend().Sleep(ms); }
