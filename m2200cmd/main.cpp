// m2200cmd: uploads or clears the user script of the first attached M2255
// dongle, rewrites its button links and prints its status.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "commandline.h"
#include "hidfunctions.h"
#include "m2200constants.h"
#include "m2200device.h"

namespace {

[[noreturn]] void usage(const char *message) {
    if (message) fprintf(stderr, "%s\n", message);
    printf("\n");
    printf("Usage: m2200cmd [options] [filename]\n");
    printf("\n");
    printf("Options:\n");
    printf("  -clear        Deletes the user script.\n");
    printf("  -clearall     Delete all button assignments, as well as the use script.\n");
    printf("  -switches=... Up to 6 pairs of serial numbers and pin codes must follow.\n");
    printf("                e.g. serial1:pin1;serial2;pin2;serial3;pin3;serial4;pin4\n");
    exit(1);
}

// Serial of the first attached dongle; false when there is none.
bool find_dongle(uint16_t &serial) {
    int32_t serials[6];
    uint8_t types[6];
    int count = hid_CollectDevices(M2200_VID, M2200_PID, serials, types, 6);
    for (int i = 0; i < count && i < 6; ++i) {
        if (types[i] == M2200_TYPE_DONGLE) {
            serial = uint16_t(serials[i]);
            return true;
        }
    }
    return false;
}

void print_status(uint16_t serial, uint16_t firmware, uint8_t script, const uint16_t *links) {
    if (firmware != 0) {
        printf("Device M2255, serial %u, firmware %u\n", unsigned(serial), unsigned(firmware));
        printf("\tUser script: %s\n", script ? "active" : "not present");
    } else {
        printf("Device M2255, serial %u\n", unsigned(serial));
        printf("\tUser script: not supported\n");
    }
    for (int slot = 0; slot < M2200_LINK_SLOTS; ++slot)
        if (links[slot] != 0) printf("\tButton %d: %d\n", slot + 1, int(links[slot]));
}

}  // namespace

int main(int argc, char **argv) {
    CommandLine command;
    ParseResult parsed = parse_command_line(argc, argv, command);
    if (parsed.usage) usage(parsed.message.empty() ? nullptr : parsed.message.c_str());

    if (!command.file.empty()) {
        if (access(command.file.c_str(), F_OK) != 0) usage("File not found.");
        if (zkv_filesize(command.file.c_str()) == 0) usage("Invalid or unsupported file format.");
    }

    uint16_t serial = 0;
    if (!find_dongle(serial)) {
        fprintf(stderr, "No M2255 dongle is detected on this system.\n");
        return 1;
    }

    if (command.clear) {
        uploadscript(serial, nullptr);
        hid_Sleep(500);
    }
    // A failed upload does not stop the run: the links and the status
    // still follow, and the exit code tells the shell at the end.
    bool upload_failed = false;
    if (!command.file.empty()) {
        if (uploadscript(serial, command.file.c_str()) != 1) {
            fprintf(stderr, "Transfer of '%s' failed.\n", command.file.c_str());
            upload_failed = true;
        }
        hid_Sleep(500);
    }
    uint16_t wanted[M2200_LINK_SLOTS];
    memcpy(wanted, command.links, sizeof wanted);
    if (command.write) updateconfig(serial, command.links, nullptr, nullptr, 1);

    uint16_t firmware = 0;
    uint8_t script = 0;
    bool read = updateconfig(serial, command.links, &firmware, &script, 0) == 1;
    print_status(serial, firmware, script, command.links);

    // The link update reports no failed write, and a script deletion's end
    // is not acknowledged: what the dongle holds afterwards tells whether it
    // took the change.
    int exit_code = upload_failed ? 1 : 0;
    if (read && command.clear && command.file.empty() && firmware != 0 && script) {
        fprintf(stderr, "Deleting the user script failed.\n");
        exit_code = 1;
    }
    if (read && command.write && memcmp(wanted, command.links, sizeof wanted) != 0) {
        fprintf(stderr, "Writing the button links failed.\n");
        exit_code = 1;
    }
    return exit_code;
}
