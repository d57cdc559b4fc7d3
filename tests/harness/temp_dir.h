#pragma once
// A fresh temporary directory made the current directory for the lifetime of the object (the
// programs use the current directory); the previous directory is restored and the temporary
// one removed with everything in it.

#include <filesystem>

namespace harness {

class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

}  // namespace harness
