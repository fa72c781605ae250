// test: what the reader types on this desk, card by card, decoded against its settings.
#include "cli/check_inputs.h"
#include "cli/cli_help.h"
#include "cli/commands/commands.h"
#include "cli/exit_codes.h"
#include "cli/terminal_arrivals.h"
#include "cli/typing_report.h"
#include "link/clock.h"
#include "text/cli_text.h"
#include "typing/card_collector.h"
#include "typing/card_decoder.h"
#include "typing/desk_typing.h"
#include "typing/reader_output.h"
#include "typing/typing_text.h"

namespace cardsetup {

int RunTest(const CommandCall& call) {
  const std::optional<LayoutInForce> desk = DeskLayout(call.args, call.err);
  if (!desk) return EXIT_BAD_INPUT;
  int exitCode = EXIT_DONE;
  const std::optional<SettingsRecord> record = SettingsToCheck(call, call.args.settings, exitCode);
  if (!record) return exitCode;
  const ReaderOutput output = ReaderOutputOf(*record);
  const DeskTranslation translation(*desk->layout);

  TypedInput input(call.input, SystemClock());
  // The prompt goes to err, and only when the input is a terminal, so piped input is decoded
  // without it.
  if (input.Terminal()) {
    call.err << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Keyboard layout: %1 (%2)"),
                   {desk->layout->Name().Text(), Tr(LayoutOriginText(*desk))})
             << '\n'
             << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Swipe a card or present a tag (Ctrl-C ends)")) << std::endl;
  }
  CardCollector collector(output, translation);
  int cards = 0;
  bool allAsSet = true;
  for (;;) {
    const TypedInput::Wait wait = input.Next(collector);
    if (wait == TypedInput::Wait::Signalled) {
      // A signal ends the command with 128 plus the signal number. For example, Ctrl-C's SIGINT
      // (2) gives 130.
      collector.Take();  // a card cut short is dropped unread
      return 128 + input.Signal();
    }
    if (wait == TypedInput::Wait::Failed) {
      call.err << CLI_NAME << ": " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "cannot read what the reader types")) << '\n';
      return EXIT_BAD_INPUT;
    }
    // Checked after each wait that did not end the command, including the one reporting that the
    // input ended, so a last card is decoded before the loop stops.
    if (!collector.Empty()) {
      const KeyArrivals arrivals = collector.Take();
      const DecodedCard card = DecodeCard(arrivals, output, translation);
      ++cards;
      // One card not as set makes the exit code EXIT_VERIFY_FAILED, but the loop goes on reading.
      allAsSet = allAsSet && card.AsSet();
      call.args.json ? PrintCardJson(call.out, cards, card, call.args.showNumbers)
                     : PrintCard(call.out, cards, card, output, call.args.showNumbers);
    }
    // A count of 0 sets no limit. With a count of 3, the loop stops right after the third card is
    // printed.
    if (wait == TypedInput::Wait::InputEnded || (call.args.count > 0 && cards >= call.args.count)) break;
  }
  // No card is only a message: the exit code stays EXIT_DONE because allAsSet is still true.
  if (cards == 0) call.err << CLI_NAME << ": " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "no card arrived")) << '\n';
  return allAsSet ? EXIT_DONE : EXIT_VERIFY_FAILED;
}

}  // namespace cardsetup
