/*
 * Works out where the history is kept and how many entries each reader keeps: the folder comes
 * from the environment, and Keep comes from the configuration entry, with the default when no
 * entry is set.
 */
#include "settings/history_settings.h"

#include <QString>
#include <QVariant>
#include <cstdlib>

namespace cardsetup {
namespace {

constexpr const char* MALFORMED_KEEP =
    QT_TRANSLATE_NOOP("cardsetup::SealKeys", "%1 in %2 must be a whole number from 1 to %3");
constexpr const char* NO_STATE_FOLDER = QT_TRANSLATE_NOOP(
    "cardsetup::SealKeys", "there is no folder to keep the history in: neither XDG_STATE_HOME nor HOME is set");

// The user's state folder: $XDG_STATE_HOME when it is an absolute path (a relative one is to be
// ignored), else ~/.local/state; empty without a home.
std::string StateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // An empty or relative XDG_STATE_HOME falls through to HOME.
  if (state != nullptr && state[0] == '/') return state;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return {};
  return std::string(home) + "/.local/state";
}

}  // namespace

HistorySettings LoadHistorySettings() {
  HistorySettings settings;
  const std::string state = StateFolder();
  if (state.empty()) {
    settings.error = {NO_STATE_FOLDER, {}};
    return settings;
  }
  // root is set before Keep is read, so a faulty Keep still leaves the folder known to the caller.
  settings.root = state + "/" + HISTORY_FOLDER;
  const ConfigEntry keep = LookUpConfigEntry(HISTORY_CONFIG_GROUP, HISTORY_KEEP_ENTRY);
  if (!keep.error.empty()) {
    settings.error = keep.error;
    return settings;
  }
  if (!keep.value) return settings;
  bool number = false;
  // Only a text value counts; any other type leaves number false and is refused, as are "0" and
  // anything above MOST_HISTORY_KEEP.
  const int value = keep.value->typeId() == QMetaType::QString ? keep.value->toString().trimmed().toInt(&number) : 0;
  if (!number || value < 1 || value > MOST_HISTORY_KEEP) {
    settings.error = {MALFORMED_KEEP, {HISTORY_KEEP_ENTRY, keep.file.path, std::to_string(MOST_HISTORY_KEEP)}};
    return settings;
  }
  settings.keep = value;
  return settings;
}

}  // namespace cardsetup
