// The test window's picture of one card: what kind it is, its number and name (masked unless shown
// on purpose), each part against the settings in force, what arrived differently from what they
// say, and for a tag its number in every rendering the settings offer, with "Use this format".
#pragma once

#include <vector>

#include <QWidget>

#include "form/shown_texts.h"
#include "typing/card_decoder.h"
#include "typing/reader_output.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace cardsetup {

class DecodedCardView : public QWidget {
  Q_OBJECT

 public:
  explicit DecodedCardView(QWidget* parent = nullptr);

  // Shows the card as decoded against `output`; the card's number, name and data in full only when
  // `shown`.
  void Show(const DecodedCard& card, const ReaderOutput& output, bool shown);
  // Shows no card, and wipes what showed one.
  void Clear();

  // The "Use this format" button is usable only while the form may be changed.
  void AllowFormatChoice(bool allowed);

 signals:
  // "Use this format" on the rendering chosen: the settings that make the reader type it.
  void formatChosen(bool decimal, bool reversed);

 private:
  void ShowSummary(const DecodedCard& card, const ReaderOutput& output, bool shown);
  void ShowParts(const DecodedCard& card, RfidContent content, bool shown);
  void ShowDifferences(const DecodedCard& card, RfidContent content, bool shown);
  void ShowRenderings(const DecodedCard& card);
  void UpdateFormatButton();
  void UseChosenFormat();

  QLabel* summary_;
  QTreeWidget* parts_;
  QLabel* differences_;
  QWidget* renderingBox_;
  QTreeWidget* renderings_;
  QPushButton* useFormat_;
  struct Format {
    bool decimal;
    bool reversed;
  };
  std::vector<Format> formats_;  // the renderings' settings, row by row
  bool formatAllowed_ = true;
  ShownTexts texts_;
};

}  // namespace cardsetup
