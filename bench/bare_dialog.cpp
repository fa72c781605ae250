// A dialog with the same kinds and number of widgets as the settings form, at the same places,
// made with Qt alone: the baseline that the tool's start-up time and memory are compared with.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Each kind picks one Qt widget class in main's switch; a kind added here needs a case there too,
// since the widget made is used without a null check.
enum Kind { Button, Check, Radio, Edit, Group, Label };

// One entry of the table: what to make, its caption or starting text, and where it sits.
struct Widget {
  Kind kind;
  const char* text;
  // Top-left corner, then width and height; main scales all four to pixels with the same factors.
  int x, y, cx, cy;  // dialog units
};

// 5 push buttons, 18 check boxes, 3 radio buttons, 14 edit fields, 3 group boxes, 11 labels.
constexpr Widget WIDGETS[] = {
    {Button, "EXIT", 282, 266, 50, 26}, {Button, "Set Device", 115, 266, 50, 26},
    {Group, "Settings", 7, 7, 546, 252}, {Check, "Mag Card Auto-read", 26, 57, 88, 10},
    {Check, "RFID CR ", 84, 41, 48, 10}, {Check, "Sound On", 26, 41, 48, 10},
    {Check, "RFID Auto-Read", 26, 73, 72, 10}, {Button, "Get Settings From Device", 423, 30, 104, 19},
    {Button, "Save Settings to file", 423, 56, 105, 20}, {Group, "RFID Auto-Read Settings", 24, 92, 287, 141},
    {Radio, "UID Auto-Read", 32, 104, 68, 10}, {Radio, "Memory Auto-Read(Hex Data Values)", 32, 116, 148, 10},
    {Label, "Start Read Address:", 43, 132, 77, 8}, {Label, "Blocks to Read:", 43, 147, 61, 8},
    {Label, "Reading Password:", 43, 165, 69, 8}, {Radio, "ISO14443A-S50", 34, 200, 68, 10},
    {Edit, "0000", 128, 129, 75, 14}, {Edit, "0001", 127, 148, 76, 14},
    {Edit, "FFFFFFFFFFFF", 127, 167, 76, 14}, {Group, "Magnetic card Auto-Read Settings ", 323, 92, 206, 125},
    {Check, "Track1", 384, 107, 40, 10}, {Check, "Track2", 384, 120, 40, 10},
    {Check, "Track3", 384, 136, 40, 10}, {Label, "TRK1", 450, 106, 17, 8},
    {Label, "TRK2", 476, 105, 17, 8}, {Label, "TRK3", 505, 105, 17, 8},
    {Label, "SS:", 430, 121, 13, 8}, {Edit, "%", 451, 117, 17, 14},
    {Edit, ";", 476, 117, 18, 14}, {Edit, "+", 505, 115, 17, 14},
    {Label, "ES:", 432, 137, 13, 8}, {Edit, "?", 451, 136, 17, 14},
    {Edit, "?", 477, 135, 17, 14}, {Edit, "?", 505, 134, 17, 14},
    {Check, "Output (CR) flag at the end of the track1", 336, 159, 180, 10},
    {Check, "Output (CR) flag at the end of the track2", 336, 173, 180, 10},
    {Check, "Output (CR) flag at the end of the track3", 336, 186, 180, 10},
    {Check, "Output (CR) flag at the end of the package", 336, 201, 184, 10},
    {Label, "Character Delay (100ms)", 28, 25, 93, 8}, {Edit, "3", 128, 22, 24, 14},
    {Button, "Set Default", 199, 265, 50, 27}, {Edit, "", 81, 238, 356, 14},
    {Label, "Information:", 27, 240, 49, 8}, {Check, "RFID SS:", 27, 217, 48, 10},
    {Check, "RFID ES:", 121, 217, 48, 10}, {Edit, "", 78, 216, 24, 14},
    {Edit, "", 170, 216, 25, 14}, {Label, "Out Length:", 33, 185, 46, 8},
    {Edit, "32", 79, 183, 40, 14}, {Check, "Dec Output enable", 105, 103, 84, 10},
    {Check, "Key Diversify", 127, 186, 68, 10}, {Check, "Reverse output", 143, 71, 70, 15},
    {Check, "Encrypted", 142, 41, 53, 11}, {Check, "Output_Char", 217, 114, 58, 10},
};

// A fixed scale instead of one worked out from the font.
constexpr int PX_PER_DU_X = 2;
// Every dialog unit is 2 px on both axes: the "EXIT" button at 282,266 sized 50x26 lands at
// 564,532 px, 100x52 px.
constexpr int PX_PER_DU_Y = 2;

}  // namespace

// Builds the dialog from the table, placing each widget absolutely (no layouts), then runs it
// modally.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle("Bare dialog");
  // 567x299 dialog units become a fixed 1134x598 px window.
  dialog.setFixedSize(567 * PX_PER_DU_X, 299 * PX_PER_DU_Y);
  // A single group, made on the first radio button, so all three radio buttons exclude one
  // another.
  QButtonGroup* radios = nullptr;
  for (const Widget& w : WIDGETS) {
    QWidget* made = nullptr;
    switch (w.kind) {
      // Each widget is a child of the dialog, so it is destroyed with it.
      case Button: made = new QPushButton(w.text, &dialog); break;
      case Check: made = new QCheckBox(w.text, &dialog); break;
      case Radio: {
        auto* radio = new QRadioButton(w.text, &dialog);
        if (radios == nullptr) radios = new QButtonGroup(&dialog);
        radios->addButton(radio);
        made = radio;
        break;
      }
      case Edit: made = new QLineEdit(w.text, &dialog); break;
      case Group: made = new QGroupBox(w.text, &dialog); break;
      case Label: made = new QLabel(w.text, &dialog); break;
    }
    // Scaling x, y, width and height alike keeps the table's proportions.
    made->setGeometry(w.x * PX_PER_DU_X, w.y * PX_PER_DU_Y, w.cx * PX_PER_DU_X, w.cy * PX_PER_DU_Y);
  }
  // Blocks until the dialog closes or the application's event loop is told to exit, as the
  // first-paint probe does.
  dialog.exec();
  // The dialog's result is ignored; the program always reports success.
  return 0;
}
