// Dongle operations the programs call: link update and script upload. Each
// opens the dongle for the one operation and closes it before returning.
#include <stdio.h>

#include <memory>
#include <new>

#include "hidfunctions.h"
#include "m2200constants.h"
#include "m2200device.h"
#include "zkvfile.h"

namespace {

HID_HANDLE open_dongle(uint16_t serial) { return hid_OpenHandle(M2200_VID, M2200_PID, serial); }

// Every link starts with the action list that makes the button send its
// press: code 0x201E, the rest of the 60 entries unused.
void write_action_list(HID_HANDLE handle, int slot) {
    uint16_t actions[60];
    actions[0] = 0x201E;
    for (int i = 1; i < 60; ++i) actions[i] = 0xFFFF;
    hid_SetConfig(handle, slot, actions, M2200_TYPE_DONGLE, 5, 0xFFFFFFFFu);
}

struct FileCloser {
    void operator()(FILE *f) const { fclose(f); }
};

}  // namespace

int updateconfig(uint16_t serial, uint16_t links[M2200_LINK_SLOTS], uint16_t *firmware,
                 uint8_t *script, int write) {
    HID_HANDLE handle = open_dongle(serial);
    if (!handle) return 0;
    if (write) {
        hid_ClearDongle(handle);
        for (int slot = 0; slot < M2200_LINK_SLOTS; ++slot) {
            uint16_t button = links[slot];
            if (button == 0) continue;
            if (hid_Bind(handle, slot, button, calc_pin(button), 0)) write_action_list(handle, slot);
        }
    } else {
        for (int slot = 0; slot < M2200_LINK_SLOTS; ++slot) {
            links[slot] = 0;
            uint16_t button = 0;
            int present = hid_CheckPresent(handle, slot, nullptr, &button);
            if (present == 1 || present == 3) links[slot] = button;
        }
    }
    uint32_t active = 0;
    if (!hid_CheckScript(handle, nullptr, &active, firmware)) active = 0;
    if (script) *script = active ? 1 : 0;
    hid_CloseHandle(handle);
    return 1;
}

int uploadscript(uint16_t serial, const char *path) {
    HID_HANDLE handle = open_dongle(serial);
    if (!handle) return 0;
    if (!path || !*path) {
        int result = hid_UploadScript(handle, nullptr, 0);
        hid_CloseHandle(handle);
        return result;
    }
    int result = 0;
    // The file checked is the file read: it is opened once, and only when
    // it is a regular file.
    std::unique_ptr<FILE, FileCloser> file(zkv_open(path));
    // The header's size has been checked against the file's length; a
    // script too large for the upload's 16-bit block count is refused here
    // before anything is allocated.
    uint32_t size = file ? zkv_size_of(file.get()) : 0;
    if (size != 0 && (uint64_t(size) + 7) / 8 <= 0xFFFF) {
        std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size]);
        // The file may have shrunk since the check: never send bytes not read.
        if (buffer && fseek(file.get(), 0, SEEK_SET) == 0 &&
            fread(buffer.get(), 1, size, file.get()) == size)
            result = hid_UploadScript(handle, buffer.get(), size);
    }
    hid_CloseHandle(handle);
    return result;
}
