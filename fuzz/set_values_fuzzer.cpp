// `set`'s values on any reader record with any assignments. The input is the reader's 26-byte
// record, then NAME=VALUE texts one a line. Assignments that are refused change nothing that is
// sent; those taken leave a record that keeps the record rules, holds every value assigned (the
// password too: a plain one opens again to what was given), and keeps the spare bits, and the
// password unless one was assigned. A password left to be read ("password=-", a bare "password")
// is filled in here as the companion fills it in from what it reads.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "settings/password_seal.h"
#include "settings/record_rules.h"
#include "settings/setting_assignment.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

const cardsetup::SealKeys kKeys{{0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1}, {0xA5, 0x5A}};

// What a password left to be read is filled in with.
constexpr char kReadDigits[] = "a1b2c3d4e5f6";
constexpr std::array<std::uint8_t, cardsetup::PASSWORD_SIZE> kReadPassword{0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6};

bool IsPassword(const cardsetup::Assignment& a) { return a.setting == nullptr || a.setting->kind == cardsetup::SettingKind::Sealed; }

}  // namespace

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

  ParsedAssignments parsed = ParseAssignments(texts);
  if (parsed.Refused()) {
    Check(parsed.assignments.empty(), "refused assignments kept");
    Check(parsed.error.empty() != parsed.unknownName.empty(), "a refusal says one thing: a fault or an unknown name");
    return 0;
  }
  Check(parsed.assignments.size() == texts.size(), "an assignment lost or added");
  const bool plainGiven = std::any_of(parsed.assignments.begin(), parsed.assignments.end(),
                                      [](const Assignment& a) { return a.setting == nullptr; });
  Check(parsed.needsKeys == plainGiven, "the keys are asked for exactly when a plain password is given");
  for (Assignment& a : parsed.assignments) {
    if (a.password == PasswordFrom::Given) continue;
    Check(a.setting == nullptr, "only the plain password waits to be read");
    Check(FillPlainPassword(a, kReadDigits).empty(), "a password read is refused");
    Check(a.password == PasswordFrom::Given && std::equal(kReadPassword.begin(), kReadPassword.end(), a.bytes.begin()),
          "a password read is not filled in");
  }

  SettingsRecord record = held;
  const AppliedAssignments applied = ApplyAssignments(record, parsed.assignments, &kKeys);
  if (!applied.error.empty()) return 0;  // nothing is sent
  Check(KeepsRecordRules(record), "a record outside the record rules would be sent");
  Check(SpareBits(record) == SpareBits(held), "the spare bits changed");
  const Assignment* lastPassword = nullptr;
  for (const Assignment& a : parsed.assignments) {
    if (IsPassword(a)) {
      lastPassword = &a;
      continue;
    }
    // The last assignment of a setting is the one that counts.
    const auto last = std::find_if(parsed.assignments.rbegin(), parsed.assignments.rend(),
                                   [&](const Assignment& b) { return b.setting == a.setting; });
    if (&*last == &a) Check(ValueOf(record, *a.setting) == a.bytes[0], "an assigned value is not in the record");
  }
  if (lastPassword == nullptr) {
    Check(SealedPassword(record) == SealedPassword(held), "the password changed unasked");
  } else if (lastPassword->setting == nullptr) {
    const auto opened = OpenSealedPassword(record, kKeys);
    Check(opened && std::equal(opened->begin(), opened->end(), lastPassword->bytes.begin()), "the plain password assigned is not sealed in");
  } else {
    const SealedBytes sealed = SealedPassword(record);
    Check(std::equal(sealed.begin(), sealed.end(), lastPassword->bytes.begin()), "the sealed password assigned is not in the record");
  }
  return 0;
}
