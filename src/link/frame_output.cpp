#include "link/frame_output.h"

#include <unistd.h>

#include <atomic>

namespace cardsetup {
namespace {

// The frames going out, whether an end waits for them, and whether any frame has started in this
// process, in one word: a frame that starts and an end that is asked for are ordered by it, so
// that neither misses the other.
constexpr unsigned ENDING = 1u << 31;
constexpr unsigned STARTED_ONCE = 1u << 30;
constexpr unsigned FRAMES = STARTED_ONCE - 1;
std::atomic<unsigned> state{0};
std::atomic<void (*)()> waitingEnd{nullptr};
static_assert(std::atomic<unsigned>::is_always_lock_free && std::atomic<void (*)()>::is_always_lock_free);

void RunWaitingEnd() {
  if (void (*end)() = waitingEnd.exchange(nullptr)) {
    end();
    state.fetch_and(~ENDING);  // it returned: the program goes on as before
  }
}

// Counts one more frame going out, and that one has started; the word as it was.
unsigned CountFrame() {
  unsigned before = state.load();
  while (!state.compare_exchange_weak(before, (before + 1) | STARTED_ONCE)) {
  }
  return before;
}

// Counts one frame less; true when it was the last one going out and an end waits.
bool UncountFrame() { return (state.fetch_sub(1) & (ENDING | FRAMES)) == (ENDING | 1); }

}  // namespace

FrameOutput::FrameOutput() {
  if ((CountFrame() & ENDING) == 0) {
    started_ = true;
    return;
  }
  if (UncountFrame()) {
    RunWaitingEnd();
    return;
  }
  for (;;) ::pause();  // another thread's frame is going out; the end follows its last report
}

FrameOutput::~FrameOutput() {
  if (started_ && UncountFrame()) RunWaitingEnd();
}

void EndBetweenFrames(void (*end)()) {
  waitingEnd.store(end);
  if ((state.fetch_or(ENDING) & FRAMES) == 0) RunWaitingEnd();
}

bool EndBeforeAnyFrame(void (*end)()) {
  unsigned none = 0;
  if (!state.compare_exchange_strong(none, ENDING)) return false;
  // A frame asked to start from now on does not start (FrameOutput sees ENDING).
  end();
  state.fetch_and(~ENDING);  // it returned: the program goes on as before
  return true;
}

}  // namespace cardsetup
