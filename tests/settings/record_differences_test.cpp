// The settings two records hold differently: by name, in record order, with both values as
// NAME=VALUE writes them, the spare bits last.
#include "settings/record_differences.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace cardsetup {
namespace {

// Difference holds the three texts of a SettingDifference with defaulted equality, so a whole
// expected list is compared in one EXPECT_EQ.
struct Difference {
  std::string name, wanted, found;
  bool operator==(const Difference&) const = default;
};

// Plain copies name, wanted and found of each difference in the order DifferingSettings returned
// them, so the comparison checks that order too.
std::vector<Difference> Plain(const std::vector<SettingDifference>& differences) {
  std::vector<Difference> plain;
  for (const SettingDifference& d : differences) plain.push_back({d.name, d.wanted, d.found});
  return plain;
}

TEST(DifferingSettings, NamesEachSettingThatDiffersWithBothValues) {
  struct Case {
    const char* what;
    std::function<void(SettingsRecord&)> change;  // of the factory record, into what was found
    std::vector<Difference> differences;
  };
  // Spare bits as hex text are two digits per record byte, all zero here. Setting RESERVED to 0x80
  // should change only the last two digits, which is why that expectation keeps the first 50
  // characters and appends 80.
  const std::string spare(2 * RECORD_SIZE, '0');
  const Case cases[] = {
      {"the same", [](SettingsRecord&) {}, {}},
      {"a flag", [](SettingsRecord& r) { r[offset::FLAGS_A] &= ~flags_a::SOUND_ON; }, {{"soundOn", "true", "false"}}},
      {"a number and a sentinel, in record order",
       [](SettingsRecord& r) {
         // The output length is written before the sentinel, the reverse of the expected list, so
         // the list must follow record order rather than the order of the writes.
         r[offset::OUTPUT_LENGTH] = 12;
         r[offset::TRACK1_START] = 0x1B;
       },
       {{"track1StartSentinel", "0x25", "0x1B"}, {"outputLength", "32", "12"}}},
      {"the sealed password", [](SettingsRecord& r) { r[offset::PASSWORD_TAIL + 1] = 0x5A; },
       {{"passwordSealed", "FFFFFFFFFFFF0000", "FFFFFFFFFFFF005A"}}},
      {"spare bits, last",
       [](SettingsRecord& r) {
         // The spare byte is changed first yet expected last, after characterDelay.
         r[offset::RESERVED] = 0x80;
         r[offset::CHAR_DELAY] = 4;
       },
       {{"characterDelay", "3", "4"}, {"spare", spare, spare.substr(0, 50) + "80"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh factory record, and found differs from it only by what change
    // does.
    const SettingsRecord wanted = MakeFactoryDefaults();
    SettingsRecord found = wanted;
    c.change(found);
    EXPECT_EQ(Plain(DifferingSettings(wanted, found)), c.differences);
  }
}

}  // namespace
}  // namespace cardsetup
