#pragma once
// Decoding of serial input read with parity marking on: a character received with a parity or
// framing error arrives as 0xFF 0x00 c, a break as 0xFF 0x00 0x00, a real 0xFF as 0xFF 0xFF.
// The marks may be split across reads, so the decoder keeps its state between calls.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/serial_port.h"

namespace platform {

struct DecodedByte {
  uint8_t value;
  std::optional<ReceiveErrorKind> error;
  bool operator==(const DecodedByte&) const = default;
};

class MarkedInputDecoder {
 public:
  // `marked_kind`: how a marked character is reported (the line cannot tell parity from
  // framing errors; a line without parity can only have framing errors). A break is always a
  // framing error.
  explicit MarkedInputDecoder(ReceiveErrorKind marked_kind) : marked_kind_(marked_kind) {}

  void Feed(std::string_view raw, std::vector<DecodedByte>& out);

 private:
  enum class State { Data, AfterMark, AfterMarkZero };
  ReceiveErrorKind marked_kind_;
  State state_ = State::Data;
};

}  // namespace platform
