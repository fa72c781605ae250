// read: the chosen readers' settings, printed or saved as a profile.
#include <QJsonObject>

#include "cli/commands/commands.h"
#include "cli/exit_codes.h"
#include "cli/reader_jobs.h"
#include "cli/reader_targets.h"

namespace cardsetup {

int RunRead(const CommandCall& call) {
  const ReadPlan read{call.args.json, call.args.save, nullptr};
  return RunOnChosen(call, [read](ReaderRun& run, QJsonObject* collect) {
    ReadPlan plan = read;
    plan.collect = collect;
    return ReadJob(run, plan);
  });
}

}  // namespace cardsetup
