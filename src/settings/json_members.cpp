#include "settings/json_members.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <set>

namespace cardsetup {
namespace {

// Walks a well-formed JSON text; positions are byte offsets.
class Walker {
 public:
  explicit Walker(std::string_view text) : text_(text) {}

  bool AtEnd() { return SkipSpace() >= text_.size(); }
  char Peek() { return SkipSpace() < text_.size() ? text_[at_] : '\0'; }
  void Take() { ++at_; }

  // A string starting at the current '"', as written (quotes included).
  std::string_view String() {
    const std::size_t start = SkipSpace();
    for (++at_; at_ < text_.size() && text_[at_] != '"'; ++at_) {
      if (text_[at_] == '\\') ++at_;
    }
    ++at_;
    return text_.substr(start, std::min(at_, text_.size()) - start);
  }

  // Any value: a string, an object or array with everything inside it, or a literal or number.
  void SkipValue() {
    const char first = Peek();
    if (first == '"') {
      String();
      return;
    }
    if (first != '{' && first != '[') {
      while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '}' && text_[at_] != ']') ++at_;
      return;
    }
    int depth = 0;
    do {
      const char c = Peek();
      if (c == '"') {
        String();
        continue;
      }
      if (c == '{' || c == '[') ++depth;
      if (c == '}' || c == ']') --depth;
      Take();
    } while (depth > 0 && at_ < text_.size());
  }

 private:
  std::size_t SkipSpace() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) ++at_;
    return at_;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// A JSON string as written, decoded by the JSON parser itself.
std::string Decoded(std::string_view quoted) {
  const QByteArray array = QByteArray("[") + QByteArray(quoted.data(), static_cast<qsizetype>(quoted.size())) + "]";
  return QJsonDocument::fromJson(array).array().at(0).toString().toStdString();
}

}  // namespace

std::optional<std::string> RepeatedMember(std::string_view json) {
  Walker walker(json);
  if (walker.Peek() != '{') return std::nullopt;
  walker.Take();
  std::set<std::string> seen;
  while (!walker.AtEnd() && walker.Peek() == '"') {
    std::string name = Decoded(walker.String());
    if (!seen.insert(name).second) return name;
    if (walker.Peek() != ':') return std::nullopt;
    walker.Take();
    walker.SkipValue();
    if (walker.Peek() != ',') break;
    walker.Take();
  }
  return std::nullopt;
}

}  // namespace cardsetup
