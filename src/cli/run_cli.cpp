#include "cli/run_cli.h"

#include <cstddef>
#include <optional>
#include <string_view>

#include "cli/cli_arguments.h"
#include "cli/cli_help.h"
#include "cli/exit_codes.h"
#include "cli/indexed_transport.h"
#include "cli/reader_outcome.h"
#include "cli/record_report.h"
#include "link/reader_commands.h"
#include "link/reader_link.h"
#include "settings/password_seal.h"
#include "settings/seal_keys.h"
#include "settings/settings_file_reader.h"

namespace cardsetup {
namespace {

// The pause before reading the settings, as the setup form makes it.
constexpr std::uint32_t READ_PAUSE_MS = 200;

struct CommandRules {
  std::string_view name;
  std::size_t operands;  // exactly this many
  bool takesJson;
};

constexpr CommandRules kRules[] = {
    {"list", 0, false}, {"read", 0, true}, {"defaults", 0, false}, {"write", 1, false}, {"show", 1, true},
};

int UsageError(std::ostream& err, std::string_view why) {
  err << CLI_NAME << ": " << why << "\n"
      << "Try '" << CLI_NAME << " help'.\n";
  return EXIT_BAD_INPUT;
}

int List(ReaderAccess& access, std::ostream& out, std::ostream& err) {
  bool anyUsable = false;
  for (const ReaderInterface& reader : access.ListReaders()) {
    if (reader.index != 0) {
      out << reader.index << "  " << reader.path << '\n';
      anyUsable = true;
    } else {
      out << "-  " << reader.path << "  (cannot be opened: check its permissions and the udev rule, "
          << "or whether another program holds it)\n";
    }
  }
  if (anyUsable) return EXIT_DONE;
  err << CLI_NAME << ": no reader found: is it plugged in, and may this user open it? (see README)\n";
  return EXIT_NO_READER;
}

int Read(ReaderLink& link, Clock& clock, const CliArguments& args, std::ostream& out, std::ostream& err) {
  clock.SleepMs(READ_PAUSE_MS);
  SettingsRecord record;
  const std::uint8_t status = ReadConfig(link, record);
  if (status != STATUS_OK) {
    ReportFailure(err, "reading the settings failed", status, args.index);
    return ExitCodeForStatus(status);
  }
  // ReadConfig takes as many bytes as came; a short answer would show zeros as settings.
  const std::size_t received = link.responseLength - 1u;
  if (received < RECORD_SIZE) {
    err << CLI_NAME << ": reading the settings failed: the reader sent " << received << " bytes of its "
        << RECORD_SIZE << "-byte settings record; try again\n";
    return EXIT_LINK_FAILED;
  }
  args.json ? PrintRecordJson(out, record) : PrintRecordText(out, record);
  return EXIT_DONE;
}

int Send(ReaderLink& link, const SettingsRecord& record, std::string_view what, std::uint16_t index,
         std::ostream& out, std::ostream& err) {
  const std::uint8_t status = SendRecord(link, record);
  if (status != STATUS_OK) {
    ReportFailure(err, "sending " + std::string(what) + " failed " + std::to_string(WRITE_ATTEMPTS) + " times", status, index);
    return ExitCodeForStatus(status);
  }
  out << "Sent " << what << " to reader " << index << ".\n";
  return EXIT_DONE;
}

int Defaults(ReaderLink& link, const CliArguments& args, std::ostream& out, std::ostream& err) {
  const SealKeysResult keys = LoadSealKeys();
  if (!keys.keys) {
    err << CLI_NAME << ": cannot seal the password: " << keys.error << "; nothing was sent\n";
    return EXIT_BAD_INPUT;
  }
  SettingsRecord record = MakeFactoryDefaults();
  SealPassword(record, *keys.keys);
  return Send(link, record, "the factory settings", args.index, out, err);
}

// The record of a settings file, or nothing after saying on `err` what is wrong with the file.
std::optional<SettingsRecord> LoadFile(const std::string& path, std::ostream& err, std::string_view consequence) {
  SettingsFileContents contents = ReadSettingsFile(path);
  if (!contents.record) err << CLI_NAME << ": " << path << ": " << contents.error << consequence << '\n';
  return contents.record;
}

int Write(ReaderLink& link, const CliArguments& args, std::ostream& out, std::ostream& err) {
  const std::string& path = args.operands[0];
  const auto record = LoadFile(path, err, "; nothing was sent");
  if (!record) return EXIT_BAD_INPUT;
  return Send(link, *record, "the settings of " + path, args.index, out, err);
}

int Show(const CliArguments& args, std::ostream& out, std::ostream& err) {
  const auto record = LoadFile(args.operands[0], err, "");
  if (!record) return EXIT_BAD_INPUT;
  args.json ? PrintRecordJson(out, *record) : PrintRecordText(out, *record);
  return EXIT_DONE;
}

int Help(const CliArguments& args, std::ostream& out, std::ostream& err) {
  if (args.operands.size() > 1) return UsageError(err, "help takes at most one command");
  if (args.operands.empty()) {
    out << GeneralHelp();
    return EXIT_DONE;
  }
  const std::string_view text = CommandHelp(args.operands[0]);
  if (text.empty()) return UsageError(err, "there is no command \"" + args.operands[0] + "\"");
  out << text;
  return EXIT_DONE;
}

}  // namespace

int RunCli(std::span<const std::string> argv, std::ostream& out, std::ostream& err, ReaderAccess& access) {
  const CliArguments args = ParseCliArguments(argv);
  if (args.command.empty()) {
    if (args.help && args.error.empty()) {
      out << GeneralHelp();
      return EXIT_DONE;
    }
    return UsageError(err, args.error.empty() ? "no command given" : args.error);
  }
  if (args.help && !CommandHelp(args.command).empty()) {
    out << CommandHelp(args.command);
    return EXIT_DONE;
  }
  if (args.command == "help") {
    if (!args.error.empty()) return UsageError(err, args.error);
    return Help(args, out, err);
  }
  const CommandRules* rules = nullptr;
  for (const CommandRules& r : kRules) {
    if (r.name == args.command) rules = &r;
  }
  if (rules == nullptr) return UsageError(err, "unknown command \"" + args.command + "\"");
  if (!args.error.empty()) return UsageError(err, args.error);
  if (args.operands.size() != rules->operands) {
    return UsageError(err, args.command + (rules->operands == 0 ? " takes no arguments" : " takes one FILE"));
  }
  if (args.json && !rules->takesJson) return UsageError(err, "--json goes only with read and show");

  if (args.command == "show") return Show(args, out, err);
  if (args.command == "list") return List(access, out, err);

  IndexedTransport transport(access.Transport(), args.index);
  ReaderLink link(transport, access.LinkClock());
  if (args.command == "read") return Read(link, access.LinkClock(), args, out, err);
  if (args.command == "defaults") return Defaults(link, args, out, err);
  return Write(link, args, out, err);
}

}  // namespace cardsetup
