#include "link/frame_output.h"

#include <unistd.h>

#include <atomic>

namespace cardsetup {
namespace {

// The frames going out, and whether an end waits for them, in one word: a frame that starts and
// an end that is asked for are ordered by it, so that neither misses the other.
constexpr unsigned ENDING = 1u << 31;
std::atomic<unsigned> state{0};
std::atomic<void (*)()> waitingEnd{nullptr};
static_assert(std::atomic<unsigned>::is_always_lock_free && std::atomic<void (*)()>::is_always_lock_free);

void RunWaitingEnd() {
  if (void (*end)() = waitingEnd.exchange(nullptr)) {
    end();
    state.fetch_and(~ENDING);  // it returned: the program goes on as before
  }
}

}  // namespace

FrameOutput::FrameOutput() {
  if ((state.fetch_add(1) & ENDING) == 0) {
    started_ = true;
    return;
  }
  if (state.fetch_sub(1) == (ENDING | 1)) {
    RunWaitingEnd();
    return;
  }
  for (;;) ::pause();  // another thread's frame is going out; the end follows its last report
}

FrameOutput::~FrameOutput() {
  if (started_ && state.fetch_sub(1) == (ENDING | 1)) RunWaitingEnd();
}

void EndBetweenFrames(void (*end)()) {
  waitingEnd.store(end);
  if ((state.fetch_or(ENDING) & ~ENDING) == 0) RunWaitingEnd();
}

}  // namespace cardsetup
