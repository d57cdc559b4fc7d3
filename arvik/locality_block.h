#pragma once
// The 58-byte locality text block shared by the geological data file's header and the result
// file's header: fixed-width text fields, blank-padded; a field never filled is zero bytes.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace arvik {

inline constexpr std::size_t LOCALITY_BLOCK_LEN = 58;

struct LocalityField {
  std::size_t offset;
  std::size_t width;
};

inline constexpr LocalityField LOCALITY_NAME{0, 16};
inline constexpr LocalityField LOCALITY_LONGITUDE{16, 7};
inline constexpr LocalityField LOCALITY_LATITUDE{23, 7};
inline constexpr LocalityField LOCALITY_ROCK_TYPE{30, 4};
inline constexpr LocalityField LOCALITY_STRATIGRAPHY{34, 4};
inline constexpr LocalityField LOCALITY_LITHOSTRATIGRAPHY{38, 4};
inline constexpr LocalityField LOCALITY_REGIONAL_POSITION{42, 4};
// The seven text fields end here; the four parameter texts P1-P4 follow, 3 bytes each.
inline constexpr std::size_t LOCALITY_TEXT_LEN = 46;
inline constexpr std::size_t LOCALITY_PARAMS_OFFSET = 46;
inline constexpr std::size_t LOCALITY_PARAM_WIDTH = 3;

class LocalityBlock {
 public:
  LocalityBlock() { bytes_.fill('\0'); }
  explicit LocalityBlock(std::string_view bytes);

  // Stores `text` cut or blank-padded to the field's width.
  void SetField(LocalityField field, std::string_view text);
  std::string Field(LocalityField field) const;
  // Parameter text i (1-4), 3 bytes.
  void SetParamText(int i, std::string_view text);
  std::string ParamText(int i) const;
  // The seven locality text fields of `other` (not the parameters).
  void CopyLocalityFrom(const LocalityBlock& other);

  std::string Bytes() const { return std::string(bytes_.begin(), bytes_.end()); }

 private:
  std::array<char, LOCALITY_BLOCK_LEN> bytes_{};
};

}  // namespace arvik
