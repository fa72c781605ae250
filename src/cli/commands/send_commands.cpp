// defaults, write and set: a record sent to the chosen readers, then read back to check it.
#include "cli/commands/send_commands.h"

#include <utility>

#include "cli/cli_help.h"
#include "cli/commands/commands.h"
#include "cli/exit_codes.h"
#include "cli/history_keeping.h"
#include "cli/reader_targets.h"
#include "cli/record_assignment.h"
#include "cli/seal_key_notes.h"
#include "cli/settings_source.h"
#include "settings/password_seal.h"
#include "settings/seal_keys.h"
#include "text/cli_text.h"

namespace cardsetup {

namespace {

// "WHY; nothing was sent", or after a question ("did you mean ...?") a sentence of its own.
std::string NothingSent(const std::string& why) {
  const bool question = why.ends_with('?') || why.ends_with("？");
  return question ? Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1 Nothing was sent."), {why})
                  : Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1; nothing was sent"), {why});
}

}  // namespace

std::optional<SendPlan> PlanFromFile(const std::string& path, std::ostream& err) {
  const SettingsSource source = LoadSettingsSource(path);
  if (!source.record) {
    err << CLI_NAME << ": " << path << ": " << NothingSent(Tr(source.error)) << '\n';
    return std::nullopt;
  }
  ReportCorrections(err, path, source);
  SendPlan plan;
  plan.kind = source.kind == SettingsFileKind::Profile ? SendPlan::Kind::Record : SendPlan::Kind::SettingsFile;
  plan.record = *source.record;
  plan.what = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "the settings of %1"), {path});
  return plan;
}

namespace {

// The sealing key and filler in force; none after saying on `err` why they cannot be used.
std::optional<SealKeys> KeysForSealing(std::ostream& err) {
  const SealKeysResult keys = LoadSealKeys();
  if (!keys.keys) {
    err << CLI_NAME << ": " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "cannot seal the password: %1; nothing was sent"), {SealKeysErrorText(keys)}) << '\n';
  }
  return keys.keys;
}

}  // namespace

int SendToChosen(const CommandCall& call, SendPlan plan) {
  plan.verify = !call.args.noVerify;
  KnowSealKeys(plan, call.err);
  HistoryKeeping history;
  if (!history.Prepare(call.args, call.err)) return EXIT_BAD_INPUT;
  plan.history = history.send();
  return RunOnChosen(
      call, [plan = std::move(plan)](ReaderRun& run, QJsonObject* collect) { return SendJob(run, plan, collect); }, JsonAnswer::Outcome);
}

int RunDefaults(const CommandCall& call) {
  const std::optional<SealKeys> keys = KeysForSealing(call.err);
  if (!keys) return EXIT_BAD_INPUT;
  SendPlan plan;
  plan.record = MakeFactoryDefaults();
  SealPassword(plan.record, *keys);
  plan.what = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "the factory settings"));
  return SendToChosen(call, std::move(plan));
}

int RunWrite(const CommandCall& call) {
  std::optional<SendPlan> plan = PlanFromFile(call.args.operands[0], call.err);
  if (!plan) return EXIT_BAD_INPUT;
  return SendToChosen(call, std::move(*plan));
}

int RunSet(const CommandCall& call) {
  SetOperands parsed = ParseSetOperands(call.args.operands);
  if (!parsed.error.empty()) {
    call.err << CLI_NAME << ": " << NothingSent(parsed.error) << '\n';
    return EXIT_BAD_INPUT;
  }
  if (parsed.needsKeys) {
    const std::optional<SealKeys> keys = KeysForSealing(call.err);
    if (!keys) return EXIT_BAD_INPUT;
    SealPlainPasswords(parsed.assignments, *keys);  // the plain password is not kept while readers are worked on
  }
  SendPlan plan;
  plan.kind = SendPlan::Kind::Changes;
  plan.assignments = std::move(parsed.assignments);
  plan.what = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "the changed settings"));
  return SendToChosen(call, std::move(plan));
}

}  // namespace cardsetup
