// A dialog described as data: caption, size, font and a table of controls, each placed in
// dialog units, from which the dialog's widgets are built (see dialog_controls.h).
#pragma once

#include <span>

namespace cardsetup {

// Identifier of controls that are never looked up (labels, group boxes, pictures).
inline constexpr int ID_STATIC = -1;
// The standard OK and cancel commands: a push button with one of these ids accepts or rejects.
inline constexpr int ID_OK = 1;
inline constexpr int ID_CANCEL = 2;

enum class ControlKind {
  PushButton,
  CheckBox,     // a two-state check box that toggles itself when clicked
  RadioButton,  // an automatic radio button; groups are formed by style::GROUP
  Edit,         // a single-line edit field with border, scrolling horizontally
  GroupBox,
  Static,       // a left-aligned text label
  Icon,         // a picture; its text is the resource path of the icon
};

namespace style {
inline constexpr unsigned NONE = 0;
inline constexpr unsigned GROUP = 1u << 0;           // starts a new group of radio buttons
inline constexpr unsigned DISABLED = 1u << 1;        // created disabled
inline constexpr unsigned DEFAULT_BUTTON = 1u << 2;  // the button Enter presses
inline constexpr unsigned PASSWORD = 1u << 3;        // an edit field that masks its text
}  // namespace style

// A rectangle in dialog units: x, y, width, height.
struct DialogRect {
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
};

struct ControlSpec {
  int id = ID_STATIC;
  ControlKind kind = ControlKind::Static;
  const char* text = "";  // UTF-8
  DialogRect rect;
  unsigned styles = style::NONE;
};

struct DialogFont {
  int pointSize = 9;
  const char* face = "";  // UTF-8
};

struct DialogTemplate {
  const char* caption = "";  // UTF-8
  int cx = 0;                // client size in dialog units
  int cy = 0;
  DialogFont font;
  std::span<const ControlSpec> controls;
  // The translation context of the caption and of the controls' texts (see QT_TRANSLATE_NOOP);
  // nullptr shows them as written.
  const char* context = nullptr;
};

}  // namespace cardsetup
