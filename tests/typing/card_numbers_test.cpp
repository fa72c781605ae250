// Card numbers masked and checked, names masked.
#include <gtest/gtest.h>

#include <string>

#include "typing/card_numbers.h"

namespace cardsetup {
namespace {

// From the cases: the first six and last four digits stay when there are at least 13, so 16 digits
// give 6, then 6 stars, then 4. Twelve digits show only the last four, and four digits are all
// masked.
TEST(CardNumbers, MaskAllButTheFirstSixAndLastFourDigits) {
  const struct {
    std::u32string digits;
    std::u32string masked;
  } cases[] = {
      {U"4111111111111111", U"411111******1111"},
      {U"378282246310005", U"378282*****0005"},       // 15 digits
      {U"6011000990139424117", U"601100*********4117"},  // 19 digits
      {U"4222222222222", U"422222***2222"},            // 13 digits, the shortest that shows both ends
      {U"123456789012", U"********9012"},             // 12: only the end
      {U"1234", U"****"},
  };
  for (const auto& c : cases) EXPECT_EQ(std::u32string(MaskNumber(c.digits)), c.masked) << std::string(c.digits.begin(), c.digits.end());
}

TEST(CardNumbers, CheckTheLuhnDigit) {
  // "0" passes because its digit sum is zero; an empty string and a non-digit fail.
  for (const char32_t* valid : {U"4111111111111111", U"378282246310005", U"6011000990139424", U"0"}) EXPECT_TRUE(PassesLuhn(valid));
  for (const char32_t* invalid : {U"4111111111111112", U"378282246310006", U"", U"41111x1111111111"}) EXPECT_FALSE(PassesLuhn(invalid));
}

TEST(CardNumbers, MaskNamesToTheirInitials) {
  // Each word keeps its first letter, '/' and spaces stay, and "O'NEILL" keeps "O'N".
  EXPECT_EQ(MaskName(U"DOE/JOHN"), U"D**/J***");
  EXPECT_EQ(MaskName(U"O'NEILL/MARY ANN MRS"), U"O'N****/M*** A** M**");
}

TEST(CardNumbers, FindTheNumberOnlyWhereTheTrackCarriesOne) {
  SecretText name;
  EXPECT_EQ(Track1Number(U"B4111111111111111^DOE/JOHN^25121", &name), std::optional<SecretText>(U"4111111111111111"));
  EXPECT_EQ(name, U"DOE/JOHN");
  EXPECT_FALSE(Track1Number(U"A4111111111111111^DOE/JOHN^", nullptr).has_value()) << "not format code B";
  EXPECT_FALSE(Track2Number(U"4111=2512").has_value()) << "too short for a card number";
  // Track 3 data is all stars except its '='.
  EXPECT_EQ(MaskTrackData(3, U"0112345678=12"), U"**********=**");
}

}  // namespace
}  // namespace cardsetup
