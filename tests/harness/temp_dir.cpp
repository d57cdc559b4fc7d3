#include "tests/harness/temp_dir.h"

#include <stdlib.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace harness {
namespace {

// The programs sync every line they append; on a disk that is most of a long run's time. A
// scratch lab in memory behaves the same for every test here (a killed process leaves its
// written bytes in either), so it is taken where there is room, unless TMPDIR names a place.
std::filesystem::path ScratchBase() {
  if (const char* chosen = std::getenv("TMPDIR"); chosen && *chosen) return chosen;
  constexpr unsigned long long ROOM_NEEDED = 512ull << 20;
  struct statvfs fs {};
  if (::access("/dev/shm", W_OK) == 0 && ::statvfs("/dev/shm", &fs) == 0 &&
      static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize >= ROOM_NEEDED)
    return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

}  // namespace

ScopedTempDir::ScopedTempDir() : previous_(std::filesystem::current_path()) {
  std::string pattern = (ScratchBase() / "rockmag-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
  path_ = pattern;
  std::filesystem::current_path(path_);
}

ScopedTempDir::~ScopedTempDir() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace harness
