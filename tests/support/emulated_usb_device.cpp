/*
 * Builds the emulated USB tree in a umockdev testbed and drives it from tests. The constructor
 * writes each USB device's sysfs records into a string: the usb_device, plus one usb_interface,
 * hid and hidraw entry per interface. It also creates one Node per interface. AddToTestbed later
 * loads a device's records, stores each hid device's report_descriptor and attaches the handlers
 * to each node. Accessors lock the node's mutex, the same one the handlers take on the testbed's
 * thread. deviceNodes_ maps each USB device to its global node indices.
 */
#include "emulated_usb_device.h"

#include <fcntl.h>
#include <umockdev.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "emulated_node.h"

namespace cardsetup {
namespace {

// Every emulated device hangs under this one parent path.
constexpr const char* USB_BUS = "/devices/pci0000:00/0000:00:14.0/usb1";

// Uppercase hex zero-padded to `digits`, e.g. Hex(0x801, 4) gives "0801".
std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

}  // namespace

// One device with the EmulatedUsb defaults for ids, names and serial, plugged in at once.
EmulatedUsbDevice::EmulatedUsbDevice(const std::vector<EmulatedInterface>& interfaces)
    : EmulatedUsbDevice(std::vector<EmulatedUsb>{EmulatedUsb{.interfaces = interfaces}}) {}

EmulatedUsbDevice::EmulatedUsbDevice(const std::vector<EmulatedUsb>& usbDevices) {
  UMockdevTestbed* testbed = umockdev_testbed_new();  // only from here on can the preload be detected
  // Without the preload, testbed_ stays null and nodes_ stays empty: mocked() is false, and
  // indexed accessors throw out_of_range from at().
  if (!umockdev_in_mock_environment()) {
    g_object_unref(testbed);
    return;
  }
  testbed_ = testbed;

  // Counting across devices keeps hidraw<n> and the hid name suffix unique. For example, devices
  // with two and one interfaces get hidraw0, hidraw1 and hidraw2.
  std::size_t n = 0;  // node number across all devices
  for (std::size_t d = 0; d < usbDevices.size(); ++d) {
    const EmulatedUsb& usb = usbDevices[d];
    // Device d sits at port 1-(d+1) with devnum d+2, e.g. d = 0 gives 1-1 and devnum 2.
    const std::string port = "1-" + std::to_string(d + 1);
    const std::string usbDevice = std::string(USB_BUS) + "/" + port;
    const std::string vid = Hex(usb.vendorId, 4);
    const std::string pid = Hex(usb.productId, 4);
    // Records are blocks of P (path), E (property) and A (attribute) lines separated by blank
    // lines; the serial attribute appears only when the serial is not empty.
    std::string records = "P: " + usbDevice + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nA: idVendor=" + vid +
                          "\nA: idProduct=" + pid + "\nA: bcdDevice=0100\nA: busnum=1\nA: devnum=" + std::to_string(d + 2) +
                          "\nA: manufacturer=" + usb.manufacturer + "\nA: product=" + usb.product +
                          (usb.serial.empty() ? "" : "\nA: serial=" + usb.serial) + "\n\n";
    // Each device gets a row even with no interfaces, so device indices match deviceNodes_ rows.
    deviceNodes_.emplace_back();
    for (std::size_t k = 0; k < usb.interfaces.size(); ++k, ++n) {
      const std::string usbInterface = usbDevice + "/" + port + ":1." + std::to_string(k);
      // For the first node of a 0801:0005 device this gives 0003:0801:0005.0001.
      const std::string hidName = "0003:" + vid + ":" + pid + "." + Hex(static_cast<unsigned>(n + 1), 4);
      const std::string hid = usbInterface + "/" + hidName;
      const std::string hidraw = "hidraw" + std::to_string(n);
      records += "P: " + usbInterface + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\nA: bInterfaceNumber=" +
                 Hex(static_cast<unsigned>(k), 2) + "\nA: bInterfaceClass=03\n\n";
      // HID_ID pads the vendor and product ids to eight digits each with a 0000 prefix.
      records += "P: " + hid + "\nE: SUBSYSTEM=hid\nE: DRIVER=hid-generic\nE: HID_ID=0003:0000" + vid + ":0000" + pid +
                 "\nE: HID_NAME=" + usb.manufacturer + " " + usb.product + "\nE: HID_PHYS=usb-0000:00:14.0-" +
                 std::to_string(d + 1) + "/input" + std::to_string(k) + "\nE: HID_UNIQ=" + usb.serial + "\n\n";
      // The hidraw entry's device link climbs three levels, resolving to its hid device.
      records += "P: " + hid + "/hidraw/" + hidraw + "\nN: " + hidraw + "\nL: device=../../../" + hidName +
                 "\nE: SUBSYSTEM=hidraw\nE: DEVNAME=/dev/" + hidraw + "\n\n";

      auto node = std::make_unique<Node>();
      node->config = usb.interfaces[k];
      node->devnode = "/dev/" + hidraw;
      // AddToTestbed cuts this back at "/hidraw/" to reach the hid device for report_descriptor.
      node->sysfsPath = "/sys" + hid + "/hidraw/" + hidraw;
      node->usbSysfsPath = "/sys" + usbDevice;
      node->vendorId = usb.vendorId;
      node->productId = usb.productId;
      nodes_.push_back(std::move(node));
      deviceNodes_.back().push_back(n);
    }
    deviceRecords_.push_back(std::move(records));
    // A device not plugged in keeps its records and nodes, unattached, until PlugIn.
    if (usb.pluggedIn) AddToTestbed(d);
  }
}

void EmulatedUsbDevice::AddToTestbed(std::size_t d) {
  auto* testbed = static_cast<UMockdevTestbed*>(testbed_);
  GError* error = nullptr;
  // Any testbed failure here aborts the test run through g_error.
  if (!umockdev_testbed_add_from_string(testbed, deviceRecords_.at(d).c_str(), &error)) g_error("%s", error->message);
  for (std::size_t i : deviceNodes_[d]) {
    Node& node = *nodes_[i];
    const std::string hid = node.sysfsPath.substr(0, node.sysfsPath.rfind("/hidraw/"));
    umockdev_testbed_set_attribute_binary(testbed, hid.c_str(), "report_descriptor", node.config.descriptor.data(),
                                          static_cast<gssize>(node.config.descriptor.size()));
    // The testbed gives the pty master behind the node; the handlers write doorbell bytes there
    // and read them back from the slave.
    node.master = umockdev_testbed_get_dev_fd(testbed, node.devnode.c_str());
    char pts[64];
    if (ptsname_r(node.master, pts, sizeof pts) != 0) g_error("no pty behind %s", node.devnode.c_str());
    // Nonblocking, so taking a doorbell byte never blocks the handler once poll() has timed out.
    node.slave = open(pts, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    node.handler = umockdev_ioctl_base_new();
    // Handlers get the Node's address, which stays valid because each Node is owned by its own
    // unique_ptr.
    g_signal_connect(node.handler, "handle-ioctl", G_CALLBACK(OnNodeIoctl), &node);
    g_signal_connect(node.handler, "handle-read", G_CALLBACK(OnNodeRead), &node);
    g_signal_connect(node.handler, "handle-write", G_CALLBACK(OnNodeWrite), &node);
    if (!umockdev_testbed_attach_ioctl(testbed, node.devnode.c_str(), node.handler, &error)) g_error("%s", error->message);
  }
}

// The nodes exist in the testbed before the "add" uevents, so a udev monitor that hears of them
// can open them.
void EmulatedUsbDevice::PlugIn(std::size_t d) {
  AddToTestbed(d);
  for (std::size_t i : deviceNodes_[d]) Uevent(i, "add");
}

EmulatedUsbDevice::~EmulatedUsbDevice() {
  if (!testbed_) return;
  auto* testbed = static_cast<UMockdevTestbed*>(testbed_);
  for (auto& node : nodes_) {
    // Nodes of a device never plugged in have no handler and no slave fd to close.
    if (node->handler == nullptr) continue;  // never plugged in
    // The handler is detached before its last reference is dropped, so the testbed no longer calls
    // into the Node.
    umockdev_testbed_detach_ioctl(testbed, node->devnode.c_str(), nullptr);
    g_object_unref(node->handler);
    close(node->slave);
  }
  g_object_unref(testbed);  // removes the emulated tree
}

// f runs with the lock held; calling another accessor of the same node inside f would deadlock on
// the non-recursive mutex.
void EmulatedUsbDevice::WithModel(std::size_t i, const std::function<void(ReaderModel&)>& f) {
  std::lock_guard guard(nodes_.at(i)->lock);
  f(nodes_[i]->model);
}

int EmulatedUsbDevice::opens(std::size_t i) {
  std::lock_guard guard(nodes_.at(i)->lock);
  return nodes_[i]->opens;
}

int EmulatedUsbDevice::writes(std::size_t i) {
  std::lock_guard guard(nodes_.at(i)->lock);
  return nodes_[i]->writes;
}

void EmulatedUsbDevice::Inject(std::size_t i, const std::vector<std::uint8_t>& report) {
  std::lock_guard guard(nodes_.at(i)->lock);
  // Rings the doorbell just as an answer does, so a waiting poll() wakes.
  nodes_[i]->Queue(report);
}

void EmulatedUsbDevice::SetWriteDelayMs(std::size_t i, unsigned ms) {
  std::lock_guard guard(nodes_.at(i)->lock);
  nodes_[i]->writeDelayMs = ms;
}

// No lock: sysfsPath is set only in the constructor.
std::string EmulatedUsbDevice::SysfsPath(std::size_t i) const { return nodes_.at(i)->sysfsPath; }

void EmulatedUsbDevice::Uevent(std::size_t i, const char* action) {
  umockdev_testbed_uevent(static_cast<UMockdevTestbed*>(testbed_), nodes_.at(i)->sysfsPath.c_str(), action);
}

// The path is inside the testbed's root dir; failure aborts through g_error.
void EmulatedUsbDevice::RemoveDeviceFile(std::size_t i) {
  gchar* root = umockdev_testbed_get_root_dir(static_cast<UMockdevTestbed*>(testbed_));
  const std::string file = std::string(root) + nodes_.at(i)->devnode;
  g_free(root);
  if (unlink(file.c_str()) != 0) g_error("cannot remove %s", file.c_str());
}

void EmulatedUsbDevice::Disconnect(std::size_t i) {
  std::lock_guard guard(nodes_.at(i)->lock);
  nodes_[i]->disconnected = true;
  // Reports queued before this are still read; after them reads give EIO.
  nodes_[i]->RingDoorbell();  // a wait on the node ends, as hidraw's poll does when the device goes
}

void EmulatedUsbDevice::GiveNodeTo(std::size_t i, std::uint16_t vendorId, std::uint16_t productId) {
  std::lock_guard guard(nodes_.at(i)->lock);
  // Only the HIDIOCGRAWINFO answer changes; the sysfs records keep the listed ids.
  nodes_[i]->vendorId = vendorId;
  nodes_[i]->productId = productId;
}

void EmulatedUsbDevice::SetUsbAttribute(std::size_t i, const char* name, const std::string& value) {
  // The attribute belongs to the USB device, so every node of that device shows the change.
  umockdev_testbed_set_attribute(static_cast<UMockdevTestbed*>(testbed_), nodes_.at(i)->usbSysfsPath.c_str(), name,
                                 value.c_str());
}

int EmulatedUsbDevice::requests(std::size_t i) {
  std::lock_guard guard(nodes_.at(i)->lock);
  return nodes_[i]->requests;
}

void EmulatedUsbDevice::HoldAnswersFrom(std::size_t i, int n) {
  std::lock_guard guard(nodes_.at(i)->lock);
  // n counts from 1 like requests; 0 stops holding back later answers.
  nodes_[i]->holdFrom = n;
}

void EmulatedUsbDevice::ReleaseAnswers(std::size_t i) {
  std::lock_guard guard(nodes_.at(i)->lock);
  Node& node = *nodes_[i];
  node.holdFrom = 0;
  // Held reports are queued in their order, each ringing the doorbell.
  while (!node.held.empty()) {
    node.Queue(std::move(node.held.front()));
    node.held.pop_front();
  }
  // Marks the latest request's answer as queued, e.g. after holding requests 3 and 4 this is 4, so
  // an AfterAnswer for 4 fires once all released reports are read.
  node.queuedAnswer = node.requests;
}

void EmulatedUsbDevice::AfterAnswer(std::size_t i, int n, std::function<void()> then) {
  std::lock_guard guard(nodes_.at(i)->lock);
  // Replaces any earlier callback; it fires from OnNodeRead when the queue empties holding request
  // n's answer.
  nodes_[i]->thenAfter = n;
  nodes_[i]->then = std::move(then);
}

}  // namespace cardsetup
