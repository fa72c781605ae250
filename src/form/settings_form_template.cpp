/*
 * Describes the settings form as a table of control specs, each with an identifier, a kind, a text
 * and a rectangle, and with style flags on some. The array order is the tab order. GROUP starts a
 * new radio group, so the UID and memory modes form one group, and the disabled card type begins
 * another on its own. Many labels share ID_STATIC. QT_TRANSLATE_NOOP only marks a text; the form
 * translates it at run time in the context named here.
 */
#include "form/settings_form_template.h"

#include <QtGlobal>

namespace cardsetup {

namespace {

using enum ControlKind;
using style::DISABLED;
using style::GROUP;
using style::PASSWORD;

// In template order, which is the tab order. The five push buttons are plain buttons: Enter in
// an edit field presses none of them (see SetupForm::keyPressEvent).
// Texts are marked for translation in the form's context; the track labels, the sentinel labels
// and the card type are codes that read the same in every language.
constexpr ControlSpec CONTROLS[] = {
    {ID_EXIT, PushButton, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "EXIT"), {282, 266, 50, 26}},
    {ID_SET_DEVICE, PushButton, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "Set Device"), {115, 266, 50, 26}},
    {ID_STATIC, GroupBox, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "Settings"), {7, 7, 546, 252}},
    {ID_MAG_AUTO_READ, CheckBox, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "Mag Card Auto-read"), {26, 57, 88, 10}},
    {ID_RFID_CR, CheckBox, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "RFID CR "), {84, 41, 48, 10}},
    {ID_SOUND_ON, CheckBox, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "Sound On"), {26, 41, 48, 10}},
    {ID_RFID_AUTO_READ, CheckBox, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "RFID Auto-Read"), {26, 73, 72, 10}},
    {ID_GET_SETTINGS, PushButton, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "Get Settings From Device"), {423, 30, 104, 19}},
    {ID_SAVE_SETTINGS, PushButton, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "Save Settings to file"), {423, 56, 105, 20}},
    {ID_STATIC, GroupBox, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "RFID Auto-Read Settings"), {24, 92, 287, 141}},
    {ID_UID_AUTO_READ, RadioButton, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "UID Auto-Read"), {32, 104, 68, 10}, GROUP},
    {ID_MEMORY_AUTO_READ, RadioButton, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "Memory Auto-Read(Hex Data Values)"), {32, 116, 148, 10}},
    {ID_STATIC, Static, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "Start Read Address:"), {43, 132, 77, 8}},
    {ID_STATIC, Static, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "Blocks to Read:"), {43, 147, 61, 8}},
    {ID_STATIC, Static, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "Reading Password:"), {43, 165, 69, 8}},
    {ID_ISO14443A_S50, RadioButton, "ISO14443A-S50", {34, 200, 68, 10}, GROUP | DISABLED},
    {ID_START_BLOCK, Edit, "", {128, 129, 75, 14}},
    {ID_BLOCK_COUNT, Edit, "", {127, 148, 76, 14}},
    {ID_PASSWORD, Edit, "", {127, 167, 76, 14}, PASSWORD},
    {ID_STATIC, GroupBox, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "Magnetic card Auto-Read Settings "), {323, 92, 206, 125}},
    {ID_TRACK1, CheckBox, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "Track1"), {384, 107, 40, 10}},
    {ID_TRACK2, CheckBox, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "Track2"), {384, 120, 40, 10}},
    {ID_TRACK3, CheckBox, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "Track3"), {384, 136, 40, 10}},
    {ID_STATIC, Static, "TRK1", {450, 106, 17, 8}},
    {ID_STATIC, Static, "TRK2", {476, 105, 17, 8}},
    {ID_STATIC, Static, "TRK3", {505, 105, 17, 8}},
    {ID_STATIC, Static, "SS:", {430, 121, 13, 8}},
    {ID_TRACK1_SS, Edit, "", {451, 117, 17, 14}},
    {ID_TRACK2_SS, Edit, "", {476, 117, 18, 14}},
    {ID_TRACK3_SS, Edit, "", {505, 115, 17, 14}},
    {ID_STATIC, Static, "ES:", {432, 137, 13, 8}},
    {ID_TRACK1_ES, Edit, "", {451, 136, 17, 14}},
    {ID_TRACK2_ES, Edit, "", {477, 135, 17, 14}},
    {ID_TRACK3_ES, Edit, "", {505, 134, 17, 14}},
    {ID_CR_TRACK1, CheckBox, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "Output (CR) flag at the end of the track1"), {336, 159, 180, 10}},
    {ID_CR_TRACK2, CheckBox, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "Output (CR) flag at the end of the track2"), {336, 173, 180, 10}},
    {ID_CR_TRACK3, CheckBox, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "Output (CR) flag at the end of the track3"), {336, 186, 180, 10}},
    {ID_CR_PACKAGE, CheckBox, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "Output (CR) flag at the end of the package"), {336, 201, 184, 10}},
    {ID_STATIC, Static, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "Character Delay (100ms)"), {28, 25, 93, 8}},
    {ID_CHAR_DELAY, Edit, "", {128, 22, 24, 14}},
    {ID_SET_DEFAULT, PushButton, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "Set Default"), {199, 265, 50, 27}},
    {ID_INFO, Edit, "", {81, 238, 356, 14}},
    {ID_STATIC, Static, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "Information:"), {27, 240, 49, 8}},
    {ID_RFID_SS_ON, CheckBox, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "RFID SS:"), {27, 217, 48, 10}},
    {ID_RFID_ES_ON, CheckBox, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "RFID ES:"), {121, 217, 48, 10}},
    {ID_RFID_SS, Edit, "", {78, 216, 24, 14}},
    {ID_RFID_ES, Edit, "", {170, 216, 25, 14}},
    {ID_STATIC, Static, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "Out Length:"), {33, 185, 46, 8}},
    {ID_OUT_LENGTH, Edit, "", {79, 183, 40, 14}},
    {ID_DEC_OUTPUT, CheckBox, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "Dec Output enable"), {105, 103, 84, 10}},
    {ID_KEY_DIVERSIFY, CheckBox, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "Key Diversify"), {127, 186, 68, 10}},
    {ID_REVERSE_OUTPUT, CheckBox, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "Reverse output"), {143, 71, 70, 15}},
    {ID_ENCRYPTED, CheckBox, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "Encrypted"), {142, 41, 53, 11}},
    {ID_OUTPUT_CHAR, CheckBox, QT_TRANSLATE_NOOP("cardsetup::SetupForm", "Output_Char"), {217, 114, 58, 10}},
};

}  // namespace

// The form's title and size, its font size and face, the controls, and the translation context,
// which matches the one the texts were marked in so that lookups find them.
const DialogTemplate SETTINGS_FORM_TEMPLATE{
    QT_TRANSLATE_NOOP("cardsetup::SetupForm", "VARDA Setup Tools v1.5     "), 567, 299, {9, "宋体"}, CONTROLS,
    "cardsetup::SetupForm",
};

}  // namespace cardsetup
