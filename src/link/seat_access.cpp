/*
 * Gives a hidraw node to the seat only when its name is a bare hidraw kernel name and
 * ReaderReportsOfReaderNode recognises its /dev node as a reader interface.
 */
#include "link/seat_access.h"

#include <algorithm>
#include <string>

#include "link/reader_reports.h"

namespace cardsetup {
namespace {

constexpr std::string_view HIDRAW_PREFIX = "hidraw";
constexpr std::size_t MAX_NODE_NUMBER_DIGITS = 9;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsHidrawKernelName(std::string_view name) {
  if (!name.starts_with(HIDRAW_PREFIX)) return false;
  const std::string_view number = name.substr(HIDRAW_PREFIX.size());
  // "hidraw3" passes; "hidraw", "hidraw3a" and ten-digit numbers fail.
  return !number.empty() && number.size() <= MAX_NODE_NUMBER_DIGITS && std::all_of(number.begin(), number.end(), IsDigit);
}

bool GrantsSeatAccess(std::string_view kernelName) {
  if (!IsHidrawKernelName(kernelName)) return false;
  return ReaderReportsOfReaderNode("/dev/" + std::string(kernelName)).has_value();
}

}  // namespace cardsetup
