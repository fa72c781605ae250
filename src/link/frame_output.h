// A request frame goes out as several output reports. A program that ended between two of them
// would leave the reader holding part of a frame, to be completed by the first bytes of whatever
// it is sent next. The link marks each frame while it goes out, and an end asked for meanwhile
// waits for the frame's last report.
#pragma once

namespace cardsetup {

// Marks one request frame going out, from before its first output report to after its last.
// A frame asked to start while an end is waiting does not start: the end runs once no frame is
// going out (and in the meantime this thread waits for it).
class FrameOutput {
 public:
  FrameOutput();
  ~FrameOutput();
  FrameOutput(const FrameOutput&) = delete;
  FrameOutput& operator=(const FrameOutput&) = delete;

  // False only when an end ran and returned instead of ending the process (tests): the frame
  // must not go out.
  bool started() const { return started_; }

 private:
  bool started_ = false;
};

// Runs `end` at once when no frame is going out, otherwise right after the last output report of
// the frames going out, in the thread that sent it. `end` runs once; it must be safe in a signal
// handler and normally ends the process. Safe to call from a signal handler.
void EndBetweenFrames(void (*end)());

// Runs `end` at once, and gives true, while no frame has started in this process yet (and no end
// is waiting); a frame asked to start meanwhile does not start. False, with nothing done, once
// one has. Safe to call from a signal handler.
bool EndBeforeAnyFrame(void (*end)());

}  // namespace cardsetup
