/*
 * Builds for each reader the chain transport, optional tracing wrapper, pinned link and session,
 * then hands the session to the work; RunOnReaders runs that chain on one thread per reader.
 */
#include "fleet/fleet_run.h"

#include <thread>

#include "link/reader_link.h"
#include "link/reader_pin.h"

namespace cardsetup {

void RunOnReader(ReaderDirectory& directory, const ReaderInterface& reader, const ReaderWork& work, const FleetOptions& options) {
  const std::unique_ptr<HidTransport> own = directory.NewTransport();
  Clock& clock = directory.ClockFor(reader);
  // Declared after `own`, so the wrapper that refers to it is destroyed first.
  std::unique_ptr<HidTransport> traced;
  if (options.trace != nullptr) {
    traced = std::make_unique<TracingTransport>(*own, clock, clock.NowMs(), *options.trace, options.labelled ? reader.path : std::string());
  }
  ReaderLink link(traced ? *traced : *own, clock, ReaderPin(reader));
  ReaderSession session(link, clock, options.stop, options.readerWaitMs);
  work(reader, session);
}

void RunOnReaders(ReaderDirectory& directory, const std::vector<ReaderInterface>& readers, const ReaderWork& work,
                  const FleetOptions& options) {
  std::vector<std::jthread> threads;
  threads.reserve(readers.size());
  for (const ReaderInterface& reader : readers) {
    // The jthreads join when `threads` is destroyed at return, which is what makes the call wait
    // for every reader and keeps the captured references valid.
    threads.emplace_back([&directory, &reader, &work, &options] { RunOnReader(directory, reader, work, options); });
  }
}

}  // namespace cardsetup
