/*
 * Tries the X server, then the XKB_DEFAULT_* variables, then the console settings file, and
 * returns the first source that gives a loaded layout, with the US layout as the last resort. Each
 * source is reached through LayoutSources, so tests can replace the X query, the environment and
 * the file path. A named layout that xkb-data cannot load is skipped, and the first such failure
 * travels in the result's problem, whichever source wins.
 */
#include "typing/layout_in_force.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>

namespace cardsetup {
namespace {

// The assignments of a shell-style settings file (NAME="value", NAME='value' or NAME=value);
// comments and anything else are passed over.
std::map<std::string, std::string> ShellAssignments(const std::string& path) {
  // An optional export, a name, then a double-quoted, single-quoted or bare value ending at
  // whitespace or '#', and an optional trailing comment. A line with spaces outside quotes does
  // not match and is skipped.
  static const std::regex kLine(R"re(^\s*(?:export\s+)?([A-Za-z_][A-Za-z0-9_]*)=(?:"([^"]*)"|'([^']*)'|([^\s#]*))\s*(?:#.*)?$)re");
  std::map<std::string, std::string> values;
  std::ifstream file(path);
  std::string line;
  // At most 1000 lines are read; a missing file reads no lines and gives an empty map.
  for (int lines = 0; lines < 1000 && std::getline(file, line); ++lines) {
    std::smatch match;
    if (!std::regex_match(line, match, kLine)) continue;
    // A name assigned twice keeps its last value.
    values[match[1].str()] = match[2].matched ? match[2].str() : match[3].matched ? match[3].str() : match[4].str();
  }
  return values;
}

// A layout named by a setting of the system; a name xkb-data does not know is noted and passed over.
std::optional<LayoutInForce> Named(const std::string& layouts, const std::string& variants, LayoutOrigin origin,
                                   const std::string& where, std::string& problem) {
  const std::string layout = FirstOfList(layouts);
  if (layout.empty()) return std::nullopt;
  const LayoutName name{layout, FirstOfList(variants)};
  std::shared_ptr<const KeyboardLayout> loaded = KeyboardLayout::Load(name);
  if (!loaded) {
    // Only the first source's failure is kept.
    if (problem.empty()) problem = where + ": " + name.Text();
    return std::nullopt;
  }
  return LayoutInForce{std::move(loaded), origin, where, {}};
}

}  // namespace

// With no comma, find gives npos and substr takes the whole string; an empty list gives an empty
// string.
std::string FirstOfList(const std::string& list) { return list.substr(0, list.find(',')); }

LayoutInForce FindLayoutInForce(const LayoutSources& sources) {
  std::string problem;
  // Copies problem at return time, so it holds failures from every source tried before the winner.
  const auto result = [&](LayoutInForce found) {
    found.problem = problem;
    return found;
  };
  if (std::optional<XServerLayout> x = sources.xServer ? sources.xServer() : QueryXServerLayout(); x && x->layout) {
    return result({std::move(x->layout), LayoutOrigin::XServer, x->display, {}});
  }
  const auto variable = [&](const char* name) {
    // An unset variable and an empty one both become an empty string, which Named treats as no
    // layout.
    const char* value = sources.variable ? sources.variable(name) : std::getenv(name);
    return std::string(value == nullptr ? "" : value);
  };
  if (auto found = Named(variable("XKB_DEFAULT_LAYOUT"), variable("XKB_DEFAULT_VARIANT"), LayoutOrigin::Environment,
                         "XKB_DEFAULT_LAYOUT", problem)) {
    return result(std::move(*found));
  }
  const std::map<std::string, std::string> console = ShellAssignments(sources.consoleSettings);
  const auto value = [&](const char* name) {
    const auto found = console.find(name);
    return found == console.end() ? std::string() : found->second;
  };
  if (auto found = Named(value("XKBLAYOUT"), value("XKBVARIANT"), LayoutOrigin::ConsoleSettings, sources.consoleSettings, problem)) {
    return result(std::move(*found));
  }
  // Load can fail here as well, which leaves the layout null.
  return result({KeyboardLayout::Load(READER_LAYOUT), LayoutOrigin::NoneFound, {}, {}});
}

std::optional<LayoutInForce> ChosenLayout(const LayoutName& name, std::string* error) {
  std::shared_ptr<const KeyboardLayout> loaded = KeyboardLayout::Load(name, error);
  if (!loaded) return std::nullopt;
  return LayoutInForce{std::move(loaded), LayoutOrigin::Chosen, {}, {}};
}

}  // namespace cardsetup
