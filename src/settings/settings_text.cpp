/*
 * Builds and fills SettingsText messages. UntranslatedWords wraps plain words, FillArguments
 * replaces %1..%9 in one left-to-right scan, and FilledText sends the message and its marked
 * arguments through a caller's translate function before filling.
 */
#include "settings/settings_text.h"

#include <utility>

namespace cardsetup {

SettingsText UntranslatedWords(std::string words) {
  // "%1" is no text of the catalogue: every face finds no translation and keeps it as written.
  return {"%1", {std::move(words)}};
}

std::string FillArguments(std::string_view text, std::span<const std::string_view> args) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only one digit is read, so "%10" is %1 followed by '0'. With args {"a%2"}, "%1%2" becomes
    // "a%2%2": the inserted text is never rescanned, and the %2 with no argument stays as written.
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

std::string FilledText(const SettingsText& text, const std::function<std::string(const char*)>& translate) {
  std::vector<std::string> args = text.args;
  for (const std::size_t marked : text.markedArgs) {
    // Marked indices past the end of args are skipped. Each translation starts from the original
    // argument, so a repeated index gives the same result.
    if (marked < args.size()) args[marked] = translate(text.args[marked].c_str());
  }
  return FillArguments(translate(text.source), args);
}

}  // namespace cardsetup
