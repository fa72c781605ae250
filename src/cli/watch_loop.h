// `watch`: every reader plugged in gets the settings, one line for each as it is done, until
// Ctrl-C; then a count of the readers done, failed and stopped.
#pragma once

#include <functional>
#include <ostream>

#include "cli/reader_access.h"
#include "cli/reader_arrivals.h"

namespace cardsetup {

// Sets up one reader, saying what went wrong on `err`; gives the reader's exit status.
using ServeReader = std::function<int(const ReaderInterface& reader, std::ostream& err)>;

// Serves the openable readers listed at the start (with `includePresent`), then each reader that
// `arrivals` reports, until a stop is asked for (Ctrl-C). The exit status is that of the readers
// together (see CombinedExit): 0 when every reader it met was done.
int WatchReaders(ReaderAccess& access, ReaderArrivals& arrivals, bool includePresent, const ServeReader& serve,
                 std::ostream& out, std::ostream& err);

}  // namespace cardsetup
