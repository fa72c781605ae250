// The work of one action on readers: each reader gets a transport of its own from the directory,
// a link pinned to it and a session; several readers are served at once, each on a thread of its
// own.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "link/hid_transport.h"
#include "link/reader_directory.h"
#include "link/reader_interfaces.h"
#include "session/reader_session.h"
#include "session/stop_token.h"

namespace cardsetup {

// Puts another transport in front of the one a reader's link goes through (a trace of its
// reports); the inner one outlives it.
using WrapTransport = std::function<std::unique_ptr<HidTransport>(HidTransport& inner, const ReaderInterface& reader)>;

struct FleetOptions {
  WrapTransport wrap;  // none: the directory's transport as it is
  StopToken stop;      // looked at before each step that would change a reader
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
