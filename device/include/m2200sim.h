// In-process control of the simulated M2255 dongle (active when M2200_SIM
// names a state file). Tests use it to inject faults and extra devices;
// the dongle's lasting state stays in the state file.
#ifndef M2200SIM_H
#define M2200SIM_H

#include <stdint.h>

namespace m2200sim {

// Drops every injected fault and extra device, zeroes the counters and
// closes the trace file.
void reset();

// Writes out trace lines still held in memory while a device is open.
void flushTrace();

// The k-th report write (or read) from now on fails, counting from 1;
// 0 switches the fault off.
void failWriteAt(int k);
void failReadAt(int k);

// The dongle never acknowledges upload block j (0-based); -1 switches it off.
void neverAcknowledgeBlock(int j);
// The dongle never signals that it is ready for an upload.
void neverReady(bool on);

// Lists one more interface of the family before the dongle: a device of the
// given type whose status report carries serial in bytes 5-6. An unopenable
// one stands for an interface without access permission.
void addDeviceBefore(uint8_t type, uint16_t serial, bool openable = true);

// Lists every interface twice, as hidapi does for an interface with two
// top-level usages.
void listTwice(bool on);

// Report writes and reads done since the last reset.
int writeCount();
int readCount();

}  // namespace m2200sim

#endif
