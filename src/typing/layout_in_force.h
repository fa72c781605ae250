// Which keyboard layout the desk types with, and where that was found: the X server's keymap
// where there is one, else the XKB settings of the system (XKB_DEFAULT_LAYOUT and
// XKB_DEFAULT_VARIANT, then the console's /etc/default/keyboard), else the US layout the reader
// itself types as.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "typing/keyboard_layout.h"

namespace cardsetup {

enum class LayoutOrigin {
  XServer,          // the keymap of the X server's core keyboard, its layout in use
  Environment,      // XKB_DEFAULT_LAYOUT (and XKB_DEFAULT_VARIANT)
  ConsoleSettings,  // XKBLAYOUT and XKBVARIANT of /etc/default/keyboard
  NoneFound,        // nothing says: the US layout is taken
  Chosen,           // chosen by the user
};

struct LayoutInForce {
  std::shared_ptr<const KeyboardLayout> layout;  // none only when xkb-data cannot be read
  LayoutOrigin origin = LayoutOrigin::NoneFound;
  std::string where;  // the X display, the variable or the file it came from
  std::string problem;  // a source that named a layout xkb-data does not know, and what it named
};

// The X server's layout in use, with the display's name; none where no X server answers.
struct XServerLayout {
  std::unique_ptr<KeyboardLayout> layout;
  std::string display;
};

// Where the layout is looked for; tests give their own.
struct LayoutSources {
  std::function<std::optional<XServerLayout>()> xServer;    // default: the server DISPLAY names
  std::function<const char*(const char*)> variable;         // default: getenv
  std::string consoleSettings = "/etc/default/keyboard";
};

// The real X server (built without libxkbcommon-x11: none); none when DISPLAY is unset or the
// server does not answer.
std::optional<XServerLayout> QueryXServerLayout();

LayoutInForce FindLayoutInForce(const LayoutSources& sources = {});

// A layout chosen by name; none with `error` set when xkb-data does not know it.
std::optional<LayoutInForce> ChosenLayout(const LayoutName& name, std::string* error = nullptr);

// The first entry of a comma-separated list ("de,us" gives "de"), as XKB settings give several.
std::string FirstOfList(const std::string& list);

}  // namespace cardsetup
