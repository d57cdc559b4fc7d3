#pragma once
// The program's own receive buffer of a serial line: bytes in arrival order, each possibly
// received with an error. When it is full, further bytes are lost and the last byte kept is
// marked with an overrun, so the loss is reported where it happened.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/serial_port.h"

namespace platform {

class ReceiveBuffer {
 public:
  ReceiveBuffer(std::size_t capacity, std::string port_name)
      : capacity_(capacity), port_name_(std::move(port_name)) {}

  // Stores one received byte (false when it was lost because the buffer is full).
  bool Push(uint8_t byte, std::optional<ReceiveErrorKind> error = std::nullopt);
  // Marks the last byte kept as overrun (bytes were lost after it); with none kept, the next
  // byte to come carries the mark.
  void MarkOverrun();

  std::size_t Size() const { return bytes_.size(); }
  // Up to n bytes. Meeting a byte received with an error drops everything this call took up
  // to and including that byte and throws SerialReceiveError; later bytes stay.
  std::string Read(std::size_t n);
  void Clear() {
    bytes_.clear();
    overrun_next_ = false;
  }

 private:
  struct Byte {
    uint8_t value;
    std::optional<ReceiveErrorKind> error;
  };
  std::size_t capacity_;
  std::string port_name_;
  std::deque<Byte> bytes_;
  bool overrun_next_ = false;
};

// Text for a receive error ("framing error").
const char* ReceiveErrorText(ReceiveErrorKind kind);

}  // namespace platform
