// The platform layer under hidfunctions: list the HID interfaces, open one,
// exchange 9-byte feature reports, close it, pause. One backend talks to
// real devices through hidapi, the other is the simulated dongle.
#ifndef HIDTRANSPORT_H
#define HIDTRANSPORT_H

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

enum { HID_REPORT_SIZE = 9 };

struct HidInterfaceInfo {
    std::string path;
    uint16_t vendor_id;
    uint16_t product_id;
};

class HidConnection {
public:
    virtual ~HidConnection() = default;
    // Both take a 9-byte report whose byte 0 is the report id 0.
    virtual bool SetFeature(const uint8_t report[HID_REPORT_SIZE]) = 0;
    virtual bool GetFeature(uint8_t report[HID_REPORT_SIZE]) = 0;
    virtual bool Close() = 0;
};

class HidBackend {
public:
    virtual ~HidBackend() = default;
    // False when the list of interfaces cannot be had.
    virtual bool Enumerate(std::vector<HidInterfaceInfo> &out) = 0;
    // Null when the interface cannot be opened.
    virtual std::unique_ptr<HidConnection> Open(const std::string &path) = 0;
    virtual void Sleep(unsigned ms) = 0;
};

// The backend the environment selects: the simulated dongle when M2200_SIM
// is set and not empty, else hidapi.
HidBackend &hid_backend();
HidBackend &hidapi_backend();
HidBackend &sim_backend();

#endif
