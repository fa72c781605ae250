#include "cli/reader_outcome.h"

#include <cstdio>

#include "cli/cli_help.h"
#include "cli/exit_codes.h"
#include "link/reader_commands.h"
#include "link/reader_protocol.h"
#include "text/cli_text.h"

namespace cardsetup {

int ExitCodeForStatus(std::uint8_t status) {
  switch (status) {
    case STATUS_OK: return EXIT_DONE;
    case STATUS_OPEN_FAILED: return EXIT_NO_READER;
    case STATUS_LINK_FAILED: return EXIT_LINK_FAILED;
    default: return EXIT_READER_STATUS;
  }
}

void ReportFailure(std::ostream& err, std::string_view failure, std::uint8_t status, std::uint16_t readerIndex) {
  char code[8];
  std::snprintf(code, sizeof code, "0x%02X", status);
  err << CLI_NAME << ": " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1 (status %2): "), {failure, code});
  switch (status) {
    case STATUS_OPEN_FAILED:
      if (readerIndex == 1) {
        err << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "no reader found: is it plugged in, and may this user open it? (see 'man card-setup-cli')"));
      } else {
        err << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "no reader number %1 found: see '%2 list' for the readers this user can open (and "
                                                  "'man card-setup-cli')"),
                  {std::to_string(readerIndex), CLI_NAME});
      }
      break;
    case STATUS_LINK_FAILED:
      err << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "link failure: the reader did not answer, or not soundly; unplug it and plug it "
                                                "in again, and make sure no other program is using it"));
      break;
    default:
      err << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "the reader refused the command with its own status"));
      break;
  }
  err << '\n';
}

}  // namespace cardsetup
