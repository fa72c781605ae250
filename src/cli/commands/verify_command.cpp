// verify: reads the chosen readers and compares each record with the one `write` would send it,
// naming the settings that differ; nothing is sent.
#include <QJsonObject>
#include <utility>

#include "cli/cli_help.h"
#include "cli/commands/commands.h"
#include "cli/commands/send_commands.h"
#include "cli/exit_codes.h"
#include "cli/reader_jobs.h"
#include "cli/reader_targets.h"
#include "cli/record_differences.h"
#include "settings/settings_source.h"
#include "text/cli_text.h"

namespace cardsetup {
namespace {

int VerifyJob(ReaderRun& run, const SendPlan& plan, const std::string& file, QJsonObject* collect) {
  int exitCode = EXIT_DONE;
  const auto current = FetchRecord(run, Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "reading the settings failed")), exitCode, collect);
  if (!current) return exitCode;
  // What `write` would send this reader: a "Card setup.txt" keeps the reader's own values of what
  // it cannot carry.
  const SettingsRecord wanted = plan.kind == SendPlan::Kind::SettingsFile ? WithReaderOnlySettings(plan.record, *current) : plan.record;
  const std::string reader = std::to_string(run.reader.index);
  const std::vector<SettingDifference> differences = DifferingSettings(wanted, *current);
  if (differences.empty()) {
    run.out << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Reader %1 holds the settings of %2."), {reader, file}) << '\n';
    return EXIT_DONE;
  }
  run.out << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Reader %1 differs from %2 in %3 settings:"),
                {reader, file, std::to_string(differences.size())})
          << '\n';
  PrintDifferences(run.out, differences, Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "file")), Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "reader")));
  if (collect != nullptr) collect->insert("differs", DifferingNames(differences));
  return EXIT_VERIFY_FAILED;
}

}  // namespace

int RunVerify(const CommandCall& call) {
  const std::string& file = call.args.operands[0];
  std::optional<SendPlan> plan = PlanFromFile(file, call.err);
  if (!plan) return EXIT_BAD_INPUT;
  return RunOnChosen(
      call, [plan = std::move(*plan), file](ReaderRun& run, QJsonObject* collect) { return VerifyJob(run, plan, file, collect); },
      JsonAnswer::Outcome);
}

}  // namespace cardsetup
