#pragma once
// A directory as the operator's listing shows it, read through the file system (never a
// shell: the path is typed input), and the probe that tells whether a directory takes new
// files.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct DirectoryEntry {
  std::string name;
  bool directory = false;
  uint64_t size = 0;  // bytes; 0 for directories
};

struct DirectoryListing {
  std::vector<DirectoryEntry> entries;  // sorted by name, "." and ".." left out
  uint64_t free_bytes = 0;              // available to this user
};

// nullopt (with the reason) when `path` is not a directory that can be read.
std::optional<DirectoryListing> ListDirectory(const std::string& path,
                                              std::string* error = nullptr);

// The listing as screen lines of at most `width` characters: the directory's path, then two
// entries a line, each a name and its size ("<DIR>" for directories), then a line with the free
// bytes.
std::vector<std::string> DirectoryListingLines(const std::string& path,
                                               const DirectoryListing& listing, int width = 80);

// Creates a file of a name no other file has in `directory` (ending in "/"), exclusively, and
// removes that file again; nothing that was there before is touched. False with the reason when
// no file can be created there.
bool ProbeWritableDirectory(const std::string& directory, std::string* error = nullptr);

}  // namespace platform
