#include "settings/settings_text.h"

namespace cardsetup {

std::string FillArguments(std::string_view text, std::span<const std::string_view> args) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t number = i + 1 < text.size() && text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9'
                                   ? static_cast<std::size_t>(text[i + 1] - '0')
                                   : 0;
    if (number >= 1 && number <= args.size()) {
      result += args[number - 1];
      ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

std::string FillArguments(std::string_view text, std::span<const std::string> args) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  return FillArguments(text, views);
}

}  // namespace cardsetup
