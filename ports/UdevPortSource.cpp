/*
 * Lists the tty devices udev knows as PortSource::Device values. A context is opened and an
 * enumeration matched to the tty subsystem is scanned. Each entry's syspath is then opened to copy
 * its node, links, sysfs "type" and naming properties into strings. Each udev handle sits in a
 * unique_ptr with UdevDeleter, so it is unreferenced on every return path.
 */
#include "UdevPortSource.h"

#include <libudev.h>

#include <memory>

namespace {
// One deleter serves all three handle types; overload resolution picks the matching unref.
struct UdevDeleter {
    void operator()(udev *u) const { udev_unref(u); }
    void operator()(udev_enumerate *e) const { udev_enumerate_unref(e); }
    void operator()(udev_device *d) const { udev_device_unref(d); }
};

// udev returns null for a missing value; this turns it into an empty string.
std::string Text(const char *value) { return value ? value : ""; }

// A value from udev's hardware database, else the one the device reports
// (with '_' for its spaces).
std::string Named(udev_device *device, const char *fromDatabase, const char *fromDevice) {
    std::string value = Text(udev_device_get_property_value(device, fromDatabase));
    if (!value.empty()) return value;
    value = Text(udev_device_get_property_value(device, fromDevice));
    for (char &c : value)
        if (c == '_') c = ' ';
    return value;
}
}  // namespace

std::vector<PortSource::Device> UdevPortSource::Devices(Failure &why) const {
    // Declared first, so destroyed last: the enumeration and the devices made from this context
    // are released before it.
    std::unique_ptr<udev, UdevDeleter> context(udev_new());
    if (!context) {
        why = Failure(Failure::Code::PortsUdevUnreachable);
        return {};
    }
    std::unique_ptr<udev_enumerate, UdevDeleter> enumerate(udev_enumerate_new(context.get()));
    if (!enumerate || udev_enumerate_add_match_subsystem(enumerate.get(), "tty") < 0 ||
        udev_enumerate_scan_devices(enumerate.get()) < 0) {
        why = Failure(Failure::Code::PortsUdevCannotList);
        return {};
    }

    std::vector<Device> devices;
    udev_list_entry *entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
        std::unique_ptr<udev_device, UdevDeleter> device(
            udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
        if (!device) continue;  // gone since the scan
        Device d;
        d.node = Text(udev_device_get_devnode(device.get()));
        // Entries without a device node give no Device.
        if (d.node.empty()) continue;
        udev_list_entry *link = nullptr;
        udev_list_entry_foreach(link, udev_device_get_devlinks_list_entry(device.get()))
            d.links.push_back(Text(udev_list_entry_get_name(link)));
        const std::string syspath = Text(udev_device_get_syspath(device.get()));
        // Virtual ttys are recognized by their sysfs path alone.
        d.isVirtual = syspath.find("/devices/virtual/") != std::string::npos;
        d.uartType = Text(udev_device_get_sysattr_value(device.get(), "type"));
        d.vendor = Named(device.get(), "ID_VENDOR_FROM_DATABASE", "ID_VENDOR");
        d.model = Named(device.get(), "ID_MODEL_FROM_DATABASE", "ID_MODEL");
        d.serial = Text(udev_device_get_property_value(device.get(), "ID_SERIAL_SHORT"));
        devices.push_back(std::move(d));
    }
    return devices;
}
