/*
 * Sets or unsets an environment variable for the object's lifetime, saving any earlier value first
 * so the destructor restores it or unsets the variable when there was none.
 */
#include "scoped_variable.h"

#include <cstdlib>

namespace cardsetup::testing_support {

ScopedVariable::ScopedVariable(const char* name, const char* value) : name_(name) {
  if (const char* old = std::getenv(name)) old_ = old;
  if (value != nullptr) {
    ::setenv(name, value, 1);
  } else {
    ::unsetenv(name);
  }
}

ScopedVariable::~ScopedVariable() {
  if (old_) {
    ::setenv(name_.c_str(), old_->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

}  // namespace cardsetup::testing_support
