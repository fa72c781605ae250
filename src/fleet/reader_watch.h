// `watch`: the readers present at the start (when asked for), then every reader plugged in, until
// a stop is asked for or the arrivals fail.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "link/reader_arrivals.h"
#include "link/reader_directory.h"
#include "session/stop_token.h"

namespace cardsetup {

// One reader met: listed and openable, or (`reader` empty or not openable) a node at `path` that
// cannot be served.
using MeetReader = std::function<void(const std::optional<ReaderInterface>& reader, const std::string& path)>;

// Meets each reader in turn; returns why the arrivals failed, or nothing when a stop ended it.
// After a stop, the readers present at the start that are left are still met (their work sees
// the stop).
std::optional<ArrivalsProblem> WatchReaders(ReaderDirectory& directory, ReaderArrivals& arrivals, bool includePresent,
                                            StopToken stop, const MeetReader& meet);

}  // namespace cardsetup
