// The configuration file, card-setup.conf: where it is looked for, which of those files are trusted
// to give values, and one entry taken from the highest file that gives it. The sealing key
// (seal_keys.h) and the history's settings (history_settings.h) are read through it.
#pragma once

#include <QVariant>
#include <optional>
#include <string>
#include <vector>

namespace cardsetup {

// Looked for as card-setup/card-setup.conf in the user's configuration folder ($XDG_CONFIG_HOME,
// by default ~/.config) and then in the system's ($XDG_CONFIG_DIRS, by default /etc/xdg). It is an
// INI file.
inline constexpr const char* CONFIG_FILE_NAME = "card-setup/card-setup.conf";

// The catalogue context of the configuration file's messages (those of config_file.cpp and the
// sealing key's).
inline constexpr char CONFIG_TEXT_CONTEXT[] = "cardsetup::SealKeys";

// A message about a configuration file: the text as marked for translation (context
// CONFIG_TEXT_CONTEXT) and what fills its %1, %2, ...
struct ConfigText {
  const char* text = nullptr;
  std::vector<std::string> args;
  bool empty() const { return text == nullptr; }
};

struct ConfigFile {
  std::string path;
  bool user = false;  // the user's file, else a system one
};

// The files looked at, the user's first; files that do not exist are listed too.
std::vector<ConfigFile> ConfigFiles();

struct ConfigEntry {
  std::optional<QVariant> value;  // the value of the highest file that has the entry
  ConfigFile file;                // that file
  ConfigText error;               // the file at fault otherwise (nothing taken from lower files)
  std::vector<std::string> readableByAll;  // the files looked at that every user may read
};

// group/entry from the highest configuration file that has it; nothing when none has. A file is
// looked at before it is opened and refused, naming it: anything but a regular file, a file
// writable by its group or by everyone, one that belongs to another user than the one running or
// root, one in a folder others can write to (group or everyone without the sticky bit, everyone
// even with it); so is one that exists but cannot be read or is not a well-formed INI file.
ConfigEntry LookUpConfigEntry(const char* group, const char* entry);

}  // namespace cardsetup
