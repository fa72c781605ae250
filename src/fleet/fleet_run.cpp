#include "fleet/fleet_run.h"

#include <thread>

#include "link/reader_link.h"
#include "link/reader_pin.h"

namespace cardsetup {

void RunOnReader(ReaderDirectory& directory, const ReaderInterface& reader, const ReaderWork& work, const FleetOptions& options) {
  const std::unique_ptr<HidTransport> own = directory.NewTransport();
  std::unique_ptr<HidTransport> wrapped = options.wrap ? options.wrap(*own, reader) : nullptr;
  Clock& clock = directory.ClockFor(reader);
  ReaderLink link(wrapped ? *wrapped : *own, clock, ReaderPin(reader));
  ReaderSession session(link, clock, options.stop);
  work(reader, session);
}

void RunOnReaders(ReaderDirectory& directory, const std::vector<ReaderInterface>& readers, const ReaderWork& work,
                  const FleetOptions& options) {
  std::vector<std::jthread> threads;
  threads.reserve(readers.size());
  for (const ReaderInterface& reader : readers) {
    threads.emplace_back([&directory, &reader, &work, &options] { RunOnReader(directory, reader, work, options); });
  }
}

}  // namespace cardsetup
