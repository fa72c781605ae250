// The font a dialog template names, with fallbacks for systems that lack it.
#pragma once

#include <QFont>

#include "form/dialog_template.h"

namespace cardsetup {

// The named face first, then other faces able to show Chinese text, then any sans-serif face.
QFont MakeDialogFont(const DialogFont& font);

}  // namespace cardsetup
