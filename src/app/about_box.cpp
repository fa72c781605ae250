/*
 * Describes the About dialog as a fixed table of four controls: the application icon, two static
 * texts and an OK push button. A template carries the dialog's translatable title and that table.
 * The AboutBox constructor passes the template, with the dialog itself, to a DialogControls that
 * the dialog owns.
 */
#include "app/about_box.h"

#include "app/app_resources.h"

namespace cardsetup {

namespace {

using enum ControlKind;

// Each text is marked for translation under cardsetup::AboutBox, the same context string the
// template below carries.
constexpr ControlSpec CONTROLS[] = {
    {ID_STATIC, Icon, APP_ICON_PATH, {11, 17, 20, 20}},
    {ID_STATIC, Static, QT_TRANSLATE_NOOP("cardsetup::AboutBox", "KVR520-VARDA SETUP TOOLS 1.0"), {40, 10, 119, 8}},
    {ID_STATIC, Static, QT_TRANSLATE_NOOP("cardsetup::AboutBox", "Settings for the card reader"), {40, 25, 119, 8}},
    {ID_OK, PushButton, QT_TRANSLATE_NOOP("cardsetup::AboutBox", "OK"), {178, 7, 50, 14}, style::GROUP | style::DEFAULT_BUTTON},
};

}  // namespace

const DialogTemplate ABOUT_BOX_TEMPLATE{
    QT_TRANSLATE_NOOP("cardsetup::AboutBox", "About KVR520-VARDA reader"), 235, 55, {9, "宋体"}, CONTROLS,
    "cardsetup::AboutBox",
};

// The flags ask for a fixed-size dialog with a title, a system menu and a close button.
AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_controls(std::make_unique<DialogControls>(*this, ABOUT_BOX_TEMPLATE)) {}

AboutBox::~AboutBox() = default;

}  // namespace cardsetup
