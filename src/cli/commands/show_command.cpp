// show: a profile or a saved settings file decoded, without a reader.
#include "cli/cli_help.h"
#include "cli/commands/commands.h"
#include "cli/exit_codes.h"
#include "cli/foreign_seal_note.h"
#include "cli/record_report.h"
#include "cli/settings_source.h"
#include "text/cli_text.h"

namespace cardsetup {

int RunShow(const CommandCall& call) {
  const std::string& path = call.args.operands[0];
  const SettingsSource source = LoadSettingsSource(path);
  // A file that yields no record stops here with its translated error and EXIT_BAD_INPUT.
  if (!source.record) {
    call.err << CLI_NAME << ": " << path << ": " << Tr(source.error) << '\n';
    return EXIT_BAD_INPUT;
  }
  // Corrections go to err before the record is printed.
  ReportCorrections(call.err, path, source);
  call.args.json ? PrintRecordJson(call.out, *source.record) : PrintRecordText(call.out, *source.record);
  // With --json the seal note goes to err, so out carries only the JSON document. In text mode it
  // follows the record on out.
  call.args.json ? NoteForeignSeal(call.err, *source.record) : PrintForeignSealLine(call.out, *source.record);
  return EXIT_DONE;
}

}  // namespace cardsetup
