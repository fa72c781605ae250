/*
 * Sets up the history store for commands that send and opens it for commands that only read it.
 * Both paths load the history settings and report a configuration error on standard error,
 * translated in CONFIG_TEXT_CONTEXT.
 */
#include "cli/history_keeping.h"

#include "cli/cli_help.h"
#include "text/cli_text.h"

namespace cardsetup {
namespace {

std::string ConfigErrorText(const ConfigText& error) { return TrIn(CONFIG_TEXT_CONTEXT, error.text, error.args); }

}  // namespace

// With --no-history this returns true but leaves `send_` empty, so send() gives nullptr and sends
// keep nothing. A settings error returns false and also leaves it empty.
bool HistoryKeeping::Prepare(const CliArguments& args, std::ostream& err) {
  if (args.noHistory) {
    err << CLI_NAME << ": "
        << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "--no-history: what the readers hold is not kept before it is replaced"))
        << '\n';
    return true;
  }
  const HistorySettings settings = LoadHistorySettings();
  if (!settings.error.empty()) {
    err << CLI_NAME << ": "
        << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "cannot keep the readers' history: %1; nothing was sent (--no-history sends without it)"),
              {ConfigErrorText(settings.error)})
        << '\n';
    return false;
  }
  // `store_` must be filled first because the SendHistory is built on `*store_`; a copy would
  // leave it pointing into the original object.
  store_.emplace(settings.root, settings.keep);
  send_.emplace(SendHistory{*store_, CLI_NAME, args.command});
  return true;
}

// `wouldSend` changes only the wording of the error line; either way the result is null on a
// settings error.
std::unique_ptr<HistoryStore> HistoryToRead(std::ostream& err, bool wouldSend) {
  const HistorySettings settings = LoadHistorySettings();
  if (!settings.error.empty()) {
    err << CLI_NAME << ": "
        << Tr(wouldSend ? QT_TRANSLATE_NOOP("cardsetup::cli", "cannot read the readers' history: %1; nothing was sent")
                        : QT_TRANSLATE_NOOP("cardsetup::cli", "cannot read the readers' history: %1"),
              {ConfigErrorText(settings.error)})
        << '\n';
    return nullptr;
  }
  return std::make_unique<HistoryStore>(settings.root, settings.keep);
}

}  // namespace cardsetup
