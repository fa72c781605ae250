#include "cli/interruption.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>

#include "cli/cli_help.h"
#include "text/cli_text.h"
#include "cli/exit_codes.h"
#include "link/reader_arrivals.h"
#include "link/frame_output.h"

namespace cardsetup {
namespace {

// The handler touches only these lock-free atomics, the two notes (written before the handlers
// go in) and async-signal-safe calls.
std::atomic<int> stopSignal{0};
StopFlag stopFlag;  // what the readers' sessions look at
std::atomic<int> endSignal{0};
std::atomic<ReaderArrivals*> wakeTarget{nullptr};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<ReaderArrivals*>::is_always_lock_free);
std::string stoppingNote;
std::string endingNote;
std::string unsentNote;

struct sigaction oldInterrupt;
struct sigaction oldTerminate;

void WriteNote(const std::string& note) {
  for (std::size_t done = 0; done < note.size();) {
    const ssize_t put = ::write(STDERR_FILENO, note.data() + done, note.size() - done);
    if (put <= 0 && errno != EINTR) return;
    if (put > 0) done += static_cast<std::size_t>(put);
  }
}

void EndAtOnce() {
  WriteNote(endingNote);
  ::_exit(128 + endSignal.load());
}

// A signal that came before anything went to a reader: nothing to finish, so it ends at once.
void EndUnsent() {
  WriteNote(unsentNote);
  ::_exit(128 + endSignal.load());
}

// The first signal: true when this one is it.
bool TakeFirstStop(int signal) {
  int none = 0;
  if (!stopSignal.compare_exchange_strong(none, signal)) return false;
  stopFlag.Request();
  WriteNote(stoppingNote);
  if (ReaderArrivals* target = wakeTarget.load()) target->Wake();
  return true;
}

extern "C" void OnStopSignal(int signal) {
  const int savedErrno = errno;
  endSignal.store(signal);
  // Before the first request frame (waiting for a password on standard input, say) there is no
  // exchange to let finish. A wait that a stop ends (watch's) is left to end so, with its report.
  const bool ended = wakeTarget.load() == nullptr && EndBeforeAnyFrame(EndUnsent);
  if (!ended && !TakeFirstStop(signal)) EndBetweenFrames(EndAtOnce);
  errno = savedErrno;
}

}  // namespace

StopOnSignals::StopOnSignals() {
  stopSignal.store(0);
  stopFlag.Clear();
  stoppingNote = std::string(CLI_NAME) + ": " +
                 Tr(QT_TRANSLATE_NOOP("cardsetup::cli",
                                      "stopping once the exchange with the reader in progress is complete (Ctrl-C "
                                      "again ends at once)")) +
                 "\n";
  endingNote = std::string(CLI_NAME) + ": " +
               Tr(QT_TRANSLATE_NOOP("cardsetup::cli",
                                    "ended at once: a reader that was being set up may hold its old settings or the "
                                    "new ones; read it to see which")) +
               "\n";
  unsentNote = std::string(CLI_NAME) + ": " +
               Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "ended at once: nothing had been sent to a reader")) + "\n";
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // Reads and writes go on after the handler; the waits for a reader's answer and for readers
  // being plugged in (poll) end with EINTR whatever the flags, and go on themselves.
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &action, &oldInterrupt);
  ::sigaction(SIGTERM, &action, &oldTerminate);
}

StopOnSignals::~StopOnSignals() {
  ::sigaction(SIGINT, &oldInterrupt, nullptr);
  ::sigaction(SIGTERM, &oldTerminate, nullptr);
  stopSignal.store(0);
  stopFlag.Clear();
}

bool StopRequested() { return stopFlag.requested(); }

StopToken CompanionStop() { return StopToken(stopFlag); }

void RequestStop(int signal) { TakeFirstStop(signal); }

int StoppedStatus() { return 128 + (stopSignal.load() != 0 ? stopSignal.load() : SIGINT); }

bool IsStoppedStatus(int exitCode) { return exitCode == EXIT_INTERRUPTED || exitCode == EXIT_TERMINATED; }

int CombinedExit(int a, int b) {
  const auto rank = [](int code) { return code == EXIT_DONE ? 0 : IsStoppedStatus(code) ? 1 : 2; };
  if (rank(a) != rank(b)) return rank(a) > rank(b) ? a : b;
  return std::max(a, b);
}

WakeOnStop::WakeOnStop(ReaderArrivals& arrivals) {
  wakeTarget.store(&arrivals);
  if (StopRequested()) arrivals.Wake();
}

WakeOnStop::~WakeOnStop() { wakeTarget.store(nullptr); }

}  // namespace cardsetup
