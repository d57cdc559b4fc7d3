#pragma once
// What a simulator tool on a pseudo-terminal needs besides the line: the symlink that programs
// open as their port, and the signals that end the tool.

#include <string>

namespace sim {

// The symlink to the pseudo-terminal; removed again when the tool ends, if it is still ours.
// An existing symlink is replaced, anything else at the path is left alone (throws).
class PtyLink {
 public:
  PtyLink(std::string path, std::string target);
  ~PtyLink();
  PtyLink(const PtyLink&) = delete;
  PtyLink& operator=(const PtyLink&) = delete;

 private:
  std::string path_;
  std::string target_;
};

// Blocks SIGINT, SIGTERM and SIGHUP (and ignores SIGPIPE) and returns a descriptor that becomes
// readable when one of them comes. Throws std::runtime_error.
int StopSignalDescriptor();

}  // namespace sim
