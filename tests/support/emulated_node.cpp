/*
 * Holds the umockdev handlers for one emulated hidraw node; each gets the Node as user data and
 * completes the client call itself. The ioctl handler answers the three hidraw queries hidapi
 * makes. The write handler takes one output report, feeds its frame bytes to the ReaderModel and
 * queues the answer as input reports. The read handler hands those out one report per call, taking
 * one doorbell byte from the pty each time so poll() readiness follows the queue. All node state
 * is touched under node->lock; the `then` callback runs only after it is released.
 */
#include "emulated_node.h"

#include <linux/hidraw.h>
#include <linux/input.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace cardsetup {

using Node = EmulatedUsbDevice::Node;

gboolean OnNodeIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data) {
  auto* node = static_cast<Node*>(data);
  const gulong request = umockdev_ioctl_client_get_request(client);
  UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
  GError* error = nullptr;
  glong result = 0;
  int err = 0;
  std::lock_guard guard(node->lock);
  const auto& descriptor = node->config.descriptor;
  // A disconnected node fails every request with ENODEV before the request is looked at.
  if (node->disconnected) {
    result = -1;
    err = ENODEV;
  } else if (request == HIDIOCGRDESCSIZE) {  // hidapi asks this once when it opens the node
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
      // Copies no more than the size the caller's struct asks for, so a descriptor longer than
      // that is cut short rather than overrun.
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
  // A failed argument lookup turns any result into -1 with EFAULT.
  if (error) {
    g_warning("ioctl argument: %s", error->message);
    g_error_free(error);
    result = -1;
    err = EFAULT;
  }
  umockdev_ioctl_client_complete(client, result, err);
  return TRUE;
}

gboolean OnNodeRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data) {
  auto* node = static_cast<Node*>(data);
  std::function<void()> then;
  std::unique_lock guard(node->lock);
  // An empty queue gives EAGAIN, as a nonblocking hidraw read does, or EIO once the node is
  // disconnected.
  if (node->input.empty()) {
    umockdev_ioctl_client_complete(client, -1, node->disconnected ? EIO : EAGAIN);
    return TRUE;
  }
  // Each queued report put one byte in the pty; taking one here, waiting up to 1000 ms, keeps
  // poll() on the node readable exactly while reports remain.
  pollfd ready{node->slave, POLLIN, 0};
  char bell;
  if (poll(&ready, 1, 1000) != 1 || read(node->slave, &bell, 1) != 1) g_warning("doorbell missing");
  const std::vector<std::uint8_t> report = std::move(node->input.front());
  node->input.pop_front();
  UMockdevIoctlData* buffer = umockdev_ioctl_client_get_arg(client);
  // A report longer than the caller's buffer is cut to the buffer's length and the rest is
  // dropped.
  const std::size_t count = std::min<std::size_t>(report.size(), static_cast<std::size_t>(buffer->data_len));
  std::copy_n(report.begin(), count, buffer->data);
  umockdev_ioctl_client_complete(client, static_cast<glong>(count), 0);
  // The callback is taken only when the last report of the awaited answer has gone: the queue is
  // empty and it held the answer to request thenAfter. std::exchange clears it so it runs once.
  if (node->input.empty() && node->then && node->queuedAnswer == node->thenAfter) then = std::exchange(node->then, nullptr);
  guard.unlock();
  // Runs after unlocking, since `then` may call accessors that take this same non-recursive mutex.
  if (then) then();
  return TRUE;
}

gboolean OnNodeWrite(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data) {
  auto* node = static_cast<Node*>(data);
  UMockdevIoctlData* buffer = umockdev_ioctl_client_get_arg(client);
  const auto length = static_cast<std::size_t>(buffer->data_len);
  unsigned delayMs = 0;
  bool accepted = false;
  int error = EINVAL;
  {
    std::lock_guard guard(node->lock);
    delayMs = node->writeDelayMs;
    // With the defaults, a write is accepted only if it is exactly 9 bytes starting with report id
    // 0, and only on a connected reader node.
    accepted = !node->disconnected && node->config.answersAsReader && length == node->config.outputReportBytes &&
               buffer->data[0] == node->config.reportId;
    if (node->disconnected) error = ENODEV;
    if (accepted) {
      ++node->writes;
      // The bytes after the id byte go to the model; a frame is answered only once a whole request
      // is complete. Requests are numbered from 1, and that number decides whether the answer is
      // held back.
      if (auto request = node->model.TakePiece({buffer->data + 1, FRAME_PIECE})) {
        node->Answer(BuildFrame(node->model.Answer(*request)), ++node->requests);
      }
    }
  }
  // The delay is spent outside the lock so reads and accessors are not blocked, and applies to
  // rejected writes too.
  if (delayMs > 0) g_usleep(delayMs * 1000ul);
  if (accepted) umockdev_ioctl_client_complete(client, static_cast<glong>(length), 0);
  else umockdev_ioctl_client_complete(client, -1, error);
  return TRUE;
}

}  // namespace cardsetup
