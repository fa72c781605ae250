// The test window's "Keyboard layout" part: the layout in force and where it was found, what it
// makes of every character the settings make the reader type, characters it keeps for the
// sentinels it changes, and a list of the layouts xkb-data knows to check another.
#pragma once

#include <functional>

#include <QGroupBox>

#include "typing/layout_in_force.h"
#include "typing/reader_output.h"

class QComboBox;
class QLabel;
class QTreeWidget;

namespace cardsetup {

// Where the test window finds the desk's layout: FindLayoutInForce() in the program, a layout of
// the test's own in tests.
using LayoutFinder = std::function<LayoutInForce()>;

// "de (German)": the layout's name and xkb-data's description of it.
QString LayoutShown(const LayoutName& name);

class LayoutCheckView : public QGroupBox {
  Q_OBJECT

 public:
  explicit LayoutCheckView(LayoutFinder findLayout, QWidget* parent = nullptr);

  // Finds the layout in force anew and checks with it, the list back on its first entry.
  void FindLayout();
  // The layout in force, as found last.
  const LayoutInForce& InForce() const { return inForce_; }
  // The layout checked: the one in force, or the one chosen from the list.
  const LayoutInForce& Checked() const { return checked_; }

  // Checks the characters `output` makes the reader type on the layout checked.
  void Check(const ReaderOutput& output);

 signals:
  // Another layout was chosen from the list (or the one in force again).
  void layoutChosen();

 private:
  void FillList();
  void OnChosen(int index);
  void ShowSource();

  LayoutFinder findLayout_;
  LayoutInForce inForce_;
  LayoutInForce checked_;
  ReaderOutput output_;
  QLabel* source_;
  QComboBox* list_;
  QLabel* summary_;
  QTreeWidget* characters_;
  QLabel* suggestions_;
};

}  // namespace cardsetup
