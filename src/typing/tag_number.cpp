#include "typing/tag_number.h"

#include <algorithm>

namespace cardsetup {
namespace {

// The lengths of a MIFARE UID in bytes: single, double and triple size.
constexpr std::size_t UID_SIZES[] = {4, 7, 10};
constexpr std::size_t MOST_DECIMAL_BYTES = 8;  // what 64 bits hold

bool IsUidHexLength(std::size_t digits) {
  return std::any_of(std::begin(UID_SIZES), std::end(UID_SIZES), [&](std::size_t bytes) { return 2 * bytes == digits; });
}

int HexValue(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A') + 10;
  return static_cast<int>(c - U'a') + 10;
}

TagNumber FromHex(std::u32string_view digits) {
  TagNumber number;
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    number.bytes.push_back(static_cast<std::uint8_t>(HexValue(digits[i]) * 16 + HexValue(digits[i + 1])));
  }
  return number;
}

// The decimal number's bytes, most significant first: four when it fits them, else seven, else eight.
std::optional<TagNumber> FromDecimal(std::u32string_view digits) {
  std::uint64_t value = 0;
  for (const char32_t c : digits) {
    const std::uint64_t digit = c - U'0';
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  const std::size_t size = value <= 0xFFFFFFFFull ? 4 : value <= 0xFFFFFFFFFFFFFFull ? 7 : MOST_DECIMAL_BYTES;
  TagNumber number;
  for (std::size_t i = size; i-- > 0;) number.bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  return number;
}

SecretText Hex(const std::vector<std::uint8_t, WipingAllocator<std::uint8_t>>& bytes) {
  static constexpr char32_t kDigits[] = U"0123456789ABCDEF";
  SecretText text;
  for (const std::uint8_t b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 0xF];
  }
  return text;
}

// In decimal, as wide as the largest number of that many bytes ("0000000001" for four bytes),
// so that every tag's number has the same width. None beyond eight bytes.
std::optional<SecretText> Decimal(const std::vector<std::uint8_t, WipingAllocator<std::uint8_t>>& bytes) {
  if (bytes.size() > MOST_DECIMAL_BYTES) return std::nullopt;
  std::uint64_t value = 0;
  for (const std::uint8_t b : bytes) value = (value << 8) | b;
  const std::uint64_t largest = bytes.size() == MOST_DECIMAL_BYTES ? UINT64_MAX : (std::uint64_t{1} << (8 * bytes.size())) - 1;
  std::size_t width = 0;
  for (std::uint64_t v = largest; v != 0; v /= 10) ++width;
  SecretText text(width, U'0');
  for (std::size_t i = width; i-- > 0 && value != 0; value /= 10) text[i] = static_cast<char32_t>(U'0' + value % 10);
  return text;
}

}  // namespace

TagNumber ReadTagNumber(std::u32string_view digits, const RfidOutput& rfid) {
  TagNumber number;
  if (digits.empty()) {
    number.problem = NumberProblem::Empty;
    return number;
  }
  const bool decimalDigits = std::all_of(digits.begin(), digits.end(), IsDecimalDigit);
  const bool hexDigits = std::all_of(digits.begin(), digits.end(), IsHexDigit);
  const bool uidHex = hexDigits && IsUidHexLength(digits.size());
  NumberProblem problem = NumberProblem::None;
  if (rfid.decimal) {
    if (!decimalDigits) {
      if (!uidHex) {
        number.problem = NumberProblem::NotDecimal;
        return number;
      }
      number = FromHex(digits);
      problem = NumberProblem::NotDecimal;
    } else if (std::optional<TagNumber> read = FromDecimal(digits)) {
      number = std::move(*read);
    } else {
      number.problem = NumberProblem::TooLong;
      return number;
    }
  } else if (uidHex) {
    number = FromHex(digits);
  } else {
    // Not the hex of a UID: decimal digits are read as the decimal number they may be.
    std::optional<TagNumber> read = decimalDigits ? FromDecimal(digits) : std::nullopt;
    number = read ? std::move(*read) : TagNumber{};
    problem = NumberProblem::NotHex;
  }
  // The reader typed the bytes reversed: the card's order is the other way round.
  if (rfid.reversed) std::reverse(number.bytes.begin(), number.bytes.end());
  number.problem = problem;
  return number;
}

std::vector<NumberRendering> RenderTagNumber(const TagNumber& number, const RfidOutput& rfid) {
  std::vector<NumberRendering> renderings;
  if (number.bytes.empty()) return renderings;
  for (const bool decimal : {false, true}) {
    for (const bool reversed : {false, true}) {
      std::vector<std::uint8_t, WipingAllocator<std::uint8_t>> bytes = number.bytes;
      if (reversed) std::reverse(bytes.begin(), bytes.end());
      std::optional<SecretText> text = decimal ? Decimal(bytes) : std::optional<SecretText>(Hex(bytes));
      if (!text) continue;
      renderings.push_back({std::move(*text), decimal, reversed, decimal == rfid.decimal && reversed == rfid.reversed});
    }
  }
  return renderings;
}

NumberProblem CheckMemoryData(std::u32string_view digits) {
  if (digits.empty()) return NumberProblem::Empty;
  const bool hex = std::all_of(digits.begin(), digits.end(), IsHexDigit);
  return hex && digits.size() % 2 == 0 ? NumberProblem::None : NumberProblem::NotWholeBytes;
}

}  // namespace cardsetup
