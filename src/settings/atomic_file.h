// Replacing a file as a whole: the new content goes to a temporary file beside it, is flushed to
// the disk and only then renamed over the old one, so a failure at any step leaves the earlier
// file as it was.
#pragma once

#include <string>
#include <string_view>

namespace cardsetup {

enum class SaveResult {
  Saved,       // the new file is in place
  OpenFailed,  // could not be created or opened for writing; the earlier file is untouched
  WriteFailed  // writing, flushing or replacing failed; the earlier file is untouched
};

struct FileWriteResult {
  SaveResult result = SaveResult::Saved;
  std::string reason;  // the system's words for a failure
};

FileWriteResult WriteFileAtomically(const std::string& path, std::string_view content);

}  // namespace cardsetup
