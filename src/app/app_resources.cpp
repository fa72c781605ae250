#include "app/app_resources.h"

#include <QDir>

// Q_INIT_RESOURCE names a function in the global namespace.
static void InitCardSetupResource() { Q_INIT_RESOURCE(card_setup); }

namespace cardsetup {

void InitAppResources() { InitCardSetupResource(); }

QIcon LoadAppIcon() {
  QIcon icon;
  icon.addFile(QStringLiteral(":/cardsetup/icon-32.png"), QSize(32, 32));
  icon.addFile(QStringLiteral(":/cardsetup/icon-16.png"), QSize(16, 16));
  return icon;
}

}  // namespace cardsetup
