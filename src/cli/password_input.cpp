#include "cli/password_input.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <span>

#include "settings/secret_wipe.h"
#include "text/cli_text.h"

namespace cardsetup {
namespace {

// Longer than any reading password with blanks around it; a longer line is no password.
constexpr std::size_t MAX_LINE = 256;

enum class LineRead { Line, Empty, TooLong, Failed, Interrupted };

// The signal that ended the wait at the terminal, or 0.
volatile std::sig_atomic_t caughtSignal = 0;

// Drops the blanks around the text where it stands, wiping the bytes it no longer holds.
void KeepBetweenBlanks(std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) {
    WipeSecret(text);
    return;
  }
  const std::size_t count = text.find_last_not_of(" \t\r") - first + 1;
  std::memmove(text.data(), text.data() + first, count);
  WipeSecret(std::as_writable_bytes(std::span(text.data() + count, text.size() - count)));
  text.resize(count);
}

// One line from fd into `line`, without its line end and the blanks around it. The line is given
// its room first, so that it is never moved (which would leave a copy behind). A read interrupted
// by a signal goes on, unless that signal ended the wait at the terminal.
LineRead ReadLine(int fd, std::string& line, int& readError) {
  WipeSecret(line);
  line.reserve(MAX_LINE);
  bool tooLong = false;
  char c = 0;
  LineRead result = LineRead::Line;
  for (;;) {
    if (caughtSignal != 0) {
      result = LineRead::Interrupted;
      break;
    }
    const ssize_t got = ::read(fd, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      readError = errno;
      result = LineRead::Failed;
      break;
    }
    if (got == 0 || c == '\n') break;
    if (line.size() < MAX_LINE) {
      line += c;
    } else {
      tooLong = true;
    }
  }
  WipeSecret(std::as_writable_bytes(std::span(&c, 1)));
  if (result == LineRead::Line && tooLong) result = LineRead::TooLong;
  if (result != LineRead::Line) {
    WipeSecret(line);
    return result;
  }
  KeepBetweenBlanks(line);
  return line.empty() ? LineRead::Empty : LineRead::Line;
}

// Only async-signal-safe calls: the handlers below write too.
void WriteRaw(int fd, const char* text, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    const ssize_t wrote = ::write(fd, text + done, size - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;
    done += static_cast<std::size_t>(wrote);
  }
}

// The terminal while the password is asked for, for the handlers below: set up before they go in.
struct PromptState {
  int fd = -1;        // the terminal the password is read from
  int promptFd = -1;  // where the prompt goes: /dev/tty, else standard error
  bool quiet = false; // its settings could be read: the echo is turned off
  termios shown{};    // its settings before the prompt
  termios hidden{};   // the same with the echo off
  std::string prompt;
};
PromptState state;

// The signals that end the wait (each then does what it would have done), and what each did before.
constexpr std::array<int, 4> ENDING_SIGNALS{SIGINT, SIGTERM, SIGHUP, SIGQUIT};
std::array<struct sigaction, ENDING_SIGNALS.size()> endingBefore{};
std::array<bool, ENDING_SIGNALS.size()> endingCaught{};
struct sigaction stopKeyBefore {};
struct sigaction continueBefore {};

void EchoOn() {
  if (state.quiet) ::tcsetattr(state.fd, TCSANOW, &state.shown);
}

void EchoOff() {
  if (state.quiet) ::tcsetattr(state.fd, TCSANOW, &state.hidden);
}

// The terminal goes back as it was, the signal gets back what it did before the prompt and comes
// again as this handler returns (it is blocked until then): the companion's stop handler or the
// default action then takes it as it would have.
extern "C" void OnEndingSignal(int signal) {
  const int savedErrno = errno;
  EchoOn();
  WriteRaw(state.promptFd, "\n", 1);  // the Enter that was not typed
  for (std::size_t i = 0; i < ENDING_SIGNALS.size(); ++i) {
    if (ENDING_SIGNALS[i] == signal) ::sigaction(signal, &endingBefore[i], nullptr);
  }
  caughtSignal = signal;
  ::raise(signal);
  errno = savedErrno;
}

// Ctrl-Z: the terminal goes back as it was, then the program stops as it would have. Once it goes
// on (SIGCONT, below) the echo is off again; it is turned off here too, for a stop the system
// passed over (an orphaned process group is not stopped by SIGTSTP).
extern "C" void OnStopKey(int) {
  const int savedErrno = errno;
  EchoOn();
  WriteRaw(state.promptFd, "\n", 1);
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &byDefault, &ours);
  ::raise(SIGTSTP);  // blocked while this handler runs: it stops the program as it is let through
  sigset_t stopKey;
  sigemptyset(&stopKey);
  sigaddset(&stopKey, SIGTSTP);
  sigset_t mask;
  ::sigprocmask(SIG_UNBLOCK, &stopKey, &mask);
  ::sigprocmask(SIG_SETMASK, &mask, nullptr);
  ::sigaction(SIGTSTP, &ours, nullptr);
  EchoOff();
  errno = savedErrno;
}

// Going on after a stop: the echo off again, and the prompt again on a line of its own.
extern "C" void OnContinue(int) {
  const int savedErrno = errno;
  EchoOff();
  WriteRaw(state.promptFd, state.prompt.data(), state.prompt.size());
  errno = savedErrno;
}

// While it lives the password is asked for on the terminal `fd` with its echo off; however the
// scope is left the terminal and the signal handlers are put back as they were.
class QuietPrompt {
 public:
  explicit QuietPrompt(int fd) {
    state.fd = fd;
    tty_ = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    // The prompt goes to the terminal itself, not to standard error, which may be a log.
    state.promptFd = tty_ >= 0 ? tty_ : STDERR_FILENO;
    state.prompt = Tr(PASSWORD_PROMPT);
    state.quiet = ::tcgetattr(fd, &state.shown) == 0;
    state.hidden = state.shown;
    state.hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
    // The handlers go in before the echo goes off, so that no signal finds it off without them.
    struct sigaction catcher {};
    sigemptyset(&catcher.sa_mask);
    catcher.sa_handler = OnEndingSignal;  // no SA_RESTART: the read returns
    for (std::size_t i = 0; i < ENDING_SIGNALS.size(); ++i) {
      ::sigaction(ENDING_SIGNALS[i], nullptr, &endingBefore[i]);
      // A signal ignored (nohup) stays ignored: it ends nothing.
      endingCaught[i] = endingBefore[i].sa_handler != SIG_IGN;
      if (endingCaught[i]) ::sigaction(ENDING_SIGNALS[i], &catcher, nullptr);
    }
    catcher.sa_flags = SA_RESTART;
    catcher.sa_handler = OnStopKey;
    ::sigaction(SIGTSTP, &catcher, &stopKeyBefore);
    catcher.sa_handler = OnContinue;
    ::sigaction(SIGCONT, &catcher, &continueBefore);
    // The echo goes off before the prompt shows: what is typed as soon as it shows is never echoed.
    if (state.quiet) ::tcsetattr(fd, TCSAFLUSH, &state.hidden);
    WriteRaw(state.promptFd, state.prompt.data(), state.prompt.size());
  }

  ~QuietPrompt() {
    EchoOn();
    if (caughtSignal == 0) WriteRaw(state.promptFd, "\n", 1);  // the Enter that was not echoed
    ::sigaction(SIGCONT, &continueBefore, nullptr);
    ::sigaction(SIGTSTP, &stopKeyBefore, nullptr);
    for (std::size_t i = 0; i < ENDING_SIGNALS.size(); ++i) {
      if (endingCaught[i]) ::sigaction(ENDING_SIGNALS[i], &endingBefore[i], nullptr);
    }
    if (tty_ >= 0) ::close(tty_);
    state = PromptState{};
  }

  QuietPrompt(const QuietPrompt&) = delete;
  QuietPrompt& operator=(const QuietPrompt&) = delete;

 private:
  int tty_ = -1;
};

LineRead AskOnTerminal(int fd, std::string& line, int& readError) {
  const QuietPrompt prompt(fd);
  return ReadLine(fd, line, readError);
}

std::string Why(LineRead read, bool fromTerminal, int readError) {
  switch (read) {
    case LineRead::Empty:
      return Tr(fromTerminal ? QT_TRANSLATE_NOOP("cardsetup::cli", "no reading password was typed")
                             : QT_TRANSLATE_NOOP("cardsetup::cli", "standard input holds no reading password (password=- reads one line)"));
    case LineRead::TooLong:
      return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "the line given for the reading password is too long to be one"));
    case LineRead::Failed:
      return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "cannot read the reading password: %1"), {std::strerror(readError)});
    case LineRead::Interrupted:
      return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "interrupted while waiting for the reading password"));
    case LineRead::Line:
      break;
  }
  return {};
}

}  // namespace

bool ReadPlainPassword(PasswordFrom from, std::string& password, std::string& error, int input) {
  WipeSecret(password);
  caughtSignal = 0;
  const bool terminal = ::isatty(input) == 1;
  if (from == PasswordFrom::Terminal && !terminal) {
    error = Tr(QT_TRANSLATE_NOOP("cardsetup::cli",
                                 "setting \"password\" without a value asks for it on a terminal, and standard input is "
                                 "not one: give password=- to read it from standard input"));
    return false;
  }
  int readError = 0;
  const LineRead read = terminal ? AskOnTerminal(input, password, readError) : ReadLine(input, password, readError);
  if (read != LineRead::Line) {
    error = Why(read, terminal, readError);
    return false;
  }
  return true;
}

}  // namespace cardsetup
