// test and keys: swipes given on standard input (a pipe, and a terminal with its echo), decoded
// against a reader's settings or a file's; the layout check of a reader's settings.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <csignal>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "cli/exit_codes.h"
#include "cli/run_cli.h"
#include "cli_fixture.h"
#include "settings/profile.h"
#include "settings/setting_table.h"

namespace cardsetup::cli_testing {
namespace {

using enum SettingId;

// Tests the `test` command and the `keys` command. `test` reads swipes from standard input and
// decodes them against a reader's settings or a file given with --settings. `keys` reports which
// of the settings' characters a keyboard layout types otherwise. Input is given as text through
// RunCliReading, or through a pseudo-terminal to show that echo is turned off and then restored,
// and that Ctrl-C ends with 130. Every run is checked for the full card number and cardholder
// name, except when --show-numbers asks for them. NoDeskLayout clears the layout variables, so
// only what a test sets decides the layout in force.
const std::string NUMBER = "4111111111111111";
// The masked form keeps the first six and last four digits and hides the six between them.
const std::string MASKED = "411111******1111";
// Track 1 runs from % to ?, and track 2 from ; to ?. Both share one line ended by a single
// newline, which the factory settings treat as one card.
const std::string SWIPE = "%B" + NUMBER + "^DOE/JOHN^2512101000?;" + NUMBER + "=2512101000?\n";
// A tag id on its own line, which the factory settings decode as a second card.
const std::string TAG = "04A23B7C\n";
// The same swipe as a German desk types the reader's keys: ';' as 'ö', '?' as '_', '^' as '&',
// '/' as '-', and '=' as the dead key's accent followed by the next digit.
const std::string GERMAN_SWIPE = "%B" + NUMBER + "&DOE-JOHN&2512101000_\xC3\xB6" + NUMBER + "\xC2\xB4" "2512101000_\n";

// The layout in force comes from nowhere but what a test sets.
struct NoDeskLayout {
  // DISPLAY is cleared along with the XKB variables, so neither a desktop session nor the
  // environment supplies the layout.
  ScopedVariable display{"DISPLAY", nullptr};
  ScopedVariable layout{"XKB_DEFAULT_LAYOUT", nullptr};
  ScopedVariable variant{"XKB_DEFAULT_VARIANT", nullptr};
};

// The number is looked for in both streams, the cardholder name only in standard output.
void ExpectNoWholeNumber(const CliResult& result) {
  EXPECT_EQ(result.out.find(NUMBER), std::string::npos) << result.out;
  EXPECT_EQ(result.err.find(NUMBER), std::string::npos) << result.err;
  EXPECT_EQ(result.out.find("DOE/JOHN"), std::string::npos) << result.out;
}

TEST(TestCommand, PrintsTheSwipeMaskedAndAsTheSettingsSay) {
  VirtualAccess access(MakeFactoryDefaults());
  // The factory settings end a card at each newline, so this input yields a magnetic card and then
  // a tag.
  const CliResult result = RunCliReading(access, {"test", "--layout", "us"}, SWIPE + TAG);
  EXPECT_EQ(result.code, EXIT_DONE) << result.out << result.err;
  EXPECT_NE(result.out.find("Card 1 (magnetic stripe): arrived as the settings say"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Card number: " + MASKED + " (Luhn check passed)"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Cardholder: D**/J***"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Card 2 (tag): arrived as the settings say"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("0077740924            decimal"), std::string::npos) << result.out;
  ExpectNoWholeNumber(result);
}

TEST(TestCommand, NamesWhatAGermanDeskChanged) {
  NoDeskLayout desk;
  VirtualAccess access(MakeFactoryDefaults());
  const CliResult named = RunCliReading(access, {"test", "--layout", "de"}, GERMAN_SWIPE);
  // Characters that arrive changed make the run a verification failure, not a success.
  EXPECT_EQ(named.code, EXIT_VERIFY_FAILED) << named.out << named.err;
  EXPECT_NE(named.out.find("Track 2 start sentinel: ';' arrived as '\xC3\xB6'"), std::string::npos) << named.out;
  EXPECT_NE(named.out.find("Track 1 end sentinel: '?' arrived as '_'"), std::string::npos) << named.out;
  // The number still decodes in masked form, because the arrived characters are read back through
  // the chosen layout.
  EXPECT_NE(named.out.find("Card number: " + MASKED), std::string::npos) << "read back through the layout:\n" << named.out;
  ExpectNoWholeNumber(named);

  // The layout in force (here from XKB_DEFAULT_LAYOUT) is the one taken without --layout.
  ScopedVariable german("XKB_DEFAULT_LAYOUT", "de");
  // Without --layout, and with the desktop variables cleared by NoDeskLayout, the layout comes
  // from XKB_DEFAULT_LAYOUT. The output must therefore match the --layout de run exactly.
  const CliResult inForce = RunCliReading(access, {"test"}, GERMAN_SWIPE);
  EXPECT_EQ(inForce.code, EXIT_VERIFY_FAILED);
  EXPECT_EQ(inForce.out, named.out);
  ExpectNoWholeNumber(inForce);
}

TEST(TestCommand, ShowsNumbersOnlyWhenAsked) {
  VirtualAccess access(MakeFactoryDefaults());
  // Only with this flag does the whole number and name appear.
  const CliResult result = RunCliReading(access, {"test", "--layout", "us", "--show-numbers"}, SWIPE);
  EXPECT_EQ(result.code, EXIT_DONE);
  EXPECT_NE(result.out.find("Card number: " + NUMBER), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Cardholder: DOE/JOHN"), std::string::npos) << result.out;
}

TEST(TestCommand, PrintsAJsonObjectALineAndStopsAfterCount) {
  VirtualAccess access(MakeFactoryDefaults());
  // Three cards are given, but --count 2 stops after the swipe and the tag, so exactly two JSON
  // lines come out.
  const CliResult result = RunCliReading(access, {"test", "--layout", "us", "--json", "--count", "2"}, SWIPE + TAG + SWIPE);
  EXPECT_EQ(result.code, EXIT_DONE) << result.err;
  ExpectNoWholeNumber(result);
  std::istringstream lines(result.out);
  std::vector<QJsonObject> cards;
  // Each line of output is parsed as its own JSON object.
  for (std::string line; std::getline(lines, line);) cards.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(line)).object());
  ASSERT_EQ(cards.size(), 2u) << result.out;
  EXPECT_EQ(cards[0]["kind"].toString(), "magnetic");
  EXPECT_TRUE(cards[0]["asSet"].toBool());
  EXPECT_EQ(cards[0]["number"].toObject()["masked"].toString().toStdString(), MASKED);
  EXPECT_TRUE(cards[0]["number"].toObject()["luhnValid"].toBool());
  EXPECT_EQ(cards[1]["kind"].toString(), "tag");
  // A tag card carries four renderings of its id.
  EXPECT_EQ(cards[1]["renderings"].toArray().size(), 4);
}

// Decoding against a file needs no reader; a reader's own settings are read from it.
TEST(TestCommand, DecodesWithTheSettingsOfAFileOrOfTheReader) {
  SettingsRecord perTrack = MakeFactoryDefaults();
  // These settings end each track with a carriage return instead of ending the whole package.
  SetValue(perTrack, SettingOf(CrEndOfPackage), 0);
  SetValue(perTrack, SettingOf(CrEndOfTrack1), 1);
  SetValue(perTrack, SettingOf(CrEndOfTrack2), 1);
  // A swipe with a newline after each track.
  const std::string perTrackSwipe = "%B" + NUMBER + "^DOE/JOHN^2512101000?\n;" + NUMBER + "=2512101000?\n";
  TempFolder folder;
  const std::string profile = folder.File("per-track.json", ProfileText(perTrack));
  // A FleetAccess with nothing added, so decoding must come from the file alone.
  FleetAccess noReader;
  const CliResult fromFile = RunCliReading(noReader, {"test", "--layout", "us", "--settings", profile}, perTrackSwipe);
  EXPECT_EQ(fromFile.code, EXIT_DONE) << fromFile.out << fromFile.err;
  // With the per-track settings, the two newlines belong to one card, so no second card appears.
  EXPECT_EQ(fromFile.out.find("Card 2"), std::string::npos) << "one card of two carriage returns:\n" << fromFile.out;

  VirtualAccess factoryReader(MakeFactoryDefaults());
  const CliResult fromReader = RunCliReading(factoryReader, {"test", "--layout", "us"}, perTrackSwipe);
  EXPECT_NE(fromReader.out.find("Card 2"), std::string::npos) << "the factory reader ends a card at its one carriage return:\n"
                                                              << fromReader.out;

  VirtualAccess perTrackReader(perTrack);
  // The reader's own per-track settings are read from it and decode the swipe as intended.
  EXPECT_EQ(RunCliReading(perTrackReader, {"test", "--layout", "us"}, perTrackSwipe).code, EXIT_DONE);
}

// An unknown layout, a count of zero, --all with keys and --show-numbers with read are each
// refused as bad input.
TEST(TestCommand, RefusesWhatItCannotWorkWith) {
  VirtualAccess access(MakeFactoryDefaults());
  EXPECT_EQ(RunCliReading(access, {"test", "--layout", "xx"}, SWIPE).code, EXIT_BAD_INPUT);
  const CliResult all = RunCliReading(access, {"--all", "keys", "--layout", "us"}, "");
  EXPECT_EQ(all.code, EXIT_BAD_INPUT);
  EXPECT_NE(all.err.find("--all goes only with read, defaults, write, set, verify and history"), std::string::npos) << all.err;
  EXPECT_EQ(RunCliReading(access, {"test", "--count", "0"}, SWIPE).code, EXIT_BAD_INPUT);
  const CliResult misplaced = RunCliReading(access, {"read", "--show-numbers"}, "");
  EXPECT_EQ(misplaced.code, EXIT_BAD_INPUT);
  EXPECT_NE(misplaced.err.find("--show-numbers goes only with test"), std::string::npos) << misplaced.err;
}

// On a terminal nothing that arrives is echoed, the terminal is as it was afterwards, and Ctrl-C
// ends the test with 130.
TEST(TestCommand, ReadsATerminalWithoutEchoAndPutsItBack) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios before{};
  ::tcgetattr(slave, &before);
  // Echo must be on at first, or turning it off could not be observed.
  ASSERT_NE(before.c_lflag & ECHO, 0u);
  VirtualAccess access(MakeFactoryDefaults());
  // The thread running the test, which the typing thread later sends SIGINT to.
  const pthread_t tester = ::pthread_self();
  // Types once the echo is off (what comes earlier is flushed with the terminal's settings), then
  // sends Ctrl-C to the thread that waits.
  std::thread desk([&] {
    termios now{};
    // The time limit is reached only when the echo never goes off, so the test ends instead of
    // hanging.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);  // reached only when it fails
    // Waits until the command has turned echo off; anything typed earlier would be flushed with
    // the terminal's settings.
    while (::tcgetattr(slave, &now) == 0 && (now.c_lflag & ECHO) != 0 && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::yield();
    }
    EXPECT_EQ(now.c_lflag & ECHO, 0u) << "the echo stayed on";
    const std::string typed = SWIPE;
    // Writing to the master side looks to the command like keys typed at the terminal.
    ASSERT_EQ(::write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    ::pthread_kill(tester, SIGINT);
  });
  std::ostringstream out;
  std::ostringstream err;
  const std::vector<std::string> args{"test", "--layout", "us"};
  int code = -1;
  // The first card may or may not be read before Ctrl-C comes; the end is 130 either way.
  code = RunCli(args, out, err, access, slave);
  // The typing thread is joined first, so the terminal is checked only after all writing and the
  // signal are done.
  desk.join();
  EXPECT_EQ(code, EXIT_INTERRUPTED) << out.str() << err.str();
  EXPECT_NE(err.str().find("Swipe a card or present a tag (Ctrl-C ends)"), std::string::npos) << err.str();
  termios after{};
  ::tcgetattr(slave, &after);
  // The local modes, echo among them, must be exactly as they were before the run.
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  // Nothing came back to the screen's side of the terminal.
  ::fcntl(master, F_SETFL, O_NONBLOCK);
  char echoed[512];
  // With O_NONBLOCK set, an empty master reads as -1 or 0; any bytes would be echoed input.
  const ssize_t got = ::read(master, echoed, sizeof echoed);
  EXPECT_LE(got, 0) << std::string(echoed, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
  EXPECT_EQ(out.str().find(NUMBER), std::string::npos);
  ::close(master);
  ::close(slave);
}

TEST(KeysCommand, NamesWhatTheGermanLayoutTypesOtherwise) {
  VirtualAccess access(MakeFactoryDefaults());
  const CliResult german = RunCliWith(access, {"keys", "--layout", "de"});
  // Characters the German layout types differently make this a verification failure.
  EXPECT_EQ(german.code, EXIT_VERIFY_FAILED) << german.out << german.err;
  EXPECT_NE(german.out.find("';'   AC10              types '\xC3\xB6'"), std::string::npos) << german.out;
  EXPECT_NE(german.out.find("'?'   AB10 with Shift   types '_'"), std::string::npos) << german.out;
  EXPECT_NE(german.out.find("Track 2 start sentinel (';'): '%', '!', '$'"), std::string::npos) << german.out;

  const CliResult us = RunCliWith(access, {"keys", "--layout", "us"});
  EXPECT_EQ(us.code, EXIT_DONE) << us.out << us.err;
  EXPECT_NE(us.out.find("Keyboard layout: us (chosen)"), std::string::npos) << us.out;

  // A layout may name a variant after a colon; the JSON reports the variant and that it was
  // chosen.
  const CliResult json = RunCliWith(access, {"keys", "--layout", "de:nodeadkeys", "--json"});
  EXPECT_EQ(json.code, EXIT_VERIFY_FAILED);
  const QJsonObject answer = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
  EXPECT_EQ(answer["variant"].toString(), "nodeadkeys");
  EXPECT_EQ(answer["origin"].toString(), "chosen");
  QStringList characters;
  for (const QJsonValue& entry : answer["differs"].toArray()) characters << entry.toObject()["character"].toString();
  EXPECT_TRUE(characters.contains(";"));
  EXPECT_TRUE(characters.contains("?"));
  // Even without dead keys, '=' is still among the characters reported as differing.
  EXPECT_TRUE(characters.contains("=")) << "nodeadkeys types '=' as another character still";
}

TEST(KeysCommand, ChecksAFileWithTheLayoutInForce) {
  NoDeskLayout desk;
  ScopedVariable french("XKB_DEFAULT_LAYOUT", "fr");
  SettingsRecord ownSentinels = MakeFactoryDefaults();
  // Both start sentinels become '!', which the French layout types on a different key.
  for (const SettingId id : {Track2StartSentinel, Track3StartSentinel}) SetValue(ownSentinels, SettingOf(id), '!');
  TempFolder folder;
  const std::string profile = folder.File("own.json", ProfileText(ownSentinels));
  FleetAccess noReader;
  // With a file and no reader, the layout in force comes from XKB_DEFAULT_LAYOUT, and the output
  // names that source.
  const CliResult result = RunCliWith(noReader, {"keys", profile});
  EXPECT_EQ(result.code, EXIT_VERIFY_FAILED) << result.err;
  EXPECT_NE(result.out.find("Keyboard layout: fr (the environment variable XKB_DEFAULT_LAYOUT)"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("'!'"), std::string::npos) << "French types '!' on another key:\n" << result.out;
}

}  // namespace
}  // namespace cardsetup::cli_testing
