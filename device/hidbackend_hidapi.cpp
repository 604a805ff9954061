// Real devices through hidapi's hidraw backend.
#include <hidapi.h>

#include <chrono>
#include <thread>

#include "hidtransport.h"

namespace {

// Owns one opened hid_device; Close releases it and nulls the pointer, so later reports fail and
// the destructor's own Close does nothing.
class HidapiConnection : public HidConnection {
public:
    explicit HidapiConnection(hid_device *device) : device_(device) {}
    ~HidapiConnection() override { Close(); }

    bool SetFeature(const uint8_t report[HID_REPORT_SIZE]) override {
        // Any non-negative hidapi result counts as success; only a negative one fails the write.
        return device_ && hid_send_feature_report(device_, report, HID_REPORT_SIZE) >= 0;
    }
    bool GetFeature(uint8_t report[HID_REPORT_SIZE]) override {
        if (!device_) return false;
        // Byte 0 is the report number hidapi expects first in the buffer; zero asks for the
        // unnumbered report.
        report[0] = 0;
        return hid_get_feature_report(device_, report, HID_REPORT_SIZE) >= 0;
    }
    bool Close() override {
        if (!device_) return false;
        hid_close(device_);
        device_ = nullptr;
        return true;
    }

private:
    hid_device *device_;
};

class HidapiBackend : public HidBackend {
public:
    bool Enumerate(std::vector<HidInterfaceInfo> &out) override {
        out.clear();
        if (hid_init() != 0) return false;
        // Vendor and product 0 list every HID interface; filtering by the family's ids is left to
        // the caller, and entries without a path are dropped.
        hid_device_info *list = hid_enumerate(0, 0);
        for (hid_device_info *d = list; d; d = d->next)
            if (d->path) out.push_back({d->path, d->vendor_id, d->product_id});
        hid_free_enumeration(list);
        return true;
    }
    std::unique_ptr<HidConnection> Open(const std::string &path) override {
        if (hid_init() != 0) return nullptr;
        hid_device *device = hid_open_path(path.c_str());
        if (!device) return nullptr;
        return std::make_unique<HidapiConnection>(device);
    }
    void Sleep(unsigned ms) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};

}  // namespace

HidBackend &hidapi_backend() {
    // One backend for the whole process, built on first use and shared by every caller.
    static HidapiBackend backend;
    return backend;
}
