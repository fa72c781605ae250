/*
 * Gathers what the test and keys checks compare against. SettingsToCheck loads a named file,
 * reporting a load failure with EXIT_BAD_INPUT and noting any corrections. Without a file, it
 * reads the record from the reader the options choose, through RunOnChosen. DeskLayout takes the
 * --layout choice or else searches for the layout in force. Both write their reasons to the error
 * stream and return nothing on failure.
 */
#include "cli/check_inputs.h"

#include <QJsonObject>

#include "cli/cli_help.h"
#include "cli/exit_codes.h"
#include "cli/reader_targets.h"
#include "cli/settings_source.h"
#include "settings/settings_source.h"
#include "text/cli_text.h"
#include "text/printable_text.h"

namespace cardsetup {

std::optional<SettingsRecord> SettingsToCheck(const CommandCall& call, const std::string& file, int& exitCode) {
  if (!file.empty()) {
    const SettingsSource source = LoadSettingsSource(file);
    if (!source.record) {
      call.err << CLI_NAME << ": " << PrintableText(file) << ": " << Tr(source.error) << '\n';
      exitCode = EXIT_BAD_INPUT;
      return std::nullopt;
    }
    ReportCorrections(call.err, file, source);
    // This kind of file lacks the two output settings named in the message; the user is told they
    // count as off, and the record is still returned.
    if (source.kind == SettingsFileKind::CardSetup) {
      call.err << CLI_NAME << ": " << PrintableText(file) << ": "
               << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "a \"Card setup.txt\" does not carry %1 and %2: taken as off"),
                     {Label(SettingOf(SettingId::DecOutput)), Label(SettingOf(SettingId::ReverseOutput))})
               << '\n';
    }
    return source.record;
  }
  std::optional<SettingsRecord> record;
  // If reading fails, record stays empty and exitCode carries the code FetchRecord set.
  exitCode = RunOnChosen(call, [&record](ReaderRun& run, QJsonObject*) {
    int code = EXIT_DONE;
    record = FetchRecord(run, Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "reading the settings failed")), code);
    return code;
  });
  return record;
}

std::optional<LayoutInForce> DeskLayout(const CliArguments& args, std::ostream& err) {
  if (!args.layout.empty()) {
    std::string error;
    std::optional<LayoutInForce> chosen = ChosenLayout(*LayoutName::Parse(args.layout), &error);
    // An unknown name is a usage error: UsageError prints it with the help hint, and the empty
    // result is returned.
    if (!chosen) UsageError(err, Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "--layout: xkb-data has no layout \"%1\""), {args.layout}));
    return chosen;
  }
  LayoutInForce found = FindLayoutInForce();
  // A problem alone is only a warning; the search may still have found a layout, which is then
  // used.
  if (!found.problem.empty()) {
    err << CLI_NAME << ": "
        << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "xkb-data has no layout %1: passed over"), {PrintableText(found.problem)}) << '\n';
  }
  if (!found.layout) {
    err << CLI_NAME << ": " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "xkb-data cannot be read: is the xkb-data package installed?")) << '\n';
    return std::nullopt;
  }
  return found;
}

}  // namespace cardsetup
