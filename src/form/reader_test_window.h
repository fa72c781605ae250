// "Test Reader": a window beside the form that takes the keyboard focus and shows each swipe or
// tap as it arrives: the characters with carriage returns made visible, the card decoded against
// the settings in force (the record "Set Device" would send), what the desk's keyboard layout did
// to the keys, and the layout check. Card numbers are masked unless the eye button shows them.
// Nothing that arrives is written anywhere; the window forgets it all when it closes.
#pragma once

#include <optional>

#include <QDialog>
#include <QTimer>

#include "form/layout_check_view.h"
#include "form/shown_texts.h"
#include "link/clock.h"
#include "typing/card_collector.h"
#include "typing/card_decoder.h"
#include "typing/key_arrival.h"
#include "typing/reader_output.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace cardsetup {

class DecodedCardView;
class FormActions;
class KeyCapture;
class SetupForm;

class ReaderTestWindow : public QDialog {
  Q_OBJECT

 public:
  ReaderTestWindow(SetupForm& form, FormActions& actions, Clock& clock, LayoutFinder findLayout);
  ~ReaderTestWindow() override;

  // Shows the window beside the form, the layout in force found anew and the keyboard focus on the
  // reader's field.
  void Open();

  // Ends the card arriving when the pause since its last character ends it (on the window's
  // clock). The window's timer asks; a test may too, after moving its clock on.
  void CheckPause();

  // Whether card numbers and data are shown in full (the eye button).
  bool NumbersShown() const;

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void OnArrival(const KeyArrival& arrival);
  void EndCard();
  // Checks the layout and decodes the last card again, against the settings in force now.
  void Decode();
  // Shows what there is, masked or not as the eye button says.
  void ShowAll();
  void ShowLayoutSlips();
  void Forget();
  void OnGetSettings();
  // "Get Settings From Device" and "Use this format" while no exchange runs.
  void AllowActions(bool allowed);
  void OnExchangeBegan();
  void OnExchangeEnded();
  void OnFormatChosen(bool decimal, bool reversed);
  ReaderOutput OutputInForce() const;
  DeskTranslation Desk() const;
  void PlaceBesideForm();

  SetupForm& form_;
  FormActions& actions_;
  Clock& clock_;
  KeyCapture* capture_;
  QToolButton* eye_;
  QPushButton* getSettings_;
  QLabel* slips_;
  QLabel* status_;
  DecodedCardView* card_;
  LayoutCheckView* layout_;
  QTimer pause_;

  std::optional<CardCollector> arriving_;  // where the card arriving ends, from its first character
  KeyArrivals typedSoFar_;                 // the card arriving, for showing
  KeyArrivals last_;                       // the last whole card, for decoding again
  std::optional<DecodedCard> decoded_;
  ReaderOutput output_;                    // what the settings in force make the reader send
  ShownTexts texts_;
};

}  // namespace cardsetup
