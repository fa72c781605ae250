// An environment variable set (or unset, for nullptr) for one scope, put back as it was afterwards.
#pragma once

#include <optional>
#include <string>

namespace cardsetup::testing_support {

class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace cardsetup::testing_support
