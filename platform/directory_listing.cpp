/*
 * Reads a directory into a sorted list of entries plus the free space, and lays such a list out as
 * two-column text. The layout step touches no file system and keeps the order it is given. The
 * writability probe stands apart: it answers by really creating a file, not by inspecting
 * permission bits.
 */
#include "platform/directory_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <random>

namespace platform {
namespace {

std::string Reason(const std::string& path, const char* what, int err) {
  return path + ": " + what + ": " + std::strerror(err);
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Lets unique_ptr close the stream on every return path; the deleter is not called for null, so a
// failed opendir closes nothing.
struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

std::string EntryText(const DirectoryEntry& entry, std::size_t width) {
  std::string size = entry.directory ? "<DIR>" : std::to_string(entry.size);
  std::string name = entry.directory ? entry.name + "/" : entry.name;
  // The size always shows; a long name is cut.
  std::size_t room = width > size.size() + 1 ? width - size.size() - 1 : 0;
  // With width 38 and the size "1234" the name gets 33 characters, which leaves at least one blank
  // before the size.
  if (name.size() > room) name.resize(room);
  return name + std::string(width - name.size() - size.size(), ' ') + size;
}

}  // namespace

std::optional<DirectoryListing> ListDirectory(const std::string& path, std::string* error) {
  std::unique_ptr<DIR, DirCloser> dir(::opendir(path.c_str()));
  if (!dir) {
    SetError(error, Reason(path, "cannot list", errno));
    return std::nullopt;
  }
  DirectoryListing listing;
  errno = 0;
  while (dirent* entry = ::readdir(dir.get())) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    DirectoryEntry item{name};
    struct stat st {};
    // Looks the name up relative to the open directory and follows links, so a link to a directory
    // counts as a directory.
    if (::fstatat(::dirfd(dir.get()), name.c_str(), &st, 0) == 0) {
      item.directory = S_ISDIR(st.st_mode);
      if (!item.directory) item.size = static_cast<uint64_t>(st.st_size);
    }
    listing.entries.push_back(std::move(item));
  }
  if (errno != 0) {
    SetError(error, Reason(path, "cannot list", errno));
    return std::nullopt;
  }
  // The order is by byte value, so ASCII upper-case names come before lower-case ones.
  std::sort(listing.entries.begin(), listing.entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  // f_bavail counts units of f_frsize: 1000 units of 4096 give 4096000 bytes. If the call fails,
  // free_bytes stays 0.
  struct statvfs fs {};
  if (::fstatvfs(::dirfd(dir.get()), &fs) == 0)
    listing.free_bytes = static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
  return listing;
}

std::vector<std::string> DirectoryListingLines(const std::string& path,
                                               const DirectoryListing& listing, int width) {
  // Two columns and the four-blank gap fill the line: width 80 gives 38, and 38 + 4 + 38 = 80.
  std::size_t column = static_cast<std::size_t>(std::max(width, 20) / 2 - 2);
  std::vector<std::string> lines{path.substr(0, static_cast<std::size_t>(std::max(width, 1)) - 1)};
  for (std::size_t i = 0; i < listing.entries.size(); i += 2) {
    std::string line = EntryText(listing.entries[i], column);
    if (i + 1 < listing.entries.size()) line += "    " + EntryText(listing.entries[i + 1], column);
    lines.push_back(std::move(line));
  }
  lines.push_back(std::to_string(listing.free_bytes) + " Bytes free");
  return lines;
}

bool ProbeWritableDirectory(const std::string& directory, std::string* error) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  // Starting from EEXIST lets the loop begin; after that only a name collision leads to another
  // attempt, and any other error ends the loop and is reported.
  int err = EEXIST;
  // A name taken by another file is never opened: O_EXCL makes the creation fail instead.
  for (int attempt = 0; attempt < 16 && err == EEXIST; ++attempt) {
    std::string name = directory + ".probe-" + std::to_string(::getpid()) + "-" +
                       std::to_string(random() % 1000000000);
    int fd;
    do {
      fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
      ::close(fd);
      ::unlink(name.c_str());
      return true;
    }
    err = errno;
  }
  SetError(error, Reason(directory, "cannot create a file", err));
  return false;
}

}  // namespace platform
