#pragma once
// Files as the programs use them: fixed-length records by number, text lines appended, paths
// typed by the operator. Every system call is wrapped once here (EINTR retried, partial writes
// looped); failures are values with a message naming the path and the reason.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A random-access file of fixed records numbered from 1 (RAII: closed when destroyed).
class RecordFile {
 public:
  RecordFile() = default;
  RecordFile(RecordFile&&) noexcept;
  RecordFile& operator=(RecordFile&&) noexcept;
  ~RecordFile();

  // Opens `path` for reading and writing; with `create` a missing file is created empty.
  bool Open(const std::string& path, std::size_t record_len, bool create, std::string* error);
  bool IsOpen() const { return fd_ >= 0; }
  void Close();
  // Record n as stored; nullopt when the file does not hold it whole.
  std::optional<std::string> Read(long n);
  // Writes record n (the bytes cut or blank-padded to the record length), extending the file
  // as needed, and flushes it to disk.
  bool Write(long n, std::string_view bytes, std::string* error);
  // Bytes at an offset for files whose first record differs (result files).
  std::optional<std::string> ReadAt(long offset, std::size_t len);
  bool WriteAt(long offset, std::string_view bytes, std::string* error);
  long Size() const;
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  std::size_t record_len_ = 0;
  std::string path_;
};

// A text file opened for appending (logs, lists, result pages); each Write is flushed to disk.
class AppendFile {
 public:
  AppendFile() = default;
  AppendFile(AppendFile&&) noexcept;
  AppendFile& operator=(AppendFile&&) noexcept;
  ~AppendFile();
  bool Open(const std::string& path, bool truncate, std::string* error);
  bool IsOpen() const { return fd_ >= 0; }
  bool Write(std::string_view bytes, std::string* error);
  void Close();

 private:
  int fd_ = -1;
  std::string path_;
};

// All lines of a text file (CR LF or LF ends, the line ends dropped); nullopt when it cannot be
// read.
std::optional<std::vector<std::string>> ReadTextLines(const std::string& path,
                                                      std::string* error = nullptr);
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error = nullptr);
bool FileExists(const std::string& path);

// A path typed by the operator: "\" accepted as a separator, case kept.
std::string NormalizeTypedPath(std::string_view typed);
// The same path with only its base name upper-cased (for files the program creates).
std::string UpperCaseBaseName(std::string_view path);

}  // namespace platform
