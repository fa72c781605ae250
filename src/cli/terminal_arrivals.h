// What the reader types, as `test` reads it: from the terminal with echo and line editing off
// (so that no card number stays on the screen, and each character comes as it is typed, with its
// time), or from standard input that is not a terminal, as it stands. Ctrl-C and SIGTERM end the
// wait; the terminal is put back as it was in every case.
#pragma once

#include <csignal>
#include <optional>
#include <termios.h>

#include "link/clock.h"
#include "typing/card_collector.h"

namespace cardsetup {

class TypedInput {
 public:
  TypedInput(int fd, Clock& clock);
  ~TypedInput();
  TypedInput(const TypedInput&) = delete;
  TypedInput& operator=(const TypedInput&) = delete;

  bool Terminal() const { return saved_.has_value(); }

  enum class Wait {
    CardEnded,   // the collector holds a whole card: its last carriage return, or a pause after it
    InputEnded,  // nothing more will come (what the collector holds, if anything, is the last card)
    Signalled,   // Ctrl-C or SIGTERM
    Failed,      // the input cannot be read
  };
  // Reads what comes into the collector until one of those.
  Wait Next(CardCollector& collector);
  // The signal that ended the wait.
  int Signal() const;

 private:
  // Takes the bytes read: each whole UTF-8 character joins the queue.
  void Take(const char* bytes, std::size_t count);
  // Hands the queue to the collector up to the end of a card; true when a card ended.
  bool Feed(CardCollector& collector);

  int fd_;
  Clock& clock_;
  std::optional<termios> saved_;
  sigset_t blocked_{};  // the signals held back except while waiting
  sigset_t before_{};   // the mask before
  char pending_[4] = {};  // the first bytes of a character not yet whole
  std::size_t pendingCount_ = 0;
  KeyArrivals queued_;  // read, and not yet handed over: what followed the end of a card
  std::size_t handed_ = 0;
};

}  // namespace cardsetup
