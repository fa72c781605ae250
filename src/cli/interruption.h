// Ctrl-C (SIGINT) and SIGTERM while the companion works on readers. Before anything has gone to a
// reader (no request frame yet: the program may be waiting for a password on standard input) the
// first ends the program at once. After that it asks the work to stop: the exchange with a reader
// in progress finishes, a reader whose settings went out is still read back, and nothing further
// is begun; the command then says what was done. So does a first signal while `watch` waits for
// readers. A second ends the program at once, though never between two output reports of one
// request frame.
#pragma once

#include "session/stop_token.h"

namespace cardsetup {

class ReaderArrivals;

// While it lives, SIGINT and SIGTERM are handled as above, each with a note on standard error
// saying what happens; the handlers in place before come back afterwards. One at a time.
class StopOnSignals {
 public:
  StopOnSignals();
  ~StopOnSignals();
  StopOnSignals(const StopOnSignals&) = delete;
  StopOnSignals& operator=(const StopOnSignals&) = delete;
};

// True once a first signal asked the work to stop (while a StopOnSignals lives).
bool StopRequested();

// What the readers' sessions are handed: it tells them of that request.
StopToken CompanionStop();

// What a first signal does once a frame has gone out; tests call it to stop the work at a chosen
// point.
void RequestStop(int signal);

// The exit status of work stopped before it was done: 128 + the signal, so 130 after Ctrl-C and
// 143 after SIGTERM.
int StoppedStatus();
bool IsStoppedStatus(int exitCode);

// The exit status of two readers' outcomes together: a failure before a stop (the higher of two
// failures), and a stop before done.
int CombinedExit(int a, int b);

// While it lives, a stop request also ends the wait of `arrivals` (at once when it came before).
class WakeOnStop {
 public:
  explicit WakeOnStop(ReaderArrivals& arrivals);
  ~WakeOnStop();
  WakeOnStop(const WakeOnStop&) = delete;
  WakeOnStop& operator=(const WakeOnStop&) = delete;
};

}  // namespace cardsetup
