// A fresh folder for one test, removed with everything in it afterwards, and whole files.
#pragma once

#include <filesystem>
#include <string>

namespace cardsetup::testing_support {

class TempFolder {
 public:
  TempFolder();  // world-searchable (0755), so a child running as another user can reach it
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file of that name and content in the folder; returns its path.
  std::string File(const std::string& name, const std::string& content) const;

 private:
  std::filesystem::path path_;
};

// The whole content of a file, or "<missing>" when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& file);
void WriteWholeFile(const std::filesystem::path& file, const std::string& content);

// Names of the entries of a folder, sorted.
std::string ListFolder(const std::filesystem::path& folder);

}  // namespace cardsetup::testing_support
