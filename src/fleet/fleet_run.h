// The work of one action on readers: each reader gets a transport of its own from the directory,
// a link pinned to it and a session; several readers are served at once, each on a thread of its
// own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "link/hid_transport.h"
#include "link/reader_directory.h"
#include "link/reader_interfaces.h"
#include "link/tracing_transport.h"
#include "session/reader_session.h"
#include "session/stop_token.h"

namespace cardsetup {

struct FleetOptions {
  StopToken stop;      // looked at before each step that would change a reader
  // Every report of every reader traced here (times from each reader's first open), its lines
  // naming the reader when `labelled`; none: no trace.
  TraceSink* trace = nullptr;
  bool labelled = false;
  // How long each reader's actions wait for a reader another card-setup program has (0: not at all).
  std::uint32_t readerWaitMs = 0;
};

// What is done with one reader: its session is pinned to it for the whole of the work.
using ReaderWork = std::function<void(const ReaderInterface& reader, ReaderSession& session)>;

// The work on one reader, on the calling thread.
void RunOnReader(ReaderDirectory& directory, const ReaderInterface& reader, const ReaderWork& work, const FleetOptions& options = {});

// The work on every reader, each on a thread of its own; returns when all are done. `work` is
// called from those threads at once.
void RunOnReaders(ReaderDirectory& directory, const std::vector<ReaderInterface>& readers, const ReaderWork& work,
                  const FleetOptions& options = {});

}  // namespace cardsetup
