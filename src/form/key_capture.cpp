#include "form/key_capture.h"

#include <QFontDatabase>
#include <QKeyEvent>

#include "typing/keyboard_layout.h"
#include "typing/reader_output.h"

namespace cardsetup {

KeyArrivals ArrivalsOfKey(const QKeyEvent& event, std::int64_t atMs, bool afterNothing) {
  // The reader holds nothing but Shift; Ctrl+C and the like are someone at the desk.
  if ((event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) return {};
  std::optional<PressedKey> key;
  if (event.nativeScanCode() != 0) key = PressedKey{event.nativeScanCode(), event.modifiers().testFlag(Qt::ShiftModifier)};
  // A key the reader presses is one the US layout types a printable character or Enter with (not
  // Esc, Tab or Backspace, which are the desk's).
  const std::optional<char32_t> meant = key ? ReaderCharacterOf(*key) : std::nullopt;
  const bool readerKey = meant && (*meant == CARRIAGE_RETURN || (*meant >= U' ' && *meant != 0x7F));
  const QList<uint> typed = event.text().toUcs4();
  KeyArrivals arrivals;
  if (typed.isEmpty()) {
    if (readerKey) arrivals.push_back(KeyArrival{0, key, atMs});  // a dead key
    return arrivals;
  }
  if (!readerKey) key.reset();
  // Esc, Tab and Backspace type control characters on keys the reader never presses.
  if (!key && typed.size() == 1 && typed.front() < 0x20 && typed.front() != U'\r' && typed.front() != U'\n') return arrivals;
  for (qsizetype i = 0; i + 1 < typed.size(); ++i) {
    if (!afterNothing) arrivals.push_back(KeyArrival{static_cast<char32_t>(typed[i]), std::nullopt, atMs});
  }
  arrivals.push_back(KeyArrival{static_cast<char32_t>(typed.back()), key, atMs});
  return arrivals;
}

KeyCapture::KeyCapture(Clock& clock, ArrivalFn arrived, QWidget* parent)
    : QLabel(parent), clock_(clock), arrived_(std::move(arrived)) {
  setFocusPolicy(Qt::StrongFocus);
  // Keys as the desk's layout types them, never through an input method's composition.
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Sunken);
  setTextFormat(Qt::PlainText);
  setTextInteractionFlags(Qt::NoTextInteraction);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setMargin(6);
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setMinimumHeight(5 * fontMetrics().height());
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  ShowPrompt();
}

void KeyCapture::ShowCharacters(const QString& text) {
  showingCharacters_ = !text.isEmpty();
  if (showingCharacters_) {
    setText(text);
  } else {
    ShowPrompt();
  }
}

void KeyCapture::ShowPrompt() {
  if (showingCharacters_) return;
  setText(hasFocus() ? tr("Swipe a card or hold a tag to the reader: what it types shows here.")
                     : tr("Click here, then swipe a card or hold a tag to the reader."));
}

void KeyCapture::keyPressEvent(QKeyEvent* event) {
  if (event->isAutoRepeat()) {
    event->accept();
    return;
  }
  const KeyArrivals arrivals = ArrivalsOfKey(*event, static_cast<std::int64_t>(clock_.NowMs()), lastTypedNothing_);
  if (arrivals.empty()) {
    QLabel::keyPressEvent(event);  // Esc still closes the window
    return;
  }
  event->accept();
  for (const KeyArrival& arrival : arrivals) {
    lastTypedNothing_ = arrival.character == 0;
    arrived_(arrival);
  }
}

void KeyCapture::focusInEvent(QFocusEvent* event) {
  QLabel::focusInEvent(event);
  ShowPrompt();
}

void KeyCapture::focusOutEvent(QFocusEvent* event) {
  QLabel::focusOutEvent(event);
  ShowPrompt();
}

}  // namespace cardsetup
