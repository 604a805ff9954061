// Fixed numbers of the M2200 family that the library, the simulated dongle
// and the tests must agree on. Vendor and product id may be overridden when
// the build is configured (M2200_VENDOR_ID, M2200_PRODUCT_ID).
#ifndef M2200CONSTANTS_H
#define M2200CONSTANTS_H

#include <stdint.h>

#ifndef M2200_VENDOR_ID
#define M2200_VENDOR_ID 0x16C0
#endif
#ifndef M2200_PRODUCT_ID
#define M2200_PRODUCT_ID 0x05DF
#endif

// USB identity of every interface of the family.
static const uint16_t M2200_VID = M2200_VENDOR_ID;
static const uint16_t M2200_PID = M2200_PRODUCT_ID;

// Device type nibble of the dongle (model M2255).
static const uint8_t M2200_TYPE_DONGLE = 3;

// Pairing rule: xorshift32 seed, its three shifts and the mask that cuts a
// pin candidate. The seed's high half is not zero, so seed ^ (16-bit value)
// never gives the all-zero state in which xorshift would stay forever.
static const uint32_t PIN_SEED = 0x2545F491u;
static const unsigned PIN_SHIFT_A = 13;
static const unsigned PIN_SHIFT_B = 17;
static const unsigned PIN_SHIFT_C = 5;
static const uint32_t PIN_MASK = 0x3FFFu;

// Compiled-script (ZKV) header: magic at offset 4, file format version at
// offset 6 and runtime version at offset 7 that the dongle accepts.
static const uint16_t ZKV_MAGIC = 0x4B5A;  // "ZK" in file byte order
static const uint8_t ZKV_FILE_VERSION = 2;
static const uint8_t ZKV_RUNTIME_VERSION = 1;
static const unsigned ZKV_HEADER_SIZE = 16;

#endif
