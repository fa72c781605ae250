// `watch`: every reader plugged in gets the settings, one line for each as it is done, until
// Ctrl-C; then a count of the readers done, failed and stopped.
#pragma once

#include <QJsonObject>
#include <functional>
#include <ostream>

#include "link/reader_arrivals.h"
#include "link/reader_directory.h"

namespace cardsetup {

// Sets up one reader, saying what went wrong on `err`; gives the reader's exit status.
// With `collect`, what --json reports of a reader beyond its outcome goes there.
using ServeReader = std::function<int(const ReaderInterface& reader, std::ostream& err, QJsonObject* collect)>;

// Serves the openable readers listed at the start (with `includePresent`), then each reader that
// `arrivals` reports, until a stop is asked for (Ctrl-C). The exit status is that of the readers
// together (see CombinedExit): 0 when every reader it met was done.
// With `json`, each reader's line is one JSON object (as write --json gives it) and the count goes to
// standard error, so that standard output is one object per line.
int WatchAndReport(ReaderDirectory& directory, ReaderArrivals& arrivals, bool includePresent, bool json, const ServeReader& serve,
                 std::ostream& out, std::ostream& err);

// Why readers being plugged in cannot be watched, in the user's language.
std::string ArrivalsProblemText(const ArrivalsProblem& problem);

}  // namespace cardsetup
