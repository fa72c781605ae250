// Where the reader types in the test window: a field that takes the keyboard focus and turns each
// key press into arrivals (the character the desk typed, the key's code where the window system
// gives it, the time on the window's clock). It passes them on and keeps none; what it shows is
// given to it.
#pragma once

#include <cstdint>
#include <functional>

#include <QLabel>

#include "link/clock.h"
#include "typing/key_arrival.h"

class QKeyEvent;

namespace cardsetup {

// The arrivals of one key press. Under X11 and Wayland the native scan code is the key's XKB code
// (the evdev code + 8); 0 means the window system did not say, and the arrivals carry no key then.
// A key that typed nothing (a dead key) arrives as nothing with its key; when a dead key's accent
// comes out in front of the next character, the accent belongs to the key before
// (`afterNothing`) and is passed over. Keys that type nothing the reader could mean (Shift)
// give no arrival, nor do Esc, Tab and Backspace, which the reader never types.
KeyArrivals ArrivalsOfKey(const QKeyEvent& event, std::int64_t atMs, bool afterNothing);

class KeyCapture : public QLabel {
  Q_OBJECT

 public:
  using ArrivalFn = std::function<void(const KeyArrival&)>;
  KeyCapture(Clock& clock, ArrivalFn arrived, QWidget* parent = nullptr);

  // The characters of the card to show; empty for none, which shows what to do instead.
  void ShowCharacters(const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // Tab is a key like any other here: it does not move the focus away from the reader.
  bool focusNextPrevChild(bool) override { return false; }

 private:
  void ShowPrompt();

  Clock& clock_;
  ArrivalFn arrived_;
  bool showingCharacters_ = false;
  bool lastTypedNothing_ = false;
};

}  // namespace cardsetup
