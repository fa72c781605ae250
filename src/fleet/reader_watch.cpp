/*
 * Meets the present openable readers first, then waits for arrivals one second at a time until a
 * stop or an arrivals failure.
 */
#include "fleet/reader_watch.h"

#include <chrono>

namespace cardsetup {

std::optional<ArrivalsProblem> WatchReaders(ReaderDirectory& directory, ReaderArrivals& arrivals, bool includePresent,
                                            StopToken stop, const MeetReader& meet) {
  if (includePresent) {
    for (const ReaderInterface& reader : directory.List()) {
      if (!reader.openable) continue;
      // Each present reader is reported to `arrivals` as served before it is met.
      arrivals.Served(reader.path);
      meet(reader, reader.path);
    }
  }
  while (!stop.requested()) {
    // The timeout bounds how long a stop waits to be noticed; after each wait a failure ends the
    // watch, and a stop keeps a late arrival from being met.
    const std::optional<std::string> path = arrivals.WaitForArrival(std::chrono::seconds(1));
    if (std::optional<ArrivalsProblem> problem = arrivals.Failure()) return problem;
    if (!path || stop.requested()) continue;
    const std::vector<ReaderInterface> there = ReadersAtPath(directory.List(), *path);
    meet(there.empty() ? std::nullopt : std::optional(there.front()), *path);
  }
  return std::nullopt;
}

}  // namespace cardsetup
