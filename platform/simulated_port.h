#pragma once
// A serial line between a program and a simulated instrument in the same process. Bytes are
// paced at the line's character time on the runtime's clock, in both directions: a byte the
// program writes reaches the device one character time after the line is free, and a byte
// the device sends is waiting for the program one character time after it started. The
// program's receive buffer holds LineSettings::receive_buffer bytes; more are lost with an
// overrun reported.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/receive_buffer.h"
#include "platform/serial_port.h"

namespace platform {

class SimulatedLine;

// The instrument's side of the line.
class SerialDevice {
 public:
  virtual ~SerialDevice() = default;
  // The line the device sends on; set once when the port is made.
  virtual void Attach(SimulatedLine& line) = 0;
  // One byte from the program reached the device at monotonic time t.
  virtual void OnByte(uint8_t byte, double t) = 0;
};

// What a device may do with the line.
class SimulatedLine {
 public:
  virtual ~SimulatedLine() = default;
  virtual const Clock& clock() const = 0;
  // Queues bytes to the program; the first starts no earlier than `earliest`, each takes one
  // character time after the one before. With `error` set, the last byte arrives damaged.
  virtual void Send(std::string_view bytes, double earliest, bool error = false) = 0;
  // Drops every queued byte that has not started before time t (a block cut off by a stop).
  virtual void DropUnsent(double t) = 0;
  // When the last queued byte will have arrived (now when nothing is queued).
  virtual double QueueEnd() const = 0;
};

class SimulatedPort : public SerialPort, public SimulatedLine {
 public:
  SimulatedPort(const Clock& clock, SerialDevice& device, LineSettings settings,
                std::string name = "COM1 (simulated)");

  // SerialPort
  void Write(std::string_view bytes) override;
  std::size_t Waiting() override;
  std::string Read(std::size_t n) override;
  void DiscardInput() override;
  std::string Name() const override { return name_; }
  double NextArrivalTime() const override;
  void Pump() override { Deliver(); }

  // SimulatedLine
  const Clock& clock() const override { return clock_; }
  void Send(std::string_view bytes, double earliest, bool error = false) override;
  void DropUnsent(double t) override;
  double QueueEnd() const override;

  // Every byte the program wrote, for tests.
  const std::string& Written() const { return written_; }

 private:
  struct Pending {
    double arrival;
    uint8_t byte;
    bool error;
  };
  void Deliver();  // moves arrived bytes into the receive buffer, hands written bytes on

  const Clock& clock_;
  SerialDevice& device_;
  LineSettings settings_;
  std::string name_;
  std::deque<Pending> to_program_;
  struct Outgoing {
    double arrival;
    uint8_t byte;
  };
  std::deque<Outgoing> to_device_;
  double device_line_free_ = 0;   // when the program's last byte has reached the device
  double program_line_free_ = 0;  // when the device's last queued byte has arrived
  ReceiveBuffer received_;
  std::string written_;
};

}  // namespace platform
