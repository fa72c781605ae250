#include "form/reader_choice.h"

#include "link/hidapi_transport.h"
#include "link/reader_protocol.h"
#include "link/transport_factory.h"
#include "link/virtual_reader.h"

namespace cardsetup {
namespace {

// A reader held by its device path and serial number. Every open first looks whether the node at
// that path is still a reader with that serial number: a reader unplugged, or another one that
// now has its node, opens nothing.
class PathAndSerialTransport : public ForwardingTransport {
 public:
  PathAndSerialTransport(std::string path, std::string serial)
      : ForwardingTransport(node_), node_(path), path_(std::move(path)), serial_(std::move(serial)) {}

  HidHandle OpenHidDevice(std::uint16_t vendorId, std::uint16_t productId, std::uint16_t index) override {
    const std::optional<ReaderInterface> there = FindReaderInterfaceByPath(vendorId, productId, path_);
    if (!there || there->serial != serial_) return NO_DEVICE;
    return ForwardingTransport::OpenHidDevice(vendorId, productId, index);
  }

 private:
  HidapiTransport node_;  // bound to the path; the calls go to it
  std::string path_;
  std::string serial_;
};

}  // namespace

std::vector<ReaderInterface> HidapiReaderSource::List() { return ListReaderInterfaces(READER_VID, READER_PID); }

std::shared_ptr<HidTransport> HidapiReaderSource::TransportFor(const ReaderInterface& reader) {
  return std::make_shared<PathAndSerialTransport>(reader.path, reader.serial);
}

std::vector<ReaderInterface> SingleReaderSource::List() {
  ReaderInterface reader(path_, 1);
  return {reader};
}

std::shared_ptr<HidTransport> SingleReaderSource::TransportFor(const ReaderInterface&) {
  return {std::shared_ptr<HidTransport>(), &transport_};  // borrowed: the program owns it
}

std::unique_ptr<ReaderSource> MakeReaderSource(HidTransport& programTransport) {
  if (dynamic_cast<VirtualReader*>(&programTransport) != nullptr) {
    return std::make_unique<SingleReaderSource>(
        programTransport, std::string("virtual reader (") + READER_VARIABLE + "=" + VIRTUAL_READER_VALUE + ")");
  }
  return std::make_unique<HidapiReaderSource>();
}

}  // namespace cardsetup
