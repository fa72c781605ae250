#include "cli/password_input.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string_view>

#include "text/cli_text.h"

namespace cardsetup {
namespace {

// Longer than any reading password with blanks around it; a longer line is no password.
constexpr std::size_t MAX_LINE = 256;

enum class LineRead { Line, Empty, TooLong, Failed, Interrupted };

// The signal that arrived while the terminal was waiting for the password, or 0.
volatile std::sig_atomic_t caughtSignal = 0;
void CatchSignal(int signal) { caughtSignal = signal; }
constexpr std::array<int, 4> PROMPT_SIGNALS{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// One line from fd, without its line end and the blanks around it. A read interrupted by a signal
// that this file caught ends the line; any other interruption is resumed.
LineRead ReadLine(int fd, std::string& line, int& readError) {
  line.clear();
  bool tooLong = false;
  for (char c = 0;;) {
    const ssize_t got = ::read(fd, &c, 1);
    if (got < 0 && errno == EINTR && caughtSignal == 0) continue;
    if (got < 0 && errno == EINTR) return LineRead::Interrupted;
    if (got < 0) {
      readError = errno;
      return LineRead::Failed;
    }
    if (got == 0 || c == '\n') break;
    if (line.size() < MAX_LINE) {
      line += c;
    } else {
      tooLong = true;
    }
  }
  if (tooLong) return LineRead::TooLong;
  const std::size_t first = line.find_first_not_of(" \t\r");
  line = first == std::string::npos ? std::string() : line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
  return line.empty() ? LineRead::Empty : LineRead::Line;
}

void WriteText(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;
    done += static_cast<std::size_t>(wrote);
  }
}

// Asks on the terminal with its echo off. The prompt goes to the terminal itself (/dev/tty), not to
// standard error, which may be a log. A signal that ends the wait puts the terminal back as it was
// and is then raised again, for the program to take as it would have.
LineRead AskOnTerminal(int fd, std::string& line, int& readError) {
  const int tty = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  const int promptFd = tty >= 0 ? tty : STDERR_FILENO;
  // The echo goes off before the prompt shows: what is typed as soon as it shows is never echoed.
  termios shown{};
  const bool quiet = ::tcgetattr(fd, &shown) == 0;
  if (quiet) {
    termios hidden = shown;
    hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
    ::tcsetattr(fd, TCSAFLUSH, &hidden);
  }
  WriteText(promptFd, Tr(PASSWORD_PROMPT));
  caughtSignal = 0;
  std::array<struct sigaction, PROMPT_SIGNALS.size()> before{};
  struct sigaction catcher{};
  catcher.sa_handler = CatchSignal;  // no SA_RESTART: the read returns
  sigemptyset(&catcher.sa_mask);
  for (std::size_t i = 0; i < PROMPT_SIGNALS.size(); ++i) ::sigaction(PROMPT_SIGNALS[i], &catcher, &before[i]);
  const LineRead read = ReadLine(fd, line, readError);
  if (quiet) ::tcsetattr(fd, TCSANOW, &shown);
  WriteText(promptFd, "\n");  // the Enter that was not echoed
  for (std::size_t i = 0; i < PROMPT_SIGNALS.size(); ++i) ::sigaction(PROMPT_SIGNALS[i], &before[i], nullptr);
  if (tty >= 0) ::close(tty);
  if (caughtSignal != 0) ::raise(caughtSignal);
  return read;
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

std::optional<std::string> ReadPlainPassword(PasswordFrom from, std::string& error, int input) {
  const bool terminal = ::isatty(input) == 1;
  if (from == PasswordFrom::Terminal && !terminal) {
    error = Tr(QT_TRANSLATE_NOOP("cardsetup::cli",
                                 "setting \"password\" without a value asks for it on a terminal, and standard input is "
                                 "not one: give password=- to read it from standard input"));
    return std::nullopt;
  }
  std::string line;
  int readError = 0;
  const LineRead read = terminal ? AskOnTerminal(input, line, readError) : ReadLine(input, line, readError);
  if (read != LineRead::Line) {
    std::fill(line.begin(), line.end(), '\0');
    error = Why(read, terminal, readError);
    return std::nullopt;
  }
  return line;
}

}  // namespace cardsetup
