/*
 * Wraps the POSIX calls for numbered records, appended text and whole-file reads. Both file
 * classes own one descriptor, with -1 for closed; moving hands it over and destruction closes it.
 * Writes of either class end in the same path, which loops until all bytes are out and then
 * flushes, so success is reported only after the flush step. Text lines are cut from a file read
 * whole into memory.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {
namespace {

// DOS editors end a text file with Ctrl+Z; the text ends there.
constexpr char END_OF_TEXT = 0x1A;

std::string Reason(const std::string& path, const char* what, int err) {
  return path + ": " + what + ": " + std::strerror(err);
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Writes all bytes at `offset` (or at the file position when offset < 0), retrying after
// EINTR and continuing after partial writes. Returns 0 or the errno of the failure.
int WriteAll(int fd, std::string_view bytes, long offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // With 100 bytes for offset 256, a first write of 60 leaves 40 to go to offset 316. Without an
    // offset the kernel moves the file position itself.
    ssize_t n = offset >= 0 ? ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                       static_cast<off_t>(offset + done))
                            : ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write that makes no progress could repeat forever, so it is reported as an I/O error.
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int SyncFile(int fd) {
  while (::fsync(fd) != 0) {
    if (errno == EINTR) continue;
    // Files on filesystems that cannot sync (pipes, some devices) are written all the same.
    if (errno == EINVAL || errno == EROFS) return 0;
    return errno;
  }
  return 0;
}

// WriteAll, then the bytes flushed to disk; false with the reason when either fails.
bool WriteAndSync(int fd, const std::string& path, std::string_view bytes, long offset,
                  std::string* error) {
  if (int err = WriteAll(fd, bytes, offset)) {
    SetError(error, Reason(path, "cannot write", err));
    return false;
  }
  if (int err = SyncFile(fd)) {
    SetError(error, Reason(path, "cannot flush to disk", err));
    return false;
  }
  return true;
}

// Reads up to `len` bytes at `offset`, looping over short reads until the end of the file.
// Returns the bytes read, or nullopt on an error.
std::optional<std::string> ReadAllAt(int fd, long offset, std::size_t len) {
  std::string data(len, '\0');
  std::size_t done = 0;
  while (done < len) {
    ssize_t n = ::pread(fd, data.data() + done, len - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  // Cut to what arrived, so callers see the end of the file as a size below len.
  data.resize(done);
  return data;
}

// O_CLOEXEC is added to each open so that a program started by exec does not inherit the
// descriptor. Returns a negative value with errno set on failure.
int OpenRetry(const char* path, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::open(path, flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Resetting to -1 makes a second close do nothing, so Open, Close and the destructors can all call
// it in any state.
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

// ---- RecordFile

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      record_len_(other.record_len_),
      path_(std::move(other.path_)) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    // The file held so far is closed before its descriptor is overwritten; without the self-check
    // above, a self-move would lose the file.
    Close();
    fd_ = std::exchange(other.fd_, -1);
    record_len_ = other.record_len_;
    path_ = std::move(other.path_);
  }
  return *this;
}

RecordFile::~RecordFile() {
  Close();
}

bool RecordFile::Open(const std::string& path, std::size_t record_len, bool create,
                      std::string* error) {
  // A reused object drops its old file first, even if the new open then fails.
  Close();
  path_ = path;
  if (record_len == 0) {
    SetError(error, path + ": record length 0");
    return false;
  }
  record_len_ = record_len;
  fd_ = OpenRetry(path.c_str(), O_RDWR | (create ? O_CREAT : 0), 0644);
  if (fd_ < 0) {
    SetError(error, Reason(path, "cannot open", errno));
    return false;
  }
  struct stat st;
  if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
    CloseFd(fd_);
    SetError(error, Reason(path, "cannot open", EISDIR));
    return false;
  }
  return true;
}

void RecordFile::Close() {
  CloseFd(fd_);
}

std::optional<std::string> RecordFile::Read(long n) {
  if (fd_ < 0 || n < 1) return std::nullopt;
  // Records count from 1: with length 128, record 3 starts at byte 256. A last record that is only
  // partly in the file fails the size test below.
  auto data = ReadAllAt(fd_, (n - 1) * static_cast<long>(record_len_), record_len_);
  if (!data || data->size() != record_len_) return std::nullopt;
  return data;
}

bool RecordFile::Write(long n, std::string_view bytes, std::string* error) {
  if (n < 1) {
    SetError(error, path_ + ": record number " + std::to_string(n) + " out of range");
    return false;
  }
  std::string record(bytes.substr(0, record_len_));
  // With length 4, "AB" is stored with two blanks after it and "ABCDEF" as "ABCD". Writing beyond
  // the end leaves a gap that reads back as zero bytes, not blanks.
  record.resize(record_len_, ' ');
  return WriteAt((n - 1) * static_cast<long>(record_len_), record, error);
}

std::optional<std::string> RecordFile::ReadAt(long offset, std::size_t len) {
  if (fd_ < 0 || offset < 0) return std::nullopt;
  auto data = ReadAllAt(fd_, offset, len);
  if (!data || data->size() != len) return std::nullopt;
  return data;
}

bool RecordFile::WriteAt(long offset, std::string_view bytes, std::string* error) {
  if (fd_ < 0) {
    SetError(error, path_ + ": file is not open");
    return false;
  }
  // WriteAll takes a negative offset to mean the current file position, so none may get through to
  // it.
  if (offset < 0) {
    SetError(error, path_ + ": negative file offset");
    return false;
  }
  return WriteAndSync(fd_, path_, bytes, offset, error);
}

long RecordFile::Size() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  return static_cast<long>(st.st_size);
}

// ---- AppendFile

AppendFile::AppendFile(AppendFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

AppendFile& AppendFile::operator=(AppendFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

AppendFile::~AppendFile() {
  Close();
}

bool AppendFile::Open(const std::string& path, bool truncate, std::string* error) {
  Close();
  path_ = path;
  // O_APPEND makes the kernel place each write at the current end, also when another program has
  // added text; truncation happens only at this open.
  fd_ = OpenRetry(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | (truncate ? O_TRUNC : 0), 0644);
  if (fd_ < 0) {
    SetError(error, Reason(path, "cannot open", errno));
    return false;
  }
  return true;
}

bool AppendFile::Write(std::string_view bytes, std::string* error) {
  if (fd_ < 0) {
    SetError(error, path_ + ": file is not open");
    return false;
  }
  // The -1 selects plain write(). On a false result part of the bytes may already be in the file.
  return WriteAndSync(fd_, path_, bytes, -1, error);
}

void AppendFile::Close() {
  CloseFd(fd_);
}

// ---- whole files

std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error) {
  int fd = OpenRetry(path.c_str(), O_RDONLY, 0);
  if (fd < 0) {
    SetError(error, Reason(path, "cannot open", errno));
    return std::nullopt;
  }
  std::string data;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      // The message is built before close(), which could change errno.
      SetError(error, Reason(path, "cannot read", errno));
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return data;
}

std::optional<std::vector<std::string>> ReadTextLines(const std::string& path, std::string* error) {
  auto data = ReadWholeFile(path, error);
  if (!data) return std::nullopt;
  std::string_view text(*data);
  // The cut comes before the split, so A, a line end, B, Ctrl+Z and more text give just the lines
  // A and B.
  if (std::size_t eof = text.find(END_OF_TEXT); eof != std::string_view::npos) {
    text = text.substr(0, eof);
  }
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // For "A\r\n", end is 2 and next is 3, the text size, so the loop stops without an extra empty
    // line. A last line without a newline is still returned.
    std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = next;
  }
  return lines;
}

bool FileExists(const std::string& path) {
  struct stat st;
  // stat() follows links, so a link counts by its target. A failure for whatever reason, denied
  // access included, gives false.
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string NormalizeTypedPath(std::string_view typed) {
  std::string path(typed);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

std::string UpperCaseBaseName(std::string_view path) {
  std::string result(path);
  std::size_t slash = result.find_last_of("/\\");
  // With no separator the whole path is the base name: "out/run1.dat" becomes "out/RUN1.DAT" and
  // "run1.dat" becomes "RUN1.DAT".
  std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  for (std::size_t i = base; i < result.size(); ++i) {
    char c = result[i];
    // Only ASCII letters change, whatever the locale, so the bytes of UTF-8 characters pass
    // through.
    if (c >= 'a' && c <= 'z') result[i] = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

}  // namespace platform
