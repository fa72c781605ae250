/*
 * Compiles a layout with libxkbcommon and records, for every key code with and without Shift, the
 * keysym's name and either the typed character or the dead key's accent. It also keeps a reverse
 * map from each character to the first key that types it. Load and FromKeymap both create the
 * object and then call Fill, the only writer of its three maps; after that the object is only
 * read. The free functions share one US layout, compiled on first use, to translate between reader
 * keys and characters.
 */
#include "typing/keyboard_layout.h"

#include <xkbcommon/xkbcommon.h>

#include <array>
#include <mutex>
#include <regex>

namespace cardsetup {
namespace {

// The accent a dead key puts on the next character, as its spacing mark.
char32_t DeadMark(xkb_keysym_t symbol) {
  struct Mark {
    xkb_keysym_t symbol;
    char32_t mark;
  };
  // A dead keysym not in this table, dead_greek for one, gives 0, so DeskTranslation records no
  // arrival for that dead key.
  static constexpr std::array<Mark, 13> kMarks{{
      {XKB_KEY_dead_grave, U'`'},        {XKB_KEY_dead_acute, U'\u00B4'},   {XKB_KEY_dead_circumflex, U'^'},
      {XKB_KEY_dead_tilde, U'~'},        {XKB_KEY_dead_diaeresis, U'\u00A8'}, {XKB_KEY_dead_cedilla, U'\u00B8'},
      {XKB_KEY_dead_abovering, U'\u02DA'}, {XKB_KEY_dead_caron, U'\u02C7'}, {XKB_KEY_dead_macron, U'\u00AF'},
      {XKB_KEY_dead_breve, U'\u02D8'},   {XKB_KEY_dead_abovedot, U'\u02D9'}, {XKB_KEY_dead_doubleacute, U'\u02DD'},
      {XKB_KEY_dead_ogonek, U'\u02DB'},
  }};
  for (const Mark& m : kMarks) {
    if (m.symbol == symbol) return m.mark;
  }
  return 0;
}

// Every keysym numbered from dead_grave through dead_greek counts as dead.
bool IsDeadKey(xkb_keysym_t symbol) { return symbol >= XKB_KEY_dead_grave && symbol <= XKB_KEY_dead_greek; }

// The deleters let unique_ptr call the matching unref, so each early return in Load releases what
// was created.
struct ContextDeleter {
  void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
struct KeymapDeleter {
  void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
struct StateDeleter {
  void operator()(xkb_state* state) const { xkb_state_unref(state); }
};

// What xkb-data says goes to standard error as libxkbcommon logs it; a layout it does not know is
// reported by Load instead.
void Silent(xkb_context*, xkb_log_level, const char*, va_list) {}

}  // namespace

std::optional<LayoutName> LayoutName::Parse(std::string_view text) {
  // A name, then either ':variant' or '(variant)'. For "de(nodeadkeys)" group 3 matches and group
  // 2 does not, so the variant comes from group 3; with no variant both are unmatched and str()
  // gives an empty string.
  static const std::regex kForm(R"(^([A-Za-z0-9_-]+)(?::([A-Za-z0-9_-]+)|\(([A-Za-z0-9_-]+)\))?$)");
  std::match_results<std::string_view::const_iterator> match;
  if (!std::regex_match(text.begin(), text.end(), match, kForm)) return std::nullopt;
  return LayoutName{match[1].str(), match[2].matched ? match[2].str() : match[3].str()};
}

std::unique_ptr<KeyboardLayout> KeyboardLayout::Load(const LayoutName& name, std::string* error) {
  // The names come from the caller alone, never from XKB_DEFAULT_* in the environment.
  std::unique_ptr<xkb_context, ContextDeleter> context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
  if (!context) {
    if (error != nullptr) *error = "libxkbcommon cannot start";
    return nullptr;
  }
  xkb_context_set_log_fn(context.get(), Silent);
  // Rules, model, layout, variant and options, in that order, with no options.
  const xkb_rule_names names{"evdev", "pc105", name.layout.c_str(), name.variant.c_str(), ""};
  std::unique_ptr<xkb_keymap, KeymapDeleter> keymap(xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
  if (!keymap) {
    if (error != nullptr) *error = "xkb-data has no layout \"" + name.Text() + "\"";
    return nullptr;
  }
  std::unique_ptr<KeyboardLayout> layout(new KeyboardLayout);
  layout->name_ = name;
  // Group 0, the single layout the keymap was compiled from.
  layout->Fill(keymap.get(), 0);
  return layout;
}

std::unique_ptr<KeyboardLayout> KeyboardLayout::FromKeymap(xkb_keymap* keymap, std::uint32_t group, LayoutName name) {
  std::unique_ptr<KeyboardLayout> layout(new KeyboardLayout);
  layout->name_ = std::move(name);
  layout->Fill(keymap, group);
  return layout;
}

void KeyboardLayout::Fill(xkb_keymap* keymap, std::uint32_t group) {
  std::unique_ptr<xkb_state, StateDeleter> state(xkb_state_new(keymap));
  const xkb_mod_index_t shiftIndex = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
  // With no Shift modifier in the keymap the mask is 0, and the Shift pass repeats the unshifted
  // one.
  const xkb_mod_mask_t shiftMask = shiftIndex == XKB_MOD_INVALID ? 0 : (1u << shiftIndex);
  for (const bool shift : {false, true}) {
    // Shift held, nothing locked (no Caps Lock, no Num Lock), in the layout asked for.
    xkb_state_update_mask(state.get(), shift ? shiftMask : 0, 0, 0, 0, 0, group);
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap); code <= xkb_keymap_max_keycode(keymap); ++code) {
      if (const char* keyName = xkb_keymap_key_get_name(keymap, code); keyName != nullptr) keyNames_[code] = keyName;
      const xkb_keysym_t symbol = xkb_state_key_get_one_sym(state.get(), code);
      if (symbol == XKB_KEY_NoSymbol) continue;
      KeyEffect effect;
      std::array<char, 64> symbolName{};
      if (xkb_keysym_get_name(symbol, symbolName.data(), symbolName.size()) > 0) effect.symbol = symbolName.data();
      effect.dead = IsDeadKey(symbol);
      effect.deadMark = effect.dead ? DeadMark(symbol) : 0;
      // The character comes from the state rather than from the keysym, so Enter gives the
      // carriage return that ReaderKeyFor and DeskTypes compare against.
      effect.character = effect.dead ? 0 : xkb_state_key_get_utf32(state.get(), code);
      keys_[{code, shift}] = effect;
      // '*' and '+' are typed on the main keys, never on the keypad; and '<' with Shift and the
      // comma key, since US keyboards have no key beside the left Shift (LSGT).
      const bool keypad = keyNames_[code].rfind("KP", 0) == 0;
      const bool extraKey = keyNames_[code] == "LSGT";
      // The first writer wins. The unshifted pass runs first and key codes rise, so a character
      // found on several keys takes the unshifted one, then the lowest code.
      if (effect.character != 0 && !keypad && !extraKey && keyOf_.find(effect.character) == keyOf_.end()) {
        keyOf_[effect.character] = PressedKey{code, shift};
      }
    }
  }
}

KeyEffect KeyboardLayout::Press(const PressedKey& key) const {
  const auto found = keys_.find({key.keycode, key.shift});
  // An unknown key gives an empty KeyEffect with character 0, which DeskTypes reports as Nothing.
  return found == keys_.end() ? KeyEffect{} : found->second;
}

std::optional<PressedKey> KeyboardLayout::KeyFor(char32_t character) const {
  const auto found = keyOf_.find(character);
  if (found == keyOf_.end()) return std::nullopt;
  return found->second;
}

std::string KeyboardLayout::KeyName(std::uint32_t keycode) const {
  const auto found = keyNames_.find(keycode);
  return found == keyNames_.end() ? std::string() : found->second;
}

const KeyboardLayout* ReaderLayout() {
  // Compiled once on the first call. A failed load stays null for the rest of the process and is
  // never tried again.
  static const std::unique_ptr<KeyboardLayout> layout = KeyboardLayout::Load(READER_LAYOUT);
  return layout.get();
}

std::optional<PressedKey> ReaderKeyFor(char32_t character) {
  const KeyboardLayout* reader = ReaderLayout();
  if (reader == nullptr) return std::nullopt;
  // Enter types a carriage return; the terminal may hand it over as a line feed.
  return reader->KeyFor(character == U'\n' ? U'\r' : character);
}

std::optional<char32_t> ReaderCharacterOf(const PressedKey& key) {
  const KeyboardLayout* reader = ReaderLayout();
  if (reader == nullptr) return std::nullopt;
  const char32_t c = reader->Press(key).character;
  // 0 is a dead key, a function key or a key with no symbol.
  if (c == 0) return std::nullopt;
  return c;
}

std::string KeyName(const PressedKey& key) {
  const KeyboardLayout* reader = ReaderLayout();
  return reader == nullptr ? std::string() : reader->KeyName(key.keycode);
}

}  // namespace cardsetup
