// The member names of a JSON object exactly as written, repeats included: a JSON object that names a
// member twice parses without complaint, keeping the last value, so a profile checks for that itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cardsetup {

// The first member name that the top-level object of a well-formed JSON text writes a second time
// (escapes decoded, so "\u0061" and "a" are the same name), or none.
std::optional<std::string> RepeatedMember(std::string_view json);

}  // namespace cardsetup
