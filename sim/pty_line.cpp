/*
 * Carries bytes between a device and a program through a pseudo-terminal. Send gives each outgoing
 * byte an arrival time in a queue, WriteDue moves those whose time has come to the master, and
 * ReadFromProgram passes incoming bytes to the device, which may queue more or drop unsent ones.
 * ServePty drives both from one loop and sleeps until a byte is due or a descriptor is ready. The
 * queue stays in order of arrival, which the writing and the dropping rely on.
 */
#include "sim/pty_line.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace sim {
namespace {

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error("pseudo-terminal: " + what + ": " + std::strerror(errno));
}

}  // namespace

PtyLine::PtyLine(const platform::Clock& clock, platform::LineSettings settings)
    : clock_(clock), settings_(settings), line_free_(clock.Now()) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) Fail("cannot open a master");
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    ::close(master_);
    Fail("cannot unlock the slave");
  }
  char name[128];
  if (::ptsname_r(master_, name, sizeof name) != 0) {
    ::close(master_);
    Fail("cannot name the slave");
  }
  slave_path_ = name;
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) {
    ::close(master_);
    Fail("cannot open " + slave_path_);
  }
  // Raw until a program sets the line up itself: nothing echoed back to the bridge.
  termios t{};
  if (::tcgetattr(slave_, &t) == 0) {
    ::cfmakeraw(&t);
    ::tcsetattr(slave_, TCSANOW, &t);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyLine::~PtyLine() {
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

void PtyLine::Attach(platform::SerialDevice& device) {
  device_ = &device;
  device.Attach(*this);
}

void PtyLine::Send(std::string_view bytes, double earliest, bool /*error*/) {
  const double char_time = settings_.CharTime();
  // Starts no earlier than the end of what is already queued, so answers never overlap. With 1/30
  // s per character on a free line, two bytes sent from 1.0 s arrive at 1.033 and 1.067 s.
  double start = std::max(earliest, line_free_);
  for (char c : bytes) {
    start += char_time;
    queue_.push_back({start, c});
  }
  line_free_ = start;
}

// Removes from the back the bytes whose first bit would start at or after `t`; one already on its
// way is completed. The line is then free from the last byte that remains.
void PtyLine::DropUnsent(double t) {
  const double char_time = settings_.CharTime();
  while (!queue_.empty() && queue_.back().arrival - char_time >= t) queue_.pop_back();
  line_free_ =
      queue_.empty() ? std::min(line_free_, std::max(t, clock_.Now())) : queue_.back().arrival;
}

double PtyLine::QueueEnd() const {
  return queue_.empty() ? clock_.Now() : queue_.back().arrival;
}

void PtyLine::ReadFromProgram() {
  char bytes[256];
  // Reads until the master has nothing left. This relies on the non-blocking mode set in the
  // constructor; otherwise the last read would wait.
  for (;;) {
    const ssize_t n = ::read(master_, bytes, sizeof bytes);
    if (n > 0) {
      const double now = clock_.Now();
      for (ssize_t i = 0; i < n; ++i)
        if (device_) device_->OnByte(static_cast<uint8_t>(bytes[i]), now);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return;  // EAGAIN: all read; EIO: no program holds the line (ours keeps it up)
  }
}

double PtyLine::WriteDue() {
  const double now = clock_.Now();
  std::string due;
  for (const Pending& p : queue_) {
    if (p.arrival > now) break;
    due.push_back(p.byte);
  }
  blocked_ = false;
  std::size_t written = 0;
  while (written < due.size()) {
    const ssize_t n = ::write(master_, due.data() + written, due.size() - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    blocked_ = true;  // the program does not read: keep the rest until it does
    break;
  }
  // Only what was really written leaves the queue. After a blocked write the front byte is
  // overdue, so the returned time lies in the past and the caller must look at Blocked() as well.
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(written));
  return queue_.empty() ? -1 : queue_.front().arrival;
}

void ServePty(PtyLine& line, int input_fd, int stop_fd,
              const std::function<void(const std::string&)>& on_line,
              const std::function<void()>& on_end) {
  std::string input;
  for (;;) {
    const double next = line.WriteDue();
    std::vector<pollfd> fds;
    fds.push_back({stop_fd, POLLIN, 0});
    // Room for writing is polled only while blocked: a master that can take bytes would otherwise
    // wake the loop at once, again and again.
    fds.push_back(
        {line.MasterDescriptor(), static_cast<short>(POLLIN | (line.Blocked() ? POLLOUT : 0)), 0});
    if (input_fd >= 0) fds.push_back({input_fd, POLLIN, 0});
    int timeout_ms = -1;
    // Rounded up so that the loop does not wake just before the byte is due: 33.4 ms becomes 34.
    // When blocked or with an empty queue there is no time limit.
    if (next >= 0 && !line.Blocked())
      timeout_ms = std::max(0, static_cast<int>(std::ceil((next - line.clock().Now()) * 1000)));
    const int ready = ::poll(fds.data(), fds.size(), timeout_ms);
    if (ready < 0 && errno != EINTR) return;
    if (ready <= 0) continue;
    if (fds[0].revents) return;
    if (fds[1].revents & POLLIN) line.ReadFromProgram();
    // The third entry exists only while the input is open, hence the test of input_fd before it is
    // used.
    if (input_fd >= 0 && fds[2].revents) {
      char bytes[256];
      const ssize_t n = ::read(input_fd, bytes, sizeof bytes);
      if (n > 0) {
        input.append(bytes, static_cast<std::size_t>(n));
        // One read may bring several lines or part of one; an unfinished line waits in `input` for
        // the rest.
        for (std::size_t end; (end = input.find('\n')) != std::string::npos;) {
          on_line(input.substr(0, end));
          input.erase(0, end + 1);
        }
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        // A last line without a newline is still delivered before the end is reported. The
        // descriptor is then left out of the poll, so the end is not seen twice, and the line goes
        // on being served.
        if (!input.empty()) on_line(input);
        input.clear();
        input_fd = -1;
        on_end();
      }
    }
  }
}

}  // namespace sim
