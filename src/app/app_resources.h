// The application's resources: its icon and the texts of the shell.
#pragma once

#include <QIcon>
#include <QtGlobal>

namespace cardsetup {

// The About item (string 101), translated as SetupApp's; "&A" marks its mnemonic.
inline constexpr char ABOUT_ITEM_TEXT[] = QT_TRANSLATE_NOOP("cardsetup::SetupApp", "&About PELTA SETUP TOOLS...");

// Icon 128, the application icon, as the About box's picture control names it.
inline constexpr char APP_ICON_PATH[] = ":/cardsetup/icon-32.png";

inline constexpr char APP_NAME[] = "PELTA SETUP TOOLS";
inline constexpr char APP_VERSION[] = "1.0.0.1";

// Registers the compiled-in resources; call once before loading any of them.
void InitAppResources();

// The application icon in its 32x32 and 16x16 images.
QIcon LoadAppIcon();

}  // namespace cardsetup
