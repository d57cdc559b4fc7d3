// The termios serial port: raw mode, the line's baud and framing, no flow control, exclusive
// use, parity marking for receive errors; the device's own settings come back on close.

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/marked_input.h"
#include "platform/receive_buffer.h"
#include "platform/serial_port.h"

namespace platform {

namespace {

// Linux gives the devices under /dev/pts these character major numbers.
constexpr unsigned UNIX98_PTY_SLAVE_MAJOR_FIRST = 136;
constexpr unsigned UNIX98_PTY_SLAVE_MAJOR_LAST = 143;
// Allowed on top of the time the bytes themselves need on the line.
constexpr double WRITE_GRACE_S = 2.0;

// B0 stands for an unsupported rate and Configure refuses it. It must not reach cfsetospeed, where
// it means hanging up the line.
speed_t BaudConstant(int baud) {
  switch (baud) {
    case 300:
      return B300;
    case 600:
      return B600;
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    default:
      return B0;
  }
}

// "4800 8N1"
std::string SettingsText(const LineSettings& s) {
  return std::to_string(s.baud) + " " + std::to_string(s.data_bits) + s.parity +
         std::to_string(s.stop_bits);
}

std::string ErrnoText(int error) {
  return std::strerror(error);
}

// A pseudo-terminal keeps 8 bits without parity whatever it is told; a simulator on one is
// still a line worth talking to.
bool IsPseudoTerminal(int fd, const std::string& path) {
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode)) {
    unsigned m = major(st.st_rdev);
    if (m >= UNIX98_PTY_SLAVE_MAJOR_FIRST && m <= UNIX98_PTY_SLAVE_MAJOR_LAST) return true;
  }
  // Second test, by name: canonical follows links, so a link to /dev/pts/3 counts too. If the path
  // cannot be resolved the result is empty and the answer is false.
  std::error_code ignored;
  std::string real = std::filesystem::canonical(path, ignored).string();
  return real.rfind("/dev/pts/", 0) == 0;
}

// The open device; gives the device its own settings back and closes it, also when opening
// fails half-way.
struct OpenDevice {
  OpenDevice() = default;
  OpenDevice(const OpenDevice&) = delete;
  OpenDevice& operator=(const OpenDevice&) = delete;
  // The flags record how far opening got, so only steps that succeeded are undone, and they are
  // undone while the descriptor is still open. As a member of HostSerialPort this also runs when
  // that constructor throws.
  ~OpenDevice() {
    if (fd < 0) return;
    if (restore) ::tcsetattr(fd, TCSANOW, &original);
    if (exclusive) ::ioctl(fd, TIOCNXCL);
    ::close(fd);
  }
  int fd = -1;
  termios original{};
  bool restore = false;
  bool exclusive = false;
};

class HostSerialPort : public SerialPort {
 public:
  HostSerialPort(const std::string& com_name, const std::string& path,
                 const LineSettings& settings);
  HostSerialPort(const HostSerialPort&) = delete;
  HostSerialPort& operator=(const HostSerialPort&) = delete;

  void Write(std::string_view bytes) override;
  std::size_t Waiting() override {
    // Bytes still held by the kernel would otherwise be missing from the count.
    Pump();
    return buffer_.Size();
  }
  std::string Read(std::size_t n) override {
    Pump();
    return buffer_.Read(n);
  }
  void DiscardInput() override {
    // Pulls in what the kernel still holds, or those bytes would turn up after the clear.
    Pump();
    buffer_.Clear();
  }
  std::string Name() const override { return name_; }
  // poll() ignores a negative descriptor, so a dead line no longer wakes the caller.
  int PollDescriptor() const override { return dead_ ? -1 : fd_; }
  void Pump() override;

 private:
  [[noreturn]] void Fail(const std::string& what);
  void Configure();
  void CheckOverruns();

  std::string path_;
  std::string name_;
  LineSettings settings_;
  OpenDevice device_;
  // An alias and not a second owner: open() stores the descriptor straight into device_, which
  // closes it.
  int& fd_ = device_.fd;
  bool dead_ = false;  // hung up or failed: polled no more
  bool counters_ = false;
  unsigned long overruns_ = 0;
  // Has to stay below name_, which its constructor is given: members are initialised in the order
  // they are declared.
  ReceiveBuffer buffer_;
  MarkedInputDecoder decoder_;
  std::vector<DecodedByte> decoded_;
};

HostSerialPort::HostSerialPort(const std::string& com_name, const std::string& path,
                               const LineSettings& settings)
    : path_(path),
      name_(com_name == path ? path : com_name + " (" + path + ")"),
      settings_(settings),
      buffer_(settings.receive_buffer, name_),
      decoder_(settings.parity == 'N' ? ReceiveErrorKind::Framing : ReceiveErrorKind::Parity) {
  do {
    // O_NOCTTY keeps the line from becoming the controlling terminal, O_NONBLOCK keeps the open
    // from waiting for a carrier and later reads and writes from blocking, and O_CLOEXEC keeps the
    // descriptor out of programs started later.
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) {
    // Saved first, because building the message may change errno.
    int error = errno;
    throw SerialOpenError("serial " + path_ + ": cannot open: " +
                          (error == EBUSY ? "in use by another program" : ErrnoText(error)));
  }
  if (!::isatty(fd_)) Fail("not a serial device");
  // From here on, opening the device again fails with EBUSY for unprivileged processes, the case
  // worded above as in use.
  if (::ioctl(fd_, TIOCEXCL) != 0) Fail("cannot open exclusively: " + ErrnoText(errno));
  device_.exclusive = true;
  if (::tcgetattr(fd_, &device_.original) != 0) Fail("cannot read settings: " + ErrnoText(errno));
  // Set only once `original` is filled, so the destructor does not write blank settings to the
  // device.
  device_.restore = true;
  Configure();
}

void HostSerialPort::Fail(const std::string& what) {
  throw SerialOpenError("serial " + path_ + ": " + what);
}

void HostSerialPort::Configure() {
  const std::string wanted = SettingsText(settings_);
  // Fail throws, so each failed check ends Configure there and the code below it can rely on the
  // value.
  auto cannot = [&](const std::string& why) { Fail("cannot set " + wanted + ": " + why); };
  speed_t speed = BaudConstant(settings_.baud);
  if (speed == B0) cannot("unsupported baud rate");
  if ((settings_.data_bits != 7 && settings_.data_bits != 8) ||
      (settings_.parity != 'N' && settings_.parity != 'E' && settings_.parity != 'O') ||
      (settings_.stop_bits != 1 && settings_.stop_bits != 2)) {
    cannot("unsupported framing");
  }

  termios t = device_.original;
  ::cfmakeraw(&t);
  // cfmakeraw has chosen 8 bits without parity, so the framing follows it. CSIZE is a field of
  // several bits and must be cleared before CS7 or CS8 is put in.
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  // CLOCAL ignores the modem status lines and CREAD turns the receiver on.
  t.c_cflag |= (settings_.data_bits == 7 ? CS7 : CS8) | CLOCAL | CREAD;
  if (settings_.parity != 'N') t.c_cflag |= PARENB;
  if (settings_.parity == 'O') t.c_cflag |= PARODD;
  if (settings_.stop_bits == 2) t.c_cflag |= CSTOPB;
  // Receive errors are marked in the data (decoded by MarkedInputDecoder); no flow control.
  t.c_iflag &= ~(IXON | IXOFF | IXANY | IGNPAR | IGNBRK | BRKINT | ISTRIP);
  // With these set and IGNPAR clear, a byte X with an error arrives as FF 00 X; with ISTRIP clear,
  // a real FF arrives as FF FF.
  t.c_iflag |= INPCK | PARMRK;
  // With both at zero a read does not wait. Finding nothing, it gives 0 or EAGAIN, and Pump takes
  // either as the end of the input.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  ::cfsetispeed(&t, speed);
  ::cfsetospeed(&t, speed);
  if (::tcsetattr(fd_, TCSANOW, &t) != 0) cannot(ErrnoText(errno));

  // tcsetattr succeeds when any part was taken: read back what the device has now.
  termios now{};
  if (::tcgetattr(fd_, &now) != 0) cannot(ErrnoText(errno));
  const bool pty = IsPseudoTerminal(fd_, path_);
  std::string kept;
  // Collects the failures instead of stopping at the first, so the message can read "the device
  // keeps the baud rate, the stop bits".
  auto check = [&](bool ok, const char* what) {
    if (!ok) kept += std::string(kept.empty() ? "" : ", ") + what;
  };
  check(::cfgetispeed(&now) == speed && ::cfgetospeed(&now) == speed, "the baud rate");
  if (!pty) {
    check((now.c_cflag & CSIZE) == (t.c_cflag & CSIZE), "the data bits");
    check((now.c_cflag & (PARENB | PARODD)) == (t.c_cflag & (PARENB | PARODD)), "the parity");
  }
  check((now.c_cflag & CSTOPB) == (t.c_cflag & CSTOPB), "the stop bits");
  check((now.c_cflag & (CLOCAL | CREAD)) == (CLOCAL | CREAD), "the modem control");
  check(!(now.c_cflag & CRTSCTS) && !(now.c_iflag & (IXON | IXOFF)), "flow control");
  check((now.c_iflag & (INPCK | PARMRK)) == (INPCK | PARMRK), "no error marking");
  check(!(now.c_lflag & (ICANON | ECHO | ISIG)), "line editing");
  if (!kept.empty()) cannot("the device keeps " + kept);

  ::tcflush(fd_, TCIFLUSH);
  // The driver's counters may already hold earlier overruns, so the present total is the starting
  // point. A device without this ioctl leaves counters_ false, which turns CheckOverruns off.
  serial_icounter_struct counts{};
  if (::ioctl(fd_, TIOCGICOUNT, &counts) == 0) {
    counters_ = true;
    overruns_ = static_cast<unsigned long>(counts.overrun) + counts.buf_overrun;
  }
}

void HostSerialPort::CheckOverruns() {
  if (!counters_) return;
  serial_icounter_struct counts{};
  if (::ioctl(fd_, TIOCGICOUNT, &counts) != 0) return;
  unsigned long total = static_cast<unsigned long>(counts.overrun) + counts.buf_overrun;
  // The counters tell that bytes were lost but not where, so a rise from 3 to 5 makes one mark,
  // after the bytes just read.
  if (total != overruns_) buffer_.MarkOverrun();
  overruns_ = total;
}

// Moves what the kernel holds into buffer_ without waiting. The line is drained before the hang-up
// test, so the last bytes sent before a hang-up are kept.
void HostSerialPort::Pump() {
  if (dead_) return;
  char raw[512];
  for (;;) {
    ssize_t n = ::read(fd_, raw, sizeof raw);
    if (n > 0) {
      decoded_.clear();
      decoder_.Feed(std::string_view(raw, static_cast<std::size_t>(n)), decoded_);
      for (const DecodedByte& byte : decoded_) buffer_.Push(byte.value, byte.error);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A read of 0 bytes does not settle whether the line is gone; the poll below does.
    if (n < 0 && errno != EAGAIN) dead_ = true;  // EIO: the device or the pty's other side went
    break;
  }
  CheckOverruns();
  if (!dead_) {
    // Nothing more to read: a line that reports a hang-up now (say the other side of a pty
    // closed) stays "readable" for ever, so it is polled no more.
    pollfd p{fd_, POLLIN, 0};
    // The zero time-out makes this a plain query. POLLHUP, POLLERR and POLLNVAL are reported
    // without being asked for.
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) dead_ = true;
  }
}

void HostSerialPort::Write(std::string_view bytes) {
  if (dead_) return;  // the missing reply is reported by the caller's time-out
  // 500 bytes at 1 ms each give 2.0 + 0.5 s, or 2500 ms. The limit holds for each wait, not for
  // the whole call, so a slow line that keeps taking bytes may need longer.
  const int wait_ms =
      static_cast<int>((WRITE_GRACE_S + bytes.size() * settings_.CharTime()) * 1000.0);
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      // The driver may take only part of the bytes; the rest goes round again.
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // The output queue is full: wait for room and try again.
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd_, POLLOUT, 0};
      if (::poll(&p, 1, wait_ms) > 0 && (p.revents & POLLOUT)) continue;
    }
    dead_ = n < 0 && errno != EAGAIN;
    return;  // a line that takes nothing more: the reply's time-out tells the operator
  }
}

}  // namespace

std::string DevicePathFor(const std::string& com_name) {
  std::string upper;
  // Each char goes through unsigned char because toupper is undefined for negative values other
  // than EOF.
  for (char c : com_name)
    upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  // Exactly COM1 to COM9 in any case; other names, COM10 among them, are returned unchanged as
  // paths. For "com3" the environment variable COM3 comes first, and if it is unset or empty the
  // result is /dev/ttyS2.
  if (upper.size() == 4 && upper.rfind("COM", 0) == 0 && upper[3] >= '1' && upper[3] <= '9') {
    const char* set = std::getenv(upper.c_str());
    if (set && *set) return set;
    return "/dev/ttyS" + std::to_string(upper[3] - '1');
  }
  return com_name;
}

std::unique_ptr<SerialPort> OpenHostPort(const std::string& com_name,
                                         const LineSettings& settings) {
  // A port that cannot be opened or set up is reported by SerialOpenError from the constructor,
  // not by a null pointer.
  return std::make_unique<HostSerialPort>(com_name, DevicePathFor(com_name), settings);
}

}  // namespace platform
