#pragma once
// A serial line as the programs use it: write bytes with no terminator, count waiting bytes,
// read what is waiting. Host ports (termios) and simulated ports share this interface; program
// code never asks which one it has.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

struct LineSettings {
  int baud = 4800;
  char parity = 'N';  // 'N', 'E' or 'O'
  int data_bits = 8;
  int stop_bits = 1;
  std::size_t receive_buffer = 4096;

  // Seconds one character takes on the line (start, data, parity and stop bits).
  double CharTime() const {
    return (1 + data_bits + (parity == 'N' ? 0 : 1) + stop_bits) / static_cast<double>(baud);
  }
};

inline constexpr LineSettings LINE_4800_8N1{4800, 'N', 8, 1, 4096};
inline constexpr LineSettings LINE_300_7E1{300, 'E', 7, 1, 4096};

enum class ReceiveErrorKind { Framing, Parity, Overrun };

// Raised by the read that meets a character received with an error (the character is dropped).
class SerialReceiveError : public std::runtime_error {
 public:
  SerialReceiveError(ReceiveErrorKind kind, const std::string& what)
      : std::runtime_error(what), kind_(kind) {}
  ReceiveErrorKind kind() const { return kind_; }

 private:
  ReceiveErrorKind kind_;
};

// A port that cannot be opened or set up: message names the device and the reason.
class SerialOpenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SerialPort {
 public:
  virtual ~SerialPort() = default;
  virtual void Write(std::string_view bytes) = 0;
  // Bytes received and not yet read.
  virtual std::size_t Waiting() = 0;
  // Up to n of the waiting bytes; never blocks. Throws SerialReceiveError at a bad character.
  virtual std::string Read(std::size_t n) = 0;
  // Discards everything waiting.
  virtual void DiscardInput() = 0;
  // Descriptive name, e.g. "COM1 (/dev/ttyS0)".
  virtual std::string Name() const = 0;

  // For the runtime's idle wait: a descriptor that becomes readable when bytes arrive (host
  // ports), or the monotonic time the next byte arrives (simulated ports).
  virtual int PollDescriptor() const { return -1; }
  virtual double NextArrivalTime() const { return -1; }  // < 0: none scheduled
  // Moves bytes from the descriptor into the receive buffer (host ports).
  virtual void Pump() {}
};

// "COM1" and "COM2" name devices through the environment variables COM1 and COM2 (default
// /dev/ttyS0 and /dev/ttyS1). Opens exclusively in raw mode with the given settings, verifies
// them, and restores the device's settings when destroyed. Throws SerialOpenError.
std::unique_ptr<SerialPort> OpenHostPort(const std::string& com_name, const LineSettings& settings);
// The device path a COM name stands for.
std::string DevicePathFor(const std::string& com_name);

}  // namespace platform
