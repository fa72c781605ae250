/*
 * Finds, checks and masks payment card numbers and cardholder names in track data. Track1Number
 * and Track2Number cut the number (and the name on track 1) out of the fields, using the '^' or
 * '=' separators. MaskNumber and MaskName hide parts of what those return, and MaskTrackData joins
 * the pieces and masks every other letter and digit on the track. PassesLuhn checks a number's
 * check digit.
 */
#include "typing/card_numbers.h"

#include <algorithm>

namespace cardsetup {
namespace {

constexpr std::size_t SHOWN_FIRST = 6;
constexpr std::size_t SHOWN_LAST = 4;
constexpr std::size_t SHOWN_BOTH_FROM = 13;  // the shortest card numbers in use; shorter ones show only their end
// A run of digits outside these lengths is not taken as a card number, so no number is found and
// the whole track is masked character by character.
constexpr std::size_t SHORTEST_NUMBER = 12;  // ISO/IEC 7812 numbers run from 12 (8 + check) to 19 digits
constexpr std::size_t LONGEST_NUMBER = 19;
constexpr char32_t MASK = U'*';
constexpr char32_t FIELD_SEPARATOR_1 = U'^';
constexpr char32_t FIELD_SEPARATOR_2 = U'=';
constexpr char32_t FORMAT_CODE_B = U'B';

bool Digit(char32_t c) { return c >= U'0' && c <= U'9'; }

bool LooksLikeNumber(std::u32string_view digits) {
  return digits.size() >= SHORTEST_NUMBER && digits.size() <= LONGEST_NUMBER && std::all_of(digits.begin(), digits.end(), Digit);
}

}  // namespace

bool MaskedWhenHidden(char32_t c) { return Digit(c) || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }

SecretText MaskedUnlessShown(const SecretText& text, bool shown) {
  SecretText masked = text;
  // Only ASCII letters and digits become '*'; punctuation, separators and other characters stay as
  // they are.
  if (!shown) std::replace_if(masked.begin(), masked.end(), MaskedWhenHidden, MASK);
  return masked;
}

bool PassesLuhn(std::u32string_view digits) {
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), Digit)) return false;
  int sum = 0;
  bool twice = false;
  // The rightmost digit is never doubled. For "18": 8 stays 8, 1 doubles to 2, the sum is 10, and
  // the number passes.
  for (auto it = digits.rbegin(); it != digits.rend(); ++it, twice = !twice) {
    int d = static_cast<int>(*it - U'0');
    if (twice) d = d * 2 > 9 ? d * 2 - 9 : d * 2;
    sum += d;
  }
  return sum % 10 == 0;
}

SecretText MaskNumber(std::u32string_view digits) {
  SecretText masked(digits.size(), MASK);
  const std::size_t n = digits.size();
  const bool both = n >= SHOWN_BOTH_FROM;
  const std::size_t first = both ? SHOWN_FIRST : 0;
  // Numbers of four digits or fewer show nothing. A 12-digit number shows only its last four. A
  // 16-digit number shows six, then six '*', then four.
  const std::size_t last = n > SHOWN_LAST ? SHOWN_LAST : 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i < first || i >= n - last) masked[i] = digits[i];
  }
  return masked;
}

SecretText MaskName(std::u32string_view name) {
  SecretText masked(name);
  bool wordStart = true;
  for (char32_t& c : masked) {
    if (!MaskedWhenHidden(c)) {
      wordStart = true;
      continue;
    }
    if (!wordStart) c = MASK;
    wordStart = false;
  }
  return masked;
}

std::optional<SecretText> Track1Number(std::u32string_view data, SecretText* name) {
  if (data.empty() || data.front() != FORMAT_CODE_B) return std::nullopt;
  const std::size_t end = data.find(FIELD_SEPARATOR_1, 1);
  if (end == std::u32string_view::npos) return std::nullopt;
  const std::u32string_view digits = data.substr(1, end - 1);
  if (!LooksLikeNumber(digits)) return std::nullopt;
  if (name != nullptr) {
    // Without a second '^' the name runs to the end of the data.
    const std::size_t nameEnd = data.find(FIELD_SEPARATOR_1, end + 1);
    *name = SecretText(data.substr(end + 1, nameEnd == std::u32string_view::npos ? std::u32string_view::npos : nameEnd - end - 1));
  }
  return SecretText(digits);
}

std::optional<SecretText> Track2Number(std::u32string_view data) {
  const std::size_t end = data.find(FIELD_SEPARATOR_2);
  if (end == std::u32string_view::npos) return std::nullopt;
  const std::u32string_view digits = data.substr(0, end);
  if (!LooksLikeNumber(digits)) return std::nullopt;
  return SecretText(digits);
}

SecretText MaskTrackData(int track, std::u32string_view data) {
  SecretText masked;
  masked.reserve(data.size());
  std::size_t rest = 0;
  if (track == 1) {
    SecretText name;
    if (const std::optional<SecretText> number = Track1Number(data, &name)) {
      masked += data.front();
      masked += MaskNumber(*number);
      masked += FIELD_SEPARATOR_1;
      masked += MaskName(name);
      // This counts the format code, the number, the '^' and the name. The second '^' and
      // everything after it go through the loop below.
      rest = 1 + number->size() + 1 + name.size();
    }
  } else if (track == 2) {
    if (const std::optional<SecretText> number = Track2Number(data)) {
      masked += MaskNumber(*number);
      rest = number->size();
    }
  }
  // Data with no recognized number starts here at 0, so every letter and digit on the track is
  // masked.
  for (std::size_t i = rest; i < data.size(); ++i) masked += MaskedWhenHidden(data[i]) ? MASK : data[i];
  return masked;
}

}  // namespace cardsetup
