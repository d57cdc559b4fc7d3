/*
 * Places a symlink and, before removing it, compares where it points now with the target it was
 * made with. Stop signals are blocked, then read through a signalfd.
 */
#include "sim/pty_link.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace sim {

PtyLink::PtyLink(std::string path, std::string target)
    : path_(std::move(path)), target_(std::move(target)) {
  struct stat st {};
  // lstat looks at the link itself, so a dangling one left by an earlier run is found and replaced
  // too.
  if (::lstat(path_.c_str(), &st) == 0) {
    if (!S_ISLNK(st.st_mode))
      throw std::runtime_error(path_ + " exists and is not a symlink; not replaced");
    if (::unlink(path_.c_str()) != 0)
      throw std::runtime_error(path_ + ": cannot replace: " + std::strerror(errno));
  }
  if (::symlink(target_.c_str(), path_.c_str()) != 0)
    throw std::runtime_error(path_ + ": cannot link: " + std::strerror(errno));
}

PtyLink::~PtyLink() {
  char now[4096];
  const ssize_t n = ::readlink(path_.c_str(), now, sizeof now - 1);
  // readlink writes no terminating zero, hence the explicit length.
  if (n > 0 && std::string(now, static_cast<std::size_t>(n)) == target_) ::unlink(path_.c_str());
}

int StopSignalDescriptor() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  ::sigprocmask(SIG_BLOCK, &signals, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  // Blocking has to come first: an unblocked signal would take its default action instead of
  // waiting for this descriptor.
  const int fd = ::signalfd(-1, &signals, SFD_CLOEXEC);
  if (fd < 0) throw std::runtime_error(std::string("signalfd: ") + std::strerror(errno));
  return fd;
}

}  // namespace sim
