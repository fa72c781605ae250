/*
 * Emulates hidraw nodes for the reader tests with umockdev. The constructor describes one USB
 * device with, for each EmulatedInterface, a usb interface, an hid device and a hidraw node. It
 * attaches a handler whose ioctl, read and write signals reach OnIoctl, OnRead and OnWrite with
 * that interface's Node. A write carrying a request piece is fed to the node's ReaderModel, and
 * once a whole request has arrived the answer frame is split into input reports and queued. Each
 * queued report also puts one byte into a pty so that poll() on the node wakes. Node fields are
 * touched only under the node's mutex, by the handlers and by the accessors alike.
 */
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
#include <cstdlib>
#include <deque>
#include <string>

#include "link/reader_protocol.h"

namespace cardsetup {

// State of one emulated hidraw node, shared between umockdev's handler callbacks and the test
// thread.
struct EmulatedUsbDevice::Node {
  std::mutex lock;
  EmulatedInterface config;
  ReaderModel model;
  std::string devnode;
  int master = -1;  // the pty behind the node: one byte in it per queued report wakes poll()
  int slave = -1;
  // Input reports waiting to be read, oldest first. Queue writes one doorbell byte for each one
  // pushed.
  std::deque<std::vector<std::uint8_t>> input;
  UMockdevIoctlBase* handler = nullptr;
  // Counts descriptor-size ioctls, which OnIoctl treats as hidapi opening the node.
  int opens = 0;
  // Output reports that OnWrite accepted.
  int writes = 0;
  // Milliseconds OnWrite sleeps before completing each write, whether it accepts it or not.
  unsigned writeDelayMs = 0;

  // Caller holds the lock.
  void Queue(std::vector<std::uint8_t> report) {
    input.push_back(std::move(report));
    // The byte stays in the pty until OnRead pops this report, so poll() sees the node readable
    // while anything is queued.
    if (write(master, "!", 1) != 1) g_warning("doorbell not rung");
  }
};

namespace {

constexpr const char* USB_DEVICE = "/devices/pci0000:00/0000:00:14.0/usb1/1-1";

using Node = EmulatedUsbDevice::Node;

// Answers the three hidraw ioctls: descriptor size, descriptor bytes, and raw info with bus,
// vendor and product. Any other request fails with ENOTTY. A failure to resolve the caller's
// argument memory turns the result into EFAULT.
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
      // Copies no more than the caller asked for in rd->size, so a short request gets only the
      // start of the descriptor.
      std::copy_n(descriptor.begin(), std::min<std::size_t>(rd->size, descriptor.size()), rd->value);
      g_object_unref(out);
    }
  } else if (request == HIDIOCGRAWINFO) {
    UMockdevIoctlData* out = umockdev_ioctl_data_resolve(arg, 0, sizeof(hidraw_devinfo), &error);
    if (out) {
      *reinterpret_cast<hidraw_devinfo*>(out->data) = {BUS_USB, static_cast<__s16>(READER_VID), static_cast<__s16>(READER_PID)};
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

// Hands out the oldest queued report, or fails with EAGAIN when nothing is queued, as a
// non-blocking read would.
gboolean OnRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data) {
  auto* node = static_cast<Node*>(data);
  std::lock_guard guard(node->lock);
  if (node->input.empty()) {
    umockdev_ioctl_client_complete(client, -1, EAGAIN);
    return TRUE;
  }
  pollfd ready{node->slave, POLLIN, 0};
  char bell;
  // Drains the one doorbell byte that belongs to the report about to be popped, waiting up to a
  // second for it.
  if (poll(&ready, 1, 1000) != 1 || read(node->slave, &bell, 1) != 1) g_warning("doorbell missing");
  const std::vector<std::uint8_t> report = std::move(node->input.front());
  node->input.pop_front();
  UMockdevIoctlData* buffer = umockdev_ioctl_client_get_arg(client);
  // A caller buffer shorter than the report gets the report cut to its length, and the result is
  // the number of bytes copied.
  const std::size_t count = std::min<std::size_t>(report.size(), static_cast<std::size_t>(buffer->data_len));
  std::copy_n(report.begin(), count, buffer->data);
  umockdev_ioctl_client_complete(client, static_cast<glong>(count), 0);
  return TRUE;
}

// Accepts a write only on an interface that answers as the reader, with exactly outputReportBytes
// bytes and report id 0. The FRAME_PIECE bytes after the id go to the model. Anything else fails
// with EINVAL.
gboolean OnWrite(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data) {
  auto* node = static_cast<Node*>(data);
  UMockdevIoctlData* buffer = umockdev_ioctl_client_get_arg(client);
  const auto length = static_cast<std::size_t>(buffer->data_len);
  unsigned delayMs = 0;
  bool accepted = false;
  {
    std::lock_guard guard(node->lock);
    delayMs = node->writeDelayMs;
    accepted = node->config.answersAsReader && length == node->config.outputReportBytes && buffer->data[0] == 0;
    if (accepted) {
      ++node->writes;
      // A request comes back only once TakePiece has collected a whole one; pieces before that
      // queue nothing.
      if (auto request = node->model.TakePiece({buffer->data + 1, FRAME_PIECE})) {
        // hidraw hands out unnumbered input reports without their id byte: frame bytes only.
        const std::vector<std::uint8_t> frame = BuildFrame(node->model.Answer(*request));
        const std::size_t per = node->config.frameBytesPerInputReport;
        // The frame is cut into reports of per bytes, with the last one zero-padded. For example,
        // a 12-byte frame with per 8 becomes two reports, the second holding 4 frame bytes and 4
        // zeros.
        for (std::size_t at = 0; at < frame.size(); at += per) {
          std::vector<std::uint8_t> report(per, 0);
          std::copy_n(frame.begin() + static_cast<std::ptrdiff_t>(at), std::min(per, frame.size() - at), report.begin());
          node->Queue(std::move(report));
        }
      }
    }
  }
  // The sleep happens after the lock is released, so the test thread can still reach the model and
  // counters while a write is held up.
  if (delayMs > 0) g_usleep(delayMs * 1000ul);
  if (accepted) umockdev_ioctl_client_complete(client, static_cast<glong>(length), 0);
  else umockdev_ioctl_client_complete(client, -1, EINVAL);
  return TRUE;
}


}  // namespace

// Outside the umockdev preload, testbed_ stays null, so mocked() is false and nodes_ stays empty.
EmulatedUsbDevice::EmulatedUsbDevice(const std::vector<EmulatedInterface>& interfaces) {
  UMockdevTestbed* testbed = umockdev_testbed_new();  // only from here on can the preload be detected
  if (!umockdev_in_mock_environment()) {
    g_object_unref(testbed);
    return;
  }
  testbed_ = testbed;

  // The tree is one USB device followed, for each interface i, by a usb_interface, an hid device
  // under it and a hidraw node hidrawi with device name /dev/hidrawi.
  std::string devices = std::string("P: ") + USB_DEVICE +
                        "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nA: idVendor=0801\nA: idProduct=0005\n"
                        "A: bcdDevice=0100\nA: manufacturer=Test\nA: product=Emulated Reader\nA: serial=E1\n\n";
  for (std::size_t i = 0; i < interfaces.size(); ++i) {
    const std::string n = std::to_string(i);
    const std::string usbInterface = std::string(USB_DEVICE) + "/1-1:1." + n;
    const std::string hidName = "0003:0801:0005.000" + std::to_string(i + 1);
    const std::string hid = usbInterface + "/" + hidName;
    devices += "P: " + usbInterface + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\nA: bInterfaceNumber=0" + n +
               "\nA: bInterfaceClass=03\n\n";
    devices += "P: " + hid + "\nE: SUBSYSTEM=hid\nE: DRIVER=hid-generic\nE: HID_ID=0003:00000801:00000005\n"
               "E: HID_NAME=Test Emulated Reader\nE: HID_PHYS=usb-0000:00:14.0-1/input" + n + "\nE: HID_UNIQ=E1\n\n";
    devices += "P: " + hid + "/hidraw/hidraw" + n + "\nN: hidraw" + n + "\nL: device=../../../" + hidName +
               "\nE: SUBSYSTEM=hidraw\nE: DEVNAME=/dev/hidraw" + n + "\n\n";
  }
  GError* error = nullptr;
  // If umockdev rejects the tree, g_error aborts the run.
  if (!umockdev_testbed_add_from_string(testbed, devices.c_str(), &error)) g_error("%s", error->message);

  for (std::size_t i = 0; i < interfaces.size(); ++i) {
    auto node = std::make_unique<Node>();
    node->config = interfaces[i];
    node->devnode = "/dev/hidraw" + std::to_string(i);
    const std::string hid = std::string("/sys") + USB_DEVICE + "/1-1:1." + std::to_string(i) + "/0003:0801:0005.000" +
                            std::to_string(i + 1);
    // Publishes the interface's descriptor as the hid device's report_descriptor attribute, the
    // same bytes the descriptor ioctls return.
    umockdev_testbed_set_attribute_binary(testbed, hid.c_str(), "report_descriptor", node->config.descriptor.data(),
                                          static_cast<gssize>(node->config.descriptor.size()));
    // The fd returned is the pty master behind the device node. Its slave, opened non-blocking, is
    // where OnRead drains doorbell bytes.
    node->master = umockdev_testbed_get_dev_fd(testbed, node->devnode.c_str());
    char pts[64];
    if (ptsname_r(node->master, pts, sizeof pts) != 0) g_error("no pty behind %s", node->devnode.c_str());
    node->slave = open(pts, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    node->handler = umockdev_ioctl_base_new();
    // Each callback gets the raw Node pointer. It stays valid because the Node lives in a
    // unique_ptr that nodes_ keeps until the object is destroyed.
    g_signal_connect(node->handler, "handle-ioctl", G_CALLBACK(OnIoctl), node.get());
    g_signal_connect(node->handler, "handle-read", G_CALLBACK(OnRead), node.get());
    g_signal_connect(node->handler, "handle-write", G_CALLBACK(OnWrite), node.get());
    if (!umockdev_testbed_attach_ioctl(testbed, node->devnode.c_str(), node->handler, &error)) g_error("%s", error->message);
    nodes_.push_back(std::move(node));
  }
}

// Handlers are detached before their references are dropped and the slave fds closed. The Nodes
// themselves are freed afterwards along with nodes_.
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

// Holding the node's lock keeps OnWrite from feeding the model while f runs. at(i) throws for an
// index that has no interface.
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

// The report is queued as given and the doorbell rung, just as for an answer built by OnWrite.
void EmulatedUsbDevice::Inject(std::size_t i, const std::vector<std::uint8_t>& report) {
  std::lock_guard guard(nodes_.at(i)->lock);
  nodes_[i]->Queue(report);
}

void EmulatedUsbDevice::SetWriteDelayMs(std::size_t i, unsigned ms) {
  std::lock_guard guard(nodes_.at(i)->lock);
  nodes_[i]->writeDelayMs = ms;
}

}  // namespace cardsetup
