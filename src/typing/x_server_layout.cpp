// The X server's keymap through libxkbcommon-x11: the core keyboard's keymap as the server holds
// it, in the layout (group) in use, named from the server's _XKB_RULES_NAMES.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "typing/layout_in_force.h"

#if CARD_SETUP_X11_LAYOUT
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>
#endif

namespace cardsetup {

#if CARD_SETUP_X11_LAYOUT
namespace {

// Lets the unique_ptr in QueryXServerLayout disconnect on every return path, including the early
// ones after a failed setup.
struct ConnectionDeleter {
  void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

// The strings of _XKB_RULES_NAMES on the root window: rules, model, layouts, variants, options.
std::vector<std::string> RulesNames(xcb_connection_t* connection) {
  const char kName[] = "_XKB_RULES_NAMES";
  // With only_if_exists set to 1, a server that never set the property answers XCB_NONE instead of
  // creating the atom. The length passed leaves out the array's terminating zero.
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr);
  if (atom == nullptr) return {};
  const xcb_atom_t property = atom->atom;
  // xcb replies are allocated with malloc and belong to the caller, hence std::free rather than
  // delete.
  std::free(atom);
  // The property is read from the first screen's root window, which is where the server keeps it.
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  // long_length counts 32-bit units, so this asks for up to 4096 bytes of type STRING and leaves
  // the property in place (delete is 0).
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(connection, xcb_get_property(connection, 0, root, property, XCB_ATOM_STRING, 0, 1024), nullptr);
  // With no reply the result is empty, and QueryXServerLayout then falls back to the keymap's own
  // group name.
  if (reply == nullptr) return {};
  const char* value = static_cast<const char*>(xcb_get_property_value(reply));
  const int length = xcb_get_property_value_length(reply);
  // The value is a run of zero-terminated strings. Starting with one empty string and opening a
  // new one at every zero splits it, so "evdev\0pc105\0us,de\0" gives evdev, pc105, "us,de" and a
  // trailing empty string.
  std::vector<std::string> names(1);
  for (int i = 0; i < length; ++i) {
    if (value[i] == '\0') {
      names.emplace_back();
    } else {
      names.back() += value[i];
    }
  }
  std::free(reply);
  return names;
}

// The n-th entry of a comma-separated list; empty when there is none.
std::string Entry(const std::string& list, std::uint32_t n) {
  // Each pass moves start just past the next comma. Entry("us,de", 1) finds the comma at 2, so
  // start is 3 and the result is "de". Entry("us", 1) finds no comma and gives empty.
  std::size_t start = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    start = list.find(',', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  // When no comma follows, find gives npos, and npos - start still reaches to the end of the
  // string, so the last entry is taken whole.
  return list.substr(start, list.find(',', start) - start);
}

}  // namespace

std::optional<XServerLayout> QueryXServerLayout() {
  const char* display = std::getenv("DISPLAY");
  // An unset or empty DISPLAY means there is no X server to ask, so the function gives up before
  // trying to connect.
  if (display == nullptr || *display == '\0') return std::nullopt;
  // Passing nullptr makes xcb_connect read DISPLAY itself.
  std::unique_ptr<xcb_connection_t, ConnectionDeleter> connection(xcb_connect(nullptr, nullptr));
  // xcb_connect returns a connection in an error state rather than null on failure. has_error
  // catches that case, and the deleter still disconnects it.
  if (!connection || xcb_connection_has_error(connection.get()) != 0) return std::nullopt;
  // The keymap and the state can only be fetched once the XKB extension is set up at the library's
  // minimum version.
  if (!xkb_x11_setup_xkb_extension(connection.get(), XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                   XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr)) {
    return std::nullopt;
  }
  const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection.get());
  if (device < 0) return std::nullopt;
  // XKB_CONTEXT_NO_ENVIRONMENT_NAMES keeps the XKB_DEFAULT_* variables out of it, so the result
  // reflects the server alone.
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
  if (context == nullptr) return std::nullopt;
  xkb_keymap* keymap = xkb_x11_keymap_new_from_device(context, connection.get(), device, XKB_KEYMAP_COMPILE_NO_FLAGS);
  // The keymap holds its own reference to the context, so the local one can be dropped here.
  xkb_context_unref(context);
  if (keymap == nullptr) return std::nullopt;
  xkb_state* state = xkb_x11_state_new_from_device(keymap, connection.get(), device);
  // The effective layout index is the group currently in use. Without a state, group 0 is assumed.
  const std::uint32_t group = state == nullptr ? 0 : xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE);
  if (state != nullptr) xkb_state_unref(state);
  const std::vector<std::string> names = RulesNames(connection.get());
  // Entry 2 holds the layouts and entry 3 the variants, each comma-separated per group. With group
  // 1, "us,de" gives "de" and ",nodeadkeys" gives "nodeadkeys".
  LayoutName name{names.size() > 2 ? Entry(names[2], group) : std::string(), names.size() > 3 ? Entry(names[3], group) : std::string()};
  if (name.layout.empty()) {
    // When the rules names lack the layout, the keymap's name for the group is used, or "?" when
    // it has none.
    const char* groupName = xkb_keymap_layout_get_name(keymap, group);
    name.layout = groupName == nullptr ? "?" : groupName;
  }
  // The keyboard layout is built from the keymap before the keymap is released just below.
  XServerLayout found{KeyboardLayout::FromKeymap(keymap, group, std::move(name)), display};
  xkb_keymap_unref(keymap);
  return found;
}
#else
// A build without X11 support never finds a server layout.
std::optional<XServerLayout> QueryXServerLayout() { return std::nullopt; }
#endif

}  // namespace cardsetup
