// The decoder of parity-marked serial input: however the bytes are split into reads, the
// decoded bytes are the same, and they are those of a plain reading of the whole stream.

#include "platform/marked_input.h"

#include <vector>

#include "fuzz/entries/fuzz_support.h"
#include "fuzz/entries/targets.h"

namespace fuzz {
namespace {

// The whole stream decoded at once, written as plainly as possible.
std::vector<platform::DecodedByte> Reference(std::string_view raw,
                                             platform::ReceiveErrorKind kind) {
  std::vector<platform::DecodedByte> out;
  std::size_t i = 0;
  while (i < raw.size()) {
    const auto b = static_cast<uint8_t>(raw[i]);
    if (b != 0xFF) {
      out.push_back({b, std::nullopt});
      ++i;
    } else if (i + 1 >= raw.size()) {
      break;  // a mark not yet complete
    } else if (static_cast<uint8_t>(raw[i + 1]) == 0xFF) {
      out.push_back({0xFF, std::nullopt});
      i += 2;
    } else if (raw[i + 1] != 0) {
      out.push_back({0xFF, std::nullopt});
      out.push_back({static_cast<uint8_t>(raw[i + 1]), std::nullopt});
      i += 2;
    } else if (i + 2 >= raw.size()) {
      break;
    } else {
      const auto c = static_cast<uint8_t>(raw[i + 2]);
      out.push_back({c, c == 0 ? platform::ReceiveErrorKind::Framing : kind});
      i += 3;
    }
  }
  return out;
}

}  // namespace

int FuzzMarkedInput(const uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const uint8_t flags = in.Byte();
  const auto kind =
      (flags & 1) ? platform::ReceiveErrorKind::Parity : platform::ReceiveErrorKind::Framing;
  std::vector<std::size_t> cuts;
  for (int i = 0; i < (flags >> 4); ++i) cuts.push_back(in.Byte());
  const std::string_view raw = in.Rest();

  platform::MarkedInputDecoder whole(kind);
  std::vector<platform::DecodedByte> at_once;
  whole.Feed(raw, at_once);

  platform::MarkedInputDecoder split(kind);
  std::vector<platform::DecodedByte> in_pieces;
  std::size_t pos = 0;
  for (std::size_t cut : cuts) {
    const std::size_t len = std::min(cut, raw.size() - pos);
    split.Feed(raw.substr(pos, len), in_pieces);
    pos += len;
  }
  split.Feed(raw.substr(pos), in_pieces);

  Check(at_once == in_pieces, "decoding depends on how the input was split");
  Check(at_once == Reference(raw, kind), "decoded bytes differ from a plain reading");
  Check(at_once.size() <= raw.size(), "more bytes decoded than received");
  return 0;
}

}  // namespace fuzz
