#include "emulated_usb_device.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <linux/input.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <umockdev.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "link/reader_protocol.h"

namespace cardsetup {

struct EmulatedUsbDevice::Node {
  std::mutex lock;
  EmulatedInterface config;
  ReaderModel model;
  std::string devnode;
  std::string sysfsPath;  // the hidraw device
  std::uint16_t vendorId = READER_VID;
  std::uint16_t productId = READER_PID;
  int master = -1;  // the pty behind the node: one byte in it per queued report wakes poll()
  int slave = -1;
  std::deque<std::vector<std::uint8_t>> input;
  UMockdevIoctlBase* handler = nullptr;
  int opens = 0;
  int writes = 0;
  unsigned writeDelayMs = 0;

  // Caller holds the lock.
  void Queue(std::vector<std::uint8_t> report) {
    input.push_back(std::move(report));
    if (write(master, "!", 1) != 1) g_warning("doorbell not rung");
  }
};

namespace {

constexpr const char* USB_BUS = "/devices/pci0000:00/0000:00:14.0/usb1";

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

using Node = EmulatedUsbDevice::Node;

gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data) {
  auto* node = static_cast<Node*>(data);
  const gulong request = umockdev_ioctl_client_get_request(client);
  UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
  GError* error = nullptr;
  glong result = 0;
  int err = 0;
  std::lock_guard guard(node->lock);
  const auto& descriptor = node->config.descriptor;
  if (request == HIDIOCGRDESCSIZE) {  // hidapi asks this once when it opens the node
    ++node->opens;
    UMockdevIoctlData* out = umockdev_ioctl_data_resolve(arg, 0, sizeof(int), &error);
    if (out) {
      *reinterpret_cast<int*>(out->data) = static_cast<int>(descriptor.size());
      g_object_unref(out);
    }
  } else if (request == HIDIOCGRDESC) {
    UMockdevIoctlData* out = umockdev_ioctl_data_resolve(arg, 0, sizeof(hidraw_report_descriptor), &error);
    if (out) {
      auto* rd = reinterpret_cast<hidraw_report_descriptor*>(out->data);
      std::copy_n(descriptor.begin(), std::min<std::size_t>(rd->size, descriptor.size()), rd->value);
      g_object_unref(out);
    }
  } else if (request == HIDIOCGRAWINFO) {
    UMockdevIoctlData* out = umockdev_ioctl_data_resolve(arg, 0, sizeof(hidraw_devinfo), &error);
    if (out) {
      *reinterpret_cast<hidraw_devinfo*>(out->data) = {BUS_USB, static_cast<__s16>(node->vendorId), static_cast<__s16>(node->productId)};
      g_object_unref(out);
    }
  } else {
    result = -1;
    err = ENOTTY;
  }
  if (error) {
    g_warning("ioctl argument: %s", error->message);
    g_error_free(error);
    result = -1;
    err = EFAULT;
  }
  umockdev_ioctl_client_complete(client, result, err);
  return TRUE;
}

gboolean OnRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data) {
  auto* node = static_cast<Node*>(data);
  std::lock_guard guard(node->lock);
  if (node->input.empty()) {
    umockdev_ioctl_client_complete(client, -1, EAGAIN);
    return TRUE;
  }
  pollfd ready{node->slave, POLLIN, 0};
  char bell;
  if (poll(&ready, 1, 1000) != 1 || read(node->slave, &bell, 1) != 1) g_warning("doorbell missing");
  const std::vector<std::uint8_t> report = std::move(node->input.front());
  node->input.pop_front();
  UMockdevIoctlData* buffer = umockdev_ioctl_client_get_arg(client);
  const std::size_t count = std::min<std::size_t>(report.size(), static_cast<std::size_t>(buffer->data_len));
  std::copy_n(report.begin(), count, buffer->data);
  umockdev_ioctl_client_complete(client, static_cast<glong>(count), 0);
  return TRUE;
}

gboolean OnWrite(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data) {
  auto* node = static_cast<Node*>(data);
  UMockdevIoctlData* buffer = umockdev_ioctl_client_get_arg(client);
  const auto length = static_cast<std::size_t>(buffer->data_len);
  unsigned delayMs = 0;
  bool accepted = false;
  {
    std::lock_guard guard(node->lock);
    delayMs = node->writeDelayMs;
    accepted = node->config.answersAsReader && length == node->config.outputReportBytes &&
               buffer->data[0] == node->config.reportId;
    if (accepted) {
      ++node->writes;
      if (auto request = node->model.TakePiece({buffer->data + 1, FRAME_PIECE})) {
        // hidraw hands out unnumbered input reports without their id byte (frame bytes only),
        // numbered ones with it.
        const std::vector<std::uint8_t> frame = BuildFrame(node->model.Answer(*request));
        const std::size_t per = node->config.frameBytesPerInputReport;
        const std::size_t idBytes = node->config.reportId != 0 ? 1 : 0;
        for (std::size_t at = 0; at < frame.size(); at += per) {
          std::vector<std::uint8_t> report(idBytes + per, 0);
          if (idBytes != 0) report[0] = node->config.reportId;
          std::copy_n(frame.begin() + static_cast<std::ptrdiff_t>(at), std::min(per, frame.size() - at),
                      report.begin() + static_cast<std::ptrdiff_t>(idBytes));
          node->Queue(std::move(report));
        }
      }
    }
  }
  if (delayMs > 0) g_usleep(delayMs * 1000ul);
  if (accepted) umockdev_ioctl_client_complete(client, static_cast<glong>(length), 0);
  else umockdev_ioctl_client_complete(client, -1, EINVAL);
  return TRUE;
}


}  // namespace

EmulatedUsbDevice::EmulatedUsbDevice(const std::vector<EmulatedInterface>& interfaces)
    : EmulatedUsbDevice(std::vector<EmulatedUsb>{EmulatedUsb{.interfaces = interfaces}}) {}

EmulatedUsbDevice::EmulatedUsbDevice(const std::vector<EmulatedUsb>& usbDevices) {
  UMockdevTestbed* testbed = umockdev_testbed_new();  // only from here on can the preload be detected
  if (!umockdev_in_mock_environment()) {
    g_object_unref(testbed);
    return;
  }
  testbed_ = testbed;

  std::string devices;
  std::size_t n = 0;  // node number across all devices
  for (std::size_t d = 0; d < usbDevices.size(); ++d) {
    const EmulatedUsb& usb = usbDevices[d];
    const std::string port = "1-" + std::to_string(d + 1);
    const std::string usbDevice = std::string(USB_BUS) + "/" + port;
    const std::string vid = Hex(usb.vendorId, 4);
    const std::string pid = Hex(usb.productId, 4);
    devices += "P: " + usbDevice + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nA: idVendor=" + vid +
               "\nA: idProduct=" + pid + "\nA: bcdDevice=0100\nA: manufacturer=" + usb.manufacturer +
               "\nA: product=" + usb.product + "\nA: serial=" + usb.serial + "\n\n";
    for (std::size_t k = 0; k < usb.interfaces.size(); ++k, ++n) {
      const std::string usbInterface = usbDevice + "/" + port + ":1." + std::to_string(k);
      const std::string hidName = "0003:" + vid + ":" + pid + "." + Hex(static_cast<unsigned>(n + 1), 4);
      const std::string hid = usbInterface + "/" + hidName;
      const std::string hidraw = "hidraw" + std::to_string(n);
      devices += "P: " + usbInterface + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\nA: bInterfaceNumber=" +
                 Hex(static_cast<unsigned>(k), 2) + "\nA: bInterfaceClass=03\n\n";
      devices += "P: " + hid + "\nE: SUBSYSTEM=hid\nE: DRIVER=hid-generic\nE: HID_ID=0003:0000" + vid + ":0000" + pid +
                 "\nE: HID_NAME=" + usb.manufacturer + " " + usb.product + "\nE: HID_PHYS=usb-0000:00:14.0-" +
                 std::to_string(d + 1) + "/input" + std::to_string(k) + "\nE: HID_UNIQ=" + usb.serial + "\n\n";
      devices += "P: " + hid + "/hidraw/" + hidraw + "\nN: " + hidraw + "\nL: device=../../../" + hidName +
                 "\nE: SUBSYSTEM=hidraw\nE: DEVNAME=/dev/" + hidraw + "\n\n";

      auto node = std::make_unique<Node>();
      node->config = usb.interfaces[k];
      node->devnode = "/dev/" + hidraw;
      node->sysfsPath = "/sys" + hid + "/hidraw/" + hidraw;
      node->vendorId = usb.vendorId;
      node->productId = usb.productId;
      nodes_.push_back(std::move(node));
    }
  }
  GError* error = nullptr;
  if (!umockdev_testbed_add_from_string(testbed, devices.c_str(), &error)) g_error("%s", error->message);

  for (auto& node : nodes_) {
    const std::string hid = node->sysfsPath.substr(0, node->sysfsPath.rfind("/hidraw/"));
    umockdev_testbed_set_attribute_binary(testbed, hid.c_str(), "report_descriptor", node->config.descriptor.data(),
                                          static_cast<gssize>(node->config.descriptor.size()));
    node->master = umockdev_testbed_get_dev_fd(testbed, node->devnode.c_str());
    char pts[64];
    if (ptsname_r(node->master, pts, sizeof pts) != 0) g_error("no pty behind %s", node->devnode.c_str());
    node->slave = open(pts, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    node->handler = umockdev_ioctl_base_new();
    g_signal_connect(node->handler, "handle-ioctl", G_CALLBACK(OnIoctl), node.get());
    g_signal_connect(node->handler, "handle-read", G_CALLBACK(OnRead), node.get());
    g_signal_connect(node->handler, "handle-write", G_CALLBACK(OnWrite), node.get());
    if (!umockdev_testbed_attach_ioctl(testbed, node->devnode.c_str(), node->handler, &error)) g_error("%s", error->message);
  }
}

EmulatedUsbDevice::~EmulatedUsbDevice() {
  if (!testbed_) return;
  auto* testbed = static_cast<UMockdevTestbed*>(testbed_);
  for (auto& node : nodes_) {
    umockdev_testbed_detach_ioctl(testbed, node->devnode.c_str(), nullptr);
    g_object_unref(node->handler);
    close(node->slave);
  }
  g_object_unref(testbed);  // removes the emulated tree
}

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
  nodes_[i]->Queue(report);
}

void EmulatedUsbDevice::SetWriteDelayMs(std::size_t i, unsigned ms) {
  std::lock_guard guard(nodes_.at(i)->lock);
  nodes_[i]->writeDelayMs = ms;
}

std::string EmulatedUsbDevice::SysfsPath(std::size_t i) const { return nodes_.at(i)->sysfsPath; }

void EmulatedUsbDevice::Uevent(std::size_t i, const char* action) {
  umockdev_testbed_uevent(static_cast<UMockdevTestbed*>(testbed_), nodes_.at(i)->sysfsPath.c_str(), action);
}

void EmulatedUsbDevice::RemoveDeviceFile(std::size_t i) {
  gchar* root = umockdev_testbed_get_root_dir(static_cast<UMockdevTestbed*>(testbed_));
  const std::string file = std::string(root) + nodes_.at(i)->devnode;
  g_free(root);
  if (unlink(file.c_str()) != 0) g_error("cannot remove %s", file.c_str());
}

}  // namespace cardsetup
