/*
 * Checks the libudev-backed monitor against umockdev's test bed, which adds and removes devices
 * and sends their uevents as the kernel would. The fixture owns a fresh test bed for each test and
 * collects every event the monitor reports. `waitForEvents` pumps the Qt event loop, which is how
 * the monitor's events get delivered. A separate test calls the free function `udevDeviceEvent`
 * directly, to pin down which action, subsystem and device-type combinations become events.
 */
#include "identify/qt/UdevDeviceMonitor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <umockdev.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// libudev's monitor in umockdev's test bed, which adds and removes devices and sends their
// uevents to the monitor as the kernel would.
namespace zlv {

// gtest calls this to print a DeviceEvent in failure messages; the class is shown as its integer
// value.
void PrintTo(const DeviceEvent &event, std::ostream *out) {
    *out << (event.change == DeviceEvent::Change::Appeared ? "appeared " : "gone ")
         << static_cast<int>(event.deviceClass) << ' ' << event.path;
}

namespace {

using Change = DeviceEvent::Change;

class UdevDeviceMonitorTest : public ::testing::Test {
protected:
    // An ASSERT in SetUp skips the test body, so nothing runs against the real udev outside
    // umockdev-wrapper.
    void SetUp() override { ASSERT_TRUE(umockdev_in_mock_environment()) << "run under umockdev-wrapper"; }
    // Releases the test bed made by the member initializer, so each test starts with an empty bed.
    void TearDown() override { g_object_unref(bed); }

    // A device of `subsystem` with these properties; its sysfs path.
    std::string add(const char *subsystem, const char *name, const char *parent, const char *devtype,
                    const char *devname) {
        // umockdev's property list is NULL-terminated name/value pairs, so DEVTYPE is only put in
        // the list when one is given.
        gchar *path =
            devtype ? umockdev_testbed_add_device(bed, subsystem, name, parent, nullptr, "DEVTYPE", devtype, "DEVNAME",
                                                  devname, nullptr)
                    : umockdev_testbed_add_device(bed, subsystem, name, parent, nullptr, "DEVNAME", devname, nullptr);
        // The path comes back as an allocated gchar string that the caller owns, so it is copied
        // before it is freed.
        std::string syspath = path;
        g_free(path);
        return syspath;
    }

    // Waits until `count` events have come (at most 5 s), then a little more for any that should not.
    void waitForEvents(std::size_t count) {
        // The first loop stops as soon as `count` events are in or 5 s pass, whichever comes
        // first.
        QDeadlineTimer deadline(5000);
        while (events.size() < count && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The extra 100 ms lets any unwanted extra event arrive, so the exact comparison of the
        // whole list catches it.
        QDeadlineTimer settle(100);
        while (!settle.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // The bed is made when the fixture is built, before SetUp checks for the mock environment.
    UMockdevTestbed *bed = umockdev_testbed_new();
    std::vector<DeviceEvent> events;
};

TEST_F(UdevDeviceMonitorTest, SerialUsbAndHidDevicesComingAndGoingAreEvents) {
    // The monitor exists before any device is added, so the "add" uevents sent during `add` reach
    // it.
    UdevDeviceMonitor monitor([this](const DeviceEvent &event) { events.push_back(event); });
    const std::string usb = add("usb", "1-1", nullptr, "usb_device", "/dev/bus/usb/001/002");
    const std::string usbInterface = add("usb", "1-1:1.0", usb.c_str(), "usb_interface", "");
    const std::string tty = add("tty", "ttyUSB9", usbInterface.c_str(), nullptr, "/dev/ttyUSB9");
    const std::string hid = add("hidraw", "hidraw4", nullptr, nullptr, "/dev/hidraw4");
    // A block disk is outside the watched subsystems, and the USB interface added above is
    // filtered too, so neither appears among the expected events.
    add("block", "sdz", nullptr, "disk", "/dev/sdz");
    // Each device's "add" went out as it was added.
    umockdev_testbed_uevent(bed, tty.c_str(), "change");
    // The "change" just before has no event; only this remove turns into a Gone for the tty.
    umockdev_testbed_uevent(bed, tty.c_str(), "remove");
    umockdev_testbed_uevent(bed, usb.c_str(), "remove");
    waitForEvents(5);

    // The order matches the order of the uevents, and the five events are exactly the three adds
    // and two removes of the watched devices.
    EXPECT_EQ(events, (std::vector<DeviceEvent>{{Change::Appeared, DeviceClass::Usb, "/dev/bus/usb/001/002"},
                                                {Change::Appeared, DeviceClass::SerialPort, "/dev/ttyUSB9"},
                                                {Change::Appeared, DeviceClass::Hid, "/dev/hidraw4"},
                                                {Change::Gone, DeviceClass::SerialPort, "/dev/ttyUSB9"},
                                                {Change::Gone, DeviceClass::Usb, "/dev/bus/usb/001/002"}}));
}

// The arguments are the action, subsystem, device type and device node; anything that is not an
// add or remove of a watched kind gives nullopt.
TEST(UdevDeviceEvent, OnlyAddAndRemoveOfTheWatchedSubsystems) {
    EXPECT_EQ(udevDeviceEvent("add", "tty", "", "/dev/ttyS0"),
              (DeviceEvent{Change::Appeared, DeviceClass::SerialPort, "/dev/ttyS0"}));
    EXPECT_EQ(udevDeviceEvent("remove", "hidraw", "", "/dev/hidraw0"),
              (DeviceEvent{Change::Gone, DeviceClass::Hid, "/dev/hidraw0"}));
    EXPECT_EQ(udevDeviceEvent("bind", "usb", "usb_device", "x"), std::nullopt);
    // A USB interface is filtered out even on "add"; only a whole usb_device counts.
    EXPECT_EQ(udevDeviceEvent("add", "usb", "usb_interface", "x"), std::nullopt);
    EXPECT_EQ(udevDeviceEvent("add", "block", "disk", "/dev/sda"), std::nullopt);
}

} // namespace
} // namespace zlv
