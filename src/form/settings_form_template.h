// Dialog 102: the settings form's caption, size and controls (their ids are in settings/control_ids.h).
#pragma once

#include "form/dialog_template.h"
#include "settings/control_ids.h"

namespace cardsetup {

inline constexpr int ID_EXIT = ID_OK;  // "EXIT" is the standard OK command

extern const DialogTemplate SETTINGS_FORM_TEMPLATE;

}  // namespace cardsetup
