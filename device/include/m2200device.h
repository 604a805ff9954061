// Device operations above the report layer: the pairing rule of wireless
// buttons, reading and rewriting a dongle's six links, the compiled-script
// header check and the script upload. Each dongle operation opens the dongle
// by its serial (0 = the first device found) and closes it again.
#ifndef M2200DEVICE_H
#define M2200DEVICE_H

#include <stddef.h>
#include <stdint.h>

enum { M2200_LINK_SLOTS = 6 };

// CRC-8/NRSC-5 lookup table and checksum (initial value 0xFF, no final XOR).
extern const uint8_t crc8x_table[256];
uint8_t crc8(const uint8_t *data, size_t length);

// One step of the pairing rule's generator; reseed restarts it from the seed.
uint32_t xorshift32(uint32_t value, int reseed);

// The pin (1 to 9999) of a button's serial (its low 16 bits); 0 for serial 0.
int calc_pin(int serial);

// Reads (write == 0) or rewrites (write != 0) the six links of the dongle
// with the given serial; both modes then read the firmware build and whether
// a user script is active. Returns 0 when no such dongle opens, else 1.
int updateconfig(uint16_t serial, uint16_t links[M2200_LINK_SLOTS], uint16_t *firmware,
                 uint8_t *script, int write);

// Total size from a valid compiled-script header, 0 for an unreadable,
// short, foreign or truncated file.
uint32_t zkv_filesize(const char *path);

// Uploads a compiled script to the dongle, or clears its user script when
// path is null or empty. 1 when the dongle took it, else 0.
int uploadscript(uint16_t serial, const char *path);

#endif
