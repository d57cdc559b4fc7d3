/*
 * Runs each raw byte through a three-state machine and appends a result once that byte's meaning
 * is settled, so a call that ends on a lone 0xFF holds it back for the next call.
 */
#include "platform/marked_input.h"

namespace platform {

void MarkedInputDecoder::Feed(std::string_view raw, std::vector<DecodedByte>& out) {
  for (char c : raw) {
    auto byte = static_cast<uint8_t>(c);
    switch (state_) {
      case State::Data:
        if (byte == 0xFF) {
          state_ = State::AfterMark;
        } else {
          out.push_back({byte, std::nullopt});
        }
        break;
      case State::AfterMark:
        if (byte == 0xFF) {
          out.push_back({0xFF, std::nullopt});
          state_ = State::Data;
        } else if (byte == 0x00) {
          state_ = State::AfterMarkZero;
        } else {
          // Not a mark the driver makes: keep both bytes as data.
          out.push_back({0xFF, std::nullopt});
          out.push_back({byte, std::nullopt});
          state_ = State::Data;
        }
        break;
      case State::AfterMarkZero:
        // The third byte ends the mark whatever its value: 0xFF 0x00 0x41 gives one 0x41 with
        // marked_kind_.
        out.push_back({byte, byte == 0 ? ReceiveErrorKind::Framing : marked_kind_});
        state_ = State::Data;
        break;
    }
  }
}

}  // namespace platform
