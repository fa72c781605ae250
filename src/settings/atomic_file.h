// Replacing a file as a whole: the new content goes to a temporary file beside it, is flushed to
// the disk and only then renamed over the old one, so a failure at any step leaves the earlier
// file as it was.
//
// The name is looked at before anything is opened, without following it. A symbolic link is
// followed only when it cannot have been put there by someone else: it belongs to the user running
// and sits in a folder no one else can write to; the file it names is then the one replaced. Only a
// regular file is ever replaced: a named pipe, a device, a socket or a folder is refused, never
// opened. A new file is readable and writable by its owner alone (0600, whatever the umask); a
// replaced file keeps its mode.
#pragma once

#include <string>
#include <string_view>

#include "settings/settings_text.h"

namespace cardsetup {

enum class SaveResult {
  Saved,       // the new file is in place
  OpenFailed,  // refused, or could not be created or opened for writing; the earlier file is untouched
  WriteFailed  // writing, flushing or replacing failed; the earlier file is untouched
};

struct FileWriteResult {
  SaveResult result = SaveResult::Saved;
  std::string reason;     // the system's words for a failure, or the refusal as written below
  SettingsText refusal;   // when the name was refused before anything was opened: why, for translation
  std::string path;       // when saved: the file written, the one a link named where the name is a link
};

FileWriteResult WriteFileAtomically(const std::string& path, std::string_view content);

}  // namespace cardsetup
