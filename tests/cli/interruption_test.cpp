// Ctrl-C while a command works on readers. The first stop lets the exchange in progress finish,
// reads back a reader whose settings went out, and begins nothing further; the exit status says
// whether every reader was done. A second ends the program, but only after the request frame
// going out. Most cases ask for the stop the way the signal handler does, at a chosen exchange;
// the death test raises real signals.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <deque>
#include <functional>
#include <regex>
#include <string>

#include "cli/command_table.h"
#include "cli/exit_codes.h"
#include "link/forwarding_transport.h"
#include "cli/interruption.h"
#include "cli/settings_source.h"
#include "settings/profile.h"
#include "cli_fixture.h"

namespace cardsetup::cli_testing {
namespace {

// Runs `act` as the reader is opened for the n-th time (from 1), that is during the n-th exchange.
class ActAtOpen : public ForwardingTransport {
 public:
  ActAtOpen(HidTransport& inner, int open, std::function<void()> act) : ForwardingTransport(inner), open_(open), act_(std::move(act)) {}
  HidHandle OpenHidDevice(const std::string& path) override {
    if (++opens_ == open_) act_();
    return ForwardingTransport::OpenHidDevice(path);
  }
  int opens() const { return opens_; }

 private:
  int open_;
  std::function<void()> act_;
  int opens_ = 0;
};

TEST(StopOnCtrlC, EachStepOfOneReader) {
  TempFolder folder;
  const std::string profile = folder.File("p.json", ProfileText(DistinctRecord()));
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int stopAtOpen;  // the exchange during which the signal comes
    int signal;
    int code;
    int opens;       // exchanges in all
    bool written;
    const char* says;
  };
  const Case cases[] = {
      // write: the read for the history, pacing query, write, read-back.
      {"during the history's read", {"write", profile}, 1, SIGINT, 130, 1, false, "stopped before the settings of "},
      {"during the pacing query", {"write", profile}, 2, SIGINT, 130, 2, false, "stopped before the settings of "},
      {"SIGTERM during the pacing query", {"write", profile}, 2, SIGTERM, 143, 2, false, "it was not changed"},
      {"during the write", {"write", profile}, 3, SIGINT, EXIT_DONE, 4, true, "Read back from reader 1: it keeps them."},
      {"during the read-back", {"write", profile}, 4, SIGINT, EXIT_DONE, 4, true, "Read back from reader 1: it keeps them."},
      {"during the write, no read-back asked for", {"write", profile, "--no-verify"}, 3, SIGINT, EXIT_DONE, 3, true, "Sent the settings of"},
      // set: first read, pacing query, write, read-back.
      {"during set's first read", {"set", "characterDelay=9"}, 1, SIGINT, 130, 1, false, "it was not changed"},
      {"during set's write", {"set", "characterDelay=9"}, 3, SIGINT, EXIT_DONE, 4, true, "it keeps them"},
      // read: the one exchange is the whole job.
      {"during a read", {"read", "--json"}, 1, SIGINT, EXIT_DONE, 1, false, "\"characterDelay\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualAccess access;
    ActAtOpen front(access.reader, c.stopAtOpen, [&c] { RequestStop(c.signal); });
    access.front = &front;
    const CliResult r = RunCliWith(access, c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_EQ(front.opens(), c.opens);
    EXPECT_EQ(access.reader.model().lastReceivedRecord.has_value(), c.written);
    EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << r.out << r.err;
    EXPECT_FALSE(StopRequested());  // the next command starts afresh
  }
}

// Whether SIGINT would now reach the program's own handler rather than end the process.
bool StopHandlerInPlace() {
  struct sigaction now {};
  ::sigaction(SIGINT, nullptr, &now);
  return now.sa_handler != SIG_DFL;
}

// Notes at every open whether the stop handler is in place.
class NotesTheHandler : public ForwardingTransport {
 public:
  explicit NotesTheHandler(HidTransport& inner) : ForwardingTransport(inner) {}
  HidHandle OpenHidDevice(const std::string& path) override {
    seen.push_back(StopHandlerInPlace());
    return ForwardingTransport::OpenHidDevice(path);
  }
  std::vector<bool> seen;
};

// The handler goes in for the commands that look for a stop between their steps with a reader
// (whether or not they take --verbose), and for no other: verify, which only reads, does not
// look, so Ctrl-C ends it at once.
TEST(StopOnCtrlC, TheHandlerIsInPlaceExactlyForTheCommandsThatStopBetweenExchanges) {
  TempFolder folder;
  const std::string profile = folder.File("p.json", ProfileText(DistinctRecord()));
  struct Case {
    std::vector<std::string> args;
    bool handled;
  };
  const Case cases[] = {
      {{"read"}, true},
      {{"defaults", "--no-verify"}, true},
      {{"write", profile}, true},
      {{"set", "characterDelay=9"}, true},
      {{"verify", profile}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    VirtualAccess access;
    NotesTheHandler front(access.reader);
    access.front = &front;
    RunCliWith(access, c.args);
    ASSERT_FALSE(front.seen.empty());
    for (const bool seen : front.seen) EXPECT_EQ(seen, c.handled);
    EXPECT_EQ(FindCommand(c.args[0])->stopsBetweenExchanges, c.handled);
  }

  // watch: the reader there at the start is written, then Ctrl-C ends the wait for more.
  class StopAtFirstWait : public ReaderArrivals {
   public:
    std::optional<std::string> WaitForArrival(std::chrono::milliseconds) override {
      RequestStop(SIGINT);
      return std::nullopt;
    }
    void Wake() override {}
  };
  FleetAccess fleet;
  fleet.Add();
  std::vector<bool> seen;
  fleet.At(0).front = [&seen](HidTransport& inner) {
    return std::make_unique<ActAtOpen>(inner, 1, [&seen] { seen.push_back(StopHandlerInPlace()); });
  };
  fleet.arrivals = [] { return std::make_unique<StopAtFirstWait>(); };
  RunCliWith(fleet, {"watch", profile, "--include-present"});
  EXPECT_EQ(seen, std::vector<bool>{true});
  EXPECT_TRUE(FindCommand("watch")->stopsBetweenExchanges);

  EXPECT_FALSE(StopHandlerInPlace());
  EXPECT_FALSE(StopRequested());
}

// Arrivals that never come; the watch ends on the stop.
class NoneArrive : public ReaderArrivals {
 public:
  std::optional<std::string> WaitForArrival(std::chrono::milliseconds) override { return std::nullopt; }
  void Wake() override {}
};

// A reader met in the start-up listing that the stop leaves undone makes the watch's status 130;
// the reader whose write went out (its third exchange, after the history's read and the pacing
// query) is read back and done.
TEST(StopOnCtrlC, WatchCountsTheReadersItMetAndDidNotDo) {
  FleetAccess fleet;
  for (int i = 0; i < 2; ++i) fleet.Add();
  fleet.At(0).front = [](HidTransport& inner) {
    return std::make_unique<ActAtOpen>(inner, 3, [] { RequestStop(SIGINT); });
  };
  fleet.arrivals = [] { return std::make_unique<NoneArrive>(); };
  TempFolder folder;
  const std::string profile = folder.File("p.json", ProfileText(DistinctRecord()));
  const CliResult r = RunCliWith(fleet, {"watch", profile, "--include-present"});
  EXPECT_EQ(r.code, 130) << r.err;
  EXPECT_EQ(fleet.At(0).reader.model().record, DistinctRecord());
  EXPECT_FALSE(fleet.At(1).reader.model().lastReceivedRecord);
  EXPECT_TRUE(std::regex_search(r.out, std::regex("/dev/hidraw0  SN-0  done\n"))) << r.out;
  EXPECT_TRUE(std::regex_search(r.out, std::regex("/dev/hidraw1  SN-1  stopped\n"))) << r.out;
  EXPECT_NE(r.out.find("Stopped: 1 done, 0 failed, 1 stopped before they were done."), std::string::npos) << r.out;
}

TEST(StopOnCtrlC, FailuresOutrankAStopAndAStopOutranksDone) {
  struct Case {
    int a, b, combined;
  };
  for (const Case c : {Case{0, 130, 130}, Case{130, 0, 130}, Case{3, 130, 3}, Case{143, 5, 5}, Case{2, 4, 4}, Case{0, 0, 0}}) {
    EXPECT_EQ(CombinedExit(c.a, c.b), c.combined) << c.a << " and " << c.b;
  }
}

// Writes a line to standard error for every output report, and raises Ctrl-C twice while the
// second report of the write's frame goes out (the sixth is its last).
class TwiceInTheFrame : public ForwardingTransport {
 public:
  explicit TwiceInTheFrame(HidTransport& inner) : ForwardingTransport(inner) {}
  bool WriteReportTimed(HidHandle handle, const std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) override {
    const bool written = ForwardingTransport::WriteReportTimed(handle, buffer, length, timeoutMs);
    const std::string line = "report " + std::to_string(++reports_) + "\n";
    [[maybe_unused]] const ssize_t put = ::write(STDERR_FILENO, line.data(), line.size());
    if (reports_ == 4) {  // the read request was report 1, the pacing query report 2
      ::raise(SIGINT);
      ::raise(SIGINT);
    }
    return written;
  }

 private:
  int reports_ = 0;
};

TEST(StopOnCtrlCDeathTest, ASecondCtrlCEndsTheProgramOnceTheFrameIsOut) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        VirtualAccess access;
        TwiceInTheFrame front(access.reader);
        access.front = &front;
        RunCliWith(access, {"defaults"});
        std::_Exit(0);
      },
      testing::ExitedWithCode(130),
      "report 4\ncard-setup-cli: stopping once .*\nreport 5\nreport 6\ncard-setup-cli: ended at once: ");
}

}  // namespace
}  // namespace cardsetup::cli_testing
