// The settings-file reader of the command-line companion on any text. A file it accepts is the
// text the tool would write for the record it read, apart from the case of the hex digits and one
// trailing line end; a file it refuses comes with a reason and no record.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/settings_file.h"
#include "settings/settings_file_reader.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cardsetup;
  const std::string text(reinterpret_cast<const char*>(data), size);  // exactly sized: over-reads are caught
  const SettingsFileContents contents = ParseSettingsFile(text);
  if (!contents.record) {
    Check(!contents.error.empty(), "a refused file without a reason");
    return 0;
  }
  Check(contents.error.empty(), "an accepted file with an error");

  std::string_view body(text);
  if (body.ends_with("\r\n")) body.remove_suffix(2);
  else if (body.ends_with('\n')) body.remove_suffix(1);
  std::string normalised(body);
  for (char& c : normalised) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string written = SettingsFileText(*contents.record);
  Check(written.size() == SETTINGS_FILE_SIZE, "the written form is not 68 bytes");
  Check(normalised == written, "the accepted file is not what the tool writes for its record");
  Check(body.substr(0, 10) == "CARD SETUP", "accepted without the header as written");
  return 0;
}
