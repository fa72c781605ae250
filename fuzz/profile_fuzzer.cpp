// The profile reader on any text. A profile it accepts keeps the record rules and reads back
// the same from what the program writes for it, byte for byte as it held it too; one it refuses
// comes with a reason and no record.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "settings/profile.h"
#include "settings/record_rules.h"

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
  const ProfileContents read = ParseProfile(text);
  if (!read.record) {
    Check(!read.error.empty(), "a refused profile without a reason");
    Check(read.corrected.empty(), "a refused profile with corrections");
    return 0;
  }
  Check(read.error.empty(), "an accepted profile with an error");
  Check(LooksLikeProfile(text), "accepted what does not look like a profile");
  Check(KeepsRecordRules(*read.record), "an accepted profile outside the record rules");
  const ProfileContents again = ParseProfile(ProfileText(*read.record));
  Check(again.record.has_value(), "what is written for an accepted profile is refused");
  Check(again.record == read.record, "what is written for an accepted profile reads back otherwise");
  Check(again.corrected.empty(), "what is written for an accepted profile is corrected again");
  Check(read.exact.has_value(), "an accepted profile without the record as it holds it");
  const ProfileContents exact = ParseProfile(ProfileText(*read.exact));
  Check(exact.exact == read.exact, "what is written for the record a profile holds reads back otherwise");
  return 0;
}
