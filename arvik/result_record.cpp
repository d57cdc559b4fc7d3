/*
 * Turns specimen results into 64-byte records and keeps the file's header record as raw bytes.
 * MakeResultRecord first brings the computed values into storable form; EncodeResultRecord then
 * only places them at their offsets, with no further scaling or rounding. ResultHeader has its
 * byte array as its one state, which the getters decode and the setters overwrite in place.
 */
#include "arvik/result_record.h"

#include <algorithm>
#include <cstring>

#include "arvik/evaluation_result.h"
#include "lib/rounding.h"
#include "platform/number_text.h"

namespace arvik {
namespace {

constexpr std::size_t HEADER_LOCALITY_OFFSET = 2;
// The 12-byte name is followed by two singles at 12 and 16, six tensor singles at 20 to 43, then
// two systems of 10 bytes each (2 code characters, 4 angles of 2 bytes) at 44 and 54, which end
// exactly at 64.
constexpr std::size_t OFFSET_MEAN = 12;
constexpr std::size_t OFFSET_NORMING = 16;
constexpr std::size_t OFFSET_TENSOR = 20;
constexpr std::array<std::size_t, 2> OFFSET_SYSTEM{44, 54};

void PutInt16(std::string& bytes, std::size_t at, int16_t v) {
  auto u = static_cast<uint16_t>(v);
  bytes[at] = static_cast<char>(u & 0xFF);
  bytes[at + 1] = static_cast<char>(u >> 8);
}

void PutSingle(std::string& bytes, std::size_t at, float v) {
  // The bit pattern is copied and then written low byte first by shifts, so the host's byte order
  // does not matter: 1.0f is 3F800000 and is stored as 00 00 80 3F.
  uint32_t u;
  std::memcpy(&u, &v, sizeof u);
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(u >> (8 * i));
}

float Stored(float v) {
  return HasValue(v) ? v : 0.0f;
}

}  // namespace

ResultHeader::ResultHeader(std::string_view record) {
  bytes_.fill('\0');
  // A short record leaves the rest zero; a long one is cut.
  std::copy_n(record.begin(), std::min(record.size(), RESULT_RECORD_LEN), bytes_.begin());
}

int16_t ResultHeader::NextRecord() const {
  // Goes through uint8_t because a byte of 0x80 or more in a signed char would extend its sign
  // over the high byte.
  auto lo = static_cast<uint8_t>(bytes_[0]);
  auto hi = static_cast<uint8_t>(bytes_[1]);
  return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
}

void ResultHeader::SetNextRecord(int16_t n) {
  auto u = static_cast<uint16_t>(n);
  bytes_[0] = static_cast<char>(u & 0xFF);
  bytes_[1] = static_cast<char>(u >> 8);
}

LocalityBlock ResultHeader::Locality() const {
  return LocalityBlock(
      std::string_view(bytes_.data() + HEADER_LOCALITY_OFFSET, LOCALITY_BLOCK_LEN));
}

void ResultHeader::SetLocality(const LocalityBlock& block) {
  std::string b = block.Bytes();
  std::copy(b.begin(), b.end(), bytes_.begin() + HEADER_LOCALITY_OFFSET);
}

float ResultHeader::Param(int i) const {
  return static_cast<float>(platform::ParseNumber(Locality().ParamText(i)));
}

void ResultHeader::SetParams(float p1, float p2, float p3, float p4) {
  // The block is read, changed and written back so that its other fields survive.
  LocalityBlock block = Locality();
  const float p[4] = {p1, p2, p3, p4};
  for (int i = 1; i <= 4; ++i) block.SetParamText(i, ParamText(p[i - 1]));
  SetLocality(block);
}

void ResultHeader::ClearUnused() {
  std::fill(bytes_.begin() + HEADER_LOCALITY_OFFSET + LOCALITY_BLOCK_LEN, bytes_.end(), '\0');
}

std::string ParamText(float p) {
  // The default number text: the standard one without its trailing blank.
  std::string text = platform::StandardNumberText(p);
  // The blank must go before the resize: " 12 " becomes " 12", while " 3 " loses its blank and
  // gets it back as padding.
  if (!text.empty() && text.back() == ' ') text.pop_back();
  text.resize(LOCALITY_PARAM_WIDTH, ' ');
  return text;
}

int16_t StoredAngle(float degrees) {
  return lib::RoundToInt16(degrees);
}

ResultRecord MakeResultRecord(const SpecimenOrientation& orientation, float mean, float norming,
                              const lib::TensorComponents6& tensor) {
  ResultRecord r;
  r.name = orientation.name;
  r.mean_e6 = Stored(mean * 1e6f);
  r.norming_e6 = Stored(norming * 1e6f);
  for (int i = 1; i <= 6; ++i) r.tensor(i) = Stored(tensor(i));
  for (int j = 1; j <= 2; ++j) {
    const TectonicSystem& system = orientation.System(j);
    // Both systems are copied whatever the specimen's system count is.
    r.codes[static_cast<std::size_t>(j - 1)] = system.code;
    for (int i = 1; i <= 4; ++i) {
      r.angles[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(i - 1)] =
          StoredAngle(system.Angle(i));
    }
  }
  return r;
}

std::string EncodeResultRecord(const ResultRecord& record) {
  std::string bytes(RESULT_RECORD_LEN, '\0');
  for (std::size_t i = 0; i < RESULT_NAME_LEN; ++i) {
    bytes[i] = i < record.name.size() ? record.name[i] : ' ';
  }
  PutSingle(bytes, OFFSET_MEAN, record.mean_e6);
  PutSingle(bytes, OFFSET_NORMING, record.norming_e6);
  for (int i = 1; i <= 6; ++i) {
    PutSingle(bytes, OFFSET_TENSOR + 4 * static_cast<std::size_t>(i - 1), record.tensor(i));
  }
  for (std::size_t j = 0; j < 2; ++j) {
    std::size_t at = OFFSET_SYSTEM[j];
    bytes[at] = record.codes[j][0];
    bytes[at + 1] = record.codes[j][1];
    for (std::size_t i = 0; i < 4; ++i) PutInt16(bytes, at + 2 + 2 * i, record.angles[j][i]);
  }
  return bytes;
}

}  // namespace arvik
