// `set` on any reader record with any assignments. The input is the reader's 26-byte record, then
// NAME=VALUE texts one a line. Assignments that are refused change nothing that is sent; those
// taken leave a record that keeps the record rules, holds every value assigned, and keeps the
// spare bits, and the password unless one was assigned.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/record_assignment.h"
#include "settings/record_rules.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

const cardsetup::SealKeys kKeys{{0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1}, {0xA5, 0x5A}};

}  // namespace

// "password=-" reads a line from standard input and a bare "password" asks on a terminal: both must
// find nothing to read here, whatever the fuzzer was started from.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (nothing >= 0 && nothing != STDIN_FILENO) {
    ::dup2(nothing, STDIN_FILENO);
    ::close(nothing);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cardsetup;
  if (size < RECORD_SIZE) return 0;
  SettingsRecord held;
  std::copy_n(data, RECORD_SIZE, held.bytes.begin());
  std::vector<std::string> texts;
  std::string line;
  for (std::size_t i = RECORD_SIZE; i < size; ++i) {
    if (data[i] == '\n') {
      texts.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(data[i]);
    }
  }
  texts.push_back(line);

  const ParsedAssignments parsed = ParseAssignments(texts);
  if (!parsed.error.empty()) {
    Check(parsed.assignments.empty(), "refused assignments kept");
    return 0;
  }
  Check(parsed.assignments.size() == texts.size(), "an assignment lost or added");
  SettingsRecord record = held;
  const AppliedAssignments applied = ApplyAssignments(record, parsed.assignments, &kKeys);
  if (!applied.error.empty()) return 0;  // nothing is sent
  Check(KeepsRecordRules(record), "a record outside the record rules would be sent");
  Check(SpareBits(record) == SpareBits(held), "the spare bits changed");
  bool passwordAssigned = false;
  for (const Assignment& a : parsed.assignments) {
    if (a.setting == nullptr || a.setting->kind == SettingKind::Sealed) {
      passwordAssigned = true;
      continue;
    }
    // The last assignment of a setting is the one that counts.
    const auto last = std::find_if(parsed.assignments.rbegin(), parsed.assignments.rend(),
                                   [&](const Assignment& b) { return b.setting == a.setting; });
    if (&*last == &a) Check(ValueOf(record, *a.setting) == a.bytes[0], "an assigned value is not in the record");
  }
  if (!passwordAssigned) Check(SealedPassword(record) == SealedPassword(held), "the password changed unasked");
  return 0;
}
