#include "cli/terminal_arrivals.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>

#include "typing/secret_text.h"

namespace cardsetup {
namespace {

constexpr std::array<int, 2> ENDING_SIGNALS{SIGINT, SIGTERM};

std::atomic<int> caught{0};
extern "C" void Catch(int signal) { caught.store(signal); }

std::array<struct sigaction, ENDING_SIGNALS.size()> previousActions;

// The length of the UTF-8 character a byte starts; 1 for a byte that starts none (taken alone).
std::size_t CharacterLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

}  // namespace

TypedInput::TypedInput(int fd, Clock& clock) : fd_(fd), clock_(clock) {
  caught.store(0);
  // The signals wait until ppoll lets them in, so that none comes between a look and the wait.
  sigemptyset(&blocked_);
  for (const int signal : ENDING_SIGNALS) sigaddset(&blocked_, signal);
  ::sigprocmask(SIG_BLOCK, &blocked_, &before_);
  struct sigaction action {};
  action.sa_handler = Catch;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < ENDING_SIGNALS.size(); ++i) ::sigaction(ENDING_SIGNALS[i], &action, &previousActions[i]);

  termios shown{};
  if (::isatty(fd_) == 1 && ::tcgetattr(fd_, &shown) == 0) {
    saved_ = shown;
    termios quiet = shown;
    // No echo, characters as they come; Ctrl-C stays a signal, while Ctrl-\ and Ctrl-Z, which
    // would end or stop the program with the echo still off, do nothing.
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL | ICANON);
    quiet.c_cc[VMIN] = 1;
    quiet.c_cc[VTIME] = 0;
    quiet.c_cc[VQUIT] = _POSIX_VDISABLE;
    quiet.c_cc[VSUSP] = _POSIX_VDISABLE;
    ::tcsetattr(fd_, TCSAFLUSH, &quiet);
  }
}

TypedInput::~TypedInput() {
  // What was typed and not read (a card cut short by Ctrl-C) goes with the terminal's own settings.
  if (saved_) ::tcsetattr(fd_, TCSAFLUSH, &*saved_);
  for (std::size_t i = 0; i < ENDING_SIGNALS.size(); ++i) ::sigaction(ENDING_SIGNALS[i], &previousActions[i], nullptr);
  ::sigprocmask(SIG_SETMASK, &before_, nullptr);
  WipeBytes(pending_, sizeof pending_);
}

int TypedInput::Signal() const { return caught.load(); }

void TypedInput::Take(const char* bytes, std::size_t count) {
  const std::optional<std::int64_t> at = Terminal() ? std::optional<std::int64_t>(static_cast<std::int64_t>(clock_.NowMs())) : std::nullopt;
  for (std::size_t i = 0; i < count; ++i) {
    pending_[pendingCount_++] = bytes[i];
    const std::size_t length = CharacterLength(static_cast<unsigned char>(pending_[0]));
    if (pendingCount_ < length) continue;
    const SecretText text = TextOfUtf8(std::string_view(pending_, pendingCount_));
    WipeBytes(pending_, sizeof pending_);
    pendingCount_ = 0;
    for (const char32_t c : text) queued_.push_back(KeyArrival{c, std::nullopt, at});
  }
}

bool TypedInput::Feed(CardCollector& collector) {
  bool ended = false;
  while (handed_ < queued_.size() && !ended) ended = collector.Add(queued_[handed_++]);
  if (handed_ == queued_.size()) {
    WipeBytes(queued_.data(), queued_.size() * sizeof(KeyArrival));
    queued_.clear();
    handed_ = 0;
  }
  return ended;
}

TypedInput::Wait TypedInput::Next(CardCollector& collector) {
  std::array<char, 256> buffer{};
  for (;;) {
    if (caught.load() != 0) return Wait::Signalled;
    if (Feed(collector)) return Wait::CardEnded;
    // A terminal's card ends after a pause too; a pipe's only at its last carriage return or its end.
    const std::optional<std::int64_t> pauseEnds = Terminal() ? collector.PauseEndsAtMs() : std::nullopt;
    timespec wait{};
    timespec* limit = nullptr;
    if (pauseEnds) {
      const std::int64_t left = std::max<std::int64_t>(0, *pauseEnds + 1 - static_cast<std::int64_t>(clock_.NowMs()));
      wait.tv_sec = left / 1000;
      wait.tv_nsec = (left % 1000) * 1000000;
      limit = &wait;
    }
    pollfd input{fd_, POLLIN, 0};
    const int ready = ::ppoll(&input, 1, limit, &before_);
    if (ready < 0 && errno == EINTR) continue;  // a signal: looked at above
    if (ready < 0) return Wait::Failed;
    if (ready == 0) {
      if (collector.PauseEnds(static_cast<std::int64_t>(clock_.NowMs()))) return Wait::CardEnded;
      continue;
    }
    const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Wait::Failed;
    if (got == 0) return Wait::InputEnded;
    Take(buffer.data(), static_cast<std::size_t>(got));
    WipeBytes(buffer.data(), buffer.size());
  }
}

}  // namespace cardsetup
