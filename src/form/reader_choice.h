// Which reader the form talks to: the readers attached, a transport for each, and the transport
// the form's link goes through whichever reader is in use.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "link/forwarding_transport.h"
#include "link/hid_transport.h"
#include "link/reader_interfaces.h"

namespace cardsetup {

class ReaderSource {
 public:
  virtual ~ReaderSource() = default;
  // The attached readers as the companion's `list` shows them: those that can be opened first,
  // numbered from 1 (see ListReaderInterfaces).
  virtual std::vector<ReaderInterface> List() = 0;
  // A transport whose reader 1 is `reader`, looked for by its device path and serial number at
  // every open: while no reader with both is attached, it opens nothing.
  virtual std::shared_ptr<HidTransport> TransportFor(const ReaderInterface& reader) = 0;
};

// The real readers, through hidapi.
class HidapiReaderSource : public ReaderSource {
 public:
  std::vector<ReaderInterface> List() override;
  std::shared_ptr<HidTransport> TransportFor(const ReaderInterface& reader) override;
};

// One reader behind one transport (the virtual reader), listed under `path` as the only reader.
class SingleReaderSource : public ReaderSource {
 public:
  SingleReaderSource(HidTransport& transport, std::string path) : transport_(transport), path_(std::move(path)) {}
  std::vector<ReaderInterface> List() override;
  std::shared_ptr<HidTransport> TransportFor(const ReaderInterface& reader) override;

 private:
  HidTransport& transport_;
  std::string path_;
};

// The source that goes with the program's transport (see MakeTransportFromEnvironment): the
// virtual reader alone, or the real readers.
std::unique_ptr<ReaderSource> MakeReaderSource(HidTransport& programTransport);

// The transport of the form's link: `first` (which opens the first attached reader) until a reader
// is chosen, then the chosen reader's transport.
class ReaderSwitch : public ForwardingTransport {
 public:
  explicit ReaderSwitch(HidTransport& first) : ForwardingTransport(first) {}

  // Not while an exchange runs over this transport.
  void Use(std::shared_ptr<HidTransport> chosen) {
    chosen_ = std::move(chosen);
    ForwardTo(*chosen_);
  }

 private:
  std::shared_ptr<HidTransport> chosen_;
};

}  // namespace cardsetup
