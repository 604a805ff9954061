// HID feature-report layer of the M2200 family. Every exchange with a device
// is one 9-byte feature report; each function below runs a fixed sequence of
// writes and reads with fixed pauses and returns 1 on success, 0 as soon as
// one write or read fails (unless said otherwise). Output pointers may be
// null, which skips them.
//
// With the environment variable M2200_SIM set to a file name, the calls talk
// to a simulated M2255 dongle kept in that file instead of USB devices.
#ifndef HIDFUNCTIONS_H
#define HIDFUNCTIONS_H

#include <stdint.h>

// Layout of every report, written or read.
struct FeatureReport {
    uint8_t report_id;  // always 0
    uint8_t value_hi;
    uint8_t index;
    uint8_t value_lo;
    uint8_t selector;
    uint8_t serial[2];  // little-endian; bit 15 is the bind flag in a request
    uint8_t command;
    uint8_t devinfo;    // request: 1 = commit; reply: type (low) and version (high nibble)
};
static_assert(sizeof(FeatureReport) == 9, "a feature report is 9 bytes");

enum {
    SEL_LED_FUNCTION = 0x10,
    SEL_FLAGS = 0x11,
    SEL_RECENT_SWITCH = 0xFF
};

enum {
    CMD_BIND = 0x80,
    CMD_UNBIND = 0x81,
    CMD_CLEAR_LINKS = 0x82,
    CMD_SCRIPT_DONE = 0x83,
    CMD_SCRIPT_INFO = 0x84,
    CMD_SCRIPT_UPLOAD = 0x85
};

// An open device; owned by whoever got it from hid_OpenHandle.
typedef struct HidHandle *HID_HANDLE;

// Lists the matching interfaces whose status report can be read. The arrays
// (max entries, zeroed first) take the first max devices; the count goes on.
int hid_CollectDevices(uint16_t vendor_id, uint16_t product_id, int32_t *serials, uint8_t *types,
                       int max);
// First matching device with the given serial (0 = any), or null.
HID_HANDLE hid_OpenHandle(uint16_t vendor_id, uint16_t product_id, int serial);
int hid_CloseHandle(HID_HANDLE handle);

// values holds 60 words; a list ends at its first 0xFFFF.
int hid_GetConfig(HID_HANDLE handle, int slot, uint16_t *values, uint8_t *type,
                  int8_t *version, uint32_t *flags, uint32_t *serial);
int hid_SetConfig(HID_HANDLE handle, int slot, const uint16_t *values, uint8_t type, int8_t version,
                  uint32_t flags);
int hid_GetLEDFunction(HID_HANDLE handle, uint16_t *a, uint16_t *b, uint16_t *c);
int hid_SetLEDFunction(HID_HANDLE handle, uint16_t a, uint16_t b, uint16_t c);
int hid_SetLEDs(HID_HANDLE handle, uint16_t a, uint16_t b);
int hid_GetButtonStatus(HID_HANDLE handle, int button);
int hid_SetDisabled(HID_HANDLE handle, int on);
int hid_SetStandby(HID_HANDLE handle, int a, int f);
int hid_GetRecentSwitch(HID_HANDLE handle, int *button, int *serial);
// Bit 0: the slot holds a linked button; bit 1: the slot-status bit.
int hid_CheckPresent(HID_HANDLE handle, int slot, uint8_t *type, uint16_t *serial);
int hid_Bind(HID_HANDLE handle, int slot, int serial, int pin, int flag);
int hid_Unbind(HID_HANDLE handle, int slot, int serial, int pin);
int hid_ClearDongle(HID_HANDLE handle);
int hid_CheckScript(HID_HANDLE handle, uint32_t *size, uint32_t *active, uint16_t *firmware);
int hid_UploadScript(HID_HANDLE handle, const uint8_t *data, uint32_t size);
int hid_PrivilegeError(void);
int hid_GetKey(void);

// Pauses the caller for ms milliseconds. Callers use it for their own
// protocol pauses (500 ms after an upload) so that the simulated dongle
// records them instead of sleeping.
void hid_Sleep(unsigned ms);

#endif
