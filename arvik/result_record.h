#pragma once
// Byte layouts of the binary result file (.RAN): 64-byte records, little-endian, IEEE singles,
// blank-padded texts. Record 1 is the header (the next free record number, the locality block
// with P1-P4 as texts); every later record is one specimen.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "arvik/locality_block.h"
#include "arvik/specimen_orientation.h"
#include "lib/matrix_types.h"

namespace arvik {

inline constexpr std::size_t RESULT_RECORD_LEN = 64;
inline constexpr std::size_t RESULT_NAME_LEN = 12;
inline constexpr int16_t FIRST_SPECIMEN_RECORD = 2;

// Record 1 as held in memory: zero bytes until read from a file or prepared for a new one.
class ResultHeader {
 public:
  ResultHeader() { bytes_.fill('\0'); }
  explicit ResultHeader(std::string_view record);

  int16_t NextRecord() const;
  void SetNextRecord(int16_t n);
  LocalityBlock Locality() const;
  void SetLocality(const LocalityBlock& block);
  // P1-P4 as read back from their texts.
  float Param(int i) const;
  // Writes the four parameter texts from P1-P4 (the default number text of each, cut or padded
  // to 3 characters).
  void SetParams(float p1, float p2, float p3, float p4);
  // The four bytes behind the locality block: zero in a header this program creates.
  void ClearUnused();

  std::string Bytes() const { return std::string(bytes_.begin(), bytes_.end()); }

 private:
  std::array<char, RESULT_RECORD_LEN> bytes_{};
};

// The parameter text of one orientation parameter: " 3 ", " 12", " 90", " 0 ".
std::string ParamText(float p);

struct ResultRecord {
  std::string name;               // cut or padded to 12 in the bytes
  float mean_e6 = 0;              // mean susceptibility x 1e6
  float norming_e6 = 0;           // norming factor x 1e6
  lib::TensorComponents6 tensor;  // normed, K11 K22 K33 K12 K23 K31
  std::array<std::array<char, 2>, 2> codes{{{'0', '0'}, {'0', '0'}}};
  std::array<std::array<int16_t, 4>, 2> angles{};
};

// The record of one specimen: values not computed (NaN) are stored as 0, angles rounded to whole
// degrees (halves to even) and held within the 16-bit range.
ResultRecord MakeResultRecord(const SpecimenOrientation& orientation, float mean, float norming,
                              const lib::TensorComponents6& tensor);

std::string EncodeResultRecord(const ResultRecord& record);

// A stored angle: nearest whole number, halves to even, clamped to the 16-bit range.
int16_t StoredAngle(float degrees);

}  // namespace arvik
